#pragma once
// Shared by the tests of Firefox profiles and their places.sqlite: a profile's bookmark database
// made to order, and the fixture that keeps the test's home, temporary and configuration folders.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace interchange::firefox_test {

namespace fs = std::filesystem;

// The part of Firefox's schema that bookmarks live in.
inline constexpr const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,
  last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT,
  origin_id INTEGER);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,
  dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0,
  syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);
CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position);
CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid);
CREATE UNIQUE INDEX moz_places_url_hashindex ON moz_places (url_hash, url);
INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
  (1, 2, 0, 0, '', 'root________'),
  (2, 2, 1, 0, 'menu', 'menu________'),
  (3, 2, 1, 1, 'toolbar', 'toolbar_____'),
  (4, 2, 1, 2, 'tags', 'tags________'),
  (5, 2, 1, 3, 'unfiled', 'unfiled_____'),
  (6, 2, 1, 4, 'mobile', 'mobile______');
INSERT INTO moz_places (id, url, title, guid) VALUES
  (1, 'https://menu.example/', 'Page title, not the bookmark''s', 'p1'),
  (2, 'https://soup.example/', NULL, 'p2'),
  (3, 'place:type=6&sort=14', NULL, 'p3'),
  (4, 'https://www.mozilla.org/firefox/central/', NULL, 'p4'),
  (5, 'https://deep.example/', NULL, 'p5'),
  (6, 'https://bottom.example/', NULL, 'p6'),
  (7, 'https://unsorted.example/', NULL, 'p7');
-- Ids out of position order on purpose: positions decide.
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
  (20, 1, 1, 2, 0, 'Menu Link', 'b20'),
  (21, 3, NULL, 2, 1, NULL, 'b21'),
  (10, 2, NULL, 2, 2, 'Recipes', 'f10'),
  (22, 1, 2, 10, 0, 'Soup & Stew', 'b22'),
  (23, 1, 3, 2, 3, 'Recently Bookmarked', 'b23'),
  (31, 2, NULL, 3, 1, 'Deep', 'f31'),
  (24, 1, 4, 3, 0, 'Getting Started', 'b24'),
  (26, 1, 5, 31, 1, 'Deep link', 'b26'),
  (32, 2, NULL, 31, 0, 'Deeper', 'f32'),
  (27, 1, 6, 32, 0, NULL, 'b27'),
  (33, 2, NULL, 4, 0, 'music', 'f33'),
  (28, 1, 5, 33, 0, NULL, 'b28'),
  (29, 1, 7, 5, 0, 'Unsorted', 'b29'),
  (34, 2, NULL, 6, 0, 'Empty on the phone', 'f34');
)sql";

inline void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FirefoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_home = MakeFolder("vellumark-home-XXXXXX");
        // The reader's temporary copies go here, so the test can see they are removed.
        m_tmp = MakeFolder("vellumark-tmp-XXXXXX");
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        m_hadTmp = old != nullptr;
        ::setenv("TMPDIR", m_tmp.c_str(), 1);
        // Profiles of the XDG configuration folder are looked for there too: never the real one.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        m_oldConfig = config ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (m_home / ".config").c_str(), 1);
    }
    void TearDown() override {
        if (m_hadTmp) {
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        if (m_oldConfig) {
            ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(m_home);
        fs::remove_all(m_tmp);
    }

    static fs::path MakeFolder(const char* name) {
        std::string pattern = (fs::temp_directory_path() / name).string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        return pattern;
    }

    static fs::path MakePlaces(const fs::path& profile) {
        fs::create_directories(profile);
        const fs::path places = profile / "places.sqlite";
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(places.c_str(), &db), SQLITE_OK);
        Exec(db, kSchema);
        sqlite3_close(db);
        return places;
    }

    // 50,000 bookmarks more, 60 MB: a copy takes long enough for many of a writer's changes.
    static fs::path MakeLargePlaces(const fs::path& profile) {
        const fs::path places = MakePlaces(profile);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(places.c_str(), &db), SQLITE_OK);
        Exec(db,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
             "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) "
             "SELECT 1000 + i, 1, 1, 5, i, hex(randomblob(600)), 'k' || i FROM n;");
        sqlite3_close(db);
        return places;
    }

    // A database of the given statements alone, for files Firefox would never write.
    static fs::path MakeDatabase(const fs::path& file, const std::string& sql) {
        fs::create_directories(file.parent_path());
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        Exec(db, sql.c_str());
        sqlite3_close(db);
        return file;
    }

    fs::path m_home, m_tmp;
    std::string m_oldTmp;
    bool m_hadTmp = false;
    std::optional<std::string> m_oldConfig;
};

}  // namespace interchange::firefox_test
