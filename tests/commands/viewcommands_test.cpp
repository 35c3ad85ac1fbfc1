// The main window's view and settings commands, group choice, layout, context menu and tips.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "commands/tiptext.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "res/ids.h"
#include "support/harness.h"
#include "window/mainwindow.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Expected from the icon style toggle alone, once for each change; the other two toggles say
// nothing.
const std::string kRestart = "You need to restart Vellumark to see the changes.";

// Runs each test in its own temporary directory, so a default.VLM written there is the one the
// program finds at start-up. Files and registry values must be in place before h.Run, whose body
// then works on the started window through h and the global control pointers.
class ViewCommands : public ::testing::Test {
  protected:
    // m_previous is initialised before the body runs, so it still gets the old directory and not
    // the temporary one.
    ViewCommands() : m_previous(fs::current_path()) { fs::current_path(dir.path()); }
    // The body runs before the members are destroyed, so the process has left the temporary
    // directory by the time dir goes away. Windows doesn't remove a directory that is still some
    // process's current one.
    ~ViewCommands() override { fs::current_path(m_previous); }

    // A default set file puts Newsletters before News, which the store's listing never does.
    void WithNewsAndNewsletters() {
        // Newsletters gets one bookmark and News two, so the row count alone tells which group is
        // on show.
        WriteFileBytes(
            dir.File("default.VLM"),
            "[Newsletters]\r\nLetter=http://letters.example/\r\n"
            "[News]\r\nDaily=http://daily.example/\r\nWeekly=http://weekly.example/\r\n");
    }
    // The smallest useful start: News is the current group and has a single row to select.
    void WithOneStoredGroup() {
        h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News", "Daily",
                    "http://daily.example/");
    }
    // Looks the item up by command id, not by position. The tests compare the whole state, so 0
    // means neither checked nor grayed.
    UINT MenuState(UINT id) { return h.Main().GetMenu()->GetMenuState(id, MF_BYCOMMAND); }

    TempDir dir;
    Harness h;

  private:
    fs::path m_previous;
};

// --- Group selector ------------------------------------------------------------------------

TEST_F(ViewCommands, ChoosingAGroupShowsItsBookmarksAndTheAddressFollowsTheEmptySelection) {
    WithNewsAndNewsletters();
    h.Run([&] {
        // Indexes 0 and 1 below rest on this order, so the test stops here if the file's order
        // isn't kept.
        ASSERT_EQ(g_groupCombo->Entries(), (std::vector<std::string>{"Newsletters", "News"}));
        g_listView->Select(0);
        g_addressEdit->SetWindowText("http://letters.example/");

        h.SelectGroupInSelector("News");
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(g_groupCombo->GetCurSel(), 1);
        EXPECT_EQ(h.Rows(),
                  (Rows{{"Daily", "http://daily.example/"}, {"Weekly", "http://weekly.example/"}}));
        EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), -1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "");

        // The group on show chosen again: rebuilt, and its selection is gone.
        g_listView->Select(1);
        h.SelectGroupInSelector("News");
        EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), -1);
        EXPECT_EQ(h.Rows().size(), 2u);

        h.SelectGroupInSelector("Newsletters");
        EXPECT_EQ(g_groupCombo->GetCurSel(), 0);
        EXPECT_EQ(h.Rows(), (Rows{{"Letter", "http://letters.example/"}}));
    });
}

// The two long names agree in their first 260 characters, and the shorter one stands earlier, at
// index 1. A selector text cut at that length would match it and list Cut; reading all 300
// characters reaches index 2 and lists Whole.
TEST_F(ViewCommands, ALongGroupNameIsReadWholeFromTheSelector) {
    const std::string longName(300, 'g');
    const std::string cutName = longName.substr(0, 260);
    WriteFileBytes(dir.File("default.VLM"), "[First]\r\n[" + cutName + "]\r\nCut=http://cut/\r\n[" +
                                                longName + "]\r\nWhole=http://whole/\r\n");
    h.Run([&] {
        h.SelectGroupInSelector(longName);
        EXPECT_EQ(g_currentGroup, longName);
        EXPECT_EQ(g_groupCombo->GetCurSel(), 2);
        EXPECT_EQ(h.Rows(), (Rows{{"Whole", "http://whole/"}}));
    });
}

// With index -1 there is no entry text to take as a group. The handler has to leave the current
// group and its row alone instead of switching to an empty name.
TEST_F(ViewCommands, ASelectionEndWithoutAnEntryChangesNothing) {
    WithOneStoredGroup();
    h.Run([&] {
        g_groupCombo->SetCurSel(-1);
        // The notification is sent by hand because the harness's own helper needs a group to
        // select.
        Deliver([&] { h.Main().OnCommand(ids::kGroupSelector, CBN_SELENDOK); });
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(h.Rows().size(), 1u);
    });
}

// --- View and settings commands -------------------------------------------------------

TEST_F(ViewCommands, ViewCommandsSetTheModeAndTheRadioMark) {
    struct Case {
        UINT command;
        DWORD mode;
    };
    // List stands twice to show that choosing the current mode again keeps it and its mark. Large
    // Icons comes last: LVS_ICON is 0, so that case passes only if the earlier mode bits are
    // really cleared.
    const Case cases[] = {{ids::kViewDetails, LVS_REPORT},
                          {ids::kViewSmallIcons, LVS_SMALLICON},
                          {ids::kViewList, LVS_LIST},
                          {ids::kViewList, LVS_LIST},
                          {ids::kViewLargeIcons, LVS_ICON}};
    WithOneStoredGroup();
    h.Run([&] {
        // The style bits outside LVS_TYPEMASK are remembered once and must be the same after every
        // change of mode.
        const DWORD otherBits = g_listView->GetStyle() & ~LVS_TYPEMASK;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            h.Command(c.command);
            EXPECT_EQ(g_listView->GetStyle(), otherBits | c.mode);
            // Walks the ids from Large Icons to Details as one run, so the view commands have to
            // keep consecutive ids in that order. Exactly the chosen one carries the check and
            // radio flags, and the others are 0.
            for (UINT id = ids::kViewLargeIcons; id <= ids::kViewDetails; ++id) {
                EXPECT_EQ(MenuState(id), id == c.command ? MF_CHECKED | MFT_RADIOCHECK : 0u) << id;
            }
        }
        EXPECT_TRUE(h.MessageTexts().empty());
    });
}

// No settings are stored, so each flag starts at 0. The first command takes it to 1 with a check
// mark, and the second back to 0 without one.
TEST_F(ViewCommands, TogglesFlipTheirFlagAndMark) {
    struct Case {
        UINT command;
        // Points at the global itself, so the loop reads the value after each command and not a
        // copy from before.
        int* flag;
        bool tellsToRestart;
    };
    const Case cases[] = {{ids::kIconStyle, &g_iconStyle, true},
                          {ids::kAutoExport, &g_autoExport, false},
                          {ids::kDeleteSource, &g_deleteSource, false}};
    WithOneStoredGroup();
    h.Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            // Drops the events of the previous case, so the messages counted below belong to this
            // toggle alone.
            h.host.TakeEvents();
            h.Command(c.command);
            EXPECT_EQ(*c.flag, 1);
            EXPECT_EQ(MenuState(c.command), MF_CHECKED);
            h.Command(c.command);
            EXPECT_EQ(*c.flag, 0);
            EXPECT_EQ(MenuState(c.command), 0u);

            std::vector<std::string> expected;
            // Two messages, because switching back also needs a restart to show.
            if (c.tellsToRestart) expected = {kRestart, kRestart};
            EXPECT_EQ(h.MessageTexts(), expected);
            for (const HeadlessEvent& e : h.host.Events()) EXPECT_EQ(e.style, "information");
            // The list keeps its icon until the next start.
            EXPECT_EQ(g_listView->GetImageList(LVSIL_NORMAL)->Icon(0), ids::kBookmarkIcon);
            EXPECT_EQ(g_listView->GetImageList(LVSIL_SMALL)->Icon(0), ids::kBookmarkIcon);
        }
    });
}

// The toggle asks only whether the value is zero: a stored 5 counts as on and becomes 0, not 4 or
// 6. The list still has the old icon afterwards, as its images were chosen at start-up from the 5.
TEST_F(ViewCommands, IconStyleSetToAnyNonZeroValueTogglesToOff) {
    WithOneStoredGroup();
    // Has to be written before the run, because the program reads the setting while starting.
    h.SetDword(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\Settings", "Icon Style", 5);
    h.Run([&] {
        h.Command(ids::kIconStyle);
        EXPECT_EQ(g_iconStyle, 0);
        EXPECT_EQ(MenuState(ids::kIconStyle), 0u);
        EXPECT_EQ(g_listView->GetImageList(LVSIL_NORMAL)->Icon(0), ids::kOldBookmarkIcon);
    });
}

// --- Layout --------------------------------------------------------------------------------

TEST_F(ViewCommands, SizePlacesTheToolbarTheListTheAddressBoxAndTheButton) {
    // Runs from large to empty and on purpose not in rising order, so each layout has to follow
    // from the new size alone and not from the one before.
    const CSize sizes[] = {{800, 600}, {555, 378}, {1920, 1080}, {50, 40}, {0, 0}};
    WithOneStoredGroup();
    h.Run([&] {
        CBookmarkDlg& main = h.Main();
        // Position and column widths are taken before the first resize, so every size is compared
        // with the same start and a slow drift would show.
        const CRect selectorBefore = main.m_toolBar.m_groupCombo.WindowRectInParent();
        const std::vector<LVCOLUMN> columnsBefore = g_listView->Columns();
        for (const CSize& size : sizes) {
            SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
            h.Size(size.cx, size.cy);
            // The expected edges are counted from the client area read back after the resize, not
            // from the numbers passed in.
            CRect client;
            main.GetClientRect(&client);
            const int r = client.right;
            const int b = client.bottom;
            const int bar = main.m_toolBar.BarHeight();
            EXPECT_EQ(main.m_toolBar.WindowRectInParent(), (CRect{0, 0, r, bar}));
            EXPECT_EQ(g_addressEdit->WindowRectInParent(), (CRect{0, b - 25, r - 78, b}));
            EXPECT_EQ(g_connectButton->WindowRectInParent(), (CRect{r - 75, b - 25, r, b}));
            EXPECT_EQ(g_listView->WindowRectInParent(), (CRect{0, bar, r, b - 28}));
            // The selector moves with the toolbar; the columns keep their widths.
            EXPECT_EQ(main.m_toolBar.m_groupCombo.WindowRectInParent(), selectorBefore);
            EXPECT_EQ(g_listView->Columns()[0].cx, columnsBefore[0].cx);
            EXPECT_EQ(g_listView->Columns()[1].cx, columnsBefore[1].cx);
        }
        // A tiny client gives negative widths and heights, unclamped.
        h.Size(50, 40);
        // At a width of 50 the address box comes to 50 - 78 = -28. The list has only 40 - 28 = 12
        // pixels above its lower edge, less than the toolbar takes.
        EXPECT_LT(g_addressEdit->WindowRectInParent().Width(), 0);
        EXPECT_LT(g_listView->WindowRectInParent().Height(), 0);
    });
}

// Uses a dialog of its own whose controls exist, while ResetDisplay puts the shared display state
// back to where it was before start-up. A size message can arrive that early, and the handler then
// has to leave all three controls where the template put them.
TEST_F(ViewCommands, SizeBeforeStartUpHasLookedTheControlsUpTouchesNothing) {
    CBookmarkDlg dialog;
    dialog.CreateFromTemplate();
    ResetDisplay();
    const CRect list = dialog.GetDlgItem(ids::kBookmarkList)->WindowRectInParent();
    const CRect edit = dialog.GetDlgItem(ids::kAddressBox)->WindowRectInParent();
    const CRect button = dialog.GetDlgItem(ids::kConnectButton)->WindowRectInParent();
    dialog.ClientResized(SIZE_RESTORED, 640, 480);
    EXPECT_EQ(dialog.GetDlgItem(ids::kBookmarkList)->WindowRectInParent(), list);
    EXPECT_EQ(dialog.GetDlgItem(ids::kAddressBox)->WindowRectInParent(), edit);
    EXPECT_EQ(dialog.GetDlgItem(ids::kConnectButton)->WindowRectInParent(), button);
}

// --- Context menu --------------------------------------------------------------------------

std::vector<HeadlessEvent> Menus(const std::vector<HeadlessEvent>& events) {
    std::vector<HeadlessEvent> menus;
    for (const HeadlessEvent& e : events) {
        if (e.kind == "menu") menus.push_back(e);
    }
    return menus;
}

// The same request is made first without and then with a selected row, so the selection is the
// only difference. Only the pair (-1, -1) stands for the keyboard.
TEST_F(ViewCommands, ContextMenuShowsOnlyWhileARowIsSelected) {
    WithOneStoredGroup();
    h.Run([&] {
        h.host.TakeEvents();
        h.ContextMenu(100, 200);
        EXPECT_TRUE(h.host.TakeEvents().empty());

        g_listView->Select(0);
        h.ContextMenu(100, 200);
        std::vector<HeadlessEvent> menus = Menus(h.host.TakeEvents());
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].id, ids::kItemMenu);
        EXPECT_EQ(menus[0].x, 100);
        EXPECT_EQ(menus[0].y, 200);

        // From the keyboard: 5 pixels inside the client area's top-left corner on the screen.
        h.ContextMenu(-1, -1);
        menus = Menus(h.host.TakeEvents());
        ASSERT_EQ(menus.size(), 1u);
        // Converting the client origin gives the expected point wherever the window lies on the
        // screen.
        CPoint origin{0, 0};
        h.Main().ClientToScreen(&origin);
        EXPECT_EQ(menus[0].x, origin.x + 5);
        EXPECT_EQ(menus[0].y, origin.y + 5);

        // A point with only one coordinate at -1 is an ordinary point.
        h.ContextMenu(-1, 30);
        menus = Menus(h.host.TakeEvents());
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].x, -1);
        EXPECT_EQ(menus[0].y, 30);
    });
}

// Only the selection decides, not the window that is passed in, and even a null window is
// accepted.
TEST_F(ViewCommands, ContextMenuIgnoresWhichWindowWasClicked) {
    WithOneStoredGroup();
    h.Run([&] {
        CBookmarkDlg& main = h.Main();
        CWnd* windows[] = {
            &main,  g_listView, g_addressEdit, g_connectButton, &main.m_toolBar.m_groupCombo,
            nullptr};
        for (CWnd* wnd : windows) {
            // Each window gets one request with no row selected and one with row 0 selected. That
            // makes twelve requests for six windows, and six menus are expected.
            g_listView->Select(-1);
            Deliver([&] { main.OnContextMenu(wnd, CPoint{10, 10}); });
            g_listView->Select(0);
            Deliver([&] { main.OnContextMenu(wnd, CPoint{10, 10}); });
        }
        EXPECT_EQ(Menus(h.host.TakeEvents()).size(), std::size(windows));
    });
}

TEST_F(ViewCommands, TheCommandChosenInTheContextMenuReachesTheWindow) {
    WithOneStoredGroup();
    h.Run([&] {
        // Without a selected row the menu wouldn't open and the prepared answer would not be used.
        g_listView->Select(0);
        // Any command the popup gives back is dispatched like a menu command; Details shows it
        // without leaning on another command's handler.
        h.host.AnswerMenu(ids::kViewDetails);
        h.ContextMenu(10, 10);
        EXPECT_EQ(g_listView->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
        // Cancelled: nothing is dispatched.
        h.host.AnswerMenu(0);
        h.ContextMenu(10, 10);
        // The mode is still Details from the first choice, so this shows that a cancelled menu
        // changes nothing.
        EXPECT_EQ(g_listView->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
    });
}

// --- Tips ----------------------------------------------------------------------------------

struct TipAnswer {
    BOOL handled = FALSE;
    // Starts at -1 because the tests expect 0, which therefore has to be written by the handler.
    LRESULT result = -1;
    std::string text;
};

// Sends one tip request straight to OnNotify and copies the answer out, since info lives only as
// long as this call. With TTF_IDISHWND in flags the tool is given by its window; otherwise id
// names it.
TipAnswer AskTip(CBookmarkDlg& main, int code, UINT id, UINT flags = 0, CWnd* tool = nullptr) {
    NMTTDISPINFO info;
    // Filled with x so that an untouched buffer or a missing terminator shows up in the text,
    // where zeros would look like an empty tip.
    std::memset(info.szText, 'x', sizeof info.szText);
    info.hdr.code = code;
    info.hdr.idFrom = id;
    info.uFlags = flags;
    info.hwndTool = tool;
    TipAnswer answer;
    Deliver([&] { answer.handled = main.OnNotify(&info.hdr, &answer.result); });
    // Looks for the terminator only inside the array. If there is none, the whole buffer is
    // returned as text, so the comparison fails instead of reading past the end.
    const void* end = std::memchr(info.szText, '\0', sizeof info.szText);
    answer.text =
        end == nullptr ? std::string(info.szText, sizeof info.szText) : std::string(info.szText);
    return answer;
}

TEST_F(ViewCommands, ToolbarButtonsGetTheTipOfTheStringTable) {
    const std::pair<UINT, const char*> tips[] = {
        {ids::kDeleteGroup, "Delete group"},
        {ids::kAddGroup, "Add group"},
        {ids::kDeleteUrl, "Delete URL"},
        {ids::kExportSet, "Export set"},
        {ids::kImportSet, "Import set"},
        {ids::kAddUrl, "Add URL"},
        {ids::kMoveTo, "Move URL"},
        {ids::kRenameGroup, "Rename group"},
        {ids::kEditUrl, "Edit URL"},
        {ids::kRestoreDeleted, "Restore deleted"},
        {ids::kMergeSet, "Merge set"},
        {ids::kSaveAsFile, "Save as URL"},
        {ids::kSaveGroupAsHtml, "Save group as HTML"},
    };
    WithOneStoredGroup();
    h.Run([&] {
        // Both the ANSI and the Unicode form of the request are tried, and the handler has to
        // answer either with the same text.
        for (int code : {TTN_NEEDTEXTA, TTN_NEEDTEXTW}) {
            for (const auto& [id, tip] : tips) {
                SCOPED_TRACE(id);
                // No flags are passed, so the id alone picks the string.
                const TipAnswer answer = AskTip(h.Main(), code, id);
                EXPECT_TRUE(answer.handled);
                EXPECT_EQ(answer.result, 0);
                EXPECT_EQ(answer.text, tip);
            }
        }
    });
}

// Having no tip is still an answer: the request counts as handled, the result is 0 and the text is
// empty.
TEST_F(ViewCommands, TheSelectorAndIdsWithoutAStringGetAnEmptyTip) {
    WithOneStoredGroup();
    h.Run([&] {
        CComboBox* selector = &h.Main().m_toolBar.m_groupCombo;
        // Covers the selector by id and by window, a command without a tip string, and id 0. The
        // last case gives kAddGroup as id but marks the tool as a window and passes null; the
        // empty text shows that "Add group" isn't taken from the id as a fallback.
        const TipAnswer cases[] = {
            AskTip(h.Main(), TTN_NEEDTEXTA, ids::kGroupSelector),
            AskTip(h.Main(), TTN_NEEDTEXTA, 0, TTF_IDISHWND, selector),
            AskTip(h.Main(), TTN_NEEDTEXTW, 0, TTF_IDISHWND, selector),
            AskTip(h.Main(), TTN_NEEDTEXTA, ids::kViewLargeIcons),
            AskTip(h.Main(), TTN_NEEDTEXTA, 0),
            AskTip(h.Main(), TTN_NEEDTEXTA, ids::kAddGroup, TTF_IDISHWND, nullptr),
        };
        for (const TipAnswer& answer : cases) {
            EXPECT_TRUE(answer.handled);
            EXPECT_EQ(answer.result, 0);
            EXPECT_EQ(answer.text, "");
        }
        // A tool given by its window takes that window's id, whatever the sender's id says.
        EXPECT_EQ(
            AskTip(h.Main(), TTN_NEEDTEXTA, ids::kAddGroup, TTF_IDISHWND, g_connectButton).text,
            "");
    });
}

// The boundary lies between 79 and 80: 79 characters fit whole, while 80 lose the last one to make
// room for the terminator. Empty and much longer tips are checked on either side of it.
TEST(TipText, CopiesAtMost79BytesAndATerminator) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Add group", "Add group"},
        {std::string(79, 'a'), std::string(79, 'a')},
        {std::string(80, 'b'), std::string(79, 'b')},
        {std::string(500, 'c'), std::string(79, 'c')},
    };
    for (const auto& [tip, shown] : cases) {
        NMTTDISPINFO info;
        // Leaves no zero byte in the buffer, so a terminator found later was written by
        // CopyTipText.
        std::memset(info.szText, 'x', sizeof info.szText);
        CopyTipText(info, tip);
        // Stops the test if the terminator is missing, because the next line reads up to it. In
        // that case strnlen gives the full buffer size, which is more than the 79 characters of
        // the longest expected text.
        ASSERT_EQ(strnlen(info.szText, sizeof info.szText), shown.size());
        EXPECT_EQ(std::string(info.szText), shown);
    }
}

// --- Painting ------------------------------------------------------------------------------

TEST_F(ViewCommands, PaintingAndTheDragIconUseTheApplicationIcon) {
    WithOneStoredGroup();
    h.Run([&] {
        CBookmarkDlg& main = h.Main();
        main.SetIconic(true);
        Deliver([&] { main.OnPaint(); });
        // Set back before the second paint, so that one and the checks after it run on a normal
        // window.
        main.SetIconic(false);
        Deliver([&] { main.OnPaint(); });
        EXPECT_EQ(main.OnQueryDragIcon(), ids::kAppIcon);
        EXPECT_EQ(main.GetIcon(TRUE), ids::kAppIcon);
        EXPECT_TRUE(h.host.Events().empty());
    });
}

}  // namespace
