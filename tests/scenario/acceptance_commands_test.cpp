// The editing commands driven through the scenario tool as a user would drive them: each
// dialog and box in order, refusals that keep a dialog open, the collection and the window
// after each command, and what the store holds afterwards and at the next start.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// The end of the JSON value that starts at `at`: a string, an array, an object or a scalar.
std::size_t ValueEnd(const std::string& json, std::size_t at) {
    // A start at or past the end gives the end itself, so a caller that looks beyond a truncated
    // line gets an empty piece instead of reading out of range.
    if (at >= json.size()) return json.size();
    if (json[at] == '"') {
        // The scan begins after the opening quote, which would otherwise be taken for the closing
        // one.
        for (std::size_t i = at + 1; i < json.size(); ++i) {
            if (json[i] == '\\') {
                ++i;
            } else if (json[i] == '"') {
                return i + 1;
            }
        }
        // A string that is never closed runs to the end of the text.
        return json.size();
    }
    // Both kinds of bracket share one counter, which does not check that an opener and its closer
    // are of the same kind; the tool's well-formed output does not need that.
    if (json[at] == '[' || json[at] == '{') {
        int depth = 0;
        for (std::size_t i = at; i < json.size(); ++i) {
            const char c = json[i];
            if (c == '"') {
                // Strings are skipped whole because a group name may hold brackets. The minus one
                // makes up for the loop's own step: in ["]"] the string at 1 ends at 4, i becomes
                // 3, and the loop goes on at the real closer at 4, which gives 5.
                i = ValueEnd(json, i) - 1;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && --depth == 0) {
                // The depth drops only when the character is a closer, since the test before it
                // short-circuits. The opener at the start made it 1, so it reaches 0 at that
                // opener's own partner.
                return i + 1;
            }
        }
        return json.size();
    }
    // Numbers and true or false have no closing mark, so they end just before the comma or bracket
    // that follows.
    std::size_t i = at;
    while (i < json.size() && json[i] != ',' && json[i] != '}' && json[i] != ']') ++i;
    return i;
}

// The raw JSON of the first member named `key` in a line; the names picked here occur once in
// a dump ("groups", "current", "bookmarks", "deleted", "selector", "rows", "grayed").
std::string Field(const std::string& line, const std::string& key) {
    // The quotes and the colon belong to the search text, so "group" does not find "groups". A
    // quote inside a JSON string is written with a backslash, so a bookmark's text cannot look
    // like this tag. Nesting is ignored, which is how "rows" is found inside "list".
    const std::string tag = "\"" + key + "\":";
    const std::size_t at = line.find(tag);
    // The marker is not valid JSON, so a comparison with it fails and names the absent member
    // instead of throwing from substr.
    if (at == std::string::npos) return "<no " + key + ">";
    const std::size_t start = at + tag.size();
    // The text stays raw, so a string value keeps its quotes and the expected values must have
    // them too.
    return line.substr(start, ValueEnd(line, start) - start);
}

// The group keys of a dump-store line with their values, as "name":{...} joined by commas;
// the rest of the store (the settings) is another command's business.
std::string StoredGroups(const std::string& line) {
    // In this raw string the doubled backslashes are meant as they stand, since that is how JSON
    // writes one. The last pair keeps out the URLs key itself, whose name ends with a quote there.
    const std::string prefix = R"("HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\)";
    const std::string head = R"({"store":{)";
    // The line goes into the result, so that a wrong index into the output shows in the failure
    // what was found there.
    if (line.rfind(head, 0) != 0) return "<not a store dump: " + line + ">";
    std::string groups;
    std::size_t i = head.size();
    // Every entry begins with the quote of its key; the brace that closes an empty store stops the
    // loop before its first round.
    while (i < line.size() && line[i] == '"') {
        const std::size_t keyEnd = ValueEnd(line, i);
        // keyEnd is the position of the colon and the value starts right after it, so the dump
        // must have no blanks there.
        const std::size_t valueEnd = ValueEnd(line, keyEnd + 1);
        const std::string key = line.substr(i, keyEnd - i);
        if (key.rfind(prefix, 0) == 0) {
            if (!groups.empty()) groups += ',';
            groups += '"' + key.substr(prefix.size()) + line.substr(keyEnd, valueEnd - keyEnd);
        }
        // This steps over the comma to the next key. After the last entry it steps over the
        // store's closing brace and lands on the outer one, which ends the loop.
        i = valueEnd + 1;
    }
    return groups;
}

// The text is inserted without escaping, so a caller must pass it as JSON would write it.
std::string Message(const std::string& style, const std::string& buttons, const std::string& text) {
    return R"({"event":"message","style":")" + style + R"(","buttons":")" + buttons +
           R"(","text":")" + text + R"("})";
}
// A box with OK alone needs no scripted answer, so the scripts have no line for it.
std::string Stop(const std::string& text) {
    return Message("stop", "ok", text);
}
std::string Info(const std::string& text) {
    return Message("information", "ok", text);
}
// This box offers a choice, so each script line that raises it follows an "answer message" line.
std::string Question(const std::string& text) {
    return Message("question", "okcancel", text);
}
std::string Dialog(int id) {
    return R"({"event":"dialog","id":)" + std::to_string(id) + "}";
}
// The tool prints this for a close command and again when the script ends with the program
// started, so a script that closes and starts again has two of them.
const std::string kExit = R"({"event":"exit"})";
const std::string kUnique = "Each group must have the unique name. Please type in another.";
const std::string kDeleteGroupQuestion = "The currently selected group will be deleted...";
const std::string kDeleteUrlQuestion = "The currently selected URL will be deleted...";

// A run of the tool on a store file that the test's later runs share.
ToolResult RunOn(const Sandbox& box, const std::string& script) {
    return box.Run(script, {"--store", box.StorePath()});
}

// The raw strings leave the backslashes doubled because the script has escapes of its own inside
// quotes. The arguments go in as script text, so a byte above 127 can be given as \xC3 and a
// literal quote would need its escape.
std::string Seed(const std::string& group, const std::string& name, const std::string& url) {
    return R"(reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\)" + group + R"(" ")" + name +
           R"(" ")" + url + "\"\n";
}
// An empty group key: a value set and deleted again through a key below it.
std::string SeedEmpty(const std::string& group) {
    const std::string key = R"("Software\\Tarvossen\\Vellumark\\URLs\\)" + group + R"(\\x")";
    // Setting a value creates the key x and the group key above it; the delete then removes x, so
    // the group is left with neither values nor subkeys.
    return "reg set HKCU " + key + " \"\" \"\"\nreg delete HKCU " + key + "\n";
}

// Answers are queued before the command that uses them, since the command does not return until
// its dialog is closed. A refused OK leaves the dialog open and the next answer goes to that same
// dialog, so two answers can stand behind a single dialog event.
TEST(AcceptanceCommands, GroupDialogsRefuseTheirCasesAndStayOpenUntilOkOrCancel) {
    Sandbox box;
    const ToolResult r = RunOn(box, Seed("News", "BBC", "http://bbc/") +
                                        "start\n"
                                        // Add: another spelling of News is refused, then Zed.
                                        "answer dialog 131 1007=\"news\" ok\n"
                                        "answer dialog 131 1007=\"Zed\" ok\n"
                                        "command 32774\n"
                                        "dump\n"
                                        // Rename: the unchanged name is refused; then Cancel.
                                        "answer dialog 142 1007=\"Zed\" ok\n"
                                        "answer dialog 142 1007=\"Other\" cancel\n"
                                        "command 32791\n"
                                        "dump\n"
                                        // Rename to another capitalisation is accepted.
                                        "answer dialog 142 1007=\"ZED\" ok\n"
                                        "command 32791\n"
                                        "dump\n"
                                        "dump-store\n"
                                        // Add refuses what the store could not hold.
                                        "answer dialog 131 1007=\"\" ok\n"
                                        "answer dialog 131 1007=\"a\\\\b\" ok\n"
                                        "answer dialog 131 1007=\"news\" cancel\n"
                                        "command 32774\n"
                                        "close\nstart\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string unstorable =
        "A group name must not be empty, contain a backslash or be longer than 225 characters.";
    // The first Add gives 131 and one refusal before Zed is taken. The first rename gives 142 and
    // one refusal before Cancel, and the second gives 142 alone. The last Add gives 131 and two
    // refusals; its "news" is cancelled, and so is not judged. The two exits are the close command
    // and the end of the script.
    const std::vector<std::string> events = {
        Dialog(131), Stop(kUnique),    Dialog(142),      Stop(kUnique), Dialog(142),
        Dialog(131), Stop(unstorable), Stop(unstorable), kExit,         kExit,
    };
    std::vector<std::string> seen;
    std::vector<std::string> dumps;
    std::vector<std::string> stores;
    // Sorting the lines by their first member lets the boxes be compared as one sequence. The
    // dumps are then counted from 0 among themselves, whatever number of boxes lies between them.
    for (const std::string& line : r.lines) {
        if (line.rfind(R"({"state")", 0) == 0) {
            dumps.push_back(line);
        } else if (line.rfind(R"({"store")", 0) == 0) {
            stores.push_back(line);
        } else {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, events);
    // The counts are asserted because the checks below index into both lists.
    ASSERT_EQ(dumps.size(), 4u) << r.out;
    ASSERT_EQ(stores.size(), 1u) << r.out;

    // The added group becomes the current one at once and has no rows yet.
    EXPECT_EQ(Field(dumps[0], "groups"), R"(["News","Zed"])");
    EXPECT_EQ(Field(dumps[0], "current"), R"("Zed")");
    EXPECT_EQ(Field(dumps[0], "selector"), R"({"entries":["News","Zed"],"selected":1})");
    EXPECT_EQ(Field(dumps[0], "rows"), "[]");
    // The cancelled name "Other" has left no trace.
    EXPECT_EQ(Field(dumps[1], "groups"), R"(["News","Zed"])");
    // Ignoring case, ZED equals the group's present name, yet it is accepted: Rename refuses the
    // exact name, whereas Add also refused another spelling.
    EXPECT_EQ(Field(dumps[2], "groups"), R"(["News","ZED"])");
    EXPECT_EQ(Field(dumps[2], "selector"), R"({"entries":["News","ZED"],"selected":1})");
    // The renamed group's key moves at once; an added group waits for the save.
    EXPECT_EQ(StoredGroups(stores[0]), R"("News":{"BBC":"http://bbc/"},"ZED":{})");
    EXPECT_EQ(Field(dumps[3], "groups"), R"(["News","ZED"])");
}

// Rename lets in a name that differs from an existing group only in case, and that is how three
// spellings of one name come to stand side by side here. Deleting one of them must then take the
// groups and bookmarks of all three.
TEST(AcceptanceCommands, DeleteGroupTakesEverySpellingAndRestoreBringsItBack) {
    Sandbox box;
    // The groups start empty so that the bookmarks can be added in a mixed order. Seeded bookmarks
    // would be loaded group by group and would lie next to each other in the array.
    std::string script = SeedEmpty("A") + SeedEmpty("B") + SeedEmpty("News") + SeedEmpty("Other") +
                         SeedEmpty("Third") + "start\n";
    // Bookmarks at array positions 0..7; 2, 5 and 7 end up in News, NEWS and news.
    const char* const groups[] = {"A", "B", "News", "A", "B", "Other", "A", "Third"};
    // Each name carries the first letter of its group and its array position, and the URL repeats
    // the position, so an expected list can be read without counting.
    const char* const names[] = {"a0", "b1", "n2", "a3", "b4", "o5", "a6", "t7"};
    for (int i = 0; i < 8; ++i) {
        script += std::string("select-group \"") + groups[i] + "\"\nanswer dialog 138 1007=\"" +
                  names[i] + "\" 1012=\"u" + std::to_string(i) + "\" ok\ncommand 32787\n";
    }
    // The renames follow the additions because the loop above selects Other and Third by their
    // first names.
    script +=
        "select-group \"Other\"\nanswer dialog 142 1007=\"NEWS\" ok\ncommand 32791\n"
        "select-group \"Third\"\nanswer dialog 142 1007=\"news\" ok\ncommand 32791\n"
        "select-group \"News\"\n"
        "answer message ok\ncommand 32773\ndump\ndump-store\n"
        "command 32799\ndump\n"
        "command 32799\n"  // nothing left to restore: no box at all
        "close\ndump-store\nstart\ndump\n";
    const ToolResult r = RunOn(box, script);
    ASSERT_EQ(r.status, 0) << r.err;
    // Ten dialogs come first, eight for Add and two for Rename, then ten lines from the question
    // to the last exit. The second Restore must print nothing, and a box from it would break this
    // count.
    ASSERT_EQ(r.lines.size(), 10u + 10u) << r.out;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.lines[i], Dialog(138));
    EXPECT_EQ(r.lines[8], Dialog(142));
    EXPECT_EQ(r.lines[9], Dialog(142));
    EXPECT_EQ(r.lines[10], Question(kDeleteGroupQuestion));

    const std::string& deleted = r.lines[11];
    EXPECT_EQ(Field(deleted, "groups"), R"(["A","B"])");
    EXPECT_EQ(Field(deleted, "current"), R"("A")");
    // The deleted bookmarks are listed from the highest array position down, 7, 5 and 2, each with
    // its own spelling of the group.
    EXPECT_EQ(Field(deleted, "deleted"), R"([{"name":"t7","url":"u7","group":"news"},)"
                                         R"({"name":"o5","url":"u5","group":"NEWS"},)"
                                         R"({"name":"n2","url":"u2","group":"News"}])");
    // Command 32799 is Restore, and it is available while something deleted is waiting.
    EXPECT_EQ(Field(deleted, "grayed"), "[]");
    // The group's key is gone at once; the other groups' additions wait for the save.
    EXPECT_EQ(StoredGroups(r.lines[12]), R"("A":{},"B":{})");

    EXPECT_EQ(r.lines[13], Info("Restoring items..."));
    // One box stands for three spellings. The list begins with t7, so its spelling "news" creates
    // the group; NEWS and News then match that group ignoring case and create nothing.
    EXPECT_EQ(r.lines[14], Info("Restoring group: news..."));
    const std::string& restored = r.lines[15];
    EXPECT_EQ(Field(restored, "groups"), R"(["A","B","news"])");
    // Restoring does not move the view to the group that came back.
    EXPECT_EQ(Field(restored, "current"), R"("A")");
    EXPECT_EQ(Field(restored, "selector"), R"({"entries":["A","B","news"],"selected":0})");
    EXPECT_EQ(Field(restored, "deleted"), "[]");
    EXPECT_EQ(Field(restored, "grayed"), "[32799]");
    EXPECT_EQ(Field(restored, "rows"), R"([{"name":"a0","url":"u0","selected":false},)"
                                       R"({"name":"a3","url":"u3","selected":false},)"
                                       R"({"name":"a6","url":"u6","selected":false}])");

    EXPECT_EQ(r.lines[16], kExit);
    // The three bookmarks share the one key "news" whatever their old spelling was, in the order
    // in which they were restored.
    EXPECT_EQ(StoredGroups(r.lines[17]),
              R"("A":{"a0":"u0","a3":"u3","a6":"u6"},"B":{"b1":"u1","b4":"u4"},)"
              R"("news":{"t7":"u7","o5":"u5","n2":"u2"})");
    EXPECT_EQ(Field(r.lines[18], "groups"), R"(["A","B","news"])");
    EXPECT_EQ(r.lines[19], kExit);
}

// The Tech group holds look-alikes of zoo's BBC: one has the same name and URL in another case,
// the other the same URL exactly. A command that found its bookmark by name or URL alone would
// change the wrong one. Each store dump comes without a close before it, so it proves that the
// command itself wrote the change.
TEST(AcceptanceCommands, EditMoveToAndDeleteKeepTheStoreInStepWithTheCollection) {
    Sandbox box;
    const ToolResult r =
        RunOn(box, Seed("zoo", "BBC", "http://bbc/") + Seed("zoo", "CNN", "http://cnn/") +
                       Seed("Tech", "bbc", "HTTP://BBC/") + Seed("Tech", "BBC2", "http://bbc/") +
                       Seed("alpha", "x", "y") +
                       "start\n"
                       "command 32792\ncommand 32790\ncommand 32775\n"
                       "select-group \"zoo\"\nselect-row 0\n"
                       // Letter case alone is no change.
                       "answer dialog 143 1007=\"bbc\" 1012=\"HTTP://bbc/\" ok\n"
                       "command 32792\ndump-store\n"
                       // A new URL stays with the bookmark, in the collection and the store.
                       "select-row 0\n"
                       "answer dialog 143 1012=\"http://news/\" ok\n"
                       "command 32792\ndump\ndump-store\n"
                       // The sorted list's first entry is alpha.
                       "select-row 1\n"
                       "answer dialog 139 ok\ncommand 32790\ndump\ndump-store\n"
                       // Chosen by the entry's text.
                       "select-row 1\n"
                       "answer dialog 139 1009=\"Tech\" ok\ncommand 32790\n"
                       "dump\ndump-store\n"
                       "select-row 2\n"
                       "answer message cancel\ncommand 32775\n"
                       "answer message ok\ncommand 32775\ndump\ndump-store\n"
                       "close\nstart\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 21u) << r.out;
    // Without a selected row each command stops at its box, and no dialog or question follows.
    EXPECT_EQ(r.lines[0], Stop("Nothing is selected -- nothing to edit!"));
    EXPECT_EQ(r.lines[1], Stop("Nothing is selected -- nothing to move!"));
    EXPECT_EQ(r.lines[2], Stop("Nothing is selected -- nothing to delete!"));
    EXPECT_EQ(r.lines[3], Dialog(143));
    // The groups are ordered ignoring case; by bytes Tech would come before alpha.
    const std::string seeded = R"("alpha":{"x":"y"},"Tech":{"bbc":"HTTP://BBC/","BBC2":)"
                               R"("http://bbc/"},"zoo":{"BBC":"http://bbc/","CNN":"http://cnn/"})";
    EXPECT_EQ(StoredGroups(r.lines[4]), seeded);

    EXPECT_EQ(r.lines[5], Dialog(143));
    // The answer leaves the name field out, so the name stays as it was. Only the fourth bookmark
    // changes, and it keeps its place in the array.
    EXPECT_EQ(Field(r.lines[6], "bookmarks"),
              R"([{"name":"x","url":"y","group":"alpha"},)"
              R"({"name":"bbc","url":"HTTP://BBC/","group":"Tech"},)"
              R"({"name":"BBC2","url":"http://bbc/","group":"Tech"},)"
              R"({"name":"BBC","url":"http://news/","group":"zoo"},)"
              R"({"name":"CNN","url":"http://cnn/","group":"zoo"}])");
    // No row is selected after the edit, which is why the script selects one again before the next
    // command.
    EXPECT_EQ(Field(r.lines[6], "rows"), R"([{"name":"BBC","url":"http://news/","selected":false},)"
                                         R"({"name":"CNN","url":"http://cnn/","selected":false}])");
    // The collection keeps BBC before CNN, but in the store BBC now comes last: its value was
    // removed and created anew.
    EXPECT_EQ(StoredGroups(r.lines[7]),
              R"("alpha":{"x":"y"},"Tech":{"bbc":"HTTP://BBC/","BBC2":"http://bbc/"},)"
              R"("zoo":{"CNN":"http://cnn/","BBC":"http://news/"})");

    // CNN goes to alpha, the first entry of the sorted combo, and the window follows it.
    EXPECT_EQ(r.lines[8], Dialog(139));
    // The answer makes no choice in the dialog, so OK takes the entry that was already selected.
    EXPECT_EQ(Field(r.lines[9], "current"), R"("alpha")");
    EXPECT_EQ(Field(r.lines[9], "selector"), R"({"entries":["alpha","Tech","zoo"],"selected":0})");
    // CNN is now row 1 of alpha, the row the script selects for the next move.
    EXPECT_EQ(Field(r.lines[9], "rows"), R"([{"name":"x","url":"y","selected":false},)"
                                         R"({"name":"CNN","url":"http://cnn/","selected":false}])");
    EXPECT_EQ(StoredGroups(r.lines[10]),
              R"("alpha":{"x":"y","CNN":"http://cnn/"},)"
              R"("Tech":{"bbc":"HTTP://BBC/","BBC2":"http://bbc/"},"zoo":{"BBC":"http://news/"})");

    // Moving CNN on to Tech by the entry's text.
    EXPECT_EQ(r.lines[11], Dialog(139));
    EXPECT_EQ(Field(r.lines[12], "current"), R"("Tech")");
    // Here CNN is row 2, the row the script selects for the deletion.
    EXPECT_EQ(Field(r.lines[12], "rows"),
              R"([{"name":"bbc","url":"HTTP://BBC/","selected":false},)"
              R"({"name":"BBC2","url":"http://bbc/","selected":false},)"
              R"({"name":"CNN","url":"http://cnn/","selected":false}])");
    EXPECT_EQ(StoredGroups(r.lines[13]),
              R"("alpha":{"x":"y"},)"
              R"("Tech":{"bbc":"HTTP://BBC/","BBC2":"http://bbc/","CNN":"http://cnn/"},)"
              R"("zoo":{"BBC":"http://news/"})");

    // Deleting CNN asks twice; only OK goes on.
    EXPECT_EQ(r.lines[14], Question(kDeleteUrlQuestion));
    // The second question also proves that Cancel kept the bookmark and its selection; with no row
    // selected, the "nothing to delete" box would have come instead.
    EXPECT_EQ(r.lines[15], Question(kDeleteUrlQuestion));
    EXPECT_EQ(Field(r.lines[16], "deleted"),
              R"([{"name":"CNN","url":"http://cnn/","group":"Tech"}])");
    EXPECT_EQ(Field(r.lines[16], "grayed"), "[]");
    EXPECT_EQ(StoredGroups(r.lines[17]),
              R"("alpha":{"x":"y"},"Tech":{"bbc":"HTTP://BBC/","BBC2":"http://bbc/"},)"
              R"("zoo":{"BBC":"http://news/"})");
    EXPECT_EQ(r.lines[18], kExit);
    // The next start finds what the commands left, and nothing they took away.
    EXPECT_EQ(Field(r.lines[19], "bookmarks"),
              R"([{"name":"x","url":"y","group":"alpha"},)"
              R"({"name":"bbc","url":"HTTP://BBC/","group":"Tech"},)"
              R"({"name":"BBC2","url":"http://bbc/","group":"Tech"},)"
              R"({"name":"BBC","url":"http://news/","group":"zoo"}])");
    EXPECT_EQ(r.lines[20], kExit);
}

// Changing a name in Edit changes it for every bookmark that has exactly the old name, in other
// groups too. Web's "site" differs in case and must stay. The cancelled edit before it offers both
// a new name and a new URL, and neither may show up later.
TEST(AcceptanceCommands, EditRenamesExactNamesInEveryGroupAndCancelKeepsEverything) {
    Sandbox box;
    const ToolResult r =
        RunOn(box, Seed("News", "Site", "http://s/") + Seed("News", "Other", "http://o/") +
                       Seed("Tech", "Site", "http://t/") + Seed("Web", "site", "http://w/") +
                       "start\nselect-row 1\n"
                       "answer dialog 143 1007=\"Gone\" 1012=\"http://g/\" cancel\n"
                       "command 32792\n"
                       "select-row 0\n"
                       "answer dialog 143 1007=\"Renamed\" ok\n"
                       "command 32792\ndump\ndump-store\n"
                       "close\nstart\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 7u) << r.out;
    EXPECT_EQ(r.lines[0], Dialog(143));
    EXPECT_EQ(r.lines[1], Dialog(143));
    // Tech's bookmark takes the new name but keeps its own URL.
    const std::string bookmarks = R"([{"name":"Renamed","url":"http://s/","group":"News"},)"
                                  R"({"name":"Other","url":"http://o/","group":"News"},)"
                                  R"({"name":"Renamed","url":"http://t/","group":"Tech"},)"
                                  R"({"name":"site","url":"http://w/","group":"Web"}])";
    EXPECT_EQ(Field(r.lines[2], "bookmarks"), bookmarks);
    // Renamed follows Other because it is a new value, whereas the collection above kept its
    // position.
    EXPECT_EQ(StoredGroups(r.lines[3]),
              R"("News":{"Other":"http://o/","Renamed":"http://s/"},)"
              R"("Tech":{"Renamed":"http://t/"},"Web":{"site":"http://w/"})");
    // The store lists a key's values in the order they were first created.
    EXPECT_EQ(Field(r.lines[5], "bookmarks"),
              R"([{"name":"Other","url":"http://o/","group":"News"},)"
              R"({"name":"Renamed","url":"http://s/","group":"News"},)"
              R"({"name":"Renamed","url":"http://t/","group":"Tech"},)"
              R"({"name":"site","url":"http://w/","group":"Web"}])");
}

// The group is given the name alpha twice, with u3 and u9, to show what a sort does with equal
// names, and row 1, Zeta, is selected to show that the selection moves with its row.
TEST(AcceptanceCommands, ColumnClicksAlternatePerColumnInByteOrderAndTheSelectionTravels) {
    Sandbox box;
    const ToolResult r = RunOn(box, Seed("G", "alpha", "u3") + Seed("G", "Zeta", "u1") +
                                        Seed("G", "\\xC3\\xA9t\\xC3\\xA9", "u2") +
                                        Seed("G", "B", "u0") + Seed("H", "one", "v") +
                                        "start\n"
                                        "answer dialog 138 1007=\"alpha\" 1012=\"u9\" ok\n"
                                        "command 32787\n"
                                        "click-row 1\n"
                                        "column-click 0\ndump\n"
                                        "column-click 0\ndump\n"
                                        "column-click 1\ndump\n"
                                        "select-group \"H\"\ncolumn-click 0\n"
                                        "select-group \"G\"\ncolumn-click 0\ndump\n"
                                        "command 32792\n"  // the refill left no row selected
                                        "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u) << r.out;
    // The values go in as JSON text, so a name beyond ASCII must be passed already escaped.
    const auto row = [](const std::string& name, const std::string& url, bool selected) {
        return R"({"name":")" + name + R"(","url":")" + url + R"(","selected":)" +
               (selected ? "true" : "false") + "}";
    };
    // The dump writes each byte above 127 as its own escape, so the two UTF-8 bytes of one letter
    // become two of them.
    const std::string ete = "\\u00C3\\u00A9t\\u00C3\\u00A9";
    // Upper case before lower case, bytes above 127 last; equal names keep their URLs.
    EXPECT_EQ(Field(r.lines[1], "rows"),
              "[" + row("B", "u0", false) + "," + row("Zeta", "u1", true) + "," +
                  row("alpha", "u9", false) + "," + row("alpha", "u3", false) + "," +
                  row(ete, "u2", false) + "]");
    EXPECT_EQ(Field(r.lines[2], "rows"),
              "[" + row(ete, "u2", false) + "," + row("alpha", "u3", false) + "," +
                  row("alpha", "u9", false) + "," + row("Zeta", "u1", true) + "," +
                  row("B", "u0", false) + "]");
    // The URL column has its own direction: its first click sorts ascending.
    EXPECT_EQ(Field(r.lines[3], "rows"), "[" + row("B", "u0", false) + "," +
                                             row("Zeta", "u1", true) + "," + row(ete, "u2", false) +
                                             "," + row("alpha", "u3", false) + "," +
                                             row("alpha", "u9", false) + "]");
    // A change of group refills in collection order and keeps the direction going: the click
    // in H sorted ascending, so this one sorts descending.
    EXPECT_EQ(Field(r.lines[4], "rows"),
              "[" + row(ete, "u2", false) + "," + row("alpha", "u9", false) + "," +
                  row("alpha", "u3", false) + "," + row("Zeta", "u1", false) + "," +
                  row("B", "u0", false) + "]");
    // The sort never touched the collection.
    EXPECT_EQ(Field(r.lines[4], "bookmarks"),
              R"([{"name":"alpha","url":"u3","group":"G"},{"name":"Zeta","url":"u1","group":"G"},)"
              R"({"name":")" +
                  ete +
                  R"(","url":"u2","group":"G"},)"
                  R"({"name":"B","url":"u0","group":"G"},{"name":"one","url":"v","group":"H"},)"
                  R"({"name":"alpha","url":"u9","group":"G"}])");
    EXPECT_EQ(r.lines[5], Stop("Nothing is selected -- nothing to edit!"));
}

// With its last group deleted the program still remembers that name as current. A bookmark added
// now is filed under it and stays out of sight until Restore creates the group again.
TEST(AcceptanceCommands, AddUrlWithNoGroupKeepsTheBookmarkAndRestoreGivesItsGroupBack) {
    Sandbox box;
    const ToolResult r = RunOn(box, Seed("Only", "a", "http://a/") +
                                        "start\n"
                                        "answer message ok\ncommand 32773\ndump\n"
                                        "command 32773\n"  // no group left: nothing at all
                                        "answer dialog 138 1007=\"new\" 1012=\"http://n/\" ok\n"
                                        "command 32787\ndump\n"
                                        "command 32799\ndump\n"
                                        "close\ndump-store\nstart\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 12u) << r.out;
    EXPECT_EQ(r.lines[0], Question(kDeleteGroupQuestion));
    EXPECT_EQ(Field(r.lines[1], "groups"), "[]");
    // The name outlives its group, while the selector has no entry and its selection is -1.
    EXPECT_EQ(Field(r.lines[1], "current"), R"("Only")");
    EXPECT_EQ(Field(r.lines[1], "selector"), R"({"entries":[],"selected":-1})");
    EXPECT_EQ(Field(r.lines[1], "grayed"), "[]");
    EXPECT_EQ(r.lines[2], Dialog(138));
    // The box comes after the dialog was accepted and does not undo the addition: the next dump
    // has the bookmark but no row for it.
    EXPECT_EQ(r.lines[3], Stop("There are no groups."));
    EXPECT_EQ(Field(r.lines[4], "bookmarks"),
              R"([{"name":"new","url":"http://n/","group":"Only"}])");
    EXPECT_EQ(Field(r.lines[4], "rows"), "[]");
    EXPECT_EQ(r.lines[5], Info("Restoring items..."));
    EXPECT_EQ(r.lines[6], Info("Restoring group: Only..."));
    EXPECT_EQ(Field(r.lines[7], "groups"), R"(["Only"])");
    // The restored bookmark is appended, so the one added in between comes first, here and in the
    // store.
    EXPECT_EQ(Field(r.lines[7], "rows"), R"([{"name":"new","url":"http://n/","selected":false},)"
                                         R"({"name":"a","url":"http://a/","selected":false}])");
    EXPECT_EQ(r.lines[8], kExit);
    EXPECT_EQ(StoredGroups(r.lines[9]), R"("Only":{"new":"http://n/","a":"http://a/"})");
    EXPECT_EQ(Field(r.lines[10], "groups"), R"(["Only"])");
}

}  // namespace
