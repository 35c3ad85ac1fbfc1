// Site icons that come with bookmarks: a bookmark file's ICON data URIs through Extract Links,
// a Chromium profile's Favicons beside its Bookmarks file, both kept once a site in the store
// at once and shown after a restart; and Export for Browsers writing them back as ICON.

#include "store/siteicons.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/display.h"
#include "iconsui/fetchicons.h"
#include "interchange/interchange_test.h"
#include "interchangeui/browserfiles.h"
#include "interchangeui/browsers_test.h"
#include "platform/ui/bytespicture.h"
#include "support/iconbytes.h"

namespace {

namespace fs = std::filesystem;

// Encodes three bytes as four characters and fills a short last group with "=", so that "M" (0x4D)
// alone gives "TQ==". The tests use this text both to build a bookmark file and to search the
// export, which must therefore write the same encoding character for character.
std::string Base64Uri(const std::string& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "data:image/png;base64,";
    std::size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round for fewer than two bytes. With
    // four bytes the loop runs once and leaves i at 3 for the tail below.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep a byte of 0x80 or more from becoming negative where char is signed, which
        // would overwrite the bits of its neighbours.
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(alphabet[(n >> shift) & 63]);
    }
    // One byte left gives two characters and "==", two bytes give three and "=". A length
    // divisible by three, zero included, skips this.
    if (i < bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(alphabet[(n >> 18) & 63]);
        out.push_back(alphabet[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

class SiteIconsTest : public BrowsersTest {
  protected:
    // Names the rows whose picture has stored bytes behind it, in the order the list shows them.
    // It reads the live list view, so the tests call it from inside Run.
    std::vector<std::string> RowsWithIcons() const {
        std::vector<std::string> names;
        const CImageList* images = g_listView->GetImageList(LVSIL_NORMAL);
        for (const CListCtrl::Row& row : g_listView->Rows())
            if (BytesOfPicture(images->Icon(row.image)) != nullptr) names.push_back(row.texts[0]);
        return names;
    }
    // The two pictures differ in size as well as colour, so they can also stand for two sizes of
    // one icon in the Chromium test.
    const std::string red = iconbytes::Png(16, 16, 0xCC3333FFu);
    const std::string blue = iconbytes::Png(32, 32, 0x3333CCFFu);
};

TEST_F(SiteIconsTest, ExtractLinksKeepsTheFilesIconsOnceASiteAndExportWritesThemBack) {
    // A PNG ends with a 12-byte IEND chunk, so losing 20 bytes also cuts into the chunk before it.
    // The base64 made from the rest is still well formed: it is the picture that fails, not the
    // URI.
    const std::string broken = red.substr(0, red.size() - 20);
    // Five links on four sites: Red B has no ICON of its own and must get its picture from Red A,
    // which has the same host.
    const std::string file =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<H1>Bookmarks</H1>\n<DL><p>\n"
        "<DT><H3>Web</H3>\n<DL><p>\n"
        "<DT><A HREF=\"https://red.example/a\" ICON=\"" +
        Base64Uri(red) +
        "\">Red A</A>\n"
        "<DT><A HREF=\"https://red.example/b\">Red B</A>\n"
        "<DT><A HREF=\"https://blue.example/\" ICON=\"" +
        Base64Uri(blue) +
        "\">Blue</A>\n"
        "<DT><A HREF=\"https://broken.example/\" ICON=\"" +
        Base64Uri(broken) +
        "\">Broken</A>\n"
        "<DT><A HREF=\"https://remote.example/\" ICON=\"https://remote.example/f.ico\">Remote</A>\n"
        "</DL><p>\n</DL>\n";
    const std::string path = Write("icons.html", file);
    Run([&] {
        Extract(path);
        EXPECT_EQ(g_currentGroup, "Web");
        // What does not decode is dropped without a word; an icon's address is not fetched.
        EXPECT_EQ(RowsWithIcons(), (std::vector<std::string>{"Red A", "Red B", "Blue"}));
        // Three rows show an icon but two are kept, since both red.example links share one.
        EXPECT_EQ(SiteIconCount(), 2u);
        // Checked before the run ends, so the icons must have been written by the command itself
        // and not on closing.
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kIconsKey).size(), 2u);
    });
    Run([&] {
        h.SelectGroupInSelector("Web");
        EXPECT_EQ(RowsWithIcons(), (std::vector<std::string>{"Red A", "Red B", "Blue"}));
        // No bookmark has the path /x, so the lookup has to go by site and not by whole address.
        EXPECT_EQ(*SiteIconOf("https://blue.example/x"), blue);
        // Export for Browsers: every bookmark of a site with an icon carries it.
        const std::string out = dir.File("export.html");
        h.host.AnswerFile(out);
        h.Command(ids::kExportForBrowsers);
        const std::string written = ReadFileBytes(out);
        EXPECT_NE(written.find("HREF=\"https://red.example/b\" ADD_DATE=\""), std::string::npos);
        // Counts the red icon's occurrences. Two are expected although the imported file held it
        // once, because Red B is written with its site's icon too.
        std::size_t count = 0;
        for (std::size_t at = written.find(Base64Uri(red)); at != std::string::npos;
             at = written.find(Base64Uri(red), at + 1))
            ++count;
        EXPECT_EQ(count, 2u);
        EXPECT_NE(written.find("ICON=\"" + Base64Uri(blue) + "\">Blue</A>"), std::string::npos);
        // Cuts out the text from the line break before the name up to the name, so that the ICON
        // of another link cannot be mistaken for one on this line.
        const std::size_t brokenEnd = written.find("Broken</A>");
        const std::size_t brokenLine = written.rfind('\n', brokenEnd);
        EXPECT_EQ(written.substr(brokenLine, brokenEnd - brokenLine).find("ICON="),
                  std::string::npos);
        EXPECT_EQ(written.find("remote.example/f.ico"), std::string::npos);
    });
}

// The icons are stored in the transaction of the command that brought them: a store that
// refuses keeps neither the links nor their icons, and the next command stores both.
TEST_F(SiteIconsTest, IconsAreStoredInTheSameTransactionAsTheirBookmarks) {
    const std::string path =
        Write("icons.html",
              "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Web</H3>\n"
              "<DL><p>\n<DT><A HREF=\"https://red.example/\" ICON=\"" +
                  Base64Uri(red) + "\">Red</A>\n</DL><p>\n</DL>\n");
    Run([&] {
        // With 0 not one more write succeeds and the store answers SQLITE_FULL. The call with -1
        // lifts this again, and must come before the command that is expected to store.
        RegistryFailWritesAfter(0, SQLITE_FULL);
        Extract(path);
        RegistryFailWritesAfter(-1, 0);
        // The display already has the link and its icon, although neither key exists in the store
        // yet.
        EXPECT_EQ(RowsWithIcons(), (std::vector<std::string>{"Red"}));
        EXPECT_FALSE(h.KeyExists(HKEY_CURRENT_USER, kGroupsKey + "\\Web"));
        EXPECT_FALSE(h.KeyExists(HKEY_CURRENT_USER, kIconsKey));
        // Changing the view touches neither links nor icons, so what it stores here is what the
        // refused command left behind.
        h.Command(ids::kViewDetails);
        EXPECT_TRUE(h.KeyExists(HKEY_CURRENT_USER, kGroupsKey + "\\Web"));
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kIconsKey).size(), 1u);
    });
    Run([&] { EXPECT_EQ(*SiteIconOf("https://red.example/"), red); });
}

// Import Set replaces the stored collection, not what is kept beside it: the icons stay.
TEST_F(SiteIconsTest, ImportSetKeepsTheSitesIcons) {
    // The stored link and the imported one have different names, groups and paths but the same
    // host, which is what ties the kept icon to the new link.
    Store("News", {{"Red", "https://red.example/"}});
    WriteFileBytes(dir.File("in.VLM"), "[Web]\r\nRed=https://red.example/x\r\n");
    Run([&] {
        ASSERT_TRUE(KeepSiteIcon("https://red.example/", red));
        // This command does two jobs here: it turns on the setting checked after the restart, and
        // once it is done the icon kept just before must be in the store.
        h.Command(ids::kFetchNewIcons);
        ASSERT_EQ(h.Values(HKEY_CURRENT_USER, kIconsKey).size(), 1u);
        h.host.AnswerFile(dir.File("in.VLM"));
        h.Command(ids::kImportSet);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"Web"}));
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kIconsKey).size(), 1u);
    });
    Run([&] {
        EXPECT_EQ(RowsWithIcons(), (std::vector<std::string>{"Red"}));
        // The setting stays too.
        EXPECT_TRUE(fetchicons::FetchesNewIcons());
    });
}

// A failed ASSERT leaves this helper but not its caller: the test is marked as failed and the
// statements after the call still run.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
}

// A Chromium profile's Favicons as Chromium lays it out, with one icon at two sizes.
void MakeFavicons(const fs::path& file, const std::string& small, const std::string& large,
                  bool mappingAsView = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    Exec(db,
         "CREATE TABLE favicons(id INTEGER PRIMARY KEY, url LONGVARCHAR NOT NULL,"
         " icon_type INTEGER DEFAULT 1);"
         "CREATE TABLE favicon_bitmaps(id INTEGER PRIMARY KEY, icon_id INTEGER NOT NULL,"
         " last_updated INTEGER DEFAULT 0, image_data BLOB, width INTEGER DEFAULT 0,"
         " height INTEGER DEFAULT 0, last_requested INTEGER NOT NULL DEFAULT 0);"
         "INSERT INTO favicons VALUES (1, 'https://chromium.example/favicon.ico', 1);");
    // Parameter ?2 fills both width and height, as the icons are square.
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO favicon_bitmaps (icon_id, image_data, width, height)"
                       " VALUES (1, ?1, ?2, ?2)",
                       -1, &insert, nullptr);
    for (const auto& [bytes, side] : {std::pair{small, 16}, std::pair{large, 32}}) {
        // SQLITE_STATIC means that SQLite does not copy the bytes, so they must stay alive until
        // the step. The list of pairs lives as long as the loop does.
        sqlite3_bind_blob(insert, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, side);
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it, or the second
        // size would not be inserted.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The view returns the same id, page address and icon id as the table would, so the kind of
    // object is the one difference between the two databases.
    Exec(db, mappingAsView
                 ? "CREATE VIEW icon_mapping AS SELECT 1 AS id,"
                   " 'https://chromium.example/' AS page_url, 1 AS icon_id"
                 : "CREATE TABLE icon_mapping(id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT"
                   " NULL, icon_id INTEGER);"
                   "INSERT INTO icon_mapping (page_url, icon_id) VALUES"
                   " ('https://chromium.example/', 1);");
    sqlite3_close(db);
}

// One link, whose address equals the page_url in icon_mapping. The other two roots are there but
// empty, which is why a link count of 1 is expected.
const char* kBookmarks = R"({"roots":{"bookmark_bar":{"children":[{"name":"Chromium",
  "type":"url","url":"https://chromium.example/"}],"name":"Bookmarks bar","type":"folder"},
  "other":{"children":[],"name":"Other bookmarks","type":"folder"},
  "synced":{"children":[],"name":"Mobile bookmarks","type":"folder"}},"version":1})";

TEST_F(SiteIconsTest, AChromiumProfilesFaviconsComeWithItsBookmarks) {
    const fs::path profile = fs::path(dir.File("Default"));
    fs::create_directories(profile);
    WriteFileBytes((profile / "Bookmarks").string(), kBookmarks);
    MakeFavicons(profile / "Favicons", red, blue);
    const interchange::LinkSet read =
        interchange::ReadChromiumBookmarks((profile / "Bookmarks").string());
    ASSERT_TRUE(read.ok());
    // Both sizes belong to one icon and one page, so they must come out as a single entry.
    ASSERT_EQ(read.icons.size(), 1u);
    EXPECT_EQ(read.icons[0].address, "https://chromium.example/");
    // Of its sizes the one nearest 32 pixels.
    EXPECT_EQ(read.icons[0].data, blue);
    // The data is the picture's own bytes, not a data URI still to be decoded.
    EXPECT_FALSE(read.icons[0].uri);

    // A database whose table is a view in disguise gives no icons, and the bookmarks still come.
    fs::remove(profile / "Favicons");
    // A plain SELECT would read the view as easily as the table, so the empty icon list below
    // shows that the reader looks at what kind of object it has.
    MakeFavicons(profile / "Favicons", red, blue, true);
    const interchange::LinkSet disguised =
        interchange::ReadChromiumBookmarks((profile / "Bookmarks").string());
    EXPECT_TRUE(disguised.ok());
    EXPECT_EQ(disguised.LinkCount(), 1u);
    EXPECT_TRUE(disguised.icons.empty());
}

}  // namespace
