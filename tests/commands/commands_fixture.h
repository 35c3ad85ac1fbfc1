#pragma once
// Shared helpers of the editing-command tests: the stored collection, the recorded message
// boxes and the state of the main window's Restore Deleted Items item.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "res/ids.h"
#include "support/bookmarks.h"
#include "support/harness.h"

inline void PrintTo(const CBookmark& b, std::ostream* out) {
    *out << "{url " << b.m_url << ", name " << b.m_name << ", group " << b.m_group << '}';
}

namespace commands_test {

using Groups = std::vector<std::string>;

inline const std::string kUrls = "Software\\Tarvossen\\Vellumark\\URLs";
inline std::string KeyOf(const std::string& group) {
    return kUrls + "\\" + group;
}

// One message box as the user saw it.
struct Box {
    std::string text;
    std::string style;    // "stop", "information", "question", ...
    std::string buttons;  // "ok", "okcancel"
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << '{' << box.text << ", " << box.style << ", " << box.buttons << '}';
    }
};

class CommandsTest : public ::testing::Test {
  protected:
    // One run of the program, the focus parked at its end.
    void RunProgram(const std::function<void()>& steps) { h.RunThenParkFocus(steps); }

    // Writes a bookmark into the store, as a run before this one would have saved it.
    void Store(const std::string& group, const std::string& name, const std::string& url) {
        h.SetString(HKEY_CURRENT_USER, KeyOf(group), name, url);
    }
    Pairs Stored(const std::string& group) { return h.Values(HKEY_CURRENT_USER, KeyOf(group)); }
    Groups StoredGroups() { return h.SubKeys(HKEY_CURRENT_USER, kUrls); }
    bool GroupStored(const std::string& group) {
        return h.KeyExists(HKEY_CURRENT_USER, KeyOf(group));
    }

    // What the user saw since the last call: message boxes, and the dialogs opened.
    struct Seen {
        std::vector<Box> boxes;
        std::vector<int> dialogs;
    };
    Seen TakeSeen() {
        Seen seen;
        for (const HeadlessEvent& e : h.host.TakeEvents()) {
            if (e.kind == "message") seen.boxes.push_back({e.text, e.style, e.buttons});
            if (e.kind == "dialog") seen.dialogs.push_back(e.id);
        }
        return seen;
    }
    std::vector<Box> TakeBoxes() { return TakeSeen().boxes; }

    bool RestoreItemGrayed() { return h.MenuItemGrayed(ids::kRestoreDeleted); }

    static Groups SelectorEntries() { return g_groupCombo->Entries(); }
    // The list's rows as (name, url).
    Pairs Rows() const { return h.Rows(); }

    Harness h;
};

inline CBookmark Bookmark(std::string url, std::string name, std::string group) {
    return CBookmark{std::move(url), std::move(name), std::move(group)};
}

}  // namespace commands_test
