#pragma once
// Shared by the tests of the bookmark commands: three stored bookmarks, the store's slots of
// some rows, and their fixture.

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "commands_fixture.h"

namespace commands_test {

inline const std::string kDaily = "http://daily.example/";
inline const std::string kWeekly = "http://weekly.example/";
inline const std::string kWiki = "http://wiki.example/";

// What the store keeps of some rows: one address for each name, the name compared ignoring
// case, so exact copies of a bookmark are one.
inline std::set<std::pair<std::string, std::string>> StoreSlots(const Pairs& rows) {
    std::set<std::pair<std::string, std::string>> slots;
    for (const auto& [name, url] : rows) {
        std::string folded = name;
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        slots.emplace(folded, url);
    }
    return slots;
}

class BookmarkCommandsTest : public CommandsTest {
  protected:
    void SetUp() override {
        Store("News", "Daily", kDaily);
        Store("News", "Weekly", kWeekly);
        Store("Work", "Wiki", kWiki);
    }
    // Selects the row showing name in the list; fails the test when there is none.
    void SelectNamed(const std::string& name) {
        const Pairs rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].first == name) {
                h.SelectRow(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no row " << name;
    }
};

}  // namespace commands_test
