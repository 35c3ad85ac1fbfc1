#pragma once
// Shared by the tests that nothing the window has shown is lost: the stored tree, its seed, a
// bookmark added through the window, and their fixture.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"
#include "res/ids.h"
#include "support/folders.h"
#include "support/harness.h"

namespace nothinglost_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Tree = std::map<std::string, Pairs>;  // group key -> its values, as stored

inline const std::string kUrls = "Software\\Tarvossen\\Vellumark\\URLs";

inline Tree StoredTree(Harness& h) {
    Tree tree;
    for (const std::string& group : h.SubKeys(HKEY_CURRENT_USER, kUrls))
        tree[group] = h.Values(HKEY_CURRENT_USER, kUrls + "\\" + group);
    return tree;
}

inline void Seed(Harness& h) {
    h.SetString(HKEY_CURRENT_USER, kUrls + "\\News", "Daily", "http://daily.example/");
    h.SetString(HKEY_CURRENT_USER, kUrls + "\\News", "Weekly", "http://weekly.example/");
    h.SetString(HKEY_CURRENT_USER, kUrls + "\\Work", "Wiki", "http://wiki.example/");
}

inline void AddExtraToNews(Harness& h) {
    h.host.AnswerDialog(
        {ids::kAddUrlDialog, {{ids::kNameEdit, "Extra"}, {ids::kUrlEdit, "http://extra/"}}, true});
    h.Command(ids::kAddUrl);
}

class NothingLost : public ::testing::Test {
  protected:
    TempDir dir;
};

}  // namespace nothinglost_test
