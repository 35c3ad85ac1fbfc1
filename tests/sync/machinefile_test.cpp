// The machine file: bytes survive a round trip whatever they are, files that are not ours or
// are damaged are skipped with a reason, and which folder entries are read.

#include "sync/machinefile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vmsync;

// The state most tests here start from: a group in use and a deleted one, then a plain bookmark,
// one that came from "Docs", and a deletion with two seen stamps. Later tests search its written
// bytes for pieces such as [1500,1, and "name":"Docs", so a change of these values must be made
// there too.
MachineState SampleState() {
    MachineState state;
    state.machine = "0123456789abcdef";
    state.label = "laptop";
    state.groups = {{"Work", {1000, 0, "0123456789abcdef"}, false},
                    {"Old", {2000, 3, "fedcba9876543210"}, true}};
    state.bookmarks = {
        {"Work", "Docs", "https://example.org/docs", {1500, 1, "0123456789abcdef"}, {}, {}, false},
        {"Work",
         "Docs (2)",
         "https://example.org/old",
         {1400, 0, "fedcba9876543210"},
         {},
         "Docs",
         false},
        {"Work",
         "Gone",
         "",
         {1600, 0, "0123456789abcdef"},
         {Stamp{1200, 0, "x"}, Stamp{1300, 2, "y"}},
         {},
         true},
    };
    return state;
}

TEST(MachineFile, RoundTripKeepsEveryField) {
    const MachineState state = SampleState();
    const std::string bytes = WriteMachineFile(state);
    const ReadResult read = ReadMachineFile(bytes);
    // ASSERT, because *read.state may be read only when there is a state.
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.state, state);
    // Written again it is the same file, so an unchanged state does not make the folder busy.
    EXPECT_EQ(WriteMachineFile(*read.state), bytes);
}

TEST(MachineFile, NamesItsFormatAndVersion) {
    // Parsed with the JSON library and not with ReadMachineFile, so a mistake made alike in writer
    // and reader would still show.
    const nlohmann::json top = nlohmann::json::parse(WriteMachineFile(SampleState()));
    EXPECT_EQ(top["format"], "vellumark-sync");
    EXPECT_EQ(top["version"], 1);
    EXPECT_EQ(top["machine"], "0123456789abcdef");
    EXPECT_EQ(top["bookmarks"][0]["url"], "https://example.org/docs");
    EXPECT_EQ(top["bookmarks"][0]["changed"],
              nlohmann::json::parse(R"([1500,1,"0123456789abcdef"])"));
}

// Every byte value in every text field, alone and in runs that are not valid UTF-8.
TEST(MachineFile, AnyBytesSurvive) {
    MachineState state;
    state.machine = std::string("m\xff", 2);
    state.label = "caf\xe9";  // Windows-1252
    std::string all;
    // b is an int because a char could not count to 256. Value 0 gives a string of one zero byte,
    // which must not end the text.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        all += one;
        state.groups.push_back({"g" + one, {b, 0, one}, b % 2 == 0});
        // The same byte stands in the group, name, address, stamp, seen stamp and from fields, so
        // each has to manage both cases: a byte below 128 is valid UTF-8 by itself, one from 128
        // up is not.
        state.bookmarks.push_back(
            {"g" + one, one, "http://x/" + one, {b, 1, one}, {Stamp{b, 0, one}}, one, false});
    }
    state.bookmarks.push_back({all, all, all, {7, 7, all}, {}, all, false});
    // Three ways of not being UTF-8: a whole euro sign followed by a lead byte cut off from its
    // rest, an encoded surrogate (U+D800), and a code point above U+10FFFF. A check that only
    // matched lead bytes with continuation bytes would let the last two through.
    state.bookmarks.push_back(
        {"\xe2\x82\xac \xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80", {8, 0, "m"}, {}, {}, false});
    const ReadResult read = ReadMachineFile(WriteMachineFile(state));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.state, state);
}

TEST(MachineFile, ValidUtf8StaysReadableAndOtherBytesGoAsBase64) {
    MachineState state;
    state.machine = "m";
    // The choice is made for each field, not for the whole bookmark: the group is valid UTF-8 and
    // keeps its plain key, while name and address go under name64 and url64.
    state.bookmarks = {{"Gr\xc3\xbcn", "caf\xe9", "http://a/\x80", {1, 0, "m"}, {}, {}, false}};
    const nlohmann::json item = nlohmann::json::parse(WriteMachineFile(state))["bookmarks"][0];
    EXPECT_EQ(item["group"], "Gr\xc3\xbcn");
    EXPECT_EQ(item["name64"], EncodeBase64("caf\xe9"));
    EXPECT_FALSE(item.contains("name"));
    EXPECT_EQ(item["url64"], EncodeBase64("http://a/\x80"));
}

struct BadFile {
    const char* what;
    std::string bytes;
    const char* reason;  // a part of the reason given
};

std::string Valid() {
    return WriteMachineFile(SampleState());
}

// Replaces the first match only: "deleted":true hits the group "Old", not the bookmark "Gone".
// Without a match the text comes back as it was, so the searched strings must follow the writer's
// spacing, a space after the colon in the top fields and none inside the entries.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SkippedFiles : public testing::TestWithParam<BadFile> {};

TEST_P(SkippedFiles, AreSkippedWithAReason) {
    const ReadResult read = ReadMachineFile(GetParam().bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find(GetParam().reason), std::string::npos) << read.error;
    // In words for people: nothing of the parser's own message.
    for (const char* parser : {"syntax error", "parse error", "unexpected", "[json."})
        EXPECT_EQ(read.error.find(parser), std::string::npos) << read.error;
}

// The cases follow the stages at which a file can fail: not JSON, JSON of something else, a wrong
// version, damaged fields. In "broken before it nests" the stray ] comes before the 600 brackets,
// so damage is reported and not depth. Version 0 counts as none, while 2 is named as newer. The
// huge time is 2 to the power 53; the huge counter is 2 to the power 32, one more than an unsigned
// 32-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    MachineFile, SkippedFiles,
    testing::Values(
        BadFile{"empty", "", "empty"}, BadFile{"blank", " \n\r\n", "empty"},
        BadFile{"broken", "{\"format\": \"vellumark-sync\", ", "not valid JSON (it was cut short)"},
        BadFile{"truncated", Valid().substr(0, Valid().size() / 2),
                "not valid JSON (it was cut short)"},
        BadFile{"damaged inside", Replaced(Valid(), "\"groups\": [", "\"groups\": [}"),
                "not valid JSON (its contents are damaged)"},
        BadFile{"not UTF-8", "{\"format\": \"vellumark-sync\", \"x\": \"\xff\"}",
                "not valid JSON (it holds bytes that are not text)"},
        BadFile{"an array", "[1, 2]", "not a Vellumark sync file"},
        BadFile{"nested too deep", "{\"x\": " + std::string(600, '['),
                "nested deeper than 512 levels"},
        BadFile{"broken before it nests", "{\"x\": ]" + std::string(600, '['),
                "not valid JSON (its contents are damaged)"},
        BadFile{"another format", Replaced(Valid(), "vellumark-sync", "firefox-sync"),
                "not a Vellumark sync file"},
        BadFile{"no version", Replaced(Valid(), "\"version\": 1", "\"versio\": 1"),
                "no format version"},
        BadFile{"version zero", Replaced(Valid(), "\"version\": 1", "\"version\": 0"),
                "no format version"},
        BadFile{"newer version", Replaced(Valid(), "\"version\": 1", "\"version\": 2"),
                "newer Vellumark (format version 2)"},
        BadFile{"no bookmarks", Replaced(Valid(), "\"bookmarks\"", "\"bookmark\""),
                "no list of bookmarks"},
        BadFile{"no machine", Replaced(Valid(), "\"machine\"", "\"machina\""),
                "damaged: the file has no machine"},
        BadFile{"a stamp of two", Replaced(Valid(), "[1500,1,\"0123456789abcdef\"]", "[1500,1]"),
                "bookmarks[0].changed is not a stamp"},
        BadFile{"a negative time", Replaced(Valid(), "[1500,1,", "[-1500,1,"), "time out of range"},
        BadFile{"a huge time", Replaced(Valid(), "[1500,1,", "[9007199254740992,1,"),
                "time out of range"},
        BadFile{"a huge counter", Replaced(Valid(), "[1500,1,", "[1500,4294967296,"),
                "counter out of range"},
        BadFile{"bad base64", Replaced(Valid(), "\"name\":\"Docs\"", "\"name64\":\"D=cs\""),
                "bookmarks[0].name64 is not base64"},
        BadFile{"a url of a number",
                Replaced(Valid(), "\"url\":\"https://example.org/docs\"", "\"url\":7"),
                "bookmarks[0].url is not a string"},
        BadFile{"a bookmark without address",
                Replaced(Valid(), "\"url\":\"https://example.org/docs\",", ""),
                "bookmarks[0] has no url"},
        BadFile{"deleted not a flag", Replaced(Valid(), "\"deleted\":true", "\"deleted\":1"),
                "is not true or false"}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // GoogleTest takes only letters, digits and underscores in these names and wants each name
        // once: "not UTF-8" becomes not_UTF_8. Two descriptions that differ only in punctuation
        // would collide.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
        return name;
    });

TEST(MachineFile, OverOneHundredMegabytesIsSkippedUnparsed) {
    std::string bytes = Valid();
    // Spaces after the closing brace are still valid JSON, so only the size can be the reason for
    // the refusal.
    bytes.resize(kMaxFileBytes + 1, ' ');
    const ReadResult read = ReadMachineFile(bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error, "larger than 100 MB");
    // Exactly the limit is still read: cutting off the one byte too many turns the refusal into a
    // success.
    bytes.resize(kMaxFileBytes);
    EXPECT_TRUE(ReadMachineFile(bytes).ok());
}

TEST(MachineFile, UnknownFieldsOfTheSameVersionAreIgnored) {
    // Unknown fields go in at both levels, a nested one at the top here and a plain one inside a
    // bookmark next. Equality with the sample shows that they disturb no known field.
    std::string bytes =
        Replaced(Valid(), "\"version\": 1", "\"version\": 1, \"extra\": {\"a\": [1]}");
    bytes = Replaced(bytes, "\"name\":\"Docs\"", "\"name\":\"Docs\",\"colour\":\"red\"");
    const ReadResult read = ReadMachineFile(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.state, SampleState());
}

// The bytes of a file are fixed: files written before read the same, and an unchanged state
// writes the same file on every machine.
TEST(MachineFile, WritesTheBytesItAlwaysHas) {
    // The values reach the writer's separate paths: text that is not UTF-8 in the label, a group
    // and a stamp's machine, characters that JSON escapes, empty and filled seen lists, and
    // deletions.
    MachineState state;
    state.machine = "0123456789abcdef";
    state.label = "caf\xe9";
    state.groups = {{"Work", {1000, 0, "0123456789abcdef"}, false},
                    {"Old \"x\"", {2000, 3, "m\xff"}, true}};
    state.bookmarks = {
        {"Work",
         "Tab\there",
         "https://example.org/a\\b\x01\x7f",
         {1500, 1, "0123456789abcdef"},
         {Stamp{0, 0, "=5e4df30f122b6871"}, Stamp{1200, 2, "fedcba9876543210"}},
         {},
         false},
        {"Work",
         "Docs (2)",
         "https://example.org/\xc3\xa9t\xc3\xa9",
         {1400, 0, "fedcba9876543210"},
         {},
         "Docs",
         false},
        {"Gr\xfcn", "Gone", "", {1600, 0, "0123456789abcdef"}, {}, {}, true},
    };
    // Each entry has a line of its own with its fields in a fixed order; empty seen and from
    // fields, a false deleted and the deletion's empty address are left out. A stamp whose machine
    // is not UTF-8 has null in third place and the base64 in a fourth: "m\xff" gives null,"bf8=".
    // Byte 0x01 is escaped, but 0x7f is written raw.
    const std::string expected =
        "{\n\"format\": \"vellumark-sync\",\n\"version\": 1,\n\"machine\": \"0123456789abcdef\",\n"
        "\"label64\": \"Y2Fm6Q==\",\n\"groups\": [\n"
        "  {\"name\":\"Work\",\"changed\":[1000,0,\"0123456789abcdef\"]},\n"
        "  {\"name\":\"Old \\\"x\\\"\",\"changed\":[2000,3,null,\"bf8=\"],\"deleted\":true}\n"
        "],\n\"bookmarks\": [\n"
        "  "
        "{\"group\":\"Work\",\"name\":\"Tab\\there\",\"url\":\"https://example.org/"
        "a\\\\b\\u0001\x7f\","
        "\"changed\":[1500,1,\"0123456789abcdef\"],"
        "\"seen\":[[0,0,\"=5e4df30f122b6871\"],[1200,2,\"fedcba9876543210\"]]},\n"
        "  {\"group\":\"Work\",\"name\":\"Docs "
        "(2)\",\"url\":\"https://example.org/\xc3\xa9t\xc3\xa9\","
        "\"from\":\"Docs\",\"changed\":[1400,0,\"fedcba9876543210\"]},\n"
        "  {\"group64\":\"R3L8bg==\",\"name\":\"Gone\",\"changed\":[1600,0,\"0123456789abcdef\"],"
        "\"deleted\":true}\n"
        "]\n}\n";
    EXPECT_EQ(WriteMachineFile(state), expected);
    // An empty state still writes its machine and both lists, while the empty label is left out.
    EXPECT_EQ(WriteMachineFile(MachineState{}),
              "{\n\"format\": \"vellumark-sync\",\n\"version\": 1,\n\"machine\": \"\",\n"
              "\"groups\": [],\n\"bookmarks\": []\n}\n");
}

struct Variant {
    const char* what;
    std::string bytes;
    // The answer expected of both readers; when it is false, their reasons must be the same too.
    bool reads;
};

class ReadersAgree : public testing::TestWithParam<Variant> {};

// The one-pass reader takes what it can and leaves the rest to the document reader: either way
// the result is the document reader's.
TEST_P(ReadersAgree, OnTheSameResult) {
    const ReadResult quick = ReadMachineFile(GetParam().bytes);
    const ReadResult general = ReadMachineFileGenerally(GetParam().bytes);
    EXPECT_EQ(quick.ok(), GetParam().reads) << quick.error;
    EXPECT_EQ(quick.ok(), general.ok());
    EXPECT_EQ(quick.error, general.error);
    // Refused bytes leave no state to compare, and dereferencing an empty one would be undefined.
    if (quick.ok() && general.ok()) {
        EXPECT_EQ(*quick.state, *general.state);
    }
}

// In the sample this matches the first bookmark only: the quote after Docs rules out "Docs (2)",
// and the copy's "from":"Docs" has another key.
const std::string kDocs = "\"name\":\"Docs\"";

// The sample file with an unknown field of lists nested levels deep (the top object is one
// more).
std::string Nested(std::size_t levels) {
    // The lists are closed again and "groups" is put back, so depth is the only thing out of the
    // ordinary: 511 levels and the top object make 512, the most allowed, while 512 levels make
    // 513 and are refused.
    return Replaced(
        Valid(), "\"groups\":",
        "\"x\": " + std::string(levels, '[') + std::string(levels, ']') + ",\n\"groups\":");
}

// The cases are spots where two readers could part: repeated or escaped keys, both spellings of a
// field, number forms, depth. With a million levels, a reader that called itself for each level
// without a limit would run out of stack. A number's form matters, not just its value: counter -0
// passes, but 1e0 and version 1.0 do not. The literals with \x01 and \xff are split because a hex
// escape would otherwise take in the c of "cs".
INSTANTIATE_TEST_SUITE_P(
    MachineFile, ReadersAgree,
    testing::Values(
        Variant{"as written", Valid(), true},
        Variant{"an unknown field nested as deep as allowed", Nested(511), true},
        Variant{"one level deeper", Nested(512), false},
        Variant{"a million levels", Nested(1'000'000), false},
        Variant{"a million open lists",
                Replaced(Valid(), "\"groups\":", std::string(1'000'000, '[')), false},
        Variant{"spaced out", Replaced(Valid(), kDocs, " \"name\" :\t\"Docs\"\r\n "), true},
        Variant{"escapes", Replaced(Valid(), kDocs, "\"name\":\"D\\u00f6c\\/s\\\"\\u0000\""), true},
        Variant{"a surrogate pair", Replaced(Valid(), kDocs, "\"name\":\"\\ud83d\\ude00\""), true},
        Variant{"a lone surrogate", Replaced(Valid(), kDocs, "\"name\":\"\\ud83d\""), false},
        Variant{"a field twice", Replaced(Valid(), kDocs, kDocs + ",\"name\":\"Other\""), true},
        Variant{"both spellings", Replaced(Valid(), kDocs, kDocs + ",\"name64\":7"), true},
        Variant{"an escaped key", Replaced(Valid(), kDocs, "\"n\\u0061me\":\"Docs\""), true},
        Variant{"a byte order mark", "\xef\xbb\xbf" + Valid(), true},
        Variant{"an exponent", Replaced(Valid(), "[1500,1,", "[1500,1e0,"), false},
        Variant{"minus zero", Replaced(Valid(), "[1500,1,", "[1500,-0,"), true},
        Variant{"a leading zero", Replaced(Valid(), "[1500,1,", "[01500,1,"), false},
        Variant{"fields in another order",
                Replaced(Valid(), "\"group\":\"Work\",\"name\":\"Docs\"",
                         "\"name\":\"Docs\",\"group\":\"Work\""),
                true},
        Variant{"an unknown nested field",
                Replaced(Valid(), kDocs,
                         kDocs + ",\"x\":{\"k\\u00e9y\":[1,-2.5e3,true,null,{}],\"y\":[]}"),
                true},
        Variant{"a huge unknown number",
                Replaced(Valid(), kDocs, kDocs + ",\"n\":99999999999999999999"), true},
        Variant{"deleted false", Replaced(Valid(), kDocs, kDocs + ",\"deleted\":false"), true},
        Variant{"bytes after the end", Valid() + "x", false},
        Variant{"a raw control byte",
                Replaced(Valid(), kDocs,
                         "\"name\":\"Do\x01"
                         "cs\""),
                false},
        Variant{"not UTF-8",
                Replaced(Valid(), kDocs,
                         "\"name\":\"Do\xff"
                         "cs\""),
                false},
        Variant{"version 1.0", Replaced(Valid(), "\"version\": 1", "\"version\": 1.0"), false}),
    [](const testing::TestParamInfo<Variant>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
        return name;
    });

struct Entry {
    const char* name;
    bool read;
};

class FileNames : public testing::TestWithParam<Entry> {};

TEST_P(FileNames, AreReadOrNot) {
    // "mine0123" plays the reading machine. Its own file is the one it does not read, so names of
    // the same form give true for 4f9c2a1b0d3e5f67 and false for mine0123.
    EXPECT_EQ(ShouldReadFile(GetParam().name, "mine0123"), GetParam().read) << GetParam().name;
}

// A name is read when something stands before the exact ending .vellumark.json, with no leading
// dot or tilde and no directory. The ending is compared with its case, so .JSON is refused. A
// conflict mark placed before .vellumark.json becomes part of the machine's name, so such a file
// is read even when it begins with mine0123.
INSTANTIATE_TEST_SUITE_P(
    Folder, FileNames,
    testing::Values(Entry{"4f9c2a1b0d3e5f67.vellumark.json", true},
                    Entry{"mine0123.vellumark.json", false},
                    Entry{"mine0123.sync-conflict-20261222-101010-ABCDEFG.vellumark.json", true},
                    Entry{"4f9c.sync-conflict-20261222-101010-ABCDEFG.vellumark.json", true},
                    Entry{"4f9c (conflicted copy 2026-12-22 101010).vellumark.json", true},
                    Entry{"4f9c (Anna's conflicted copy 2026-12-22).vellumark.json", true},
                    Entry{".vellumark.json", false}, Entry{".4f9c.vellumark.json", false},
                    Entry{".mine0123.vellumark.json.tmp", false},
                    Entry{".syncthing.4f9c.vellumark.json.tmp", false},
                    Entry{"~syncthing~4f9c.vellumark.json.tmp", false},
                    Entry{"~4f9c.vellumark.json", false}, Entry{"4f9c.vellumark.json.part", false},
                    Entry{"4f9c.vellumark.json~", false}, Entry{"4f9c.vellumark.JSON", false},
                    Entry{"4f9c.json", false}, Entry{"notes.txt", false},
                    Entry{"sub/4f9c.vellumark.json", false}, Entry{"", false}));

// The sync engines' conflict copies of a machine's file: whose file each is, and which
// names only look like one.
struct CopyName {
    const char* name;
    const char* machine;  // nullptr: no machine file
    bool conflictCopy;
};

class ConflictCopyNames : public testing::TestWithParam<CopyName> {};

TEST_P(ConflictCopyNames, AreKnownByEachEnginesForm) {
    const CopyName& entry = GetParam();
    const std::optional<FolderFileName> parsed = ParseFolderFileName(entry.name);
    // A null machine marks a name that must not parse. The return is needed, as the checks below
    // would build a std::string from the null pointer.
    if (entry.machine == nullptr) {
        EXPECT_FALSE(parsed.has_value()) << entry.name;
        EXPECT_FALSE(ShouldReadFile(entry.name, "mine0123")) << entry.name;
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << entry.name;
    EXPECT_EQ(*parsed, (FolderFileName{entry.machine, entry.conflictCopy})) << entry.name;
    // Compared as a std::string because == on two char pointers would compare addresses.
    const bool mine = std::string(entry.machine) == "mine0123";
    // A copy of this machine's own file is read too, and it is the one to remove.
    EXPECT_EQ(ShouldReadFile(entry.name, "mine0123"), entry.conflictCopy || !mine) << entry.name;
    // A copy of 4f9c's file gives false here although it is read, so a machine counts only copies
    // of its own file as its to remove.
    EXPECT_EQ(IsOwnConflictCopy(entry.name, "mine0123"), entry.conflictCopy && mine) << entry.name;
}

// Three forms are known: .sync-conflict- with eight date digits, six time digits and a tail in
// capitals; "conflicted copy" with date and time, perhaps with a name before the date; and an
// owner's "'s conflicted copy", where the date alone is enough and a number such as (1) may
// follow. Near misses spoil a part: seven date digits, four time digits, a lower-case tail, or (x)
// for the number. Cases are named by index, so one put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Folder, ConflictCopyNames,
    testing::Values(
        CopyName{"4f9c.vellumark.json", "4f9c", false},
        CopyName{"4f9c.vellumark.sync-conflict-20261222-101010-ABCDEFG.json", "4f9c", true},
        CopyName{"mine0123.vellumark.sync-conflict-20261222-101010-ABCDEFG.json", "mine0123", true},
        CopyName{"4f9c.vellumark (conflicted copy 2026-12-22 101010).json", "4f9c", true},
        CopyName{"mine0123.vellumark (conflicted copy 2026-12-22 101010).json", "mine0123", true},
        CopyName{"4f9c.vellumark (conflicted copy anna 2026-12-22 101010).json", "4f9c", true},
        CopyName{"4f9c.vellumark (Anna's conflicted copy 2026-12-22).json", "4f9c", true},
        CopyName{"mine0123.vellumark (Anna Berg's conflicted copy 2026-12-22).json", "mine0123",
                 true},
        CopyName{"4f9c.vellumark (Anna's conflicted copy 2026-12-22 (1)).json", "4f9c", true},
        CopyName{"4f9c.vellumark (Anna's laptop's conflicted copy 2026-12-22).json", "4f9c", true},
        CopyName{"4f9c.vellumark (Anna\xe2\x80\x99s conflicted copy 2026-12-22).json", "4f9c",
                 true},
        // The names files of this shape always had: read as a machine of that whole name.
        CopyName{"mine0123.sync-conflict-20261222-101010-ABCDEFG.vellumark.json",
                 "mine0123.sync-conflict-20261222-101010-ABCDEFG", false},
        CopyName{"4f9c (conflicted copy 2026-12-22 101010).vellumark.json",
                 "4f9c (conflicted copy 2026-12-22 101010)", false},
        // Near misses.
        CopyName{"4f9c.vellumark.sync-conflict.json", nullptr, false},
        CopyName{"4f9c.vellumark.sync-conflict-2026122-101010-ABCDEFG.json", nullptr, false},
        CopyName{"4f9c.vellumark.sync-conflict-20261222-1010-ABCDEFG.json", nullptr, false},
        CopyName{"4f9c.vellumark.sync-conflict-20261222-101010-abcdefg.json", nullptr, false},
        CopyName{"4f9c.vellumark.sync-conflict-20261222-101010-ABCDEFG.json.tmp", nullptr, false},
        CopyName{"4f9c.vellumark.sync-conflict-20261222-101010-ABCDEFG.JSON", nullptr, false},
        CopyName{"4f9c.vellumark.json.sync-conflict-20261222-101010-ABCDEFG", nullptr, false},
        CopyName{"4f9c.other.sync-conflict-20261222-101010-ABCDEFG.json", nullptr, false},
        CopyName{".vellumark.sync-conflict-20261222-101010-ABCDEFG.json", nullptr, false},
        CopyName{"~syncthing~4f9c.vellumark.sync-conflict-20261222-101010-ABCDEFG.json.tmp",
                 nullptr, false},
        CopyName{".syncthing.4f9c.vellumark.sync-conflict-20261222-101010-A.json.tmp", nullptr,
                 false},
        CopyName{"4f9c.vellumark (conflicted copy).json", nullptr, false},
        CopyName{"4f9c.vellumark (conflicted copy 2026-12-22).json", nullptr, false},
        CopyName{"4f9c.vellumark(conflicted copy 2026-12-22 101010).json", nullptr, false},
        CopyName{"4f9c.vellumark (copy 2026-12-22 101010).json", nullptr, false},
        CopyName{"4f9c.vellumark (conflicted copy 2026-12-22 101010).json (1)", nullptr, false},
        CopyName{"4f9c.vellumark ('s conflicted copy 2026-12-22).json", nullptr, false},
        CopyName{"4f9c.vellumark (Anna's conflicted copy 2026-12).json", nullptr, false},
        CopyName{"4f9c.vellumark (Anna's conflicted copy 2026-12-22 (x)).json", nullptr, false},
        CopyName{"4f9c.vellumark (Anna's copy 2026-12-22).json", nullptr, false},
        CopyName{"4f9c.vellumark (2).json", nullptr, false},
        CopyName{" (conflicted copy 2026-12-22 101010).json", nullptr, false},
        CopyName{".vellumark (conflicted copy 2026-12-22 101010).json", nullptr, false}),
    [](const testing::TestParamInfo<CopyName>& info) { return "n" + std::to_string(info.index); });

// Ties the names that are written to the rule for reading them: a machine's file is read by others
// but not by itself, and the temporary name is not read by another machine, which keeps a file
// still being written out of a merge.
TEST(FileNames, OwnFileAndItsTemporary) {
    EXPECT_EQ(MachineFileName("4f9c"), "4f9c.vellumark.json");
    EXPECT_FALSE(ShouldReadFile(TemporaryFileName("4f9c"), "other"));
    EXPECT_FALSE(ShouldReadFile(MachineFileName("4f9c"), "4f9c"));
    EXPECT_TRUE(ShouldReadFile(MachineFileName("4f9c"), "other"));
}

TEST(MachineIds, AreSixteenHexDigitsAndDiffer) {
    const std::string a = NewMachineId(), b = NewMachineId();
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST(Base64, KnownVectorsAndStrictDecoding) {
    const std::vector<std::pair<std::string, std::string>> vectors = {{"", ""},
                                                                      {"f", "Zg=="},
                                                                      {"fo", "Zm8="},
                                                                      {"foo", "Zm9v"},
                                                                      {"foob", "Zm9vYg=="},
                                                                      {"fooba", "Zm9vYmE="},
                                                                      {"foobar", "Zm9vYmFy"},
                                                                      {"\xff\xfe", "//4="}};
    // Both directions are checked on each pair, which between them cover the three endings: no =,
    // one or two, as for "foo", "fo" and "f".
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        EXPECT_EQ(DecodeBase64(text), bytes);
    }
    // "Zh==" looks like "Zg==", but h (33, binary 100001) leaves 0001 in the four bits that belong
    // to no byte, where g (32, binary 100000) leaves zeros. Accepting both would give "f" two
    // spellings. "Zm9=" fails in the same way with its two spare bits; the others have wrong
    // padding or a space.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zm 9", "Zg==Zg==", "=Zg="}) {
        EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
    }
}

}  // namespace

namespace {

// A bookmark too large for the file is left out of it (counted), the rest written as ever.
TEST(MachineFileOversized, IsLeftOutAndCounted) {
    vmsync::MachineState state;
    state.machine = "aaaaaaaaaaaaaaaa";
    state.bookmarks.push_back({"News", "Docs", "https://docs.example/", {}, {}, "", false});
    // The address alone is over the limit, with 21 characters before kMaxEntryBytes of x, so the
    // entry is too large whatever else it holds. It stands in the middle to show that the entries
    // after it are still written.
    state.bookmarks.push_back({"News",
                               "Huge",
                               "https://huge.example/" + std::string(vmsync::kMaxEntryBytes, 'x'),
                               {},
                               {},
                               "",
                               false});
    state.bookmarks.push_back({"News", "Gone", "", {}, {}, "", true});
    // Starts at 99, so the 1 expected below can only come from the call.
    std::size_t leftOut = 99;
    const std::string bytes = vmsync::WriteMachineFile(state, &leftOut);
    EXPECT_EQ(leftOut, 1u);
    EXPECT_LT(bytes.size(), 4096u);
    const vmsync::ReadResult read = vmsync::ReadMachineFile(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    // Checked with ASSERT before the elements are indexed. The deletion is one of the two: its
    // empty address does not get it left out.
    ASSERT_EQ(read.state->bookmarks.size(), 2u);
    EXPECT_EQ(read.state->bookmarks[0].name, "Docs");
    EXPECT_EQ(read.state->bookmarks[1].name, "Gone");
    // Only the huge one: the others alone write the same bytes.
    state.bookmarks.erase(state.bookmarks.begin() + 1);
    // Called without the counter, which is optional. Equal bytes mean that the entry left out
    // earlier has no trace in the file.
    EXPECT_EQ(vmsync::WriteMachineFile(state), bytes);
}

}  // namespace
