// Two running copies on one store see each other's changes and undo none: a command changes the
// store as it is when stored, not as the window remembers it.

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

#include "app/nothinglost.h"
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

using namespace nothinglost_test;

// Plays a second running copy in a forked child, so the tests can place its changes at a chosen
// moment of this copy's work on the same store. Two pipes keep the processes in step: a byte on
// one lets a round start, a byte on the other tells that it has ended. The tests seed a store,
// fork the child, then open their own window, and compare the stored tree with what the window
// shows after both have acted. Some cases run the round while a dialog is open, others between a
// refused write and the next command.
class OtherCopy {
  public:
    // Create this before the test opens its own Harness on the store: the child inherits what is
    // open at the fork, and an SQLite connection must not be carried across one. The rounds need
    // no passing over, since the child has its own copy of them in memory.
    OtherCopy(const std::string& store, std::vector<std::function<void(Harness&)>> rounds) {
        if (::pipe(m_go) != 0 || ::pipe(m_done) != 0) std::abort();
        m_pid = ::fork();
        if (m_pid != 0) return;
        for (auto& round : rounds) {
            char byte = 0;
            // Blocks until RunRound sends its byte, so rounds run in the order given and not
            // before the test asks.
            if (::read(m_go[0], &byte, 1) != 1) ::_exit(2);
            {
                // Each round is a fresh start of the program on the store. The inner block
                // destroys the Harness before the byte is sent below, so RunRound returns only
                // after this copy has also closed.
                Harness other(store);
                other.Run([&] { round(other); });
            }
            if (::write(m_done[1], "x", 1) != 1) ::_exit(3);
        }
        ::_exit(0);
    }
    ~OtherCopy() {
        // A round that was never let run ends the child instead of leaving it waiting.
        ::close(m_go[1]);
        ::waitpid(m_pid, nullptr, 0);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // Lets the other copy run its next round and waits until it has ended.
    void RunRound() {
        char byte = 0;
        ASSERT_EQ(::write(m_go[1], "x", 1), 1);
        // Waiting here is what makes the order certain: the caller's next line finds the round's
        // changes already stored.
        ASSERT_EQ(::read(m_done[0], &byte, 1), 1);
    }

  private:
    // Index 0 is the read end and 1 the write end, as pipe() fills them; the test writes to m_go
    // and the child answers on m_done.
    int m_go[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    pid_t m_pid = -1;
};

TEST_F(NothingLost, TwoCopiesSeeEachOthersChangesAndNeitherExitUndoesThem) {
    const std::string store = dir.File("shared.sqlite3");
    const std::string set = dir.File("in.VLM");
    WriteFileBytes(set, "[Imported]\r\nOne=http://one.example/\r\n");
    {
        // The seeding window is gone before the fork below, so the child inherits no open store
        // from it.
        Harness seed(store);
        Seed(seed);
    }
    OtherCopy other(store,
                    {
                        [](Harness& h) {
                            // Deletes "Daily", then renames News.
                            h.SelectRow(0);
                            h.host.AnswerMessage(IDOK);
                            h.Command(ids::kDeleteUrl);
                            h.host.AnswerDialog(
                                {ids::kRenameGroupDialog, {{ids::kNameEdit, "Headlines"}}, true});
                            h.Command(ids::kRenameGroup);
                        },
                        [set](Harness& h) {
                            // Import replaces the whole collection, unlike the Merge Set case
                            // further down: afterwards only the file's group Imported is left.
                            h.host.AnswerFile(set);
                            h.Command(ids::kImportSet);
                        },
                    });
    Harness h(store);
    h.Run([&] {
        EXPECT_EQ(h.Rows().size(), 2u);
        h.SelectGroupInSelector("Work");
        // Row 0 of Work is selected so that the checks after the round can tell that a reload
        // keeps both the group and the selection.
        h.SelectRow(0);
        other.RunRound();
        // The next command starts from what the other copy stored; the row shown stays.
        h.Command(ids::kViewList);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"Headlines", "Work"}));
        EXPECT_EQ(g_currentGroup, "Work");
        EXPECT_EQ(h.Rows(), (Pairs{{"Wiki", "http://wiki.example/"}}));
        EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), 0);
        h.SelectGroupInSelector("Headlines");
        EXPECT_EQ(h.Rows(), (Pairs{{"Weekly", "http://weekly.example/"}}));

        other.RunRound();
        // Work, the group shown until now's neighbour, and Headlines are both gone from the store,
        // so the window has to fall back to a group that exists, here Imported.
        h.Command(ids::kViewDetails);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"Imported"}));
        EXPECT_EQ(h.Rows(), (Pairs{{"One", "http://one.example/"}}));
    });
    // This copy's exit brought nothing back.
    EXPECT_EQ(StoredTree(h), (Tree{{"Imported", {{"One", "http://one.example/"}}}}));
}

// The collection as the window holds it, in the store's shape.
Tree WindowTree() {
    Tree tree;
    // Naming the group is enough to create its entry, so a group without bookmarks also counts in
    // the comparison.
    for (const std::string& group : g_groups) tree[group];
    for (const CBookmark& b : g_bookmarks)
        tree[std::string(b.m_group)].emplace_back(b.m_name, b.m_url);
    return tree;
}

// Row counts within the group shown. The answer is set before the command, because the command
// asks while it runs.
void DeleteRow(Harness& h, int row) {
    h.SelectRow(row);
    h.host.AnswerMessage(IDOK);
    h.Command(ids::kDeleteUrl);
}

// Runs the other copy's round the first time this copy shows something of the kind.
void OtherRunsWhenShown(Harness& h, OtherCopy& other, const std::string& kind) {
    // Shared, so that copies of the handler see the same flag. A case gives the other copy a
    // single round, and a second RunRound would wait for an answer that nobody sends.
    auto ran = std::make_shared<bool>(false);
    h.host.onEvent = [&other, kind, ran](const HeadlessEvent& event) {
        if (*ran || event.kind != kind) return;
        *ran = true;
        // This copy stands still inside its own command until the round has ended, so the command
        // goes on with a window older than the store.
        other.RunRound();
    };
}

TEST_F(NothingLost, ACommandChangesTheStoreAsItIsWhenStoredNotAsTheWindowRemembersIt) {
    const std::string set = dir.File("merge.VLM");
    WriteFileBytes(set, "[Imported]\r\nOne=http://one.example/\r\n");
    struct Case {
        const char* what;
        std::function<void(Harness&)> other;
        // This copy's command; it lets the other copy run where the case says.
        std::function<void(Harness&, OtherCopy&)> act;
        // Expected both in the store and in the window, once the two copies have acted.
        Tree stored;
    };
    const Pairs work = {{"Wiki", "http://wiki.example/"}};
    const Case cases[] = {
        {"Rename Group takes along what the other copy added while its dialog was open",
         AddExtraToNews,
         [](Harness& h, OtherCopy& other) {
             OtherRunsWhenShown(h, other, "dialog");
             h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Headlines"}}, true});
             h.Command(ids::kRenameGroup);
         },
         {{"Headlines",
           {{"Daily", "http://daily.example/"},
            {"Weekly", "http://weekly.example/"},
            {"Extra", "http://extra/"}}},
          {"Work", work}}},
        {"Merge Set keeps what the other copy added while the file was chosen",
         AddExtraToNews,
         [set](Harness& h, OtherCopy& other) {
             OtherRunsWhenShown(h, other, "file-dialog");
             h.host.AnswerFile(set);
             h.Command(ids::kMergeSet);
         },
         {{"Imported", {{"One", "http://one.example/"}}},
          {"News",
           {{"Daily", "http://daily.example/"},
            {"Weekly", "http://weekly.example/"},
            {"Extra", "http://extra/"}}},
          {"Work", work}}},
        {"Delete Group keeps what the other copy added while it asked",
         AddExtraToNews,
         [](Harness& h, OtherCopy& other) {
             // The group is emptied of Daily and Weekly, which this copy knew when it asked; Extra
             // came later, so News stays with it alone.
             OtherRunsWhenShown(h, other, "message");
             h.host.AnswerMessage(IDOK);
             h.Command(ids::kDeleteGroup);
         },
         {{"News", {{"Extra", "http://extra/"}}}, {"Work", work}}},
        {"Move To brings back nothing the other copy deleted while its dialog was open",
         [](Harness& h) { DeleteRow(h, 0); },
         [](Harness& h, OtherCopy& other) {
             // Both copies pick row 0, Daily. It is deleted while this copy chooses Work as the
             // target, so the move finds nothing to take and Work keeps only Wiki.
             OtherRunsWhenShown(h, other, "dialog");
             h.SelectRow(0);
             h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, true});
             h.Command(ids::kMoveTo);
         },
         {{"News", {{"Weekly", "http://weekly.example/"}}}, {"Work", work}}},
        {"Edit leaves a bookmark the other copy changed meanwhile as that copy left it",
         [](Harness& h) {
             h.SelectRow(0);
             h.host.AnswerDialog(
                 {ids::kEditUrlDialog, {{ids::kUrlEdit, "http://theirs.example/"}}, true});
             h.Command(ids::kEditUrl);
         },
         [](Harness& h, OtherCopy& other) {
             // Both edit Daily: the other copy stores a new address first, then this one confirms
             // the name Mine. The bookmark no longer is what the dialog was opened on, so Mine
             // appears nowhere. Daily stands after Weekly because the other copy's edit put it
             // last.
             OtherRunsWhenShown(h, other, "dialog");
             h.SelectRow(0);
             h.host.AnswerDialog({ids::kEditUrlDialog, {{ids::kNameEdit, "Mine"}}, true});
             h.Command(ids::kEditUrl);
         },
         {{"News", {{"Weekly", "http://weekly.example/"}, {"Daily", "http://theirs.example/"}}},
          {"Work", work}}},
        {"a refused Rename Group stored later brings back nothing the other copy deleted",
         [](Harness& h) { DeleteRow(h, 1); },
         [](Harness& h, OtherCopy& other) {
             // Writes fail as on a full disk while the rename is made, so it stays pending in this
             // copy. They work again before the round, and the next command, a mere change of
             // view, stores the rename on what is there by then: Weekly is deleted, so Headlines
             // receives Daily alone.
             RegistryFailWritesAfter(0, SQLITE_FULL);
             h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Headlines"}}, true});
             h.Command(ids::kRenameGroup);
             RegistryFailWritesAfter(-1, 0);
             ASSERT_TRUE(HasPendingChanges());
             other.RunRound();
             h.Command(ids::kViewList);
         },
         {{"Headlines", {{"Daily", "http://daily.example/"}}}, {"Work", work}}},
        {"a refused Move To stored later leaves the other copy's change of the bookmark",
         [](Harness& h) {
             h.SelectRow(0);
             h.host.AnswerDialog(
                 {ids::kEditUrlDialog, {{ids::kUrlEdit, "http://theirs.example/"}}, true});
             h.Command(ids::kEditUrl);
         },
         [](Harness& h, OtherCopy& other) {
             // The same order of steps with a move: it is refused, the other copy changes Daily's
             // address, and the later attempt leaves Daily in News with that address.
             RegistryFailWritesAfter(0, SQLITE_FULL);
             h.SelectRow(0);
             h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, true});
             h.Command(ids::kMoveTo);
             RegistryFailWritesAfter(-1, 0);
             other.RunRound();
             h.Command(ids::kViewList);
         },
         {{"News", {{"Weekly", "http://weekly.example/"}, {"Daily", "http://theirs.example/"}}},
          {"Work", work}}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A store of its own for each case, copies1.sqlite3 for the first, so nothing one case
        // leaves behind reaches the next.
        const std::string store = dir.File("copies" + std::to_string(++round) + ".sqlite3");
        {
            Harness seed(store);
            Seed(seed);
        }
        OtherCopy other(store, {c.other});
        Harness h(store);
        h.Run([&] {
            c.act(h, other);
            // Removes the handler before the checks, so nothing shown from here on can start a
            // round.
            h.host.onEvent = nullptr;
            EXPECT_FALSE(HasPendingChanges());
            EXPECT_EQ(StoredTree(h), c.stored);
            // The window shows the store as it is now.
            EXPECT_EQ(WindowTree(), c.stored);
        });
        // Checked again after Run has ended, since leaving the program must not write the window's
        // older state back.
        EXPECT_EQ(StoredTree(h), c.stored);
    }
}

// A rename into a group another copy made meanwhile joins it; a name both hold with another
// address is numbered rather than overwritten.
TEST_F(NothingLost, ARenameIntoAGroupTheStoreHoldsAlreadyOverwritesNothing) {
    Harness h;
    Seed(h);
    h.Run([&] {
        // Written straight into the store while the window is running, so the window does not know
        // Headlines when the rename is asked for.
        h.SetString(HKEY_CURRENT_USER, kUrls + "\\Headlines", "Daily", "http://their.daily/");
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Headlines"}}, true});
        h.Command(ids::kRenameGroup);
        // Daily from News meets a Daily with another address and becomes Daily (2); Weekly meets
        // no such name and keeps its own.
        EXPECT_EQ(StoredTree(h), (Tree{{"Headlines",
                                        {{"Daily", "http://their.daily/"},
                                         {"Daily (2)", "http://daily.example/"},
                                         {"Weekly", "http://weekly.example/"}}},
                                       {"Work", {{"Wiki", "http://wiki.example/"}}}}));
    });
}

}  // namespace
