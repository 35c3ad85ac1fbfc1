#pragma once
// The running program with Find's and Find Duplicates' dialogs answered from a queue: the
// stored collection, the answers, and what the dialogs and the window showed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "res/ids.h"
#include "support/bookmarks.h"
#include "support/dialogs.h"
#include "support/events.h"
#include "support/harness.h"

namespace findui_test {

inline const std::string kUrls = "Software\\Tarvossen\\Vellumark\\URLs";

class FindUiTest : public ::testing::Test {
  protected:
    // One run of the program, the focus parked at its end.
    void RunProgram(const std::function<void()>& steps) { h.RunThenParkFocus(steps); }

    void Store(const std::string& group, const std::string& name, const std::string& url) {
        h.SetString(HKEY_CURRENT_USER, kUrls + "\\" + group, name, url);
    }
    Pairs Stored(const std::string& group) {
        return h.Values(HKEY_CURRENT_USER, kUrls + "\\" + group);
    }

    void Answer(UINT dialog, std::vector<DialogStep> steps, bool ok) {
        DialogAnswer answer;
        answer.id = dialog;
        answer.ok = ok;
        answer.steps = std::move(steps);
        h.host.AnswerDialog(std::move(answer));
    }

    std::vector<int> DialogsShown() const {
        std::vector<int> ids;
        for (const HeadlessEvent& e : EventsOfKind(h.host, "dialog")) ids.push_back(e.id);
        return ids;
    }

    static int SelectedRow() { return g_listView->GetNextItem(-1, LVNI_SELECTED); }
    bool RestoreItemGrayed() { return h.MenuItemGrayed(ids::kRestoreDeleted); }

    static Pairs Collection(const CBookmarkArray& bookmarks) {
        Pairs out;
        for (const CBookmark& b : bookmarks) out.emplace_back(b.m_group, b.m_name);
        return out;
    }

    Harness h;
    DialogRecorder recorder{h.host};
};

}  // namespace findui_test
