// Start-up and shutdown of the main window, run headless through the harness.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "files/setfile.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "platform/ui/app.h"
#include "res/ids.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/unprivileged.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace fs = std::filesystem;

namespace {

const std::string kSettingsKey = "Software\\Tarvossen\\Vellumark\\Settings";
const std::string kNews = "Software\\Tarvossen\\Vellumark\\URLs\\News";
const std::string kNoSavedGroups =
    "There are no saved groups. Trying to restore groups from the file...";
const std::string kNotRestored =
    "Groups are not restored. To add new bookmarks, you need to create at least one group.";

// Reads the events without taking them, so boxes of an earlier run on the same harness are still
// included unless TakeEvents was called in between.
std::vector<Box> Boxes(const Harness& h) {
    return BoxesIn(h.host.Events());
}

// File errors are recorded as events of their own kind, apart from the boxes. A test that expects
// a quiet exit may need to check both lists.
std::vector<std::string> FileErrors(const Harness& h) {
    std::vector<std::string> texts;
    for (const HeadlessEvent& e : h.host.Events()) {
        if (e.kind == "file-error") texts.push_back(e.text);
    }
    return texts;
}

// Values come back as raw bytes, so the number is put together with the lowest byte first: 05 00
// 00 00 gives 5. Returns nullopt when the value is missing or is not four bytes long, which keeps
// "never written" apart from a stored 0.
std::optional<DWORD> StoredSetting(Harness& h, const std::string& name) {
    for (const auto& [valueName, data] : h.Values(HKEY_CURRENT_USER, kSettingsKey)) {
        if (valueName != name || data.size() != 4) continue;
        const auto byte = [&](int i) {
            // Goes through unsigned char because a plain char may be signed. The byte FF would
            // then widen to FFFFFFFF and swamp the other three bytes.
            return static_cast<DWORD>(static_cast<unsigned char>(data[i]));
        };
        return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    }
    return std::nullopt;
}

// Asks the running main window, so it works only inside Run. After the run AfxGetMainWnd returns
// null.
UINT MenuState(UINT id) {
    return dynamic_cast<CBookmarkDlg*>(AfxGetMainWnd())->GetMenu()->GetMenuState(id, 0);
}

// Every test starts the program in a scratch folder of its own, so no default set file of
// the build tree is read or written.
class StartUp : public ::testing::Test {
  protected:
    StartUp() : m_cwd(dir.path()) {}
    // The path is resolved because a temporary folder may be reached through a symbolic link,
    // while the current directory is reported with links resolved.
    std::string StartDirectory() const { return fs::canonical(dir.path()).string(); }

    TempDir dir;
    Harness h;

  private:
    // Declared last, so dir exists before it is entered and this member is destroyed first, before
    // the harness and the folder.
    CurrentDirectory m_cwd;
};

// With nothing stored and no default set file, the start asks nothing, explains itself in two
// boxes and opens an empty window. The checks after Run make sure that the exit clears the global
// control pointers, which would otherwise point at destroyed controls.
TEST_F(StartUp, FirstRunShowsTwoBoxesInOrderAndOpensEmptyInLargeIcons) {
    h.Run([&] {
        // A default set file that does not exist is not one of the wrong format.
        EXPECT_EQ(Boxes(h), (std::vector<Box>{{"information", kNoSavedGroups},
                                              {"information", kNotRestored}}));
        EXPECT_TRUE(g_groupCombo->Entries().empty());
        EXPECT_EQ(g_groupCombo->GetCurSel(), CB_ERR);
        EXPECT_EQ(g_listView->GetItemCount(), 0);
        EXPECT_EQ(g_rowCount, 0);
        EXPECT_EQ(g_currentGroup, "");
        EXPECT_TRUE(g_groups.empty());
        // Stays 1 only because the set file gave no group either. In the test that restores from a
        // file it ends at 0.
        EXPECT_EQ(g_noStoredGroups, 1);
        // The template's List mode gives way to the stored (here default) Large Icons.
        EXPECT_EQ(g_listView->GetStyle() & LVS_TYPEMASK, LVS_ICON);
        EXPECT_EQ(MenuState(ids::kViewLargeIcons), MF_CHECKED | MFT_RADIOCHECK);
        EXPECT_EQ(g_startDirectory, StartDirectory());
    });
    // Auto Export is off by default, so the exit must not create the file.
    EXPECT_FALSE(fs::exists(dir.File("default.VLM")));
    // The window is gone, and so are the pointers to its controls.
    EXPECT_EQ(g_listView, nullptr);
    EXPECT_EQ(g_groupCombo, nullptr);
    EXPECT_EQ(g_addressEdit, nullptr);
    EXPECT_EQ(g_connectButton, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(StartUp, StoredGroupsAreShownAndTheDefaultSetFileIsNotRead) {
    // A decoy: if the start read this file although the store has groups, Other would turn up in
    // the lists below.
    WriteFileBytes(dir.File("default.VLM"), "[Other]\r\nElse=http://other.example/\r\n");
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.SetString(HKEY_CURRENT_USER, kNews, "Paper", "http://paper.example/");
    h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\Work", "Wiki",
                "http://wiki.example/");
    h.Run([&] {
        EXPECT_TRUE(Boxes(h).empty());
        EXPECT_EQ(g_groups, (CStringArray{"News", "Work"}));
        EXPECT_EQ(g_groupCombo->Entries(), (std::vector<std::string>{"News", "Work"}));
        EXPECT_EQ(g_groupCombo->GetCurSel(), 0);
        EXPECT_EQ(g_currentGroup, "News");
        // Rows keep the order in which they were stored, Site before Paper, and are not sorted by
        // name.
        EXPECT_EQ(h.Rows(),
                  (std::vector<std::pair<std::string, std::string>>{
                      {"Site", "http://example.com/"}, {"Paper", "http://paper.example/"}}));
        EXPECT_EQ(g_rowCount, 2);
    });
}

TEST_F(StartUp, DefaultSetFileRestoresGroupsWhenTheStoreHasNone) {
    // The groups are deliberately out of alphabetical order, and one name begins with the other.
    // The selector must keep the order of the file, and a bookmark must be matched by its whole
    // group name.
    WriteFileBytes(dir.File("default.VLM"),
                   "[Newsletters]\r\nLetter=http://letters.example/\r\n"
                   "[News]\r\nDaily=http://daily.example/\r\n");
    h.Run([&] {
        EXPECT_EQ(Boxes(h), (std::vector<Box>{{"information", kNoSavedGroups}}));
        EXPECT_EQ(g_groupCombo->Entries(), (std::vector<std::string>{"Newsletters", "News"}));
        EXPECT_EQ(g_groupCombo->GetCurSel(), 0);
        EXPECT_EQ(g_currentGroup, "Newsletters");
        EXPECT_EQ(h.Rows(), (std::vector<std::pair<std::string, std::string>>{
                                {"Letter", "http://letters.example/"}}));
        EXPECT_EQ(g_noStoredGroups, 0);
    });
    // What was restored reaches the store at exit.
    EXPECT_EQ(
        h.Values(HKEY_CURRENT_USER, kNews),
        (std::vector<std::pair<std::string, std::string>>{{"Daily", "http://daily.example/"}}));
}

TEST_F(StartUp, AMalformedOrUnreadableDefaultSetFileStillSaysWrongFileFormat) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a bookmark line before any group",
         [](const std::string& path) { WriteFileBytes(path, "Site=http://example.com/\r\n"); }},
        {"a folder where the file should be",
         [](const std::string& path) { fs::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The harness and the folder are shared by the cases, so what the last case made has to go
        // first. remove_all handles both a file and a folder.
        fs::remove_all(dir.File("default.VLM"));
        c.make(dir.File("default.VLM"));
        // Drops the boxes of the previous case, as Boxes would otherwise return those of both
        // runs.
        h.host.TakeEvents();
        h.Run([&] {
            EXPECT_EQ(Boxes(h), (std::vector<Box>{{"information", kNoSavedGroups},
                                                  {"stop", "Wrong file format."},
                                                  {"information", kNotRestored}}));
            EXPECT_TRUE(g_groups.empty());
        });
    }
}

// An empty file is readable but holds no group, so it is treated like a missing one and not like
// one of the wrong format.
TEST_F(StartUp, EmptyDefaultSetFileGivesNoReaderMessage) {
    WriteFileBytes(dir.File("default.VLM"), "");
    h.Run([&] {
        EXPECT_EQ(Boxes(h), (std::vector<Box>{{"information", kNoSavedGroups},
                                              {"information", kNotRestored}}));
        EXPECT_TRUE(g_groups.empty());
        EXPECT_TRUE(g_groupCombo->Entries().empty());
    });
}

TEST_F(StartUp, BuildsTheToolbarSelectorListAndMenuMarks) {
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.Run([&] {
        CBookmarkDlg& main = h.Main();
        EXPECT_EQ(main.m_toolBar.GetParent(), &main);
        EXPECT_EQ(main.m_toolBar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
        EXPECT_EQ(main.m_toolBar.ResourceId(), 156u);
        EXPECT_EQ(main.m_toolBar.GetBarStyle(), CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
        const ToolBarButton& slot0 = main.m_toolBar.Buttons().front();
        EXPECT_EQ(slot0.id, 1009u);
        EXPECT_EQ(slot0.style, TBBS_SEPARATOR);
        // For a separator the image field holds the width in pixels and not a picture. The slot is
        // made 200 wide to leave room for the group selector that is placed over it.
        EXPECT_EQ(slot0.image, 200);

        CComboBox& combo = main.m_toolBar.m_groupCombo;
        EXPECT_EQ(g_groupCombo, &combo);
        EXPECT_EQ(combo.GetParent(), &main.m_toolBar);
        EXPECT_EQ(combo.GetDlgCtrlID(), ids::kGroupSelector);
        EXPECT_EQ(combo.GetStyle(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST |
                                        CBS_OEMCONVERT | CBS_DISABLENOSCROLL);
        CRect slotRect;
        main.m_toolBar.GetItemRect(0, &slotRect);
        // The selector starts at the slot's corner and takes its width of 200. The height of 175
        // includes the list that drops down, which is why it is far taller than the toolbar.
        EXPECT_EQ(combo.WindowRectInParent(),
                  (CRect{slotRect.left, slotRect.top, slotRect.left + 200, slotRect.top + 175}));
        EXPECT_TRUE(combo.GetExtendedUI());
        EXPECT_EQ(combo.GetFontDescription(), LOGFONT{});

        EXPECT_EQ(main.GetIcon(TRUE), ids::kAppIcon);
        EXPECT_EQ(main.GetIcon(FALSE), ids::kAppIcon);
        EXPECT_EQ(main.OnQueryDragIcon(), ids::kAppIcon);

        EXPECT_EQ(g_listView, main.GetDlgItem(ids::kBookmarkList));
        EXPECT_EQ(g_addressEdit, main.GetDlgItem(ids::kAddressBox));
        EXPECT_EQ(g_connectButton, main.GetDlgItem(ids::kConnectButton));
        CRect client;
        main.GetClientRect(&client);
        // The controls are placed from the right and bottom edges. In a client area of 400 by 300
        // the address box spans 3 to 319 and the button 322 to 397, both from 272 to 297 in
        // height, and the list ends at 268, four pixels above them.
        const int r = client.right;
        const int b = client.bottom;
        EXPECT_EQ(g_addressEdit->WindowRectInParent(), (CRect{3, b - 28, 3 + r - 84, b - 3}));
        EXPECT_EQ(g_connectButton->WindowRectInParent(), (CRect{r - 78, b - 28, r - 3, b - 3}));
        EXPECT_EQ(g_listView->WindowRectInParent(), (CRect{3, 8, 3 + r, b - 32}));

        ASSERT_EQ(g_listView->GetColumnCount(), 2);
        const LVCOLUMN& name = g_listView->Columns()[0];
        const LVCOLUMN& url = g_listView->Columns()[1];
        EXPECT_EQ(name.pszText, "Bookmark Name");
        EXPECT_EQ(name.cx, 200);
        EXPECT_EQ(name.fmt, LVCFMT_LEFT);
        EXPECT_EQ(name.iSubItem, 0);
        EXPECT_EQ(url.pszText, "Univeral Resource Locator");
        CRect listClient;
        g_listView->GetClientRect(&listClient);
        // The second column takes what the first leaves: in a list 500 wide it gets 300.
        EXPECT_EQ(url.cx, listClient.Width() - 200);
        EXPECT_EQ(url.iSubItem, 1);
        EXPECT_EQ(g_listView->GetExStyle(), WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT);

        ASSERT_NE(g_listView->GetImageList(LVSIL_NORMAL), nullptr);
        ASSERT_NE(g_listView->GetImageList(LVSIL_SMALL), nullptr);
        EXPECT_EQ(g_listView->GetImageList(LVSIL_NORMAL)->ImageSize(), (CSize{32, 32}));
        EXPECT_EQ(g_listView->GetImageList(LVSIL_SMALL)->ImageSize(), (CSize{16, 16}));
        EXPECT_EQ(g_listView->GetImageList(LVSIL_NORMAL)->Icon(0), ids::kBookmarkIcon);
        EXPECT_EQ(g_listView->GetImageList(LVSIL_SMALL)->Icon(0), ids::kBookmarkIcon);
        EXPECT_EQ(g_listView->Rows().front().image, 0);

        // Zero means neither checked nor grayed, as the three options are off by default. Restore
        // Deleted is grayed because nothing has been deleted yet in this run.
        EXPECT_EQ(MenuState(ids::kIconStyle), 0u);
        EXPECT_EQ(MenuState(ids::kAutoExport), 0u);
        EXPECT_EQ(MenuState(ids::kDeleteSource), 0u);
        EXPECT_EQ(MenuState(ids::kRestoreDeleted), MF_GRAYED);
    });
}

struct StoredViewMode {
    // nullopt leaves the value out of the store altogether, which is a different start from a
    // stored 0.
    std::optional<DWORD> stored;
    DWORD mode;
    UINT command;
    // What the exit writes is the mode that was applied, so an unknown number is replaced by 0 and
    // does not survive the run.
    DWORD written;
};

// The numbers 0 to 3 are the list control's own type values. Anything else falls back to Large
// Icons and is not cut down to its low bits: 7 masked with 3 would give List, but the window must
// open with large icons and write 0.
TEST_F(StartUp, StoredViewModeOpensTheListAndIsWrittenBackAsApplied) {
    const StoredViewMode cases[] = {
        {std::nullopt, LVS_ICON, ids::kViewLargeIcons, 0},
        {0, LVS_ICON, ids::kViewLargeIcons, 0},
        {1, LVS_REPORT, ids::kViewDetails, 1},
        {2, LVS_SMALLICON, ids::kViewSmallIcons, 2},
        {3, LVS_LIST, ids::kViewList, 3},
        {7, LVS_ICON, ids::kViewLargeIcons, 0},
        {0xFFFFFFFF, LVS_ICON, ids::kViewLargeIcons, 0},
    };
    for (const StoredViewMode& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(static_cast<int>(*c.stored)) : "missing");
        // A harness for each case, so a mode written by one exit is not what the next case reads.
        Harness run;
        run.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
        if (c.stored) run.SetDword(HKEY_CURRENT_USER, kSettingsKey, "View Mode", *c.stored);
        run.Run([&] {
            // The other style bits of the template stay as they were.
            EXPECT_EQ(g_listView->GetStyle(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SINGLESEL |
                                                  LVS_SHOWSELALWAYS | LVS_AUTOARRANGE | c.mode);
            // Walks the range of view commands and expects a mark on one only. This relies on
            // their ids being consecutive, with Large Icons first and Details last.
            for (UINT id = ids::kViewLargeIcons; id <= ids::kViewDetails; ++id) {
                EXPECT_EQ(MenuState(id), id == c.command ? MF_CHECKED | MFT_RADIOCHECK : 0u) << id;
            }
        });
        EXPECT_EQ(StoredSetting(run, "View Mode"), c.written);
    }
}

// The harness keeps its store between runs, so the second run starts from what the first one
// wrote. It goes from 3 to 1 in the first run, opens in Details, and ends at 2.
TEST_F(StartUp, TheModeWrittenAtExitIsTheListsModeThen) {
    h.SetDword(HKEY_CURRENT_USER, kSettingsKey, "View Mode", 3);
    h.Run([&] { h.Command(ids::kViewDetails); });
    EXPECT_EQ(StoredSetting(h, "View Mode"), 1u);
    h.Run([&] {
        EXPECT_EQ(g_listView->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
        h.Command(ids::kViewSmallIcons);
    });
    EXPECT_EQ(StoredSetting(h, "View Mode"), 2u);
}

// The three options are stored as numbers, and any value but zero counts as on. A stored 5 must
// come back as 5 and not as 1, so the exit writes the number it read unless the user toggled the
// option.
TEST_F(StartUp, SettingsAreReadAsStoredAndWrittenBackUnchanged) {
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Icon Style", 5);
    h.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Delete Source", 9);
    h.Run([&] {
        EXPECT_EQ(g_iconStyle, 5);
        EXPECT_EQ(g_autoExport, 0);
        EXPECT_EQ(g_deleteSource, 9);
        // A nonzero icon style selects the old icon in both image lists, large and small.
        EXPECT_EQ(g_listView->GetImageList(LVSIL_NORMAL)->Icon(0), ids::kOldBookmarkIcon);
        EXPECT_EQ(g_listView->GetImageList(LVSIL_SMALL)->Icon(0), ids::kOldBookmarkIcon);
        EXPECT_EQ(MenuState(ids::kIconStyle), MF_CHECKED);
        EXPECT_EQ(MenuState(ids::kAutoExport), 0u);
        EXPECT_EQ(MenuState(ids::kDeleteSource), MF_CHECKED);
    });
    EXPECT_EQ(StoredSetting(h, "Icon Style"), 5u);
    EXPECT_EQ(StoredSetting(h, "Auto Export"), 0u);
    EXPECT_EQ(StoredSetting(h, "Delete Source"), 9u);

    // Toggled, a stored 5 becomes 0, and toggled again 1.
    h.Run([&] { h.Command(ids::kIconStyle); });
    EXPECT_EQ(StoredSetting(h, "Icon Style"), 0u);
    h.Run([&] {
        EXPECT_EQ(g_listView->GetImageList(LVSIL_NORMAL)->Icon(0), ids::kBookmarkIcon);
        h.Command(ids::kIconStyle);
    });
    EXPECT_EQ(StoredSetting(h, "Icon Style"), 1u);
    h.Run(
        [&] { EXPECT_EQ(g_listView->GetImageList(LVSIL_NORMAL)->Icon(0), ids::kOldBookmarkIcon); });
}

TEST_F(StartUp, CaptureStartDirectoryKeepsADeepDirectoryWhole) {
    fs::path deep = fs::canonical(dir.path());
    // Eight names of 60 characters, each with its separator, add 488 characters to the path. That
    // is well past the 261 checked below, while each single name stays short enough for the file
    // system.
    for (int i = 0; i < 8; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(deep);
    ASSERT_GT(deep.string().size(), 261u);
    CurrentDirectory inDeep(deep.string());
    // Called directly to check the captured path by itself. The run further down then shows that
    // the exit uses the same full path.
    CaptureStartDirectory();
    EXPECT_EQ(g_startDirectory, deep.string());

    // The default set file at exit lands in that directory, not in a cut-off one.
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Auto Export", 1);
    h.Run();
    EXPECT_EQ(ReadFileBytes((deep / "default.VLM").string()),
              "[News]\r\nSite=http://example.com/\r\n");
    EXPECT_TRUE(FileErrors(h).empty());
}

// --- Shutdown ----------------------------------------------------------------------------

TEST_F(StartUp, ExitSavesTheStoreThenTheDefaultSetFileThenTheSettings) {
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Auto Export", 1);
    TempDir elsewhere;
    h.Run([&] {
        EXPECT_EQ(MenuState(ids::kAutoExport), MF_CHECKED);
        // Changes this copy has not stored yet reach the store at exit.
        g_bookmarks.push_back({"http://added.example/", "Added", "News"});
        PendStoredBookmark(g_bookmarks.back());
        // Registered twice on purpose. The store must still end up with a single Added, as the
        // values checked after the run show.
        PendStoredBookmark(g_bookmarks.back());
        // A group without bookmarks has to be registered by itself, because no bookmark would
        // carry its name into the store.
        g_groups.push_back("Later");
        PendStoredGroup("Later");
        h.Command(ids::kViewList);
        // The file goes to the start directory even when the current one has changed.
        fs::current_path(elsewhere.path());
    });
    // The process leaves elsewhere here, because that folder object is destroyed at the end of
    // this body, before the fixture's own m_cwd.
    fs::current_path(dir.path());
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNews),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Site", "http://example.com/"}, {"Added", "http://added.example/"}}));
    EXPECT_TRUE(h.KeyExists(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\Later"));
    // The empty group Later still gets its own line, so reading the file back would not lose it.
    EXPECT_EQ(ReadFileBytes(dir.File("default.VLM")),
              "[News]\r\nSite=http://example.com/\r\nAdded=http://added.example/\r\n[Later]\r\n");
    EXPECT_FALSE(fs::exists(elsewhere.File("default.VLM")));
    EXPECT_EQ(StoredSetting(h, "View Mode"), 3u);
    EXPECT_EQ(StoredSetting(h, "Icon Style"), 0u);
    EXPECT_EQ(StoredSetting(h, "Auto Export"), 1u);
    EXPECT_EQ(StoredSetting(h, "Delete Source"), 0u);
    EXPECT_TRUE(FileErrors(h).empty());
}

TEST_F(StartUp, WithoutAutoExportOrWithoutGroupsTheDefaultSetFileIsLeftAlone) {
    const std::string kept = "kept as it was\r\n";
    WriteFileBytes(dir.File("default.VLM"), kept);
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    // Auto Export is not set, and its default is off, so having a group to save is not enough for
    // the file to be written.
    h.Run();
    EXPECT_EQ(ReadFileBytes(dir.File("default.VLM")), kept);

    // Auto Export on but no group at all (the file held no group line either).
    Harness empty;
    empty.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Auto Export", 1);
    // The file is consulted at the start because the store has no groups, and it yields none. With
    // nothing to export, the exit must not replace its text with an empty set.
    empty.Run([&] { EXPECT_TRUE(g_groups.empty()); });
    EXPECT_EQ(ReadFileBytes(dir.File("default.VLM")), kept);
    // Skipping the file is not an error, so the settings are still written.
    EXPECT_EQ(StoredSetting(empty, "Auto Export"), 1u);
}

TEST_F(StartUp, DefaultSetFileThatCannotBeWrittenShowsTheFileErrorAndSkipsTheSettings) {
    // Without write permission on the folder no new file can be created in it. The superuser is
    // not held back by such permissions, which is why the run below goes through RunUnprivileged.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string target = StartDirectory() + "/default.VLM";
    RunUnprivileged([&] {
        Harness run;
        run.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
        run.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Auto Export", 1);
        run.Run([&] {
            g_bookmarks.push_back({"http://added.example/", "Added", "News"});
            PendStoredBookmark(g_bookmarks.back());
            run.Command(ids::kViewDetails);
        });
        // The bookmarks are stored first, then writing the file fails, and the rest of the save is
        // skipped. So the store has both bookmarks but no settings, and the window closes
        // nevertheless.
        EXPECT_EQ(FileErrors(run),
                  (std::vector<std::string>{"Access to " + target + " was denied."}));
        // The store was saved before the file, the settings would have come after it.
        EXPECT_EQ(run.Values(HKEY_CURRENT_USER, kNews).size(), 2u);
        EXPECT_EQ(StoredSetting(run, "View Mode"), std::nullopt);
        EXPECT_EQ(StoredSetting(run, "Icon Style"), std::nullopt);
        // The window is gone all the same.
        ASSERT_FALSE(run.host.Events().empty());
        // The last event is the exit, so the error did not leave the program running.
        EXPECT_EQ(run.host.Events().back().kind, "exit");
        EXPECT_FALSE(fs::exists(target));
    });
}

// In a dialog Enter arrives as IDOK and Escape as IDCANCEL, and both normally close it. They are
// sent here as commands and also straight to the window's handler.
TEST_F(StartUp, EnterAndEscapeLeaveTheWindowOpen) {
    h.Run([&] {
        h.Command(IDOK);
        h.Command(IDCANCEL);
        Deliver([&] { h.Main().OnCommand(IDOK, BN_CLICKED); });
        Deliver([&] { h.Main().OnCommand(IDCANCEL, BN_CLICKED); });
        EXPECT_FALSE(h.Main().IsEnded());
        // The settings are written on the way out, so a missing key shows that no part of the exit
        // ran.
        EXPECT_FALSE(h.KeyExists(HKEY_CURRENT_USER, kSettingsKey));
        h.Command(ids::kViewDetails);
        EXPECT_EQ(g_listView->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
    });
}

TEST_F(StartUp, ExitAndCloseEndTheRunAtOnceWithoutAQuestionAndSave) {
    const std::pair<const char*, std::function<void(Harness&)>> ways[] = {
        {"Exit", [](Harness& run) { run.Command(ids::kExit); }},
        {"close button", [](Harness& run) { run.Close(); }},
        {"system menu Close", [](Harness& run) { run.SysCommand(SC_CLOSE); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Harness run;
        run.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
        run.Run([&] {
            g_bookmarks.push_back({"http://added.example/", "Added", "News"});
            PendStoredBookmark(g_bookmarks.back());
            run.Command(ids::kViewSmallIcons);
            // Closed from inside the callback, so the checks that follow see what was saved by the
            // close itself and not by the end of Run.
            close(run);
            EXPECT_TRUE(run.Main().IsEnded());
            // Saved by the time the close returns.
            EXPECT_EQ(run.Values(HKEY_CURRENT_USER, kNews).size(), 2u);
            EXPECT_EQ(StoredSetting(run, "View Mode"), 2u);
        });
        // Closing with changes outstanding asks nothing as long as the store accepts them.
        EXPECT_TRUE(Boxes(run).empty());
    }
}

// Saving can happen several times in one run, each time with only what is new. News grows from
// Site alone to two bookmarks after the session end, three after the cancelled one and four after
// the real exit.
TEST_F(StartUp, EndSessionSavesAndKeepsTheWindowOpenAndTheNextCloseSavesAgain) {
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.Run([&] {
        g_bookmarks.push_back({"http://first.example/", "First", "News"});
        PendStoredBookmark(g_bookmarks.back());
        h.Command(ids::kViewDetails);
        h.EndSession();
        EXPECT_FALSE(h.Main().IsEnded());
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNews).size(), 2u);
        EXPECT_EQ(StoredSetting(h, "View Mode"), 1u);

        // The session's end was cancelled: the user goes on and closes the window later.
        g_bookmarks.push_back({"http://second.example/", "Second", "News"});
        PendStoredBookmark(g_bookmarks.back());
        h.Command(ids::kViewList);
        // Told that the end was cancelled, the window saves all the same.
        Deliver([&] { h.Main().OnEndSession(FALSE); });
        EXPECT_FALSE(h.Main().IsEnded());
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNews).size(), 3u);
        EXPECT_EQ(StoredSetting(h, "View Mode"), 3u);

        g_bookmarks.push_back({"http://third.example/", "Third", "News"});

        PendStoredBookmark(g_bookmarks.back());
        h.Command(ids::kViewLargeIcons);
    });
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNews).size(), 4u);
    EXPECT_EQ(StoredSetting(h, "View Mode"), 0u);
}

}  // namespace

namespace {

const std::string kWork = "Software\\Tarvossen\\Vellumark\\URLs\\Work";
using Rows = std::vector<std::pair<std::string, std::string>>;

// The collection as the start-up leaves it before the window shows.
void ReadOnlyTheFirstGroup() {
    // Emptied first, so nothing of the full read remains and the collection looks as it does
    // before the rest arrives. Afterwards g_collectionPartial is true, with all group names known
    // but only the first group's bookmarks loaded.
    g_groups.clear();
    g_bookmarks.clear();
    LoadFirstGroup();
}

TEST_F(StartUp, TheWindowShowsTheFirstGroupAndThenReadsTheRest) {
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.SetString(HKEY_CURRENT_USER, kNews, "Paper", "http://paper.example/");
    h.SetString(HKEY_CURRENT_USER, kWork, "Wiki", "http://wiki.example/");
    h.Run([&] {
        EXPECT_FALSE(g_collectionPartial);
        EXPECT_EQ(g_bookmarks.size(), 3u);
        EXPECT_EQ(h.Main().MessageText(), "2 bookmarks in News, 3 bookmarks in all");

        ReadOnlyTheFirstGroup();
        EXPECT_TRUE(g_collectionPartial);
        EXPECT_EQ(g_groups, (CStringArray{"News", "Work"}));
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://example.com/", "Site", "News"},
                                               {"http://paper.example/", "Paper", "News"}}));
        EXPECT_EQ(g_currentGroup, "News");
        // Completes the collection in place: the bookmarks of Work are added, while the current
        // group and the visible rows stay as the user sees them.
        ReadRestOfCollection();
        EXPECT_FALSE(g_collectionPartial);
        EXPECT_EQ(g_bookmarks.size(), 3u);
        EXPECT_EQ(h.Rows(),
                  (Rows{{"Site", "http://example.com/"}, {"Paper", "http://paper.example/"}}));

        // Another running copy adds a group before the rest is read: the window shows it.
        ReadOnlyTheFirstGroup();
        // Arts comes before News, so News moves from the first to the second place in the group
        // list. The selection must follow the name and not the position, or the window would jump
        // to Arts.
        h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\Arts", "Gallery",
                    "http://gallery.example/");
        ReadRestOfCollection();
        EXPECT_EQ(g_groups, (CStringArray{"Arts", "News", "Work"}));
        EXPECT_EQ(g_groupCombo->Entries(), (std::vector<std::string>{"Arts", "News", "Work"}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(h.Rows(),
                  (Rows{{"Site", "http://example.com/"}, {"Paper", "http://paper.example/"}}));
        EXPECT_EQ(h.Main().MessageText(), "2 bookmarks in News, 4 bookmarks in all");
    });
}

// A command or an exit that worked on the partial collection would miss Work. Both therefore have
// to finish the read first, and the run checks each of them by putting the partial state back.
TEST_F(StartUp, ACommandOrTheExitBeforeTheRestIsReadSeesTheWholeCollection) {
    h.SetString(HKEY_CURRENT_USER, kNews, "Site", "http://example.com/");
    h.SetString(HKEY_CURRENT_USER, kWork, "Wiki", "http://wiki.example/");
    h.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Auto Export", 1);
    h.Run([&] {
        ReadOnlyTheFirstGroup();
        h.Command(ids::kViewList);
        EXPECT_FALSE(g_collectionPartial);
        EXPECT_EQ(g_bookmarks.size(), 2u);
        // Made partial once more just before the callback ends, so now the exit has to read the
        // rest by itself.
        ReadOnlyTheFirstGroup();
    });
    // The export replaces the whole file, so one made from the first group alone would have
    // dropped Work without a word.
    EXPECT_EQ(ReadFileBytes(dir.File("default.VLM")),
              "[News]\r\nSite=http://example.com/\r\n[Work]\r\nWiki=http://wiki.example/\r\n");
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kWork), (Rows{{"Wiki", "http://wiki.example/"}}));
}

// The whole collection a worker read takes the partial one's place when the first group is as
// shown; the worker reads no details, so a first group with details still fits.
TEST(StartUpRest, TheRestFitsByNamesAddressesAndGroupsWhateverTheDetails) {
    const CBookmark site{"http://example.com/", "Site", "News"};
    CBookmark withDetails = site;
    CDetails details;
    details.tags = {"daily"};
    details.note = "read first";
    // The shown bookmark has details and the one read by the worker has none. Comparing whole
    // bookmarks would call them different.
    withDetails.m_details = details;
    const CBookmark wiki{"http://wiki.example/", "Wiki", "Work"};
    struct Case {
        const char* what;
        CBookmarkArray partial;
        // The groups as the worker found them. They are compared with the fixed pair News and
        // Work, so an added group makes the read unfit even if the bookmarks agree.
        CStringArray readGroups;
        CBookmarkArray read;
        // False means the worker's collection may not simply replace the partial one, because
        // another copy changed what is already on screen.
        bool fits;
    };
    const Case cases[] = {
        {"as shown", {site}, {"News", "Work"}, {site, wiki}, true},
        {"the first group has details", {withDetails}, {"News", "Work"}, {site, wiki}, true},
        {"another copy added a group", {site}, {"Arts", "News", "Work"}, {site, wiki}, false},
        {"another copy renamed a bookmark",
         {site},
         {"News", "Work"},
         {{"http://example.com/", "Home", "News"}, wiki},
         false},
        {"another copy added to the first group",
         {site},
         {"News", "Work"},
         {site, {"http://late.example/", "Late", "News"}, wiki},
         false},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the function compares against the global collection and
        // not against arguments alone.
        g_groups = {"News", "Work"};
        g_bookmarks = c.partial;
        EXPECT_EQ(RestOfCollectionFits(c.readGroups, c.read), c.fits) << c.what;
    }
    // This test has no fixture, so it empties the globals itself and leaves nothing for later
    // tests.
    g_groups.clear();
    g_bookmarks.clear();
}

}  // namespace
