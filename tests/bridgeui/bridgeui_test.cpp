// The browser bridge in the window: vellumark:// links handed over (Add URL filled in, never
// an addition without OK), Connect Browsers writing and removing the manifests, and the
// bookmarklet of Add From Any Browser.

#include "bridgeui/bridgeui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/system/handover.h"
#include "platform/ui/controls.h"
#include "res/ids.h"
#include "support/dialogs.h"
#include "support/env.h"
#include "support/events.h"
#include "support/folders.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// Runs the window without a screen and checks what its bridge dialogs show, store and write. A
// test queues an answer for a dialog, sets the dialog off by a handed-over link or a command
// inside Harness::Run, and then reads the recorder, the events of the host, the collection in
// memory or the files on disk. The order matters: the answer must be queued before the step that
// opens the dialog, as that step comes back when the dialog is already closed. HandOverTest works
// on a store file; ConnectBrowsersTest works on a home folder of its own with traces of three
// browsers in it.
const std::string kNews = "Software\\Tarvossen\\Vellumark\\URLs\\News";
// The address is percent-encoded as a whole, so its own "?", "=" and "&" do not end the url field:
// %26 comes back as the "&" before "b=2", while the bare "&" before "title" parts the two fields.
const std::string kLink =
    "vellumark://add?url=https%3A%2F%2Fexample.org%2Fpage%3Fa%3D1%26b%3D2&title=Caf%C3%A9%20Page";

// Starts with one stored bookmark, so a count of 1 means that a link added nothing and a count of
// 2 that it added one.
class HandOverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.SetString(HKEY_CURRENT_USER, kNews, "Daily", "http://daily.example/");
    }
    // Declared before the harness, whose initializer asks it for a path; members are built in the
    // order they are declared.
    TempDir dir;
    // A store file, as only a window on one listens for a second start.
    Harness h{dir.File("registry.sqlite3")};
    std::vector<Box> Boxes() const { return BoxesIn(h.host.Events()); }
    // The ids of the dialogs opened, in order. Message boxes are a different kind of event and are
    // read with Boxes.
    std::vector<int> Dialogs() const {
        std::vector<int> ids;
        for (const HeadlessEvent& e : h.host.Events()) {
            if (e.kind == "dialog") ids.push_back(e.id);
        }
        return ids;
    }
};

TEST_F(HandOverTest, LinkShowsAddUrlFilledInAndOkAddsToTheGroupOnShow) {
    DialogRecorder recorder(h.host);
    h.Run([&] {
        // The fields are the dialog, the texts to put in, whether OK or Cancel ends it, and the
        // steps to take while it is open. ShowStep is what lets the recorder see the dialog's
        // contents.
        h.host.AnswerDialog({ids::kAddUrlDialog, {}, true, {ShowStep()}});
        h.host.HandOver(kLink);
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0].id, ids::kAddUrlDialog);
        EXPECT_EQ(recorder.seen[0].texts[ids::kNameEdit], "Caf\xc3\xa9 Page");
        EXPECT_EQ(recorder.seen[0].texts[ids::kUrlEdit], "https://example.org/page?a=1&b=2");
        // Checked while the window runs for the collection in memory, and again after the run for
        // what was stored.
        EXPECT_EQ(g_bookmarks.back().m_name, "Caf\xc3\xa9 Page");
        EXPECT_EQ(g_bookmarks.back().m_group, "News");
    });
    const auto stored = h.Values(HKEY_CURRENT_USER, kNews);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].second, "https://example.org/page?a=1&b=2");
}

// The dialog must have come up, as its id is checked too; otherwise a link that was ignored would
// pass as a cancelled one.
TEST_F(HandOverTest, CancelAddsNothing) {
    h.Run([&] {
        h.host.AnswerDialog({ids::kAddUrlDialog, {}, false});
        h.host.HandOver(kLink);
        EXPECT_EQ(g_bookmarks.size(), 1u);
    });
    EXPECT_EQ(Dialogs(), std::vector<int>{ids::kAddUrlDialog});
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNews).size(), 1u);
}

TEST_F(HandOverTest, TheUserMayChangeWhatTheLinkFilledIn) {
    h.Run([&] {
        // Puts another text over the name the link filled in. The link has no title, so without
        // the change the name would be the address.
        h.host.AnswerDialog({ids::kAddUrlDialog, {{ids::kNameEdit, "Mine"}}, true});
        h.host.HandOver("vellumark://add?url=https://example.org/");
        EXPECT_EQ(g_bookmarks.back(), (CBookmark{"https://example.org/", "Mine", "News"}));
    });
}

TEST_F(HandOverTest, WithoutATitleTheNameIsTheAddress) {
    DialogRecorder recorder(h.host);
    h.Run([&] {
        h.host.AnswerDialog({ids::kAddUrlDialog, {}, false, {ShowStep()}});
        h.host.HandOver("vellumark://add?url=https://example.org/");
    });
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].texts[ids::kNameEdit], "https://example.org/");
}

TEST_F(HandOverTest, RefusedLinksSayWhyAndShowNoDialog) {
    struct Case {
        std::string link;
        std::string words;
    };
    // The over-long link has to stay last: the checks below pair boxes and cases by index and
    // leave out the last case.
    const Case cases[] = {
        {"vellumark://add?url=javascript:alert(document.cookie)", "not a web address"},
        {"vellumark://add?url=file:///etc/passwd", "not a web address"},
        {"vellumark://add?url=https://example.org/%zz", "damaged"},
        {"vellumark://add?title=Nothing", "names no address"},
        {"vellumark://delete?url=https://example.org/", "does not understand"},
        {"vellumark://add?url=https://example.org/" + std::string(70000, 'a'), "too long"},
    };
    h.Run([&] {
        // No answer is queued here, as none of these links may open a dialog.
        for (const Case& c : cases) h.host.HandOver(c.link);
        EXPECT_EQ(g_bookmarks.size(), 1u);
    });
    const std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), std::size(cases) - 1);  // the over-long one never reaches the window
    for (std::size_t i = 0; i + 1 < std::size(cases); ++i) {
        EXPECT_NE(boxes[i].text.find(cases[i].words), std::string::npos) << boxes[i].text;
        EXPECT_EQ(boxes[i].style, "stop");
    }
    EXPECT_TRUE(Dialogs().empty());
}

// The link and the answer are both set before Run, as the dialog comes up during the start, before
// the body of Run is reached.
TEST_F(HandOverTest, TheLinkOfTheStartIsShownOnceTheWindowIs) {
    DialogRecorder recorder(h.host);
    g_startLink = kLink;
    h.host.AnswerDialog({ids::kAddUrlDialog, {}, true, {ShowStep()}});
    h.Run([&] { EXPECT_EQ(g_bookmarks.back().m_url, "https://example.org/page?a=1&b=2"); });
    // Emptied once used, so that the same link is not shown a second time.
    EXPECT_TRUE(g_startLink.empty());
    ASSERT_EQ(recorder.seen.size(), 1u);
}

TEST(HandOverPlace, TheWindowListensAtThePlaceOfItsStore) {
    TempDir dir;
    // Set before the harness is built, so that the place the window listens at lies in the test's
    // own folder.
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    Harness h(dir.File("registry.sqlite3"));
    h.Run([&] {
        EXPECT_EQ(h.host.HandOverPath(), HandOverSocketPath(dir.File("registry.sqlite3")));
        EXPECT_TRUE(h.host.HandOverPath().starts_with(dir.path() + "/vellumark-"));
    });
    // Two stores give two places, so a link handed to the window of one store does not reach the
    // window of another.
    EXPECT_NE(HandOverSocketPath(dir.File("registry.sqlite3")),
              HandOverSocketPath(dir.File("other.sqlite3")));
}

// --- Connect Browsers -----------------------------------------------------------------------

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, which then fails in the JSON parser of
    // the caller.
    std::ifstream in(path);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives the dialog three browsers to find: Firefox, Chromium and Brave as a Flatpak. The folders
// for the manifests are not made, so connecting has to create them.
class ConnectBrowsersTest : public ::testing::Test {
  protected:
    // The boxes of Connect Browsers (an empty store says more at the start).
    std::vector<Box> ConnectBoxes() const {
        std::vector<Box> boxes;
        for (const Box& box : BoxesIn(h.host.Events())) {
            // The search minds case: it finds "could not connect" but would pass over a box that
            // has just "Connect".
            if (box.text.find("connect") != std::string::npos) boxes.push_back(box);
        }
        return boxes;
    }
    // The folder is declared first and so exists when HOME is pointed at it. The harness is built
    // before both variables are set, so they count for what is looked up during Run. Without
    // XDG_CONFIG_HOME, Chromium's folder is found in .config under the home.
    ConnectBrowsersTest() : m_home("HOME", dir.path()), m_config("XDG_CONFIG_HOME", std::nullopt) {
        fs::create_directories(dir.File(".mozilla/firefox"));
        fs::create_directories(dir.File(".config/chromium/Default"));
        fs::create_directories(
            dir.File(".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"));
    }
    std::string Firefox() const {
        return dir.File(".mozilla/native-messaging-hosts/org.tarvossen.vellumark.json");
    }
    std::string Chromium() const {
        return dir.File(".config/chromium/NativeMessagingHosts/org.tarvossen.vellumark.json");
    }
    std::string Brave() const {
        return dir.File(
            ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/NativeMessagingHosts/"
            "org.tarvossen.vellumark.json");
    }
    TempDir dir;
    Harness h;

  private:
    ScopedEnv m_home;
    ScopedEnv m_config;
};

TEST_F(ConnectBrowsersTest, TickedBrowsersGetTheManifestAndUntickedLoseIt) {
    DialogRecorder recorder(h.host);
    h.Run([&] {
        // ShowStep comes before the ticks, so the recorder holds the list as the dialog opened it,
        // not as the steps left it. CheckStep takes the row, counted from 0, and the new state.
        h.host.AnswerDialog({ids::kConnectBrowsersDialog,
                             {},
                             true,
                             {ShowStep(), CheckStep(0, true), CheckStep(1, true)}});
        h.Command(ids::kConnectBrowsers);
    });
    ASSERT_EQ(recorder.seen.size(), 1u);
    ASSERT_EQ(recorder.seen[0].rows.size(), 3u);
    EXPECT_EQ(recorder.seen[0].rows[0][0], "Firefox");
    EXPECT_EQ(recorder.seen[0].rows[1][0], "Chromium");
    EXPECT_EQ(recorder.seen[0].rows[2][0], "Brave (Flatpak)");
    // No manifest exists yet, so no browser starts out ticked.
    EXPECT_EQ(recorder.seen[0].checked, (std::vector<bool>{false, false, false}));

    const auto firefox = nlohmann::json::parse(ReadFile(Firefox()));
    EXPECT_EQ(firefox["allowed_extensions"], nlohmann::json({"vellumark@tarvossen.org"}));
    EXPECT_EQ(firefox["path"], BridgeProgramPath());
    EXPECT_TRUE(std::string(firefox["path"]).ends_with("/vellumark-bridge"));
    const auto chromium = nlohmann::json::parse(ReadFile(Chromium()));
    EXPECT_EQ(chromium["allowed_origins"],
              nlohmann::json({"chrome-extension://gckcnkkcjobjplllhnooedbjkfkipjhj/"}));
    // Brave was listed but not ticked, so it gets no manifest.
    EXPECT_FALSE(fs::exists(Brave()));

    // The next opening shows what is connected; unticking removes only that manifest.
    recorder.seen.clear();
    h.Run([&] {
        h.host.AnswerDialog(
            {ids::kConnectBrowsersDialog, {}, true, {ShowStep(), CheckStep(0, false)}});
        h.Command(ids::kConnectBrowsers);
    });
    ASSERT_EQ(recorder.seen.size(), 1u);
    // Read back from the manifests of the first run. The recorder looked before row 0 was
    // unticked, hence the first true.
    EXPECT_EQ(recorder.seen[0].checked, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(fs::exists(Firefox()));
    EXPECT_TRUE(fs::exists(Chromium()));
    EXPECT_TRUE(ConnectBoxes().empty());
}

TEST_F(ConnectBrowsersTest, CancelChangesNothing) {
    h.Run([&] {
        // The list takes a character a row, "1" for a tick: "111" ticks the three browsers, and
        // Cancel must still write nothing.
        h.host.AnswerDialog({ids::kConnectBrowsersDialog, {{ids::kBrowserList, "111"}}, false});
        h.Command(ids::kConnectBrowsers);
    });
    EXPECT_FALSE(fs::exists(Firefox()));
    EXPECT_FALSE(fs::exists(Chromium()));
}

TEST_F(ConnectBrowsersTest, AManifestThatCannotBeWrittenIsSaid) {
    // A file where the manifests' folder would go.
    std::ofstream(dir.File(".mozilla/native-messaging-hosts")) << "x";
    h.Run([&] {
        h.host.AnswerDialog({ids::kConnectBrowsersDialog, {{ids::kBrowserList, "11"}}, true});
        h.Command(ids::kConnectBrowsers);
    });
    const std::vector<Box> boxes = ConnectBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, "stop");
    EXPECT_TRUE(boxes[0].text.starts_with("Vellumark could not connect Firefox: "))
        << boxes[0].text;
    // The failure with Firefox does not stop the rest: Chromium comes after it in the list and is
    // connected all the same.
    EXPECT_TRUE(fs::exists(Chromium()));
}

// The home folder is empty, so the dialog opens with no rows and its note says why.
TEST(ConnectBrowsersNone, NoBrowserFoundIsSaid) {
    TempDir dir;
    ScopedEnv home("HOME", dir.path());
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    Harness h;
    DialogRecorder seen(h.host);
    h.Run([&] {
        h.host.AnswerDialog({ids::kConnectBrowsersDialog, {}, true, {ShowStep()}});
        h.Command(ids::kConnectBrowsers);
    });
    ASSERT_EQ(seen.seen.size(), 1u);
    EXPECT_TRUE(seen.seen[0].rows.empty());
    EXPECT_NE(seen.seen[0].texts[ids::kBrowserNote].find("No browser was found"),
              std::string::npos);
}

// --- Add From Any Browser --------------------------------------------------------------------

TEST(AddFromAnyBrowser, ShowsTheBookmarkletAndCopiesIt) {
    Harness h;
    DialogRecorder recorder(h.host);
    h.Run([&] {
        h.host.AnswerDialog({ids::kAddFromAnyBrowserDialog, {}, true, {ShowStep()}});
        h.Command(ids::kAddFromAnyBrowser);
    });
    ASSERT_EQ(recorder.seen.size(), 1u);
    const std::string bookmarklet = recorder.seen[0].texts[ids::kBookmarkletText];
    EXPECT_TRUE(bookmarklet.starts_with("javascript:"));
    EXPECT_NE(bookmarklet.find("vellumark://add?url="), std::string::npos);

    // Copy puts it on the clipboard as text and as a link, and says how to use it.
    h.Run([&] {
        // Drops the events of the run before, so that the clipboard event and the first box looked
        // at below come from the Copy button.
        h.host.TakeEvents();
        // Built by hand instead of through the command, as the test needs the dialog's controls
        // themselves. The template makes the controls, and OnInitDialog must follow it before they
        // are looked at.
        CAddFromAnyBrowserDlg dialog;
        dialog.CreateFromTemplate();
        dialog.OnInitDialog();
        // The link to drag to a bookmarks toolbar carries it as Firefox and Chromium take it.
        const auto* link = static_cast<CStatic*>(dialog.GetDlgItem(ids::kBookmarkletLink));
        ASSERT_EQ(link->m_dragFormats.size(), 4u);
        EXPECT_EQ(link->m_dragFormats[1],
                  (std::pair<std::string, std::string>{"text/uri-list", bookmarklet + "\r\n"}));
        const std::string moz = link->m_dragFormats[0].second;
        EXPECT_EQ(link->m_dragFormats[0].first, "text/x-moz-url");
        // The address, a line break and the title, in two bytes a character. The line break and
        // "Add to Vellumark" are 17 characters, so a bookmarklet of 100 characters would make 234
        // bytes.
        EXPECT_EQ(moz.size(), 2 * (bookmarklet.size() + std::string("\nAdd to Vellumark").size()));
        // The low byte comes first. The length 4 is given because a plain literal would end at its
        // first zero byte.
        EXPECT_EQ(moz.substr(0, 4), std::string("j\0a\0", 4));
        dialog.OnCommand(ids::kBookmarkletCopy, BN_CLICKED);
    });
    bool copied = false;
    for (const HeadlessEvent& e : h.host.Events()) {
        if (e.kind != "clipboard") continue;
        // Set anew at each clipboard event, so the last one decides; text and link must both be
        // there, in this order.
        copied = e.formats == ClipboardFormats{{"text/plain", bookmarklet},
                                               {"text/uri-list", bookmarklet + "\r\n"}};
    }
    EXPECT_TRUE(copied);
    const std::vector<Box> boxes = BoxesIn(h.host.Events());
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].text.find("on the clipboard"), std::string::npos);
}

}  // namespace
