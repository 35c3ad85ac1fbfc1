// Kept copies and details through machines syncing by the sync library: a copy has a stamp of
// its own (an older deletion of another bookmark once under its name does not delete it), and
// details are merged detail by detail.

#include <gtest/gtest.h>

#include <filesystem>

#include "sync/syncmachine.h"

namespace synctest {
namespace {

void CopyFiles(const std::string& from, const std::string& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

struct Machines : testing::Test {
    std::int64_t Tick(std::int64_t ms = 1000) { return now += ms; }
    TempDir folder{"vellumark-sync"};
    TempDir aside{"vellumark-sync-aside"};
    std::int64_t now = kStartMs;
    SyncMachine a{"aaaa000000000000", "a", {"Work"}, {{"https://docs.example", "Docs", "Work"}}};
    SyncMachine b{"bbbb000000000000", "b", {"Work"}, {{"https://docs.example", "Docs", "Work"}}};
    SyncMachine c{"cccc000000000000", "c", {"Work"}, {{"https://docs.example", "Docs", "Work"}}};
};

TEST_F(Machines, AnOlderDeletionOfAnotherBookmarkUnderItsNameDoesNotDeleteAKeptCopy) {
    for (SyncMachine* m : {&a, &b, &c}) m->Sync(folder.path(), Tick());
    // b changes Docs and syncs.
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://b.example";
    b.Sync(folder.path(), Tick());
    // c adds and deletes a bookmark "Docs (2)", syncing where no one else looks yet.
    CopyFiles(folder.path(), aside.path());
    c.bookmarks.push_back({"https://x.example", "Docs (2)", "Work"});
    c.Sync(aside.path(), Tick());
    std::erase_if(c.bookmarks, [](const CBookmark& x) { return x.m_name == "Docs (2)"; });
    c.Sync(aside.path(), Tick());
    // a changes Docs without having seen b's change: b's is kept as "Docs (2)".
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://a.example";
    a.Sync(folder.path(), Tick());
    EXPECT_EQ(UrlOf(a, "Work", "Docs (2)"), "https://b.example");
    // c's file, with its deletion of the other "Docs (2)", reaches the folder.
    std::filesystem::copy_file(aside.path() + "/" + vmsync::MachineFileName(c.id()),
                               folder.path() + "/" + vmsync::MachineFileName(c.id()),
                               std::filesystem::copy_options::overwrite_existing);
    for (int round = 0; round < 2; ++round) {
        for (SyncMachine* m : {&c, &a, &b}) m->Sync(folder.path(), Tick());
    }
    for (const SyncMachine* m : {&a, &b, &c}) {
        EXPECT_EQ(UrlOf(*m, "Work", "Docs"), "https://a.example") << m->id();
        EXPECT_EQ(UrlOf(*m, "Work", "Docs (2)"), "https://b.example") << m->id();
        EXPECT_EQ(m->bookmarks.size(), 2u) << m->id();
    }
    // Deleting the copy deletes it everywhere.
    std::erase_if(c.bookmarks, [](const CBookmark& x) { return x.m_name == "Docs (2)"; });
    for (int round = 0; round < 2; ++round) {
        for (SyncMachine* m : {&c, &a, &b}) m->Sync(folder.path(), Tick());
    }
    for (const SyncMachine* m : {&a, &b, &c}) EXPECT_EQ(m->bookmarks.size(), 1u) << m->id();
}

CDetailsRef Details(std::vector<std::string> tags, std::string note) {
    CDetails details;
    details.tags = std::move(tags);
    details.note = std::move(note);
    return CDetailsRef(std::move(details));
}

TEST_F(Machines, DetailsChangedOnTwoMachinesBothStay) {
    Find(a.bookmarks, "Work", "Docs")->m_details = Details({"work", "old"}, "first");
    for (SyncMachine* m : {&a, &b}) m->Sync(folder.path(), Tick());
    for (SyncMachine* m : {&a, &b}) m->Sync(folder.path(), Tick());
    ASSERT_EQ(ShownBy(a), ShownBy(b));
    // a adds a tag and removes one; b changes the note and adds another tag; neither has seen
    // the other's change.
    Find(a.bookmarks, "Work", "Docs")->m_details = Details({"work", "urgent"}, "first");
    a.Sync(folder.path(), Tick());
    CBookmark* onB = Find(b.bookmarks, "Work", "Docs");
    onB->m_details = Details({"work", "old", "reading"}, "second");
    b.Sync(folder.path(), Tick());
    a.Sync(folder.path(), Tick());
    b.Sync(folder.path(), Tick());
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    const CDetails& merged = Find(a.bookmarks, "Work", "Docs")->m_details.Get();
    EXPECT_EQ(merged.note, "second");
    // In the order of the newest change, the other side's additions after.
    EXPECT_EQ(merged.tags, (std::vector<std::string>{"work", "reading", "urgent"}));
    // An address changed elsewhere keeps the details.
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://docs2.example";
    b.Sync(folder.path(), Tick());
    a.Sync(folder.path(), Tick());
    EXPECT_EQ(Find(a.bookmarks, "Work", "Docs")->m_url, "https://docs2.example");
    EXPECT_EQ(Find(a.bookmarks, "Work", "Docs")->m_details.Get().note, "second");
}

TEST_F(Machines, DetailsReadAndWriteBack) {
    Find(a.bookmarks, "Work", "Docs")->m_details = Details({"caf\xe9", "x"}, "line\none");
    a.Sync(folder.path(), Tick());
    const std::string bytes = ReadFileBytes(folder.path() + "/" + vmsync::MachineFileName(a.id()));
    const vmsync::ReadResult quick = vmsync::ReadMachineFile(bytes);
    const vmsync::ReadResult general = vmsync::ReadMachineFileGenerally(bytes);
    ASSERT_TRUE(quick.ok()) << quick.error;
    ASSERT_TRUE(general.ok()) << general.error;
    EXPECT_EQ(*quick.state, *general.state);
    EXPECT_EQ(vmsync::WriteMachineFile(*quick.state), bytes);
    EXPECT_EQ(quick.state->bookmarks[0].details.note, "line\none");
    EXPECT_EQ(quick.state->bookmarks[0].details.tags.size(), 2u);
}

}  // namespace
}  // namespace synctest

namespace synctest {
namespace {

// A mass deletion is asked about where it first arrives from the machine that made it: a
// machine that passed it on took it, so the next machine is not asked again.
TEST_F(Machines, AMassDeletionIsAskedAboutOnceWhereItFirstArrivesFromItsAuthor) {
    CBookmarkArray many;
    for (int i = 0; i < 40; ++i)
        many.push_back(
            {"https://s" + std::to_string(i) + ".example", "S" + std::to_string(i), "Work"});
    for (SyncMachine* m : {&a, &b, &c}) m->bookmarks = many;
    for (int round = 0; round < 2; ++round)
        for (SyncMachine* m : {&a, &b, &c}) m->Sync(folder.path(), Tick());
    a.bookmarks.resize(10);
    a.Sync(folder.path(), Tick());
    const vmsync::MergePlan onB = b.Sync(folder.path(), Tick());
    ASSERT_EQ(onB.FilesOverDeletionLimit().size(), 1u);
    EXPECT_EQ(onB.changesByFile[onB.FilesOverDeletionLimit()[0]].from, "a");
    EXPECT_EQ(onB.deletionsByFile[onB.FilesOverDeletionLimit()[0]].count, 30u);
    const vmsync::MergePlan onC = c.Sync(folder.path(), Tick());
    EXPECT_TRUE(onC.FilesOverDeletionLimit().empty());
    EXPECT_EQ(onC.deleted.size(), 30u);
}

}  // namespace
}  // namespace synctest

namespace synctest {
namespace {

// A rename is one change: an address changed elsewhere meanwhile follows the bookmark to its
// new name, whichever came first; both changed the address: one under the name, the other kept.
struct MoveCase {
    const char* what;
    bool editFirst;
    bool renameSetsAddress;
};

class RenameAndEdit : public Machines, public testing::WithParamInterface<MoveCase> {};

TEST_P(RenameAndEdit, TheEditFollowsTheRename) {
    for (SyncMachine* m : {&a, &b}) m->Sync(folder.path(), Tick());
    const auto edit = [&] {
        Find(b.bookmarks, "Work", "Docs")->m_url = "https://edited.example";
        b.Sync(aside.path(), Tick());
    };
    const auto rename = [&] {
        a.Move("Work", "Docs", "Work", "Manuals");
        if (GetParam().renameSetsAddress)
            Find(a.bookmarks, "Work", "Manuals")->m_url = "https://renamed.example";
        a.Sync(folder.path(), Tick());
    };
    if (GetParam().editFirst) {
        edit();
        rename();
    } else {
        rename();
        edit();
    }
    std::filesystem::copy_file(aside.path() + "/" + vmsync::MachineFileName(b.id()),
                               folder.path() + "/" + vmsync::MachineFileName(b.id()),
                               std::filesystem::copy_options::overwrite_existing);
    for (int round = 0; round < 2; ++round) {
        for (SyncMachine* m : {&b, &a}) m->Sync(folder.path(), Tick());
    }
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "(none)");
    if (GetParam().renameSetsAddress) {
        EXPECT_EQ(a.bookmarks.size(), 2u);
    } else {
        EXPECT_EQ(UrlOf(a, "Work", "Manuals"), "https://edited.example");
        EXPECT_EQ(a.bookmarks.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Sync, RenameAndEdit,
                         testing::Values(MoveCase{"EditFirst", true, false},
                                         MoveCase{"RenameFirst", false, false},
                                         MoveCase{"BothSetTheAddress", true, true}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
}  // namespace synctest

namespace synctest {
namespace {

void RenameGroup(SyncMachine& m, const std::string& from, const std::string& to) {
    for (std::string& group : m.groups)
        if (group == from) group = to;
    for (CBookmark& b : m.bookmarks)
        if (b.m_group == from) b.m_group = to;
    m.times.NoteGroupMove(from, to);
}

TEST_F(Machines, TwoRenamesOfOneGroupEndAsOneGroup) {
    a.bookmarks.push_back({"https://mail.example", "Mail", "Work"});
    b.bookmarks = a.bookmarks;
    for (int round = 0; round < 2; ++round)
        for (SyncMachine* m : {&a, &b}) m->Sync(folder.path(), Tick());
    RenameGroup(a, "Work", "Job");
    a.Sync(aside.path(), Tick());
    RenameGroup(b, "Work", "Office");
    Find(b.bookmarks, "Office", "Docs")->m_url = "https://docs2.example";
    b.Sync(folder.path(), Tick());
    std::filesystem::copy_file(aside.path() + "/" + vmsync::MachineFileName(a.id()),
                               folder.path() + "/" + vmsync::MachineFileName(a.id()),
                               std::filesystem::copy_options::overwrite_existing);
    for (int round = 0; round < 2; ++round)
        for (SyncMachine* m : {&a, &b}) m->Sync(folder.path(), Tick());
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(a.groups, (CStringArray{"Office"}));
    EXPECT_EQ(UrlOf(a, "Office", "Docs"), "https://docs2.example");
    EXPECT_EQ(UrlOf(a, "Office", "Mail"), "https://mail.example");
    EXPECT_EQ(a.bookmarks.size(), 2u);
}

}  // namespace
}  // namespace synctest
