// Whole runs of the tool through the collection's store, set files and their commands, HTML
// documents, shortcut files and drops, checked line by line against their expected output.

#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// Runs one script in a fresh sandbox and compares everything the tool prints with a literal text,
// which is how each test below works. Those texts are raw strings, so the escapes in a script
// reach the tool undecoded and the escapes in the expected lines are those of its JSON output. A
// single changed, added or reordered line fails the test. The three checks do not stop at the
// first failure, so a broken run reports its status, its error text and its output together.
void ExpectRun(const char* script, const char* expected) {
    Sandbox box;
    const ToolResult r = box.Run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
}

}  // namespace

// The load lists groups ignoring case and shows the first; an empty name is the default value; of
// two bookmarks of one name the later URL is what the store keeps and what comes back.
TEST(AcceptanceFiles, StoreLayoutLoadOrderAndDuplicateNames) {
    // The keys are seeded as Zed, alpha, Beta so that neither the order of creation nor byte
    // order, which would put Beta before alpha, gives the expected alpha, Beta, Zed. No group is
    // selected before the two additions, so they go to the group the load chose. Both use the name
    // "dup", with the URLs A and B, and neither is refused.
    const char* const script =
        R"vm(# Load order, current group, empty names, duplicates and what the store holds after the save.
reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\Zed" "z1" "http://z/"
reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\alpha" "" "http://empty/"
reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\Beta" "x" "http://x/"
start
dump
answer dialog 138 1007="dup" 1012="A" ok
command 32787
answer dialog 138 1007="dup" 1012="B" ok
command 32787
close
dump-store
start
dump
)vm";
    // The store after the close has one value for the two bookmarks, "dup":"B", because a key
    // holds a single value for a name and the later write replaces the earlier one. The second
    // start therefore lists two rows in alpha, not three. The bookmark with the empty name comes
    // back as it was. The Settings key was not seeded; the save created it.
    const char* const expected =
        R"vm({"state":{"groups":["alpha","Beta","Zed"],"current":"alpha","bookmarks":[{"name":"","url":"http://empty/","group":"alpha"},{"name":"x","url":"http://x/","group":"Beta"},{"name":"z1","url":"http://z/","group":"Zed"}],"deleted":[],"selector":{"entries":["alpha","Beta","Zed"],"selected":0},"list":{"mode":0,"rows":[{"name":"","url":"http://empty/","selected":false}]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":0,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"event":"dialog","id":138}
{"event":"dialog","id":138}
{"event":"exit"}
{"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},"HKCU\\Software\\Tarvossen\\Vellumark":{},"HKCU\\Software\\Tarvossen\\Vellumark\\Settings":{"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs":{},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\alpha":{"":"http://empty/","dup":"B"},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Beta":{"x":"http://x/"},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Zed":{"z1":"http://z/"}}}
{"state":{"groups":["alpha","Beta","Zed"],"current":"alpha","bookmarks":[{"name":"","url":"http://empty/","group":"alpha"},{"name":"dup","url":"B","group":"alpha"},{"name":"x","url":"http://x/","group":"Beta"},{"name":"z1","url":"http://z/","group":"Zed"}],"deleted":[],"selector":{"entries":["alpha","Beta","Zed"],"selected":0},"list":{"mode":0,"rows":[{"name":"","url":"http://empty/","selected":false},{"name":"dup","url":"B","selected":false}]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":0,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"event":"exit"}
)vm";
    ExpectRun(script, expected);
}

// The reader's line rules, a file with no group line (no box) and a malformed or missing one (a
// box) leave everything as it was; a good Import shows the first group and stores the new
// collection with the settings at once.
TEST(AcceptanceFiles, SetFileLineRulesFailuresAndImport) {
    const char* const script =
        R"vm(# The reader's line rules, its two failures, and the refresh and store after a good Import.
reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\Old" "o" "http://o/"
reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\Second" "s" "http://s/"
file write "a.VLM" "[G1] \r\nn1=http://q?a=b=c\r\n\r\nnoequals\r\n=startseq\r\n[\r\n[G1] \r\n[nm]=v\r\nlast=nolf"
file write "bad.VLM" "a=b\n[G]\n"
file write "nogroup.VLM" "\nfoo\n=bar\n"
start
select-group "Second"
answer file cancel
command 32781
answer file "nogroup"
command 32781
dump
answer file "bad.VLM"
command 32781
answer file "missing.VLM"
command 32801
dump-store
answer file "a"
command 32781
dump
dump-store
)vm";
    // The cancelled dialog and the nogroup file print nothing after their dialog lines, but the
    // file sets setReadFailed to 1 and the good Import sets it back to 0. In bad.VLM a bookmark
    // stands before any group, which is the format error; a missing file gets the same box. The
    // first store dump has no Settings key, so the failed attempts saved nothing. After the Import
    // the old groups are gone, and the two groups named "G1]" share one key.
    const char* const expected =
        R"vm({"event":"file-dialog","mode":"open","title":"Import Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"event":"file-dialog","mode":"open","title":"Import Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"state":{"groups":["Old","Second"],"current":"Second","bookmarks":[{"name":"o","url":"http://o/","group":"Old"},{"name":"s","url":"http://s/","group":"Second"}],"deleted":[],"selector":{"entries":["Old","Second"],"selected":1},"list":{"mode":0,"rows":[{"name":"s","url":"http://s/","selected":false}]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":1,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"event":"file-dialog","mode":"open","title":"Import Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"event":"message","style":"stop","buttons":"ok","text":"Wrong file format."}
{"event":"file-dialog","mode":"open","title":"Merge Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"event":"message","style":"stop","buttons":"ok","text":"Wrong file format."}
{"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},"HKCU\\Software\\Tarvossen\\Vellumark":{},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs":{},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Old":{"o":"http://o/"},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Second":{"s":"http://s/"}}}
{"event":"file-dialog","mode":"open","title":"Import Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"state":{"groups":["G1]","","G1]","nm]="],"current":"G1]","bookmarks":[{"name":"n1","url":"http://q?a=b=c","group":"G1]"},{"name":"last","url":"nolf","group":"nm]="}],"deleted":[],"selector":{"entries":["G1]","","G1]","nm]="],"selected":0},"list":{"mode":0,"rows":[{"name":"n1","url":"http://q?a=b=c","selected":false}]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":0,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},"HKCU\\Software\\Tarvossen\\Vellumark":{},"HKCU\\Software\\Tarvossen\\Vellumark\\Settings":{"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs":{},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\G1]":{"n1":"http://q?a=b=c"},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\nm]=":{"last":"nolf"}}}
{"event":"exit"}
)vm";
    // The names "nogroup" and "a" are answered without an extension and still open the .VLM files,
    // so the open dialog completes a name as well.
    ExpectRun(script, expected);
}

// Merge judges groups and URLs ignoring case and moves the view to the first group; Export appends
// ".VLM" only to a name without an extension; a failed write shows the file-error box with the
// path.
TEST(AcceptanceFiles, MergeAndExportNames) {
    const char* const script =
        R"vm(# Merge judges groups and URLs ignoring case, then shows the first group; Export's names.
reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\Old" "o" "http://o/"
reg set HKCU "Software\\Tarvossen\\Vellumark\\URLs\\news" "s" "http://S/"
file write "m.txt" "[NEWS]\nsame=http://s/\nnew=http://new/\nnew2=http://NEW/\n[Fresh]\n[Fresh]\n[fresh]\nf=http://f/\n"
start
select-group "Old"
answer file "m.txt"
command 32801
dump
dump-store
answer file "out"
command 32780
dump-file "out.VLM"
answer file "out.txt"
command 32780
dump-file "out.txt"
answer file "nodir/x.VLM"
command 32780
)vm";
    // The added bookmarks keep the file's spelling, NEWS and fresh, but are shown, stored and
    // exported under news and Fresh, so a bookmark finds its group ignoring case. The export
    // follows the order of the collection, news, Old, Fresh, while the store lists its keys
    // alphabetically. Lines end with CR and LF although m.txt had LF alone. After the failed write
    // the path in the box is the one that was answered.
    const char* const expected =
        R"vm({"event":"file-dialog","mode":"open","title":"Merge Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"state":{"groups":["news","Old","Fresh"],"current":"news","bookmarks":[{"name":"s","url":"http://S/","group":"news"},{"name":"o","url":"http://o/","group":"Old"},{"name":"new","url":"http://new/","group":"NEWS"},{"name":"f","url":"http://f/","group":"fresh"}],"deleted":[],"selector":{"entries":["news","Old","Fresh"],"selected":0},"list":{"mode":0,"rows":[{"name":"s","url":"http://S/","selected":false},{"name":"new","url":"http://new/","selected":false}]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":0,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},"HKCU\\Software\\Tarvossen\\Vellumark":{},"HKCU\\Software\\Tarvossen\\Vellumark\\Settings":{"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs":{},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Fresh":{"f":"http://f/"},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\news":{"s":"http://S/","new":"http://new/"},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Old":{"o":"http://o/"}}}
{"event":"file-dialog","mode":"save","title":"Export Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"file":"out.VLM","bytes":"[news]\r\ns=http://S/\r\nnew=http://new/\r\n[Old]\r\no=http://o/\r\n[Fresh]\r\nf=http://f/\r\n"}
{"event":"file-dialog","mode":"save","title":"Export Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"file":"out.txt","bytes":"[news]\r\ns=http://S/\r\nnew=http://new/\r\n[Old]\r\no=http://o/\r\n[Fresh]\r\nf=http://f/\r\n"}
{"event":"file-dialog","mode":"save","title":"Export Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"event":"file-error","text":"nodir/x.VLM was not found."}
{"event":"exit"}
)vm";
    ExpectRun(script, expected);
}

// Both HTML documents byte for byte, with markup characters escaped; Extract Links' notice; Save As
// File with no selection does nothing, else offers the row's name and appends ".URL" when needed.
TEST(AcceptanceFiles, HtmlDocumentsExtractLinksAndSaveAsFile) {
    // The store is empty, so the groups come from an imported file, and one of them has markup
    // characters in its name. The bookmarks are added as b1, then one in A, then b2, so the array
    // order differs from the order by group that the document must have. In B&< row 0 is b1 and
    // row 1 is b2, which has an empty URL. The cancelled dialog must write no file.
    const char* const script = R"vm(# HTML documents (escaped), Extract Links, Save As File.
file write "in.VLM" "[A]\n[B&<]\n[Empty]\n"
start
answer file "in.VLM"
command 32781
select-group "B&<"
answer dialog 138 1007="b1" 1012="http://b1/?a=1&b=\"2\"" ok
command 32787
select-group "A"
answer dialog 138 1007="a<1>&" 1012="http://a/" ok
command 32787
select-group "B&<"
answer dialog 138 1007="b2" 1012="" ok
command 32787
answer file "whole"
command 32798
dump-file "whole.htm"
answer file "grp.html"
command 32806
dump-file "grp.html"
select-group "Empty"
answer file "empty"
command 32806
dump-file "empty.htm"
answer file cancel
command 32798
command 32807
select-group "B&<"
select-row none
command 32802
select-row 1
answer file "short"
command 32802
dump-file "short.URL"
select-row 0
answer file "short2.url"
command 32802
dump-file "short2.url"
)vm";
    // The first three boxes belong to a start without stored groups. The whole document puts a
    // heading before each group, even an empty one, while the group document has no heading and
    // offers the group's name as the file name. Headings, names and URLs are escaped, and an empty
    // URL still makes a link. The shortcut file is plain text, so there & and the quotes stay as
    // they are. After the Extract Links notice the next line is already the dialog for b2: the
    // command without a selected row printed nothing.
    const char* const expected =
        R"vm({"event":"message","style":"information","buttons":"ok","text":"There are no saved groups. Trying to restore groups from the file..."}
{"event":"message","style":"stop","buttons":"ok","text":"Wrong file format."}
{"event":"message","style":"information","buttons":"ok","text":"Groups are not restored. To add new bookmarks, you need to create at least one group."}
{"event":"file-dialog","mode":"open","title":"Import Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"event":"dialog","id":138}
{"event":"dialog","id":138}
{"event":"dialog","id":138}
{"event":"file-dialog","mode":"save","title":"Save As Internet Document","filter":"Internet Document (HTML)|*.htm||","name":""}
{"file":"whole.htm","bytes":"<html>\r\n<body>\r\n\r\n[A]\r\n<p><a href=\"http://a/\">a&lt;1&gt;&amp;</a></p>\r\n[B&amp;&lt;]\r\n<p><a href=\"http://b1/?a=1&amp;b=&quot;2&quot;\">b1</a></p>\r\n<p><a href=\"\">b2</a></p>\r\n[Empty]\r\n</body>\r\n</html>"}
{"event":"file-dialog","mode":"save","title":"Save Group As Internet Document","filter":"Internet Document (HTML)|*.htm||","name":"B&<"}
{"file":"grp.html","bytes":"<html>\r\n<body>\r\n\r\n<p><a href=\"http://b1/?a=1&amp;b=&quot;2&quot;\">b1</a></p>\r\n<p><a href=\"\">b2</a></p>\r\n</body>\r\n</html>"}
{"event":"file-dialog","mode":"save","title":"Save Group As Internet Document","filter":"Internet Document (HTML)|*.htm||","name":"Empty"}
{"file":"empty.htm","bytes":"<html>\r\n<body>\r\n\r\n</body>\r\n</html>"}
{"event":"file-dialog","mode":"save","title":"Save As Internet Document","filter":"Internet Document (HTML)|*.htm||","name":""}
{"event":"message","style":"information","buttons":"ok","text":"This command isn't yet functioning, sorry"}
{"event":"file-dialog","mode":"save","title":"Export URL","filter":"URL files|*.URL||","name":"b2"}
{"file":"short.URL","bytes":"[InternetShortcut]\r\nURL=\r\n"}
{"event":"file-dialog","mode":"save","title":"Export URL","filter":"URL files|*.URL||","name":"b1"}
{"file":"short2.url","bytes":"[InternetShortcut]\r\nURL=http://b1/?a=1&b=\"2\"\r\n"}
{"event":"exit"}
)vm";
    // "grp.html" and "short2.url" keep their names, so an extension that is already there is left
    // alone, even in another case.
    ExpectRun(script, expected);
}

// Drops are refused while no group was ever stored; then every ".url" of any case is added in drop
// order (and deleted with Delete Source); with every group deleted the list says so once per file.
TEST(AcceptanceFiles, DroppedShortcuts) {
    // Each file tries one rule. In two.url the URL of another section must be passed over, while
    // the right section and key are found in any case and with blanks around them. The name ".url"
    // leaves an empty bookmark name, nokey.Url has no section at all, and x.url.txt only contains
    // the extension in its middle. Command 32800 turns Delete Source on for the second drop and
    // off again for the third, in which a.url is named twice and must still exist the second time.
    const char* const script =
        R"vm(# Drops: refused before any group, then in order with Delete Source; then with no group left.
file write "one.URL" "[InternetShortcut]\r\nURL=http://one/\r\n"
file write "two.url" "[other]\nURL=http://no/\n[internetshortcut]\n url = http://two/ \n"
file write ".url" "[InternetShortcut]\nURL=http://dot/\n"
file write "x.url.txt" "[InternetShortcut]\nURL=http://skip/\n"
file write "nokey.Url" "hello"
start
drop "x.url.txt" "one.URL" "two.url"
dump
answer dialog 131 1007="G" ok
command 32774
command 32800
drop "x.url.txt" "one.URL" "two.url" ".url" "nokey.Url"
dump
dump-file "one.URL"
dump-file "x.url.txt"
dump-file "nokey.Url"
command 32800
answer message ok
command 32773
file write "a.url" "[InternetShortcut]\nURL=http://a/\n"
drop "a.url" "notes.txt" "a.url"
dump
)vm";
    // The first drop gets one box for all its files and adds nothing; the last one gets a box for
    // each of its two shortcuts and adds both to the remembered group G. The collection has no
    // group in either case, but noStoredGroups is 1 in the first and 0 in the last. The null bytes
    // tell that a file is gone: nokey.Url was deleted although it gave only an empty URL, and
    // x.url.txt stayed because it was not taken.
    const char* const expected =
        R"vm({"event":"message","style":"information","buttons":"ok","text":"There are no saved groups. Trying to restore groups from the file..."}
{"event":"message","style":"stop","buttons":"ok","text":"Wrong file format."}
{"event":"message","style":"information","buttons":"ok","text":"Groups are not restored. To add new bookmarks, you need to create at least one group."}
{"event":"message","style":"stop","buttons":"ok","text":"To add bookmarks you need at least one group."}
{"state":{"groups":[],"current":"","bookmarks":[],"deleted":[],"selector":{"entries":[],"selected":-1},"list":{"mode":0,"rows":[]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":1,"setReadFailed":1,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"event":"dialog","id":131}
{"state":{"groups":["G"],"current":"G","bookmarks":[{"name":"one","url":"http://one/","group":"G"},{"name":"two","url":"http://two/","group":"G"},{"name":"","url":"http://dot/","group":"G"},{"name":"nokey","url":"","group":"G"}],"deleted":[],"selector":{"entries":["G"],"selected":0},"list":{"mode":0,"rows":[{"name":"one","url":"http://one/","selected":false},{"name":"two","url":"http://two/","selected":false},{"name":"","url":"http://dot/","selected":false},{"name":"nokey","url":"","selected":false}]},"address":"","menu":{"checked":[32800],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":1,"iconStyle":0,"autoExport":0,"deleteSource":1}}}
{"file":"one.URL","bytes":null}
{"file":"x.url.txt","bytes":"[InternetShortcut]\nURL=http://skip/\n"}
{"file":"nokey.Url","bytes":null}
{"event":"message","style":"question","buttons":"okcancel","text":"The currently selected group will be deleted..."}
{"event":"message","style":"stop","buttons":"ok","text":"There are no groups."}
{"event":"message","style":"stop","buttons":"ok","text":"There are no groups."}
{"state":{"groups":[],"current":"G","bookmarks":[{"name":"a","url":"http://a/","group":"G"},{"name":"a","url":"http://a/","group":"G"}],"deleted":[{"name":"nokey","url":"","group":"G"},{"name":"","url":"http://dot/","group":"G"},{"name":"two","url":"http://two/","group":"G"},{"name":"one","url":"http://one/","group":"G"}],"selector":{"entries":[],"selected":-1},"list":{"mode":0,"rows":[]},"address":"","menu":{"checked":[],"grayed":[],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":1,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"event":"exit"}
)vm";
    ExpectRun(script, expected);
}

// A set file can bring a group with an empty name or a backslash; its bookmarks go neither into the
// groups key nor into a key that the next run would take for another group.
TEST(AcceptanceFiles, GroupsThatNoKeyCanHoldStayOutOfTheStore) {
    // The line "[]" without its first and last characters leaves an empty group name, whose key
    // path would be the URLs key itself, so x would land there as a stray value. The name a\b
    // would create a key "a" with "b" below it, and the next start would list a group "a" that
    // nobody made. The ordinary group G stands after them to prove that the save goes on past a
    // group it leaves out.
    const char* const script =
        R"vm(# Groups a key cannot hold are kept out of the store instead of landing in another key.
file write "in.VLM" "[]\nx=y\n[a\\b]\nab=http://ab/\n[G]\ng=http://g/\n"
start
answer file "in.VLM"
command 32781
close
dump-store
start
dump
)vm";
    // The URLs key has no value of its own and G is the only key below it. The second start opens
    // without the three boxes of the first, since a group is stored now, and it finds G with its
    // one bookmark. The bookmarks x and ab do not come back, because the store was the only thing
    // carried over the close.
    const char* const expected =
        R"vm({"event":"message","style":"information","buttons":"ok","text":"There are no saved groups. Trying to restore groups from the file..."}
{"event":"message","style":"stop","buttons":"ok","text":"Wrong file format."}
{"event":"message","style":"information","buttons":"ok","text":"Groups are not restored. To add new bookmarks, you need to create at least one group."}
{"event":"file-dialog","mode":"open","title":"Import Set","filter":"Vellumark Data Files|*.VLM||","name":""}
{"event":"exit"}
{"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},"HKCU\\Software\\Tarvossen\\Vellumark":{},"HKCU\\Software\\Tarvossen\\Vellumark\\Settings":{"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs":{},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\G":{"g":"http://g/"}}}
{"state":{"groups":["G"],"current":"G","bookmarks":[{"name":"g","url":"http://g/","group":"G"}],"deleted":[],"selector":{"entries":["G"],"selected":0},"list":{"mode":0,"rows":[{"name":"g","url":"http://g/","selected":false}]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":0,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"event":"exit"}
)vm";
    ExpectRun(script, expected);
}
