// The hyperlink label and the About box: attaching, fitting to the text, colours, the pointer,
// clicks with their error boxes, and the ways the box opens.

#include "launch/hyperlink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/about.h"
#include "platform/headless/headlesshost.h"
#include "res/ids.h"
#include "support/harness.h"

namespace {

constexpr COLORREF kUnvisited = RGB(0, 0, 238);
constexpr COLORREF kVisited = RGB(85, 26, 139);
const COLORREF kHover = RGB(0, 0, 128);  // the headless host's highlight colour

// Asks the label for its text colour the way its parent would when painting. The colour starts at
// 0, so a call that sets nothing yields black, which is none of the three colours above.
COLORREF TextColor(CHyperlinkStatic& link) {
    COLORREF color = 0;
    EXPECT_TRUE(link.CtlColor(&color));
    return color;
}

// Labels placed on a dialog made from template 100, as a dialog item would be.
class LinkTest : public ::testing::Test {
  protected:
    LinkTest() { m_parent.CreateFromTemplate(); }

    // The order matters. PreSubclassWindow reads the caption, both to fit the window and to use it
    // as the address when none was given, so the caption has to be set first. A test that wants a
    // separate address calls SetLinkUrl before this.
    void Attach(CHyperlinkStatic& link, DWORD style, CRect rect, const std::string& caption) {
        link.Create(WS_CHILD | WS_VISIBLE | style, rect, &m_parent, 2000);
        link.SetWindowText(caption);
        link.PreSubclassWindow();
    }

    // Picks the launches out of the mixed event log, in the order they happened. It returns
    // copies, so the result stays valid when the log is cleared later.
    std::vector<HeadlessEvent> Launches() const {
        std::vector<HeadlessEvent> launches;
        for (const HeadlessEvent& e : h.host.Events()) {
            if (e.kind == "launch") launches.push_back(e);
        }
        return launches;
    }

    // Declared before the dialog, so the harness with its host exists when the dialog is built and
    // outlives it at the end of the test.
    Harness h;
    CDialog m_parent{ids::kAboutDialog};
};

}  // namespace

TEST_F(LinkTest, FitsItsWindowToTheText) {
    struct Case {
        const char* what;
        DWORD style;
        CRect rect;
        CRect fitted;
    };
    // "abc" measures 18 x 13 here.
    const std::vector<Case> cases = {
        {"left keeps its left and top edges", SS_LEFT, {10, 20, 110, 40}, {10, 20, 28, 33}},
        {"right keeps its right edge", SS_RIGHT, {10, 20, 110, 40}, {92, 20, 110, 33}},
        {"centred shrinks from both sides", SS_CENTER, {10, 20, 110, 40}, {51, 20, 69, 33}},
        {"odd halves drop the fraction", SS_CENTER, {10, 20, 111, 40}, {51, 20, 70, 33}},
        {"centred vertically", SS_CENTERIMAGE, {10, 20, 110, 40}, {10, 23, 28, 37}},
        {"centred both ways", SS_CENTER | SS_CENTERIMAGE, {10, 20, 110, 41}, {51, 24, 69, 37}},
        {"a wider text grows it, halves toward zero", SS_CENTER, {10, 20, 21, 40}, {7, 20, 24, 33}},
        {"a taller text grows it", SS_CENTERIMAGE, {10, 20, 110, 26}, {10, 17, 28, 29}},
        {"right-aligned grows to the left", SS_RIGHT, {10, 20, 20, 40}, {2, 20, 20, 33}},
    };
    for (const Case& c : cases) {
        CHyperlinkStatic link;
        Attach(link, c.style, c.rect, "abc");
        EXPECT_EQ(link.WindowRectInParent(), c.fitted) << c.what;
    }
}

// Covers both directions between caption and address: a label without an address takes its caption
// as the address, and an empty label with an address shows that address as its caption.
TEST_F(LinkTest, AttachingMakesTheLabelALink) {
    CHyperlinkStatic captioned;
    Attach(captioned, SS_LEFT, {0, 0, 200, 20}, "Example");
    EXPECT_EQ(captioned.GetLinkUrl(), "Example");
    EXPECT_EQ(captioned.GetWindowText(), "Example");
    EXPECT_EQ(captioned.ToolTipText(), "Example");
    // A static control reports clicks to its parent only with this style, so attaching has to add
    // it; the label was created without it.
    EXPECT_TRUE(captioned.GetStyle() & SS_NOTIFY);
    // The link font is that of the dialog with nothing but the underline changed, so the label
    // matches the text around it.
    LOGFONT expected = m_parent.DialogFont();
    expected.lfUnderline = true;
    EXPECT_EQ(captioned.GetFontDescription(), expected);
    EXPECT_EQ(captioned.OnSetCursor(), TRUE);
    EXPECT_EQ(h.host.Cursor(), kHandCursor);

    // An address given before attaching becomes the caption of an empty label.
    CHyperlinkStatic empty;
    // Settings made before there is a window are kept and take effect on attaching, including the
    // missing underline.
    empty.SetLinkUrl("http://example.com/");
    empty.SetUnderlined(FALSE);
    Attach(empty, SS_LEFT, {0, 30, 300, 50}, "");
    EXPECT_EQ(empty.GetWindowText(), "http://example.com/");
    EXPECT_EQ(empty.ToolTipText(), "http://example.com/");
    // The address has 19 characters of 6 pixels, so the window shrinks to 114 pixels in width and
    // 13 in height. It is fitted to the caption taken from the address, which means that the
    // caption is filled in before the size is computed.
    EXPECT_EQ(empty.WindowRectInParent(), (CRect{0, 30, 19 * 6, 43}));
    EXPECT_FALSE(empty.GetFontDescription().lfUnderline);

    // Afterwards the tooltip follows the address; the caption stays.
    captioned.SetLinkUrl("https://www.example.org/");
    EXPECT_EQ(captioned.ToolTipText(), "https://www.example.org/");
    EXPECT_EQ(captioned.GetWindowText(), "Example");
    captioned.SetUnderlined(FALSE);
    EXPECT_FALSE(captioned.GetFontDescription().lfUnderline);
    captioned.SetUnderlined(TRUE);
    EXPECT_TRUE(captioned.GetFontDescription().lfUnderline);
}

// Without a window there is no tooltip, caption or pointer to change, and none of the setters may
// fail for that reason. The colour works all the same, because it depends only on the stored
// state.
TEST_F(LinkTest, ALabelNotYetAttachedOnlyStoresItsSettings) {
    CHyperlinkStatic link;
    link.SetLinkUrl("http://example.com/");
    link.SetVisitedState(TRUE);
    link.SetUnderlined(FALSE);
    EXPECT_EQ(link.GetLinkUrl(), "http://example.com/");
    EXPECT_EQ(link.ToolTipText(), "");
    EXPECT_EQ(link.GetWindowText(), "");
    EXPECT_EQ(link.OnSetCursor(), FALSE);
    EXPECT_EQ(TextColor(link), kVisited);
}

TEST_F(LinkTest, ThePointerOverTheLabelChangesItsColourAtOnce) {
    CHyperlinkStatic link;
    Attach(link, SS_LEFT, {10, 10, 200, 30}, "abc");  // client area 18 x 13
    EXPECT_EQ(TextColor(link), kUnvisited);

    // While the pointer is over it the label captures the mouse. Otherwise it would get no more
    // moves once the pointer left, and the hover colour would stay.
    link.OnMouseMove(0, {1, 1});
    EXPECT_EQ(TextColor(link), kHover);
    EXPECT_TRUE(link.HasCapture());
    // The far corner still inside: in an area of 18 by 13, x runs from 0 to 17 and y from 0 to 12.
    // The move to x = 18 below is the first one outside.
    link.OnMouseMove(0, {17, 12});
    EXPECT_EQ(TextColor(link), kHover);
    EXPECT_TRUE(link.HasCapture());

    link.OnMouseMove(0, {18, 5});
    EXPECT_EQ(TextColor(link), kUnvisited);
    EXPECT_FALSE(link.HasCapture());

    // Hovering hides the visited colour but does not clear it: after leaving through the top edge
    // at y = -1 the label is back to visited.
    link.SetVisitedState(TRUE);
    EXPECT_EQ(TextColor(link), kVisited);
    link.OnMouseMove(0, {5, 5});
    EXPECT_EQ(TextColor(link), kHover);
    link.OnMouseMove(0, {5, -1});
    EXPECT_EQ(TextColor(link), kVisited);
    EXPECT_FALSE(link.HasCapture());
}

TEST_F(LinkTest, TheVisitedColourFollowsTheLastClick) {
    CHyperlinkStatic link;
    Attach(link, SS_LEFT, {0, 0, 200, 20}, "http://example.com/");

    link.OnClicked();
    EXPECT_EQ(TextColor(link), kVisited);
    EXPECT_TRUE(h.host.Beeps().empty());
    EXPECT_TRUE(h.MessageTexts().empty());

    // From here on the shell keeps failing. A failed click also takes back the visited state that
    // the first click set, so the colour tells how the last attempt went.
    h.host.SetShellResult(2);
    link.OnClicked();
    EXPECT_EQ(TextColor(link), kUnvisited);
    EXPECT_EQ(h.host.Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});

    // The shell fails but the command for .htm documents starts.
    h.SetString(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
    // The lookup goes from the extension to its document type and on to the open command of that
    // type.
    h.SetString(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", "browser \"%1\"");
    link.OnClicked();
    EXPECT_EQ(TextColor(link), kVisited);

    const std::vector<HeadlessEvent> launches = Launches();
    // The first click makes one attempt and the second one, since no command is registered yet.
    // The third makes two, the shell and then the command, so the command is the fourth entry.
    ASSERT_EQ(launches.size(), 4u);
    for (const HeadlessEvent& e : launches) EXPECT_EQ(e.show, SW_SHOW);
    EXPECT_EQ(launches[0].target, "http://example.com/");
    EXPECT_EQ(launches[3].mode, "exec");
    // The quoted placeholder is removed and the address appended after a blank. Together with the
    // blank that stood before the placeholder this gives two.
    EXPECT_EQ(launches[3].target, "browser  http://example.com/");
}

TEST_F(LinkTest, AFailedClickBeepsThenNamesTheFailure) {
    struct Case {
        UINT code;
        std::string text;
    };
    // The last three codes have no text of their own and must fall through to the general message
    // with the number in it.
    const std::vector<Case> cases = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30,
         "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
         "being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {1, "Unknown Error (1) occurred."},
        {4, "Unknown Error (4) occurred."},
        {25, "Unknown Error (25) occurred."},
    };
    CHyperlinkStatic link;
    Attach(link, SS_LEFT, {0, 0, 200, 20}, "http://example.com/");
    std::size_t beepsAtBox = 0;
    // Notes how many beeps had sounded at the moment the box appears. Comparing the totals after
    // the click would not show which of the two came first.
    h.host.onEvent = [&](const HeadlessEvent& e) {
        if (e.kind == "message") beepsAtBox = h.host.Beeps().size();
    };
    for (const Case& c : cases) {
        // Clears the log, so the check below sees only the message of this case.
        h.host.TakeEvents();
        h.host.SetShellResult(c.code);
        const std::size_t beepsBefore = h.host.Beeps().size();
        link.OnClicked();
        ASSERT_EQ(h.MessageTexts(),
                  std::vector<std::string>{"Unable to open hyperlink:\n\n" + c.text})
            << c.code;
        EXPECT_EQ(h.host.Events().back().style, "exclamation");
        EXPECT_EQ(beepsAtBox, beepsBefore + 1) << "the beep comes first";
        EXPECT_EQ(h.host.Beeps().back(), MB_ICONEXCLAMATION);
    }
    // The callback holds a reference to a local variable, while the host belongs to the fixture
    // and lives longer. An event during teardown would otherwise write to a variable that is gone.
    h.host.onEvent = nullptr;
}

TEST_F(LinkTest, AnAddressThatCannotBeOpenedIsRefusedWithoutALaunch) {
    for (const char* address : {"--new-window", " -x", "http://example.com/\n"}) {
        CHyperlinkStatic link;
        // Set before attaching, so that "Link" stays a mere caption and does not become the
        // address. The second address shows that a leading blank does not hide the dash.
        link.SetLinkUrl(address);
        Attach(link, SS_LEFT, {0, 0, 200, 20}, "Link");
        h.host.TakeEvents();
        link.OnClicked();
        EXPECT_EQ(h.MessageTexts(),
                  std::vector<std::string>{"This address cannot be opened: it starts with \"-\" or "
                                           "holds a control character."})
            << address;
        // The refusal comes before any launch is tried, and the label does not turn visited.
        EXPECT_TRUE(Launches().empty()) << address;
        EXPECT_FALSE(link.GetVisitedState()) << address;
    }
}

TEST_F(LinkTest, TheAboutBoxLinksToTheWebSiteAndTheAuthor) {
    CAboutDlg about;
    about.CreateFromTemplate();
    EXPECT_EQ(about.OnInitDialog(), TRUE);
    // The dialog items must be the member objects themselves, not other wrappers around the same
    // windows; only then do the settings and clicks below act on what the box shows.
    ASSERT_EQ(about.GetDlgItem(ids::kWebLink), &about.m_webLink);
    ASSERT_EQ(about.GetDlgItem(ids::kAuthorLink), &about.m_authorLink);

    EXPECT_EQ(about.m_webLink.GetWindowText(), "www.example.org/vellumark");
    EXPECT_EQ(about.m_webLink.GetLinkUrl(), "https://www.example.org/vellumark/");
    EXPECT_EQ(about.m_webLink.ToolTipText(), "https://www.example.org/vellumark/");
    EXPECT_TRUE(about.m_webLink.GetFontDescription().lfUnderline);
    // Dialog units 7, 63 are 10, 102 pixels here; the caption is 25 characters.
    EXPECT_EQ(about.m_webLink.WindowRectInParent(), (CRect{10, 102, 160, 115}));

    EXPECT_EQ(about.m_authorLink.GetWindowText(), "Mira Tarvossen");
    EXPECT_EQ(about.m_authorLink.GetLinkUrl(), "mailto:mira.tarvossen@example.org");
    EXPECT_EQ(about.m_authorLink.ToolTipText(), "mailto:mira.tarvossen@example.org");
    EXPECT_TRUE(about.m_authorLink.GetFontDescription().lfUnderline);
    // 14 characters of 6 pixels are 84, so the label runs from 163 to 247.
    EXPECT_EQ(about.m_authorLink.WindowRectInParent(), (CRect{163, 48, 247, 61}));
    EXPECT_EQ(TextColor(about.m_authorLink), kUnvisited);

    about.m_webLink.OnClicked();
    about.m_authorLink.OnClicked();
    const std::vector<HeadlessEvent> launches = Launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].target, "https://www.example.org/vellumark/");
    EXPECT_EQ(launches[1].target, "mailto:mira.tarvossen@example.org");
    EXPECT_EQ(TextColor(about.m_webLink), kVisited);
}

// The low four bits are cleared before the comparison with 0x0010. 0x001F therefore matches, while
// 0x10010 keeps its high bit and does not. With the menu command that makes three openings.
TEST(AboutBox, OpensFromTheHelpMenuAndTheSystemCommand) {
    Harness h;
    std::vector<int> dialogs;
    // Starts as true, so the last check fails if the function passed to Run never gets as far as
    // the close command.
    bool open = true;
    h.host.onEvent = [&](const HeadlessEvent& e) {
        if (e.kind == "dialog") dialogs.push_back(e.id);
    };
    h.Run([&] {
        h.host.AnswerDialog({ids::kAboutDialog, {}, true});
        h.Command(ids::kAbout);
        h.SysCommand(0x0010);
        h.SysCommand(0x001F);   // the low four bits do not count
        h.SysCommand(0xF020);   // minimise: not the About box
        h.SysCommand(0x10010);  // only the low four bits are cleared, not the high word
        h.SysCommand(0x0020);
        EXPECT_EQ(dialogs,
                  (std::vector<int>{ids::kAboutDialog, ids::kAboutDialog, ids::kAboutDialog}));
        h.SysCommand(SC_CLOSE);
        open = !h.Main().IsEnded();
    });
    // The callback refers to a list declared after the harness, which is destroyed before it, so
    // it has to be taken off first.
    h.host.onEvent = nullptr;
    EXPECT_EQ(dialogs, (std::vector<int>{ids::kAboutDialog, ids::kAboutDialog, ids::kAboutDialog}));
    EXPECT_FALSE(open) << "other system commands keep their default handling";
}
