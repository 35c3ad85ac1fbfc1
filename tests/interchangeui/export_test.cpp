// Export for Browsers: the collection as a Netscape bookmark file, which Extract Links reads
// back to the same collection.

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "interchangeui/browsers_test.h"
#include "platform/system/textfile.h"
#include "support/events.h"

namespace {

using Groups = std::vector<std::string>;

const std::string kGolden = std::string(VM_TEST_DATA) + "/browsers/export.html";

// Stored in this order, the collection loads as these groups and bookmarks.
const Groups kGroups = {"News", "R&D <lab>", "Reading / Later"};
const CBookmarkArray kBookmarks = {
    {"https://news.example.com/", "Daily", "News"},
    {"https://news.example.com/?a=1&b=2", "Daily (2)", "News"},
    {"https://lab.example/<x>", "Tom & Jerry <b>", "R&D <lab>"},
    {"https://later.example/%C3%A9t%C3%A9", "Été", "Reading / Later"},
};

// The dates the export wrote, each checked to lie in [from, to], as the golden file's.
std::string WithGoldenDates(const std::string& bytes, std::time_t from, std::time_t to) {
    const std::regex date("(ADD_DATE|LAST_MODIFIED)=\"([0-9]+)\"");
    std::string out;
    auto last = bytes.cbegin();
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), date), end; it != end; ++it) {
        const long long written = std::stoll((*it)[2].str());
        EXPECT_GE(written, from);
        EXPECT_LE(written, to);
        out.append(last, (*it)[0].first);
        out += (*it)[1].str() + "=\"1700000000\"";
        last = (*it)[0].second;
    }
    out.append(last, bytes.cend());
    return out;
}

class ExportForBrowsers : public BrowsersTest {
  protected:
    void StoreCollection() {
        for (const std::string& group : kGroups) {
            Values values;
            for (const CBookmark& b : kBookmarks) {
                if (b.m_group == group) values.emplace_back(b.m_name, b.m_url);
            }
            Store(group, values);
        }
    }
};

TEST_F(ExportForBrowsers, WritesEveryGroupAsAFolder) {
    StoreCollection();
    h.host.AnswerFile(dir.File("bookmarks"));
    std::time_t from = 0;
    Run([&] {
        ASSERT_EQ(g_groups, kGroups);
        ASSERT_EQ(g_bookmarks, kBookmarks);
        from = std::time(nullptr);
        h.Command(ids::kExportForBrowsers);
    });
    const auto dialogs = EventsOfKind(h.host, "file-dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, "save");
    EXPECT_EQ(dialogs[0].title, "Export for Browsers");
    EXPECT_EQ(dialogs[0].filter, "HTML Documents|*.html||");
    // ".html" appended to a name without one; lines end in "\r\n" like our other documents.
    const std::string bytes = ReadFileBytes(dir.File("bookmarks.html"));
    EXPECT_EQ(WithGoldenDates(bytes, from, std::time(nullptr)), ReadFileBytes(kGolden));
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"bookmarks.html"}));
}

TEST_F(ExportForBrowsers, ItsFileReadsBackAsTheSameCollection) {
    Run([&] { Extract(kGolden); });
    EXPECT_EQ(g_groups, kGroups);
    // The file's ADD_DATE comes back as each bookmark's date added; the rest is the same.
    CBookmarkArray plain = g_bookmarks;
    for (CBookmark& b : plain) {
        EXPECT_GT(b.m_details->added, 0) << b.m_name;
        b.m_details.Reset();
    }
    EXPECT_EQ(plain, kBookmarks);
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"question", "Add 4 links in 3 groups?"}}));
}

TEST_F(ExportForBrowsers, AFailedWriteLeavesTheOldFileAsItWas) {
    StoreCollection();
    const std::string path = Write("old.html", "old bytes");
    h.host.AnswerFile(path);
    Run([&] {
        TextFileFailAfter(100);
        h.Command(ids::kExportForBrowsers);
    });
    const auto errors = EventsOfKind(h.host, "file-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Disk full while accessing " + path + ".");
    EXPECT_EQ(ReadFileBytes(path), "old bytes");
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"old.html"}));
}

TEST_F(ExportForBrowsers, CancelWritesNothing) {
    StoreCollection();
    Run([&] { h.Command(ids::kExportForBrowsers); });
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

}  // namespace
