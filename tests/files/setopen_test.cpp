// A set file opened from the desktop: given at the start or handed over by a second start, the
// window asks Import, Merge or Cancel and then runs Import Set's or Merge Set's own steps.

#include "files/setopen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/ground/uri.h"
#include "res/filetexts.h"
#include "res/ids.h"
#include "store/backups.h"
#include "support/dialogs.h"
#include "support/events.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"

namespace {

const std::string kNews = "Software\\Tarvossen\\Vellumark\\URLs\\News";
const std::string kGroups = "Software\\Tarvossen\\Vellumark\\URLs";
// Shares the group News with the stored bookmark Daily. Import therefore leaves two bookmarks,
// First and New, while Merge leaves three, with Daily and New together in News.
constexpr const char* kSet =
    "[Alpha]\r\nFirst=http://alpha.example/1\r\n[News]\r\nNew=http://new.example/\r\n";

enum class Answer { Import, Merge, Cancel };

// Import presses its button before the dialog is accepted. Merge is accepted just as the dialog
// comes up, so these tests also hold Merge to be the preset choice. Cancel closes it with false.
DialogAnswer AnswerOf(Answer answer) {
    switch (answer) {
        case Answer::Import:
            return {ids::kOpenSetDialog, {}, true, {ShowStep(), PressStep(ids::kOpenSetImport)}};
        case Answer::Merge:
            return {ids::kOpenSetDialog, {}, true, {ShowStep()}};
        case Answer::Cancel:
            break;
    }
    return {ids::kOpenSetDialog, {}, false, {ShowStep()}};
}

class OpenSetFile : public ::testing::Test {
  protected:
    void SetUp() override {
        h.SetString(HKEY_CURRENT_USER, kNews, "Daily", "http://daily.example/");
    }
    // The list is a global and outlives the fixture, so a request left in it would be opened by
    // the next test's start.
    void TearDown() override { g_startSetFiles.clear(); }
    // The run with the file given at the start, as the desktop's `vellumark %U` gives it.
    void StartWith(const std::string& request, const std::function<void()>& steps = {}) {
        // Replaces the list, so a second StartWith in the same test does not open the earlier file
        // again.
        g_startSetFiles = {request};
        h.Run([&] {
            // Calling an empty std::function throws, and the steps may be left out.
            if (steps) steps();
        });
    }
    // Reads the log gathered since it was last emptied, so several runs add up unless TakeEvents
    // is called between them.
    std::vector<int> Dialogs() const {
        std::vector<int> ids;
        for (const HeadlessEvent& e : h.host.Events())
            if (e.kind == "dialog") ids.push_back(e.id);
        return ids;
    }
    std::vector<Box> Boxes() const { return BoxesIn(h.host.Events()); }
    // Leaves the daily backups out of the count, since one of those can exist without any set
    // having been opened.
    std::size_t SafetyBackups() const {
        std::size_t count = 0;
        for (const StoreBackup& backup :
             ListBackupsIn(BackupFolderOf(dir.File("registry.sqlite3"))))
            if (!backup.daily) ++count;
        return count;
    }

    // Members are built in this order and destroyed in reverse. The folder must come first because
    // the other two use its path, and it must outlast the harness, whose store file lies in it.
    TempDir dir;
    CurrentDirectory here{dir.path()};
    // A store file: only a window on one listens for a second start, and only it has backups.
    Harness h{dir.File("registry.sqlite3")};
};

TEST_F(OpenSetFile, ImportReplacesTheCollectionAfterASafetyBackup) {
    const std::string file = dir.File("links.VLM");
    WriteFileBytes(file, kSet);
    DialogRecorder recorder(h.host);
    h.host.AnswerDialog(AnswerOf(Answer::Import));
    // These steps run once the question has been answered and the set read, so they already see
    // the imported collection.
    StartWith(file, [&] {
        EXPECT_EQ(g_groups, (std::vector<std::string>{"Alpha", "News"}));
        EXPECT_EQ(g_bookmarks.size(), 2u);
        EXPECT_EQ(g_currentGroup, "Alpha");
    });
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].texts[ids::kOpenSetQuestion], res::filetext::OpenSetQuestion(file));
    EXPECT_EQ(Dialogs(), std::vector<int>{ids::kOpenSetDialog});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(h.SubKeys(HKEY_CURRENT_USER, kGroups), (std::vector<std::string>{"Alpha", "News"}));
    // Daily is gone although its group is also in the file: Import replaces a group's bookmarks
    // and does not mix them.
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNews),
              (std::vector<std::pair<std::string, std::string>>{{"New", "http://new.example/"}}));
    EXPECT_EQ(SafetyBackups(), 1u);
}

TEST_F(OpenSetFile, MergeAddsWhatIsNewAndCancelChangesNothing) {
    const std::string file = dir.File("links.vlm");
    WriteFileBytes(file, kSet);
    // Cancel goes first because it must leave the store as it was. The merge below then starts
    // from the one bookmark Daily.
    h.host.AnswerDialog(AnswerOf(Answer::Cancel));
    StartWith(file, [&] { EXPECT_EQ(g_bookmarks.size(), 1u); });
    EXPECT_EQ(Dialogs(), std::vector<int>{ids::kOpenSetDialog});
    EXPECT_EQ(SafetyBackups(), 0u);
    EXPECT_EQ(h.SubKeys(HKEY_CURRENT_USER, kGroups), std::vector<std::string>{"News"});

    h.host.AnswerDialog(AnswerOf(Answer::Merge));
    StartWith(file, [&] {
        // Merge appends Alpha after the groups already held. The store lists the same two the
        // other way round, as the check after the run shows.
        EXPECT_EQ(g_groups, (std::vector<std::string>{"News", "Alpha"}));
        // Daily was there, First and New are added: 1 + 2 = 3.
        EXPECT_EQ(g_bookmarks.size(), 3u);
    });
    EXPECT_EQ(h.SubKeys(HKEY_CURRENT_USER, kGroups), (std::vector<std::string>{"Alpha", "News"}));
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNews).size(), 2u);
    EXPECT_EQ(SafetyBackups(), 1u);
}

TEST_F(OpenSetFile, AFileUriIsPercentDecoded) {
    const std::string file = dir.File("My Links #1 Caf\xc3\xa9.VLM");
    WriteFileBytes(file, kSet);
    DialogRecorder recorder(h.host);
    h.host.AnswerDialog(AnswerOf(Answer::Merge));
    const std::string uri = FileUriOfPath(file);
    // Makes sure the request really needs decoding: spaces, the number sign and the two bytes of
    // the accented letter are all escaped. Otherwise the test would pass on a plain path.
    ASSERT_NE(uri.find("My%20Links%20%231%20Caf%C3%A9.VLM"), std::string::npos) << uri;
    StartWith(uri, [&] { EXPECT_EQ(g_bookmarks.size(), 3u); });
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].texts[ids::kOpenSetQuestion], res::filetext::OpenSetQuestion(file));
}

// No dialog answer is queued, because the request has to fail before the question. A missing file
// is named by its decoded path even if it came as a URI, while a URI with another host or a broken
// escape is quoted as it was given.
TEST_F(OpenSetFile, WhatCannotBeOpenedIsSaidAndNothingIsAsked) {
    const std::string missing = dir.File("gone.VLM");
    const struct {
        std::string request;
        std::string text;
    } cases[] = {
        {missing, res::filetext::SetFileNotFound(missing)},
        {FileUriOfPath(missing), res::filetext::SetFileNotFound(missing)},
        {dir.path(), res::filetext::NotASetFile(dir.path())},
        {"file://elsewhere/tmp/a.VLM", res::filetext::NotALocalFile("file://elsewhere/tmp/a.VLM")},
        {"file:///tmp/a%zz.VLM", res::filetext::NotALocalFile("file:///tmp/a%zz.VLM")},
    };
    for (const auto& c : cases) {
        StartWith(c.request, [&] { EXPECT_EQ(g_bookmarks.size(), 1u); });
        EXPECT_TRUE(Dialogs().empty()) << c.request;
        EXPECT_EQ(Boxes(), std::vector<Box>{(Box{"stop", c.text})}) << c.request;
        // Empties the log, so the next case sees just its own dialogs and boxes.
        h.host.TakeEvents();
    }
}

TEST_F(OpenSetFile, AFileThatIsNoSetFileGetsImportSetsOwnBoxes) {
    const std::string notes = dir.File("notes.VLM");
    // A bookmark line ahead of the first group line makes the format wrong. The other file has no
    // group line and no equals sign, and is merely said to hold no groups.
    WriteFileBytes(notes, "key=value\r\n[Group]\r\n");
    const std::string empty = dir.File("empty.VLM");
    WriteFileBytes(empty, "just some words\r\n");
    for (const Answer answer : {Answer::Import, Answer::Merge}) {
        h.host.AnswerDialog(AnswerOf(answer));
        StartWith(notes, [&] { EXPECT_EQ(g_bookmarks.size(), 1u); });
        EXPECT_EQ(Boxes(), std::vector<Box>{(Box{"stop", res::filetext::kWrongFormat})});
        h.host.TakeEvents();
        h.host.AnswerDialog(AnswerOf(answer));
        StartWith(empty, [&] { EXPECT_EQ(g_groups, std::vector<std::string>{"News"}); });
        EXPECT_EQ(Boxes(),
                  std::vector<Box>{(Box{"information", res::filetext::HoldsNoGroups(empty)})});
        h.host.TakeEvents();
    }
    // Four opens have failed by now and none left a backup, so the backup must wait until the file
    // has been read.
    EXPECT_EQ(SafetyBackups(), 0u);
    EXPECT_EQ(h.SubKeys(HKEY_CURRENT_USER, kGroups), std::vector<std::string>{"News"});
}

TEST_F(OpenSetFile, ASecondStartHandsItsFileToTheRunningWindow) {
    const std::string file = dir.File("links.VLM");
    WriteFileBytes(file, kSet);
    h.Run([&] {
        // An empty path would mean that this window is not listening and that there is nothing to
        // hand the file to.
        ASSERT_FALSE(h.host.HandOverPath().empty());
        h.host.AnswerDialog(AnswerOf(Answer::Merge));
        // The checks follow directly, so the hand-over must have been dealt with by the time this
        // returns. The count goes from 1 to 3 with the merge, then to 2 with the import.
        h.host.HandOver(file);
        EXPECT_EQ(g_bookmarks.size(), 3u);
        EXPECT_EQ(SafetyBackups(), 1u);
        h.host.AnswerDialog(AnswerOf(Answer::Import));
        h.host.HandOver(FileUriOfPath(file));
        EXPECT_EQ(g_bookmarks.size(), 2u);
        // A vellumark:// link still goes to Add URL.
        h.host.AnswerDialog({ids::kAddUrlDialog, {}, false});
        h.host.HandOver("vellumark://add?url=https%3A%2F%2Fexample.org%2F");
    });
    EXPECT_EQ(Dialogs(),
              (std::vector<int>{ids::kOpenSetDialog, ids::kOpenSetDialog, ids::kAddUrlDialog}));
    // Each took its safety backup (two in one second share one file's name).
    EXPECT_GE(SafetyBackups(), 1u);
}

// A relative argument is made absolute with the given folder: "links.vlm" becomes
// "/home/u/links.vlm". The file "plain" exists in the process's current folder, not in /home/u, so
// the existence test and the joined path use different folders here.
TEST(SetFileArgument, PathsAndFileUrisAreFilesOtherWordsAreNot) {
    TempDir dir;
    CurrentDirectory here{dir.path()};
    WriteFileBytes(dir.File("plain"), "[A]\r\n");
    const std::string cwd = "/home/u";
    const struct {
        const char* argument;
        const char* request;  // null: no file
    } cases[] = {
        {"/tmp/a.VLM", "/tmp/a.VLM"},
        {"links.vlm", "/home/u/links.vlm"},
        {"sub/links.txt", "/home/u/sub/links.txt"},
        {"file:///tmp/My%20Links.VLM", "file:///tmp/My%20Links.VLM"},
        {"plain", "/home/u/plain"},  // an existing file whatever its name
        {"lst", nullptr},            // a mistyped command stays one
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto request = SetFileRequestOfArgument(c.argument, cwd);
        if (c.request == nullptr) {
            EXPECT_FALSE(request.has_value()) << c.argument;
        } else {
            // A missing request turns into "(none)", so it fails with readable text and does not
            // throw.
            EXPECT_EQ(request.value_or("(none)"), c.request) << c.argument;
        }
    }
    EXPECT_TRUE(IsSetFileRequest("/tmp/a.VLM"));
    // The scheme counts in any letter case.
    EXPECT_TRUE(IsSetFileRequest("File:///tmp/a.VLM"));
    EXPECT_FALSE(IsSetFileRequest("vellumark://add?url=x"));
}

}  // namespace
