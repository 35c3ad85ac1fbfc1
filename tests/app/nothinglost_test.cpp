// Nothing the window has shown is lost: every command's change reaches the store when the
// command ends, all of it or none; a refused write is told, kept and tried again; a kill after
// any command loses nothing; the exit stores only what is left and offers a set file when the
// store refuses; and two running copies on one store see each other's changes and undo none.

#include "app/nothinglost.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "platform/system/textfile.h"
#include "platform/ui/listctrl.h"
#include "res/ids.h"
#include "res/storetexts.h"
#include "store/pending.h"
#include "support/fulldisk.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

using namespace nothinglost_test;

// Picks out only the boxes about a refused write, in the order they were shown, so the questions
// and notices a command shows anyway do not count. Callers drop older events with TakeEvents
// first, so an empty result means that no write of the step under test was refused.
std::vector<std::string> StoreFailureBoxes(Harness& h) {
    std::vector<std::string> texts;
    for (const std::string& text : h.MessageTexts())
        if (text.find("could not store") != std::string::npos) texts.push_back(text);
    return texts;
}

// One command as the user gives it, after what it needs done first.
struct Command {
    // Labels the trace and also becomes the name of the store file in the kill test, so it must be
    // unique in the list and usable as a file name.
    const char* name;
    // Runs while the store still accepts writes. Its effect is therefore part of the state that a
    // refused act has to leave untouched.
    std::function<void(Harness&)> before;
    // The only part that runs under refused writes. Each one has to write something, or the first
    // test reports that the command wrote nothing.
    std::function<void(Harness&)> act;
};

// Writes the two input files into folder and returns the commands that use them. The lambdas hold
// their own copies of the paths, but the files are read only when a command runs, so folder has to
// outlive the returned list.
std::vector<Command> Commands(const std::string& folder) {
    const std::string set = folder + "/in.VLM";
    const std::string shortcut = folder + "/Dropped.URL";
    // The set brings one new group and one that the seed already has. In News it holds a Daily
    // with another address than the seeded one, so importing and merging both meet a name that is
    // taken.
    WriteFileBytes(set, "[Imported]\r\nOne=http://one.example/\r\n[News]\r\nDaily=http://x/\r\n");
    WriteFileBytes(shortcut, "[InternetShortcut]\r\nURL=http://dropped.example/\r\n");
    const auto nothing = [](Harness&) {};
    return {
        {"Add Group", nothing,
         [](Harness& h) {
             // The answer is queued before the command is sent, because the dialog opens and is
             // answered while Command is still running. The other entries follow the same order.
             h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, "Fresh"}}, true});
             h.Command(ids::kAddGroup);
         }},
        {"Add URL", nothing,
         [](Harness& h) {
             // The seed already has a Daily in News with another address, so this add covers a
             // taken name and not just a plain new value.
             h.host.AnswerDialog(
                 {ids::kAddUrlDialog,
                  {{ids::kNameEdit, "Daily"}, {ids::kUrlEdit, "http://other.example/"}},
                  true});
             h.Command(ids::kAddUrl);
         }},
        {"Edit", nothing,
         [](Harness& h) {
             // The window opens on News, the first seeded group, so row 0 is Daily and row 1 is
             // Weekly. Changing the order in Seed changes which bookmark these commands act on.
             h.SelectRow(0);
             h.host.AnswerDialog(
                 {ids::kEditUrlDialog,
                  {{ids::kNameEdit, "Renamed"}, {ids::kUrlEdit, "http://changed.example/"}},
                  true});
             h.Command(ids::kEditUrl);
         }},
        {"Rename Group", nothing,
         [](Harness& h) {
             h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Headlines"}}, true});
             h.Command(ids::kRenameGroup);
         }},
        {"Move To", nothing,
         [](Harness& h) {
             // A move changes two groups at once. If only half of it were stored, the bookmark
             // would be in both groups or in neither, which is what the all-or-nothing check would
             // catch.
             h.SelectRow(0);
             h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, true});
             h.Command(ids::kMoveTo);
         }},
        {"Delete URL", nothing,
         [](Harness& h) {
             h.SelectRow(1);
             h.host.AnswerMessage(IDOK);
             h.Command(ids::kDeleteUrl);
         }},
        {"Delete Group", nothing,
         [](Harness& h) {
             h.host.AnswerMessage(IDOK);
             h.Command(ids::kDeleteGroup);
         }},
        {"Restore Deleted",
         [](Harness& h) {
             // The deletion belongs to the preparation: it gives Restore Deleted something to
             // bring back and is stored before any write is refused.
             h.host.AnswerMessage(IDOK);
             h.Command(ids::kDeleteGroup);
         },
         [](Harness& h) { h.Command(ids::kRestoreDeleted); }},
        {"Import Set", nothing,
         [set](Harness& h) {
             h.host.AnswerFile(set);
             h.Command(ids::kImportSet);
         }},
        {"Merge Set", nothing,
         [set](Harness& h) {
             h.host.AnswerFile(set);
             h.Command(32801);
         }},
        {"drop", nothing, [shortcut](Harness& h) { h.Drop({shortcut}); }},
    };
}

// What a command leaves in the store and in the collection when nothing fails.
struct Outcome {
    // Compared with the store after a success, after a retry and after a kill.
    Tree tree;
    // Compared with the window's collection while the store refuses, to show that the change stays
    // visible although it is not stored.
    CBookmarkArray bookmarks;
};

// Runs the command once on a fresh seeded store with no failures, so the tests need no handwritten
// result for each command. Later runs must use the same Seed and the same before step, or the
// comparison means nothing.
Outcome Reference(const Command& command) {
    Harness h;
    Seed(h);
    Outcome outcome;
    h.Run([&] {
        command.before(h);
        command.act(h);
        // Both copies are taken inside the callback, before the exit that follows it can store
        // anything more. The tree thus shows what the command itself left behind.
        outcome.bookmarks = g_bookmarks;
        outcome.tree = StoredTree(h);
    });
    return outcome;
}

// Finds out how many writes a command makes by letting one more through in each round. For a
// command with two writes, round 0 refuses the first, round 1 refuses the second after letting one
// through, and round 2 succeeds and ends the loop with refusals at 2. Each refused round must
// leave the store as it was before act, however many writes had already been accepted.
TEST_F(NothingLost, EveryCommandStoresAllOrNothingAndARefusedWriteIsToldAndTriedAgain) {
    for (const Command& command : Commands(dir.path())) {
        SCOPED_TRACE(command.name);
        const Outcome expected = Reference(command);
        // The store refuses the first write, then the second, ... until the command's writes
        // all get through.
        int refusals = 0;
        for (int writes = 0;; ++writes) {
            SCOPED_TRACE("failing after " + std::to_string(writes) + " writes");
            // Bounds the search, which otherwise ends only when a round shows no failure box. A
            // command that is refused in every round would loop for ever.
            ASSERT_LT(writes, 60) << "the command never stopped writing";
            // Each round starts from a new seeded store, so a change kept or retried in one round
            // cannot help the next one pass.
            Harness h;
            Seed(h);
            bool refused = false;
            h.Run([&] {
                command.before(h);
                // Taken after the preparation, so for Restore Deleted the untouched state is the
                // one with the group already deleted.
                const Tree before = StoredTree(h);
                // Drops the boxes of the start and of the preparation, so the count below covers
                // act alone.
                h.host.TakeEvents();
                RegistryFailWritesAfter(writes, SQLITE_FULL);
                command.act(h);
                // Minus one lifts the limit. This has to happen before the retry below and before
                // the exit, since both need a store that accepts writes.
                RegistryFailWritesAfter(-1, 0);
                const std::vector<std::string> boxes = StoreFailureBoxes(h);
                refused = !boxes.empty();
                if (!refused) {
                    // The return leaves only the lambda. With refused still false, the loop then
                    // breaks after Run has finished.
                    EXPECT_EQ(StoredTree(h), expected.tree);
                    return;
                }
                // One box for the whole command, even if it had several changes to store.
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_NE(boxes[0].find("The disk is full."), std::string::npos) << boxes[0];
                // Nothing of it reached the store; the window keeps the change.
                EXPECT_EQ(StoredTree(h), before);
                EXPECT_EQ(g_bookmarks, expected.bookmarks);
                EXPECT_TRUE(HasPendingChanges());
                // The next command stores it.
                h.Command(ids::kViewList);
                EXPECT_EQ(StoredTree(h), expected.tree);
                EXPECT_FALSE(HasPendingChanges());
            });
            if (!refused) break;
            ++refusals;
        }
        // A command that stores nothing would pass round 0 without a box, and the loop would prove
        // nothing about it. At least one refusal shows that the failure really hit a write.
        EXPECT_GT(refusals, 0) << "the command wrote nothing";
    }
}

// The child works on a store file of its own and kills itself as soon as the command returns,
// inside Run, so neither the exit code nor a destructor gets a chance to save. The parent then
// opens the same file and expects the full result, which holds only if the command had stored
// everything by the time it ended.
TEST_F(NothingLost, AKillAfterAnyCommandLosesNothing) {
    for (const Command& command : Commands(dir.path())) {
        SCOPED_TRACE(command.name);
        const Outcome expected = Reference(command);
        // One file for each command, so a killed child leaves nothing that the next one would
        // start from.
        const std::string store = dir.File(std::string(command.name) + ".sqlite3");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Harness h(store);
            Seed(h);
            h.Run([&] {
                command.before(h);
                command.act(h);
                ::kill(::getpid(), SIGKILL);
            });
            ::_exit(1);
        }
        // Waiting comes first, because the store may be opened and compared only once the child is
        // gone. The signal check then rules out a child that left through _exit, which would mean
        // that Run came back and the exit had its chance to save.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed";
        Harness after(store);
        EXPECT_EQ(StoredTree(after), expected.tree);
    }
}

// The state folder of the test, instead of the user's.
class StateHome {
  public:
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // no longer be valid after the environment changes. The tests create this object before the
    // harness, so the override lasts until the harness is gone.
    explicit StateHome(const std::string& folder) {
        if (const char* old = std::getenv("XDG_STATE_HOME")) m_old = old;
        setenv("XDG_STATE_HOME", folder.c_str(), 1);
    }
    // Tells an unset variable from an empty one: only a variable that existed is set again,
    // otherwise it is removed.
    ~StateHome() {
        if (m_old) {
            setenv("XDG_STATE_HOME", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
    }

  private:
    // Empty when the variable was not set at all.
    std::optional<std::string> m_old;
};

// A folder that was never created counts as empty, because directory_iterator would throw on it.
// The order of the entries is not defined, so files[0] names a particular file only when there is
// exactly one.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// Walks the refused exit through both answers: OK tries the store again, Cancel gives up on it and
// writes the set file. The answers are used in the order they are queued.
TEST_F(NothingLost, AnExitTheStoreRefusesAsksThenSavesTheBookmarksAsASetFile) {
    StateHome state(dir.File("state"));
    Harness h;
    Seed(h);
    h.Run([&] {
        g_bookmarks.push_back({"http://late.example/", "Late", "News"});
        // Changing g_bookmarks alone would not be enough, as the exit stores only what is
        // registered as pending.
        PendStoredBookmark(g_bookmarks.back());
        RegistryFailWritesAfter(0, SQLITE_FULL);
        h.host.TakeEvents();
        h.host.AnswerMessage(IDOK);      // try again: refused again
        h.host.AnswerMessage(IDCANCEL);  // then the set file
        // Closed inside the callback, so the whole exit runs while the limit is in force. The
        // limit is lifted only afterwards.
        h.Close();
        RegistryFailWritesAfter(-1, 0);
    });
    const std::vector<fs::path> files = FilesIn(dir.File("state") + "/vellumark");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".VLM");
    // The file holds the whole collection and not just the change that was refused. Late comes
    // after Weekly because it was appended to the collection last.
    EXPECT_EQ(ReadFileBytes(files[0].string()),
              "[News]\r\nDaily=http://daily.example/\r\nWeekly=http://weekly.example/\r\n"
              "Late=http://late.example/\r\n[Work]\r\nWiki=http://wiki.example/\r\n");
    // Two questions and where the set file is; the settings are not asked about again.
    const std::vector<std::string> texts = h.MessageTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("could not store your changes. The disk is full."), std::string::npos)
        << texts[0];
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_NE(texts[2].find(files[0].string()), std::string::npos) << texts[2];
}

// At the end of a session nobody may be there to answer, so the same refusal is reported on
// standard error, with the path of the set file, and no box appears.
TEST_F(NothingLost, ASessionEndTheStoreRefusesWritesTheSetFileWithoutABox) {
    StateHome state(dir.File("state"));
    Harness h;
    Seed(h);
    std::string err;
    h.Run([&] {
        g_bookmarks.push_back({"http://late.example/", "Late", "News"});
        PendStoredBookmark(g_bookmarks.back());
        RegistryFailWritesAfter(0, SQLITE_FULL);
        h.host.TakeEvents();
        ::testing::internal::CaptureStderr();
        h.EndSession();
        err = ::testing::internal::GetCapturedStderr();
        RegistryFailWritesAfter(-1, 0);
        EXPECT_TRUE(h.MessageTexts().empty());
    });
    const std::vector<fs::path> files = FilesIn(dir.File("state") + "/vellumark");
    ASSERT_FALSE(files.empty());
    EXPECT_NE(err.find("The disk is full."), std::string::npos) << err;
    EXPECT_NE(err.find(files[0].string()), std::string::npos) << err;
}

TEST_F(NothingLost, TheExitWritesNoBookmarkItDidNotChange) {
    Harness h;
    Seed(h);
    h.Run([&] {
        // Gone from the store behind the window's back, as another copy would delete it.
        HKEY key = nullptr;
        // Deletes Daily directly in the store while the window still has it in its collection. An
        // exit that wrote back the whole collection would bring Daily back; one that writes only
        // pending changes leaves it deleted.
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUrls + "\\News", 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteValueA(key, "Daily"), ERROR_SUCCESS);
        RegCloseKey(key);
        h.Close();
    });
    EXPECT_EQ(StoredTree(h), (Tree{{"News", {{"Weekly", "http://weekly.example/"}}},
                                   {"Work", {{"Wiki", "http://wiki.example/"}}}}));
    EXPECT_TRUE(h.MessageTexts().empty());
}

// Another running copy, in a child process, makes its changes when the parent says so.
TEST_F(NothingLost, AFullDiskAtCommitIsToldAsAFullDisk) {
    // Comes before the harness opens its store. Here the disk itself is full, instead of a counted
    // write being refused as in the tests above, and the user must be told the same reason.
    InstallFullDisk();
    Harness h(dir.File("full.sqlite3"));
    Seed(h);
    h.Run([&] {
        h.host.TakeEvents();
        SetDiskFull(true);
        AddExtraToNews(h);
        SetDiskFull(false);
        const std::vector<std::string> boxes = StoreFailureBoxes(h);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("The disk is full."), std::string::npos) << boxes[0];
        EXPECT_TRUE(HasPendingChanges());
        // The disk has room again, so the next command stores the kept change without the user
        // adding the bookmark a second time.
        h.Command(ids::kViewList);
        EXPECT_FALSE(HasPendingChanges());
    });
    EXPECT_EQ(StoredTree(h).at("News").back(),
              (std::pair<std::string, std::string>{"Extra", "http://extra/"}));
}

// The exit on a full disk: the store refuses, and so does the set file in the state folder.
class FullDiskExit : public NothingLost {
  protected:
    // Leaves one pending bookmark and makes the store and the text file fail together. Call it
    // inside Run, just before the exit under test: it also drops earlier events, so the boxes
    // counted later belong to that exit.
    void Refuse(Harness& h) {
        g_bookmarks.push_back({"http://late.example/", "Late", "News"});
        PendAddedBookmark(g_bookmarks.back());
        RegistryFailWritesAfter(0, SQLITE_FULL);
        TextFileFailAfter(0);
        h.host.TakeEvents();
    }
    // The failure limits are global and would carry over into the next test. Lifting them here
    // also covers a test that stops early at a failed ASSERT.
    void TearDown() override {
        RegistryFailWritesAfter(-1, 0);
        TextFileFailAfter(-1);
    }
};

TEST_F(FullDiskExit, TheBookmarksGoWhereTheUserThenChooses) {
    StateHome state(dir.File("state"));
    const std::string elsewhere = dir.File("stick/kept.VLM");
    fs::create_directories(dir.File("stick"));
    Harness h;
    Seed(h);
    h.Run([&] {
        Refuse(h);
        // The three queued answers follow the path of the exit: give up on the store, agree to
        // choose another place, then name the file.
        h.host.AnswerMessage(IDCANCEL);  // no more tries: a set file
        h.host.AnswerMessage(IDOK);      // that file failed too: choose another place
        h.host.AnswerFile(elsewhere);
        h.Close();
    });
    EXPECT_NE(ReadFileBytes(elsewhere).find("Late=http://late.example/\r\n"), std::string::npos);
    const std::vector<std::string> texts = h.MessageTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[1].find("The disk is full."), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("Disk full while accessing"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find(elsewhere), std::string::npos) << texts[2];
    // Once the bookmarks are in the chosen file, the changes count as dealt with, although the
    // store never took them.
    EXPECT_FALSE(HasPendingChanges());
}

TEST_F(FullDiskExit, WithNowhereToSaveItSaysWhatWasNotSavedAndKeepsTheChanges) {
    StateHome state(dir.File("state"));
    Harness h;
    Seed(h);
    h.Run([&] {
        Refuse(h);
        h.host.AnswerMessage(IDCANCEL);  // no more tries
        h.host.AnswerMessage(IDOK);      // another place...
        // ... but the file dialog is cancelled.
        h.Close();
    });
    const std::vector<std::string> texts = h.MessageTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2], res::storetext::NotSaved("added: Late (http://late.example/) in News"));
    // Kept for a later try (a session end that was cancelled is followed by another exit).
    EXPECT_TRUE(HasPendingChanges());
    // Pending changes outlive the harness, so the kept bookmark is dropped here to keep it out of
    // the tests that follow.
    DiscardPendingChanges();
}

TEST_F(FullDiskExit, AtASessionEndStandardErrorSaysWhatWasNotSaved) {
    StateHome state(dir.File("state"));
    Harness h;
    Seed(h);
    std::string err;
    h.Run([&] {
        Refuse(h);
        ::testing::internal::CaptureStderr();
        h.EndSession();
        err = ::testing::internal::GetCapturedStderr();
        // Both limits are lifted inside the callback and the pending bookmark is dropped, so the
        // ordinary exit after the callback finds nothing to store and adds no message.
        RegistryFailWritesAfter(-1, 0);
        TextFileFailAfter(-1);
        EXPECT_TRUE(h.MessageTexts().empty());
        EXPECT_TRUE(HasPendingChanges());
        DiscardPendingChanges();
    });
    EXPECT_NE(err.find("The disk is full."), std::string::npos) << err;
    EXPECT_NE(err.find("not saved: added: Late (http://late.example/) in News"), std::string::npos)
        << err;
}

// The first run ends with Late only in the kept set file and not in the store. Two later runs on
// the same store then find that file at the start, and the answer decides whether it is merged.
TEST_F(NothingLost, BookmarksKeptAtASessionEndAreOfferedAtTheNextStart) {
    StateHome state(dir.File("state"));
    const std::string store = dir.File("kept.sqlite3");
    {
        Harness h(store);
        Seed(h);
        h.Run([&] {
            g_bookmarks.push_back({"http://late.example/", "Late", "News"});
            PendAddedBookmark(g_bookmarks.back());
            RegistryFailWritesAfter(0, SQLITE_FULL);
            ::testing::internal::CaptureStderr();
            h.EndSession();
            ::testing::internal::GetCapturedStderr();
            RegistryFailWritesAfter(-1, 0);
            // Without this, the exit that follows would store Late after all, since the limit is
            // already lifted, and the merge check below could not tell where it came from.
            DiscardPendingChanges();
        });
    }
    const std::vector<fs::path> kept = FilesIn(dir.File("state") + "/vellumark");
    ASSERT_EQ(kept.size(), 1u);
    // Cancel has to come first, as it leaves the file in place for the second round. OK merges the
    // file and removes it, which would leave nothing to offer.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK merges" : "Cancel leaves the file");
        Harness h(store);
        // Queued before Run because the question appears during the start, before any callback
        // could answer it.
        h.host.AnswerMessage(answer);
        h.Run();
        const std::vector<std::string> texts = h.MessageTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], res::storetext::OfferKeptBookmarks(kept[0].string()));
        const Pairs news = StoredTree(h).at("News");
        const bool merged = std::find(news.begin(), news.end(),
                                      std::pair<std::string, std::string>{
                                          "Late", "http://late.example/"}) != news.end();
        EXPECT_EQ(merged, answer == IDOK);
        EXPECT_EQ(fs::exists(kept[0]), answer != IDOK);
    }
}

// The exception is thrown while the command's dialog is being shown, so the command is cut off
// halfway. It must end in a single box and an unchanged store, and a normal add must work
// afterwards.
TEST_F(NothingLost, RunningOutOfMemoryInACommandEndsInABoxAndTheStoreAsItWas) {
    for (const UINT command : {ids::kAddUrl, ids::kRenameGroup}) {
        SCOPED_TRACE(command);
        Harness h;
        Seed(h);
        const Tree before = StoredTree(h);
        h.Run([&] {
            h.host.onDialogShown = [](CDialog&) { throw std::bad_alloc(); };
            h.host.TakeEvents();
            h.Command(command);
            // The hook is cleared before the add below, whose own dialog would otherwise throw
            // too.
            h.host.onDialogShown = nullptr;
            EXPECT_EQ(h.MessageTexts(), std::vector<std::string>{res::storetext::kOutOfMemory});
            EXPECT_EQ(StoredTree(h), before);
            // The window goes on.
            AddExtraToNews(h);
        });
        Tree after = before;
        after["News"].emplace_back("Extra", "http://extra/");
        EXPECT_EQ(StoredTree(h), after);
    }
}

// Names are compared within one group, ignoring case. With A and A (2) taken by other addresses, a
// third A becomes A (3). If the address already sits in one of those slots, the newcomer gets that
// slot's number, so A with the address of A (2) is A (2) again. The newcomer's own spelling is
// kept, as in NEWS (2) beside news.
TEST(NameSlots, ANewcomerWithATakenNameIsNumbered) {
    struct Case {
        const char* what;
        CBookmarkArray existing;
        CBookmark newcomer;
        std::string name;
    };
    const Case cases[] = {
        {"a free name", {{"http://a/", "A", "G"}}, {"http://b/", "B", "G"}, "B"},
        {"another address", {{"http://a/", "A", "G"}}, {"http://b/", "A", "G"}, "A (2)"},
        {"ignoring case", {{"http://a/", "news", "G"}}, {"http://b/", "NEWS", "g"}, "NEWS (2)"},
        {"an exact copy", {{"http://a/", "A", "G"}}, {"http://a/", "a", "G"}, "a"},
        {"another group", {{"http://a/", "A", "G"}}, {"http://b/", "A", "H"}, "A"},
        {"the first free number",
         {{"http://a/", "A", "G"}, {"http://b/", "A (2)", "G"}},
         {"http://c/", "A", "G"},
         "A (3)"},
        {"a copy of a numbered one",
         {{"http://a/", "A", "G"}, {"http://b/", "A (2)", "G"}},
         {"http://b/", "A", "G"},
         "A (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameSlots slots(c.existing);
        EXPECT_EQ(slots.Claim(c.newcomer.m_group, c.newcomer.m_name, c.newcomer.m_url), c.name);
    }
    // Each claim holds its slot for the next newcomer.
    NameSlots slots;
    // The addresses all differ, so no claim counts as a copy of an earlier one and each has to
    // move on to the next number.
    EXPECT_EQ(slots.Claim("G", "A", "http://1/"), "A");
    EXPECT_EQ(slots.Claim("G", "A", "http://2/"), "A (2)");
    EXPECT_EQ(slots.Claim("G", "A", "http://3/"), "A (3)");
}

}  // namespace

namespace {

// A store that can only be read shows the collection, says so in the title, and refuses every
// change with the reason, so the window never shows what the next start would not.
TEST_F(NothingLost, AStoreThatCanOnlyBeReadRefusesEveryChangeWithTheReason) {
    const std::string refused =
        "This change cannot be made: the bookmark store can only be read. Another program "
        "keeps it locked.";
    for (const Command& command : Commands(dir.path())) {
        SCOPED_TRACE(command.name);
        // Each command gets a store folder of its own, while the input files stay in dir.
        TempDir here;
        Harness h(here.File("registry.sqlite3"));
        // Seeding writes, so it has to be done before the store is reopened for reading only.
        Seed(h);
        const Tree seeded = StoredTree(h);
        ASSERT_TRUE(
            RegistryOpenStoreForReading(here.File("registry.sqlite3"), true, StoreProblem::Locked));
        h.Run([&] {
            EXPECT_EQ(h.Main().GetWindowText(), "Vellumark (read-only)");
            EXPECT_EQ(g_bookmarks.size(), 3u);
            command.before(h);
            command.act(h);
            EXPECT_EQ(g_bookmarks.size(), 3u);
            // Looking is not changing.
            h.Command(ids::kViewDetails);
        });
        EXPECT_EQ(StoredTree(h), seeded);
        const std::vector<std::string> texts = h.MessageTexts();
        ASSERT_FALSE(texts.empty());
        // There may be more than one box: the preparation of Restore Deleted is itself a change
        // and is refused as well. Hence each text is checked and not their number.
        for (const std::string& text : texts) EXPECT_EQ(text, refused);
        // The refusal comes before any write is tried, so the message about a failed store must
        // not appear on top of it.
        EXPECT_TRUE(StoreFailureBoxes(h).empty());
    }

    // Find Duplicates shows the copies, and refuses to delete the ticked ones.
    TempDir here;
    Harness h(here.File("registry.sqlite3"));
    Seed(h);
    // Gives Work a second bookmark with the address of Daily, so there is one pair of copies to
    // find and four bookmarks in all.
    h.SetString(HKEY_CURRENT_USER, kUrls + "\\Work", "Daily again", "http://daily.example/");
    ASSERT_TRUE(
        RegistryOpenStoreForReading(here.File("registry.sqlite3"), true, StoreProblem::Locked));
    h.Run([&] {
        h.host.AnswerDialog({ids::kDuplicatesDialog, {}, true});
        h.Command(ids::kFindDuplicates);
        EXPECT_EQ(g_bookmarks.size(), 4u);
    });
    EXPECT_EQ(h.MessageTexts(), std::vector<std::string>{refused});
}

}  // namespace
