// Copy Address and Paste Address through the headless host's clipboard.

#include "commands/clipboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/commands_fixture.h"
#include "support/utf16.h"

namespace commands_test {
namespace {

using Text = std::optional<std::string>;

// Checks the clipboard commands at two levels. A table of format combinations goes straight into
// LinkFromClipboard, and the fixture tests then run the whole commands, with formats set on the
// headless host and the outcome read from the rows, the store, the beeps, the boxes and the host's
// events. Order matters inside a run: the clipboard is cleared before a different format is
// offered, so that a leftover one cannot decide the result, and taking the events empties the
// record for the next check.
TEST(LinkFromClipboard, TakesTheRichestFormatThatHoldsAnAddress) {
    struct Case {
        const char* what;
        // nullopt means the format is absent, which is not the same as present but empty: the
        // fourth case passes an empty mozUrl and expects the search to go on to uriList.
        Text mozUrl, uriList, plain;
        std::optional<PastedLink> link;
    };
    // Where several formats are given, the expected link shows which one wins. In the first case
    // only mozUrl can supply the title. In the second, the two zero bytes form one UTF-16 unit
    // that must not end up in the title "B".
    const Case cases[] = {
        {"a browser's UTF-16 link with its title",
         Utf16Le(u"https://a.example/\nCaf\u00E9 \U0001F600"), std::nullopt,
         Text("https://a.example/"),
         PastedLink{"https://a.example/", "Caf\xC3\xA9 \xF0\x9F\x98\x80"}},
        {"a byte-order mark and a trailing zero",
         Utf16Le(u"\uFEFFhttp://b.example/\nB") + '\0' + '\0', std::nullopt, std::nullopt,
         PastedLink{"http://b.example/", "B"}},
        {"a UTF-8 link without a title", Text("http://c.example/\r\n"), std::nullopt, std::nullopt,
         PastedLink{"http://c.example/", ""}},
        {"an empty link falls back on the list", Text(""), Text("# comment\r\nfile:///tmp/x\r\n"),
         std::nullopt, PastedLink{"file:///tmp/x", ""}},
        {"plain text with a scheme", std::nullopt, std::nullopt, Text("  ftp://d.example/f \n"),
         PastedLink{"ftp://d.example/f", ""}},
        {"plain words", std::nullopt, std::nullopt, Text("just some words"), std::nullopt},
        {"two lines of text", std::nullopt, std::nullopt, Text("http://e/\nhttp://f/"),
         std::nullopt},
        {"a colon with nothing after it", std::nullopt, std::nullopt, Text("note:"), std::nullopt},
        {"a scheme that starts with a digit", std::nullopt, std::nullopt, Text("1http://x/"),
         std::nullopt},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto link = LinkFromClipboard(c.mozUrl, c.uriList, c.plain);
        // Stops the test on a mismatch, so the lines below never dereference an empty c.link.
        ASSERT_EQ(link.has_value(), c.link.has_value());
        if (!link) continue;
        EXPECT_EQ(link->url, c.link->url);
        EXPECT_EQ(link->title, c.link->title);
    }
}

class ClipboardTest : public CommandsTest {};

TEST_F(ClipboardTest, PasteAddsABookmarkOfTheGroupOnShowAndStoresIt) {
    // Written before the run so that the start loads them and shows News, the group that the
    // pastes then add to. Two stored and three pasted make the five counted at the end.
    Store("News", "Daily", "http://daily.example/");
    Store("News", "Example", "http://example.com/");
    RunProgram([&] {
        h.host.SetClipboardFormat("text/x-moz-url", Utf16Le(u"http://paper.example/\nThe Paper"));
        // Offered beside the richer format; the row named "The Paper" proves that the title came
        // from text/x-moz-url.
        h.host.SetClipboardFormat("text/plain", "http://paper.example/");
        h.Command(ids::kPasteAddress);
        // A title already used with another address takes the next free name.
        h.host.ClearClipboard();
        // A URI list has no title, so the new row takes the address as its name.
        h.host.SetClipboardFormat("text/uri-list", "http://other.example/\r\n");
        h.Command(ids::kPasteAddress);
        h.host.ClearClipboard();
        h.host.SetClipboardFormat("text/x-moz-url", Utf16Le(u"http://example.net/\nExample"));
        h.Command(ids::kPasteAddress);
        EXPECT_EQ(Rows(), (Pairs{{"Daily", "http://daily.example/"},
                                 {"Example", "http://example.com/"},
                                 {"The Paper", "http://paper.example/"},
                                 {"http://other.example/", "http://other.example/"},
                                 {"Example (2)", "http://example.net/"}}));
        // Stored when the command ended, not only at exit.
        EXPECT_EQ(Stored("News").size(), 5u);
        EXPECT_TRUE(TakeBoxes().empty());
    });
}

TEST_F(ClipboardTest, PasteWithoutAnAddressBeepsAndWithoutAGroupSaysSo) {
    RunProgram([&] {
        TakeSeen();
        h.host.SetClipboardFormat("text/plain", "no address here");
        h.Command(ids::kPasteAddress);
        EXPECT_TRUE(TakeBoxes().empty());
        // This run has no groups either, yet there is only a beep and no box about it: the address
        // is looked for before the group.
        EXPECT_EQ(h.host.Beeps().size(), 1u);
        h.host.SetClipboardFormat("text/plain", "http://x.example/");
        h.Command(ids::kPasteAddress);
        EXPECT_EQ(
            TakeBoxes(),
            (std::vector<Box>{{"To add bookmarks you need at least one group.", "stop", "ok"}}));
        EXPECT_TRUE(g_bookmarks.empty());
    });
}

TEST_F(ClipboardTest, CopyPutsTheSelectedAddressAsTextAndAsAUriList) {
    Store("News", "Daily", "http://daily.example/");
    RunProgram([&] {
        h.Command(ids::kCopyAddress);
        EXPECT_EQ(TakeBoxes(),
                  (std::vector<Box>{{"Nothing is selected -- nothing to copy!", "stop", "ok"}}));
        // Copy works on the selected row, and nothing is selected until this click.
        h.ClickRow(0);
        h.Command(ids::kCopyAddress);
        const auto events = h.host.TakeEvents();
        // TakeBoxes above emptied the event record, so the one event left is the copy itself.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, "clipboard");
        EXPECT_EQ(events[0].formats,
                  (ClipboardFormats{{"text/plain", "http://daily.example/"},
                                    {"text/uri-list", "http://daily.example/\r\n"}}));
        // What was copied pastes back as a copy of the same bookmark.
        h.Command(ids::kPasteAddress);
        // Neither copied format carries the name "Daily", so the pasted row is named after its
        // address.
        EXPECT_EQ(Rows(), (Pairs{{"Daily", "http://daily.example/"},
                                 {"http://daily.example/", "http://daily.example/"}}));
    });
}

}  // namespace
}  // namespace commands_test
