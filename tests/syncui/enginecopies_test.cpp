// The sync engines' conflict copies in the folder: merged like any machine's file, and those
// of this machine's own file removed once the own file holds what they had.

#include <filesystem>
#include <string>

#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

class EngineCopies : public SyncTest {
  protected:
    // The machine's file as it is, with one more bookmark stamped by that machine: a version
    // of its file the engine set aside under another name.
    void WriteCopyWithMore(const std::string& id, const std::string& name, const Entry& more) {
        vmsync::ReadResult read = vmsync::ReadMachineFile(ReadFileBytes(FileOf(id)));
        ASSERT_TRUE(read.ok()) << read.error;
        const auto& [group, bookmark, url] = more;
        read.state->bookmarks.insert(
            read.state->bookmarks.begin(),
            {group, bookmark, url, {kStart * 1000 + 5, 0, id}, {}, {}, false});
        ASSERT_TRUE(WriteFileBytes(shared() + "/" + name, vmsync::WriteMachineFile(*read.state)));
    }
};

TEST_F(EngineCopies, AnOwnCopyIsMergedAndThenRemovedOthersStay) {
    const std::string desk = "aaaaaaaaaaaaaaaa", laptop = "bbbbbbbbbbbbbbbb";
    MakeMachine(desk, "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine(laptop, "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn(desk);
    SyncOn(laptop);
    const std::string own = laptop + ".vellumark.sync-conflict-20261222-101500-ABCDEFG.json";
    const std::string deskCopy = desk + ".vellumark (conflicted copy 2026-12-22 101500).json";
    const std::string damaged = laptop + ".vellumark (Anna's conflicted copy 2026-12-22).json";
    WriteCopyWithMore(laptop, own, {"Work", "Wiki", "https://wiki.example/"});
    WriteCopyWithMore(desk, deskCopy, {"News", "Radio", "https://radio.example/"});
    ASSERT_TRUE(WriteFileBytes(shared() + "/" + damaged, "{\"format\": \"vellumark-sync\""));

    const std::set<Entry> shown = RunOn(laptop);
    // Both copies' changes are merged; the laptop's own file holds them now.
    EXPECT_TRUE(shown.contains({"Work", "Wiki", "https://wiki.example/"}));
    EXPECT_TRUE(shown.contains({"News", "Radio", "https://radio.example/"}));
    const std::string file = ReadFileBytes(FileOf(laptop));
    EXPECT_NE(file.find("https://wiki.example/"), std::string::npos);
    // The merged copy of the own file goes; the desk's copy is the desk's to remove, and a copy
    // that did not read is named in the box and kept.
    EXPECT_FALSE(std::filesystem::exists(shared() + "/" + own));
    EXPECT_TRUE(std::filesystem::exists(shared() + "/" + deskCopy));
    EXPECT_TRUE(std::filesystem::exists(shared() + "/" + damaged));
    ASSERT_EQ(lastMessages.size(), 1u);
    EXPECT_NE(lastMessages[0].find(damaged + " (from laptop): not valid JSON (it was cut short)"),
              std::string::npos)
        << lastMessages[0];

    // The desk takes what the laptop merged, removes its own copy in turn.
    const std::set<Entry> deskShown = RunOn(desk);
    EXPECT_EQ(deskShown, shown);
    EXPECT_FALSE(std::filesystem::exists(shared() + "/" + deskCopy));
}

TEST_F(EngineCopies,
       AnOwnCopyStaysWhileTheOwnFileCannotBeWrittenThroughALinkOrWithWhatTheStoreCannotKeep) {
    const std::string desk = "aaaaaaaaaaaaaaaa";
    MakeMachine(desk, "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    SyncOn(desk);
    const std::string copy = desk + ".vellumark.sync-conflict-20261222-101500-ABCDEFG.json";
    WriteCopyWithMore(desk, copy, {"News", "Radio", "https://radio.example/"});
    // A link named like a copy, to a copy outside: never read, never removed.
    TempDir outside;
    const std::string linked = desk + ".vellumark (conflicted copy 2026-12-22 101500).json";
    std::filesystem::rename(shared() + "/" + copy, outside.File("copy.json"));
    std::filesystem::create_symlink(outside.File("copy.json"), shared() + "/" + linked);
    WriteCopyWithMore(desk, copy, {"News", "Radio", "https://radio.example/"});
    // A copy with a group the store cannot keep: merged without it, and kept.
    const std::string unstorable = desk + ".vellumark (Anna's conflicted copy 2026-12-22).json";
    WriteCopyWithMore(desk, unstorable, {"Back\\slash", "Odd", "https://odd.example/"});
    // A folder in the own file's place: the write fails.
    std::filesystem::remove(FileOf(desk));
    std::filesystem::create_directory(FileOf(desk));

    EXPECT_TRUE(RunOn(desk).contains({"News", "Radio", "https://radio.example/"}));
    EXPECT_TRUE(std::filesystem::exists(shared() + "/" + copy));
    EXPECT_TRUE(std::filesystem::is_symlink(shared() + "/" + linked));
    EXPECT_TRUE(std::filesystem::exists(outside.File("copy.json")));

    // Once the own file is written the copy goes; the link stays, and what it points to.
    std::filesystem::remove(FileOf(desk));
    RunOn(desk);
    EXPECT_FALSE(std::filesystem::exists(shared() + "/" + copy));
    EXPECT_TRUE(std::filesystem::is_symlink(shared() + "/" + linked));
    EXPECT_TRUE(std::filesystem::exists(outside.File("copy.json")));
    EXPECT_TRUE(std::filesystem::exists(shared() + "/" + unstorable));
}

}  // namespace
}  // namespace syncui_test
