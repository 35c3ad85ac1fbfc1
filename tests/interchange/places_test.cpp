// Firefox's bookmarks read from a private copy of places.sqlite: what the reader gives back
// and why it gave nothing, on its own, without the window side that makes the copy.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interchange/browsers.h"
#include "interchange_test.h"

namespace interchange {
namespace {

namespace fs = std::filesystem;

// The two tables as small as the reader needs them: the menu holding one link.
constexpr const char* kPlainPlaces =
    "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, "
    "parent INTEGER, position INTEGER, title LONGVARCHAR, guid TEXT);"
    "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'), "
    "(2, 2, NULL, 1, 0, 'menu', 'menu________'), (3, 1, 1, 2, 0, 'One', 'b3');"
    "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, guid TEXT);"
    "INSERT INTO moz_places VALUES (1, 'https://one.example/', 'p1');";
// Wide enough that a slow machine does not turn a case about something else into TooSlow; the one
// case about time has a budget of its own.
constexpr std::chrono::milliseconds kAmple{10'000};

// Each test gets a folder of its own, so a database name always starts as a new file and its
// CREATE TABLE cannot meet a table left by another run.
class PlacesCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vellumark-places-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in place, so the pattern must be a
        // writable string, and m_folder takes it only after the call has succeeded.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Makes a database file from SQL statements and gives back its path. The connection is closed
    // before returning, so the reader meets a finished file that nobody holds. The checks are
    // EXPECT because ASSERT needs a function that returns void.
    std::string Database(const std::string& name, const std::string& sql) {
        const std::string file = (m_folder / name).string();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // error stays null when the statements succeed. It is printed only when the check fails,
        // and sqlite3_free accepts null.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_free(error);
        sqlite3_close(db);
        return file;
    }

    fs::path m_folder;
};

TEST_F(PlacesCopy, GivesTheBookmarksOrTellsWhyNot) {
    const std::string words = (m_folder / "words").string();
    // The unnamed stream closes at the end of this statement, so the words are on disk before the
    // reader opens the file.
    std::ofstream(words) << "This is not a database, only words.\n";
    // An address over the 16 MB any value may have.
    const std::string tooLong =
        Database("long", std::string(kPlainPlaces) +
                             "UPDATE moz_places SET url = 'https://' || hex(zeroblob(8500000));");
    // The recursive query counts i from 1 to 50000. The ids run from 101 to 50100, clear of the
    // plain rows 1 to 3, and every new bookmark points at place 1 and sits in the menu, folder 2.
    const std::string many =
        Database("many", std::string(kPlainPlaces) +
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 50000) INSERT INTO moz_bookmarks SELECT 100 + i, 1, 1, "
                             "2, i, 'Link ' || i, 'm' || i FROM n;");
    // Each row is a file, the time allowed and the failure expected. In the row for an entry too
    // long, hex() writes two characters a byte, so 8500000 zero bytes become an address of over
    // 17000000 characters, past 16777216.
    const struct {
        const char* what;
        std::string copy;
        std::chrono::milliseconds budget;
        PlacesFailure failure;
    } cases[] = {
        {"plain tables", Database("plain", kPlainPlaces), kAmple, PlacesFailure::None},
        {"no file", (m_folder / "absent").string(), kAmple, PlacesFailure::NotFirefox},
        {"words", words, kAmple, PlacesFailure::NotFirefox},
        {"another database", Database("notes", "CREATE TABLE notes (body TEXT);"), kAmple,
         PlacesFailure::NotFirefox},
        {"an entry too long", tooLong, kAmple, PlacesFailure::EntryTooLong},
        {"over its time", many, std::chrono::milliseconds(1), PlacesFailure::TooSlow},
    };
    for (const auto& c : cases) {
        const PlacesRead read = ReadPlacesCopy(c.copy, c.budget);
        EXPECT_EQ(read.failure, c.failure) << c.what;
        // A failed read must hand over no groups at all, not the part it had reached before it
        // stopped.
        if (c.failure != PlacesFailure::None) {
            EXPECT_TRUE(read.links.groups.empty()) << c.what;
            continue;
        }
        EXPECT_TRUE(read.links.ok()) << c.what;
        EXPECT_EQ(read.links.origin, Origin::Firefox);
        // The row's title is 'menu' but the group is expected as "Bookmarks Menu", so the name
        // does not come from the title column. The root folder, which has no links of its own,
        // gives no group.
        EXPECT_EQ(
            read.links.groups,
            (std::vector<LinkGroup>{{"Bookmarks Menu", false, {{"One", "https://one.example/"}}}}));
    }
    // Within its budget the large database is read whole.
    EXPECT_EQ(ReadPlacesCopy(many, kAmple).links.LinkCount(), 50001u);
}

}  // namespace
}  // namespace interchange
