// Check Links and Check Links in Group through the running program, against a real HTTP
// server on the loopback address: the progress dialog, the results dialog's rows and ticks,
// what OK and Cancel do to the collection, the deleted list and the store, and a restart.

#include "linkcheckui/checklinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands_fixture.h"
#include "details/details.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/styles.h"
#include "res/ids.h"
#include "res/resources.h"
#include "support/folders.h"
#include "support/httpserver.h"

namespace commands_test {
namespace {

using namespace std::chrono_literals;

// One row of the results dialog as it was shown.
struct Row {
    std::string name;
    std::string url;
    std::string verdict;
    std::string newUrl;
    // The headless list reports a tick as a number. Only 1 counts as ticked here, so a row without
    // a tick box would also read as not ticked.
    bool checked = false;
    // Whole rows are compared in one expectation, so a new member automatically takes part in the
    // comparison. The print operator below has to be extended by hand.
    friend bool operator==(const Row&, const Row&) = default;
    // GoogleTest finds this operator when an expectation on a row fails, and prints the row's
    // fields instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Row& row) {
        return out << '{' << row.name << ", " << row.url << ", " << row.verdict << ", "
                   << row.newUrl << ", " << (row.checked ? "ticked" : "not ticked") << '}';
    }
};

// The tests share one pattern: store bookmarks, start the program with RunProgram, queue the
// answers to the dialogs, send the command, then read back what was shown. The answers have to be
// queued before h.Command, because the dialogs open and close inside that call. Bookmarks are
// stored before the run, since the program loads its collection from the store when it starts.
class CheckLinksTest : public CommandsTest {
  protected:
    void SetUp() override {
        // An address without a route, such as /missing, is answered with 404, so the tests use
        // that path without setting it up here.
        server.Route("/ok", LoopbackHttpServer::Answer{});
        server.Route("/gone", {.status = 410});
        server.Route("/old", {.status = 301, .location = "/ok"});
        server.Route("/temporary", {.status = 302, .location = "/ok"});
        // The two loop routes redirect to each other, so following them never reaches a page and
        // the check has to give up by itself.
        server.Route("/loop-a", {.status = 302, .location = "/loop-b"});
        server.Route("/loop-b", {.status = 302, .location = "/loop-a"});
        server.Route("/forbidden", {.status = 403});
        server.Route("/nohead", {.refuseHead = true});
        // The delay is well above the 400ms time-out of the test that uses this route, so the
        // time-out comes first.
        server.Route("/slow", {.delay = 1500ms});
        // CheckOptions returns a reference to options that outlast a single test. They are set
        // back here and again in TearDown, so that a short time-out or a host entry from one test
        // cannot reach the next.
        checklinks::CheckOptions() = linkcheck::Options{};
        // The summary has to be read while the dialog is open, as its controls are reachable only
        // through the dialog handed to this hook. A test that sets its own onDialogShown replaces
        // this one, and summaries then stays empty.
        h.host.onDialogShown = [this](CDialog& dialog) {
            if (dialog.TemplateId() == ids::kCheckResultsDialog) {
                summaries.push_back(dialog.GetDlgItem(ids::kCheckResultsText)->GetWindowText());
            }
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it is dropped before the fixture is
        // destroyed.
        h.host.onDialogShown = nullptr;
        checklinks::CheckOptions() = linkcheck::Options{};
    }

    std::string Url(const std::string& path) const { return server.Url(path); }

    // The rows of every results dialog shown since the last call, and the dialogs and boxes.
    struct Shown {
        std::vector<Row> rows;
        std::vector<int> dialogs;
        std::vector<Box> boxes;
        std::vector<std::pair<int, int>> progress;  // pos, max of the progress bar at its end
    };
    // Taking the events also removes them from the host. Tests therefore call this once before the
    // command and ignore the result, which keeps the events of the program's start out of what
    // they compare.
    Shown TakeShown() {
        Shown shown;
        for (const HeadlessEvent& e : h.host.TakeEvents()) {
            if (e.kind == "dialog") shown.dialogs.push_back(e.id);
            if (e.kind == "message") shown.boxes.push_back({e.text, e.style, e.buttons});
            if (e.kind == "progress") shown.progress.emplace_back(e.pos, e.max);
            // Other windows report list contents too. Only the rows of the results dialog are
            // wanted, and the remaining kinds of event were dealt with above.
            if (e.kind != "list" || e.id != ids::kCheckResultsDialog) continue;
            for (const HeadlessRow& r : e.rows) {
                // This expectation does not stop the test. If a row had fewer than four columns,
                // the at() calls below would throw rather than read past the end.
                EXPECT_EQ(r.texts.size(), 4u);
                shown.rows.push_back(
                    {r.texts.at(0), r.texts.at(1), r.texts.at(2), r.texts.at(3), r.check == 1});
            }
        }
        return shown;
    }
    // Queues the results dialog's answer: ticks one character a row, then OK or Cancel.
    void AnswerResults(const std::string& ticks, bool ok) {
        DialogAnswer answer{ids::kCheckResultsDialog, {}, ok};
        // In the tick string '1' ticks the row, '0' clears it and '.' leaves it as proposed, so
        // "10." ticks the first row, clears the second and keeps the third. With an empty string
        // no field is sent at all, and the proposed ticks stand.
        if (!ticks.empty()) answer.fields.emplace_back(ids::kCheckResultsList, ticks);
        h.host.AnswerDialog(std::move(answer));
    }

    LoopbackHttpServer server;
    // Supplies a port number on which a connection is refused, for the verdict that needs no HTTP
    // answer.
    ClosedPort closed;
    std::vector<std::string> summaries;  // the results dialog's text, each time it opened
};

// The question Check Links asks before it contacts the site of every address.
Box AskFor(const std::string& links) {
    // The number is passed as text and counts only http and https addresses, so it can be smaller
    // than the number of bookmarks. One address has its own wording in kAskForOne.
    return {"Check Links contacts the sites of all " + links +
                " web addresses in the collection to see whether their pages are still there."
                "\n\nCheck them now?",
            "question", "okcancel"};
}
const Box kAskForOne{
    "Check Links contacts the site of the collection's one web address to see whether its page "
    "is still there.\n\nCheck it now?",
    "question", "okcancel"};

// --- What each answer comes to ----------------------------------------------------------

TEST_F(CheckLinksTest, EveryKindOfAnswerGetsItsVerdictAndProposedAction) {
    // This has to stay below the 1500ms of /slow, and still leave the other loopback routes enough
    // time to answer.
    checklinks::CheckOptions().timeout = 400ms;
    const std::string refusedPort = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/";
    Store("Web", "Fine", Url("/ok"));
    Store("Web", "Missing", Url("/missing"));
    Store("Web", "Gone", Url("/gone"));
    Store("Web", "Old", Url("/old"));
    Store("Web", "Temporary", Url("/temporary"));
    Store("Web", "Loop", Url("/loop-a"));
    Store("Web", "Forbidden", Url("/forbidden"));
    Store("Web", "No Head", Url("/nohead"));
    Store("Web", "Closed", refusedPort);
    Store("Web", "Slow", Url("/slow"));
    // This address cannot be checked over HTTP. It brings the collection to 11 bookmarks while the
    // question and the progress bar count 10.
    Store("Web", "Mail", "mailto:someone@example.org");
    RunProgram([&] {
        TakeShown();
        // The results dialog is answered with Cancel, so the checks after the command can expect
        // an unchanged collection even though several rows are ticked.
        AnswerResults("", false);
        // No answer is queued for the question that comes first, and the check goes on as it does
        // after OK.
        h.Command(ids::kCheckLinks);
        const Shown shown = TakeShown();
        EXPECT_EQ(shown.dialogs,
                  (std::vector<int>{ids::kCheckProgressDialog, ids::kCheckResultsDialog}));
        EXPECT_EQ(shown.boxes, std::vector<Box>{AskFor("10")});
        EXPECT_EQ(shown.progress, (std::vector<std::pair<int, int>>{{10, 10}}));
        // In collection order (the store lists a key's values by name); alive and skipped
        // addresses are not listed.
        std::map<std::string, Row> byName;
        // Looking rows up by name keeps the expectations below independent of the order in which
        // the store returns the bookmarks.
        for (const Row& row : shown.rows) byName[row.name] = row;
        // Of the 10 addresses checked, Fine, Temporary and No Head are alive, which leaves 7 rows.
        EXPECT_EQ(byName.size(), 7u);
        EXPECT_EQ(byName["Missing"],
                  (Row{"Missing", Url("/missing"), "dead: not found (404)", "", true}));
        EXPECT_EQ(byName["Gone"], (Row{"Gone", Url("/gone"), "dead: gone (410)", "", true}));
        // A permanent redirect is the one verdict here that fills the new address column, with the
        // final address as a full URL. The temporary redirect to the same page counts as alive and
        // is not listed.
        EXPECT_EQ(byName["Old"],
                  (Row{"Old", Url("/old"), "moved permanently (301)", Url("/ok"), true}));
        // Only the beginning of the verdict is compared, which leaves the wording of the reason
        // open. The streamed row shows the full text if the check fails.
        EXPECT_EQ(byName["Loop"].verdict.rfind("dead: ", 0), 0u) << byName["Loop"];
        EXPECT_TRUE(byName["Loop"].checked);
        EXPECT_EQ(byName["Forbidden"],
                  (Row{"Forbidden", Url("/forbidden"), "refused: forbidden (403)", "", false}));
        EXPECT_EQ(byName["Closed"],
                  (Row{"Closed", refusedPort, "dead: connection refused", "", true}));
        // A time-out is listed as refused and not ticked, so OK with the proposed ticks would keep
        // this bookmark.
        EXPECT_EQ(byName["Slow"], (Row{"Slow", Url("/slow"), "refused: timed out", "", false}));
        EXPECT_FALSE(byName.contains("Fine"));
        EXPECT_FALSE(byName.contains("Temporary"));
        EXPECT_FALSE(byName.contains("No Head"));
        EXPECT_FALSE(byName.contains("Mail"));
        // Cancel applies nothing.
        EXPECT_EQ(g_bookmarks.size(), 11u);
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
    });
    // Read after the program has ended, so a change written at exit would be noticed as well.
    EXPECT_EQ(Stored("Web").size(), 11u);
    // HEAD was refused by /nohead, so it was asked again with GET.
    EXPECT_EQ(server.CountRequests("GET", "/nohead"), 1u);
}

TEST_F(CheckLinksTest, TheResultsDialogSummarisesWhatWasFound) {
    Store("Web", "Fine", Url("/ok"));
    Store("Web", "Forbidden", Url("/forbidden"));
    Store("Web", "Missing", Url("/missing"));
    Store("Web", "Old", Url("/old"));
    RunProgram([&] {
        AnswerResults("", false);
        h.Command(ids::kCheckLinks);
        // The test stops here if no dialog opened, because the next line reads the first element.
        ASSERT_EQ(summaries.size(), 1u);
        // The count of 4 includes the living link, while the three other numbers add up to the 3
        // rows listed.
        EXPECT_EQ(summaries[0],
                  "Checked 4 links: 1 dead, 1 moved, 1 refused.\n"
                  "OK applies the ticked rows: dead and refused links are deleted (Restore "
                  "Deleted Items brings them back), moved links take their new address.");
    });
}

TEST_F(CheckLinksTest, WhenEveryLinkIsAliveABoxSaysSo) {
    Store("Web", "Fine", Url("/ok"));
    Store("Web", "Temporary", Url("/temporary"));
    RunProgram([&] {
        TakeShown();
        h.Command(ids::kCheckLinks);
        const Shown shown = TakeShown();
        // No results dialog opens when there is nothing to list, so no answer is queued for one.
        // The temporary redirect is counted among the living links.
        EXPECT_EQ(shown.dialogs, std::vector<int>{ids::kCheckProgressDialog});
        EXPECT_EQ(shown.boxes,
                  (std::vector<Box>{AskFor("2"), {"All 2 links are alive.", "information", "ok"}}));
    });
}

TEST_F(CheckLinksTest, WithNothingToCheckABoxSaysSoAndNoDialogOpens) {
    Store("Mail", "Someone", "mailto:someone@example.org");
    Store("Mail", "Files", "ftp://files.example.org/");
    // The collection does hold a checkable address, but in another group. The message box
    // therefore shows that the command looked only at the group selected.
    Store("Web", "Fine", Url("/ok"));
    RunProgram([&] {
        h.SelectGroupInSelector("Mail");
        TakeShown();
        h.Command(ids::kCheckGroupLinks);
        Shown shown = TakeShown();
        EXPECT_TRUE(shown.dialogs.empty());
        EXPECT_EQ(shown.boxes,
                  (std::vector<Box>{{"The group \"Mail\" has no http or https address to check.",
                                     "information", "ok"}}));
    });
    // Drops what the first run left behind, such as events from its exit, before the program is
    // started again.
    h.host.TakeEvents();
    // A collection without any web address at all.
    h.RunThenParkFocus([&] {
        // This changes only the collection in memory. What remains is the mailto and the ftp
        // bookmark, so the whole-collection command has nothing to check and shows its box without
        // asking the question first.
        std::erase_if(g_bookmarks, [](const CBookmark& b) { return b.m_group == "Web"; });
        TakeShown();
        h.Command(ids::kCheckLinks);
        const Shown shown = TakeShown();
        EXPECT_TRUE(shown.dialogs.empty());
        EXPECT_EQ(shown.boxes, (std::vector<Box>{{"There is no http or https address to check.",
                                                  "information", "ok"}}));
    });
    // Covers both runs: neither command sent a request, not even for the web address that was in
    // the store.
    EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(CheckLinksTest, CheckLinksInGroupAsksOnlyTheGroupOnShow) {
    Store("News", "Missing", Url("/missing"));
    Store("Work", "Gone", Url("/gone"));
    RunProgram([&] {
        h.SelectGroupInSelector("Work");
        TakeShown();
        AnswerResults("", false);
        h.Command(ids::kCheckGroupLinks);
        const Shown shown = TakeShown();
        EXPECT_EQ(shown.rows,
                  (std::vector<Row>{{"Gone", Url("/gone"), "dead: gone (410)", "", true}}));
    });
    // Both methods are counted, because the check can ask with GET after HEAD and either one would
    // mean that the other group's site was contacted.
    EXPECT_EQ(server.CountRequests("HEAD", "/missing"), 0u);
    EXPECT_EQ(server.CountRequests("GET", "/missing"), 0u);
}

// Checking the whole collection contacts every site it names, so it asks first; Cancel
// contacts none. The group on show is checked without a question.
TEST_F(CheckLinksTest, CheckingTheWholeCollectionAsksFirstAndCancelContactsNoSite) {
    Store("Web", "Missing", Url("/missing"));
    Store("Web", "Fine", Url("/ok"));
    RunProgram([&] {
        TakeShown();
        // Answers the question, which is a message box and so has a queue of its own, separate
        // from the dialog answers.
        h.host.AnswerMessage(IDCANCEL);
        h.Command(ids::kCheckLinks);
        Shown shown = TakeShown();
        EXPECT_EQ(shown.boxes, std::vector<Box>{AskFor("2")});
        EXPECT_TRUE(shown.dialogs.empty());
        // This has to be read before the group check below, which does contact the server.
        EXPECT_EQ(server.Requests().size(), 0u);

        AnswerResults("", false);
        h.Command(ids::kCheckGroupLinks);
        shown = TakeShown();
        EXPECT_TRUE(shown.boxes.empty());
        EXPECT_EQ(shown.dialogs,
                  (std::vector<int>{ids::kCheckProgressDialog, ids::kCheckResultsDialog}));
    });
}

// Offline every name lookup fails: those links are not called dead nor ticked, and the results
// say why. With a name that was found, a lookup that fails is a dead link.
TEST_F(CheckLinksTest, WhenNoHostNameCanBeLookedUpNothingIsDeadOrTicked) {
    // Gives the name site.test the address of the loopback server, so that one case can have a
    // host name that is found without depending on real DNS.
    checklinks::CheckOptions().resolve = {server.ResolveEntry("site.test")};
    // A lookup the machine's resolver is slow to refuse (many tests asking at once) must still
    // end as a failed lookup, not as a time-out.
    checklinks::CheckOptions().timeout = checklinks::CheckOptions().connectTimeout = 60s;
    const std::string kUnreachable =
        "No host name could be looked up: the network seems to be unreachable, so the links "
        "whose host was not found are kept and not ticked. Check again once the network is "
        "back.";
    // A case lists what is stored, the rows expected for it, whether the summary ends with the
    // warning, and how many bookmarks OK then deletes.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> bookmarks;  // name, address
        std::vector<Row> rows;
        bool unreachable;
        std::size_t deleted;  // by OK with the ticks as proposed
    };
    const std::string missingByName = server.Url("/missing", "site.test");
    // The .invalid domain is reserved and never resolves. In the second case the server answers
    // under its IP address, which needs no lookup, so it does not prove that lookups work and the
    // failed name is still kept. In the third case site.test is found, so the same failure now
    // means a dead link, and OK deletes two bookmarks instead of one.
    const Case cases[] = {
        {"every lookup fails",
         {{"A Nowhere", "http://nowhere.invalid/"}, {"B Elsewhere", "https://elsewhere.invalid/"}},
         {{"A Nowhere", "http://nowhere.invalid/", "refused: name lookup failed", "", false},
          {"B Elsewhere", "https://elsewhere.invalid/", "refused: name lookup failed", "", false}},
         true,
         0},
        {"an IP address answers, but no name was found",
         {{"A Nowhere", "http://nowhere.invalid/"}, {"B Missing", Url("/missing")}},
         {{"A Nowhere", "http://nowhere.invalid/", "refused: name lookup failed", "", false},
          {"B Missing", Url("/missing"), "dead: not found (404)", "", true}},
         true,
         1},
        {"another name was found",
         {{"A Nowhere", "http://nowhere.invalid/"}, {"B Missing", missingByName}},
         {{"A Nowhere", "http://nowhere.invalid/", "dead: no such host", "", true},
          {"B Missing", missingByName, "dead: not found (404)", "", true}},
         false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegDeleteTreeA(HKEY_CURRENT_USER, KeyOf("Web"));  // the case before
        for (const auto& [name, url] : c.bookmarks) Store("Web", name, url);
        // The fixture collects summaries for the whole test, so they are cleared for the case
        // about to run. The index 0 below depends on it.
        summaries.clear();
        RunProgram([&] {
            h.SelectGroupInSelector("Web");
            TakeShown();
            // OK with the ticks as proposed.
            AnswerResults("", true);
            h.Command(ids::kCheckGroupLinks);
            EXPECT_EQ(TakeShown().rows, c.rows);
            ASSERT_EQ(summaries.size(), 1u);
            // The result is compared with the flag, so the warning must be there when expected and
            // absent otherwise. The newline in front requires it to stand on a line of its own.
            EXPECT_EQ(summaries[0].ends_with("\n" + kUnreachable), c.unreachable) << summaries[0];
            // The deleted list starts empty in a new run, so this counts the deletions of the
            // current case alone.
            EXPECT_EQ(g_deletedBookmarks.size(), c.deleted);
        });
    }
}

// OK may delete bookmarks: Enter in the results dialog is Cancel.
TEST_F(CheckLinksTest, TheResultsDialogsDefaultButtonIsCancel) {
    // This reads the dialog's template directly, so the program does not have to run.
    const res::DialogTemplate* dialog = res::FindDialog(ids::kCheckResultsDialog);
    ASSERT_NE(dialog, nullptr);
    std::vector<int> defaults;
    for (const res::ControlTemplate& control : dialog->controls) {
        // The kind is tested first because the low style bits mean something else for other
        // controls: the value 1 is also SS_CENTER on a static text.
        if (control.kind == res::ControlKind::Button && (control.style & BS_DEFPUSHBUTTON) != 0)
            defaults.push_back(control.id);
    }
    // Comparing the whole list also catches a second default button beside Cancel.
    EXPECT_EQ(defaults, std::vector<int>{IDCANCEL});
}

// --- OK and the store -------------------------------------------------------------------

TEST_F(CheckLinksTest, OkDeletesTheDeadAndReaddressesTheMovedAndTheStoreKeepsItOverARestart) {
    Store("News", "Daily", Url("/ok"));
    Store("News", "Forbidden", Url("/forbidden"));
    Store("News", "Missing", Url("/missing"));
    Store("News", "Old", Url("/old"));
    Store("Work", "Gone", Url("/gone"));
    RunProgram([&] {
        AnswerResults("", true);
        h.Command(ids::kCheckLinks);
        // The refused link stays because its row is not ticked. The moved link keeps its name and
        // changes only its address.
        EXPECT_EQ(
            Sorted(InGroup("News")),
            (Pairs{{"Daily", Url("/ok")}, {"Forbidden", Url("/forbidden")}, {"Old", Url("/ok")}}));
        EXPECT_TRUE(InGroup("Work").empty());
        std::vector<std::string> deleted;
        for (const CBookmark& b : g_deletedBookmarks) deleted.push_back(b.m_name + "@" + b.m_group);
        // Sorted so that the test does not depend on the order in which the bookmarks were
        // deleted.
        std::sort(deleted.begin(), deleted.end());
        EXPECT_EQ(deleted, (std::vector<std::string>{"Gone@Work", "Missing@News"}));
        EXPECT_FALSE(RestoreItemGrayed());
        // The window shows the change at once.
        EXPECT_EQ(
            Sorted(Rows()),
            (Pairs{{"Daily", Url("/ok")}, {"Forbidden", Url("/forbidden")}, {"Old", Url("/ok")}}));
        // Stored when the command ended, before any save at exit.
        EXPECT_EQ(
            Sorted(Stored("News")),
            (Pairs{{"Daily", Url("/ok")}, {"Forbidden", Url("/forbidden")}, {"Old", Url("/ok")}}));
        EXPECT_TRUE(Stored("Work").empty());
    });
    // Deleting a group's last bookmark leaves the group itself in the store, although it holds no
    // values any more.
    EXPECT_TRUE(GroupStored("Work"));
    RunProgram([&] {
        EXPECT_EQ(
            Sorted(InGroup("News")),
            (Pairs{{"Daily", Url("/ok")}, {"Forbidden", Url("/forbidden")}, {"Old", Url("/ok")}}));
        EXPECT_TRUE(InGroup("Work").empty());
        // The deleted list lasts for one run of the program only. Missing and Gone cannot be
        // restored after the restart.
        EXPECT_TRUE(g_deletedBookmarks.empty());
    });
}

TEST_F(CheckLinksTest, AMovedLinkKeepsItsDetailsAndGetsItsChangedDate) {
    Store("News", "Old", Url("/old"));
    const CDetails details{{"news"}, "a note", "od", 1000, 2000};
    // Details are stored apart from the bookmark, under the same group and name, and their
    // encoding takes in the bookmark's address. A change of address that left this value alone
    // would leave it encoded for the old address.
    h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\Details\\News", "Old",
                vmdetails::EncodeDetails(details, Url("/old")));
    // A fixed clock makes the changed date a known number, 5000, which differs from both times in
    // the stored details.
    vmdetails::SetClock([] { return std::int64_t{5000}; });
    RunProgram([&] {
        ASSERT_EQ(g_bookmarks.size(), 1u);
        // Shows that the details were loaded before the check, so the comparison after the restart
        // is about what the move did to them.
        EXPECT_EQ(g_bookmarks[0].m_details->keyword, "od");
        AnswerResults("", true);
        h.Command(ids::kCheckLinks);
        ASSERT_EQ(g_bookmarks.size(), 1u);
        EXPECT_EQ(g_bookmarks[0].m_url, Url("/ok"));
    });
    // With the clock at 0 during the second run, a changed date of 5000 can only have come from
    // the store.
    vmdetails::SetClock([] { return std::int64_t{0}; });
    RunProgram([&] {
        ASSERT_EQ(g_bookmarks.size(), 1u);
        EXPECT_EQ(g_bookmarks[0].m_url, Url("/ok"));
        // The expectation starts as a copy of the original details with one field replaced, so the
        // comparison requires that nothing else has changed.
        CDetails moved = details;
        moved.changed = 5000;
        EXPECT_EQ(g_bookmarks[0].m_details.Get(), moved);
    });
}

TEST_F(CheckLinksTest, AStoreThatCanOnlyBeReadIsCheckedButOkChangesNothing) {
    TempDir dir;
    const std::string file = dir.File("registry.sqlite3");
    // A store in a file is used because the bookmarks have to be written first and still be there
    // when the store is opened again for reading.
    ASSERT_TRUE(RegistryOpenStore(file, true));
    Store("News", "Daily", Url("/ok"));
    Store("Work", "Gone", Url("/gone"));
    // Opens the same file again, now for reading only. The problem passed here supplies the last
    // sentence of the message box, "It is read-only."
    ASSERT_TRUE(RegistryOpenStoreForReading(file, true, StoreProblem::ReadOnly));
    RunProgram([&] {
        AnswerResults("", true);
        h.Command(ids::kCheckLinks);
        EXPECT_EQ(InGroup("Work"), (Pairs{{"Gone", Url("/gone")}}));
        EXPECT_TRUE(g_deletedBookmarks.empty());
    });
    // Taken after the run and without clearing earlier events, so it may include boxes from the
    // program's start. The refusal is therefore looked up as the last box.
    const Shown shown = TakeShown();
    EXPECT_EQ(shown.rows.size(), 1u) << "the dead link is listed";
    ASSERT_FALSE(shown.boxes.empty());
    EXPECT_EQ(shown.boxes.back().text,
              "This change cannot be made: the bookmark store can only be read. It is read-only.");
    EXPECT_EQ(Stored("Work"), (Pairs{{"Gone", Url("/gone")}}));
}

TEST_F(CheckLinksTest, RestoreDeletedItemsBringsBackWhatTheCheckDeleted) {
    Store("Web", "Fine", Url("/ok"));
    Store("Web", "Missing", Url("/missing"));
    RunProgram([&] {
        AnswerResults("", true);
        h.Command(ids::kCheckLinks);
        // The deletion has reached the store before the restore, so the restore has to write the
        // bookmark back and not merely show it again.
        EXPECT_EQ(Stored("Web"), (Pairs{{"Fine", Url("/ok")}}));
        h.Command(ids::kRestoreDeleted);
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
        EXPECT_EQ(Sorted(InGroup("Web")),
                  (Pairs{{"Fine", Url("/ok")}, {"Missing", Url("/missing")}}));
    });
    EXPECT_EQ(Sorted(Stored("Web")), (Pairs{{"Fine", Url("/ok")}, {"Missing", Url("/missing")}}));
}

TEST_F(CheckLinksTest, OkChangesOnlyWhatTheStoreStillHoldsAsTheCheckFoundIt) {
    Store("Web", "Fine", Url("/ok"));
    Store("Web", "Missing", Url("/missing"));
    Store("Web", "Old", Url("/old"));
    RunProgram([&] {
        // While the results are shown another running copy deletes one bookmark the check
        // would readdress and readdresses one it would delete.
        h.host.onDialogShown = [&](CDialog& dialog) {
            if (dialog.TemplateId() != ids::kCheckResultsDialog) return;
            HKEY key = nullptr;
            // Inside the lambda a failed assertion leaves only the lambda, not the test.
            ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, KeyOf("Web"), 0, KEY_ALL_ACCESS, &key),
                      ERROR_SUCCESS);
            EXPECT_EQ(RegDeleteValueA(key, "Old"), ERROR_SUCCESS);
            RegCloseKey(key);
            Store("Web", "Missing", Url("/ok"));
        };
        AnswerResults("", true);
        h.Command(ids::kCheckLinks);
        // Old is not written back under its new address, and Missing is not deleted, because its
        // address is no longer the one the check found dead.
        EXPECT_EQ(Sorted(Stored("Web")), (Pairs{{"Fine", Url("/ok")}, {"Missing", Url("/ok")}}));
    });
}

TEST_F(CheckLinksTest, TheUsersTicksDecideWhatOkDoes) {
    // Named in the order the store lists them, so the rows come in this order.
    Store("Web", "A Forbidden", Url("/forbidden"));
    Store("Web", "B Missing", Url("/missing"));
    Store("Web", "C Old", Url("/old"));
    RunProgram([&] {
        TakeShown();
        // Tick the refused one (it goes), clear the dead one (it stays), keep the moved tick.
        AnswerResults("10.", true);
        h.Command(ids::kCheckLinks);
        const Shown shown = TakeShown();
        ASSERT_EQ(shown.rows.size(), 3u);
        EXPECT_EQ(shown.rows[0].name, "A Forbidden");
        EXPECT_EQ(shown.rows[1].name, "B Missing");
        // The cleared dead link keeps its old address, and the moved link takes the new one
        // because '.' left its proposed tick alone.
        EXPECT_EQ(InGroup("Web"), (Pairs{{"B Missing", Url("/missing")}, {"C Old", Url("/ok")}}));
        ASSERT_EQ(g_deletedBookmarks.size(), 1u);
        EXPECT_EQ(g_deletedBookmarks[0].m_name, "A Forbidden");
    });
    EXPECT_EQ(Sorted(Stored("Web")),
              (Pairs{{"B Missing", Url("/missing")}, {"C Old", Url("/ok")}}));
}

TEST_F(CheckLinksTest, AMovedCopyTakesAFreeNameWhenTheOtherCopyKeepsTheOldAddress) {
    Store("Web", "Site", Url("/old"));
    RunProgram([&] {
        // An exact copy is one bookmark in the store but two in the collection.
        g_bookmarks.push_back(Bookmark(Url("/old"), "Site", "Web"));
        // Both copies are listed as moved, and only the first is ticked.
        AnswerResults("10", true);
        h.Command(ids::kCheckLinks);
        // The store keeps a group's bookmarks by name, so two different addresses in one group
        // cannot both be called Site. The copy that moves gives way and becomes "Site (2)", while
        // the unticked one keeps its name and address.
        EXPECT_EQ(InGroup("Web"), (Pairs{{"Site (2)", Url("/ok")}, {"Site", Url("/old")}}));
        // The store held one value for the two equal copies and now holds two.
        EXPECT_EQ(Sorted(Stored("Web")), (Pairs{{"Site", Url("/old")}, {"Site (2)", Url("/ok")}}));
    });
    RunProgram([&] {
        EXPECT_EQ(Sorted(InGroup("Web")), (Pairs{{"Site", Url("/old")}, {"Site (2)", Url("/ok")}}));
    });
}

// --- Cancel ------------------------------------------------------------------------------

TEST_F(CheckLinksTest, CancelInTheMiddleStopsAtOnceAndListsWhatWasFound) {
    auto& options = checklinks::CheckOptions();
    // Two host names lead to the same server, so the fast and the slow addresses look like two
    // different sites to the check.
    options.resolve = {server.ResolveEntry("fast.test"), server.ResolveEntry("slow.test")};
    for (int i = 1; i <= 3; ++i) {
        server.Route("/slow" + std::to_string(i), {.delay = 2000ms});
        Store("Web", "Fast " + std::to_string(i),
              server.Url("/missing" + std::to_string(i), "fast.test"));
        Store("Web", "Slow " + std::to_string(i),
              server.Url("/slow" + std::to_string(i), "slow.test"));
    }
    RunProgram([&] {
        int stepsSeen = 0;
        // The hook runs while the check is working, with the progress dialog as its argument,
        // which lets the test press Cancel in the middle.
        h.host.onWorkStep = [&](CDialog& dialog) {
            ++stepsSeen;
            auto* bar = static_cast<CProgressCtrl*>(dialog.GetDlgItem(ids::kCheckProgressBar));
            // The three fast links bring the bar to 3 while the slow ones need 2000ms. The
            // comparison is >= so that a bar already past 3 would still cancel the check.
            if (bar->GetPos() >= 3) dialog.OnCommand(IDCANCEL, BN_CLICKED);
        };
        TakeShown();
        AnswerResults("", true);
        const auto began = std::chrono::steady_clock::now();
        h.Command(ids::kCheckLinks);
        const auto took = std::chrono::steady_clock::now() - began;
        // The hook refers to stepsSeen, a local variable of this lambda, so it is removed before
        // that variable goes out of scope.
        h.host.onWorkStep = nullptr;
        // The limit is below the 2000ms delay of the slow routes, so the command cannot have
        // waited for even one of them to answer.
        EXPECT_LT(took, 1500ms);
        EXPECT_GT(stepsSeen, 0);
        const Shown shown = TakeShown();
        EXPECT_EQ(shown.progress, (std::vector<std::pair<int, int>>{{3, 6}}));
        ASSERT_EQ(shown.rows.size(), 3u);
        for (const Row& row : shown.rows) {
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // name begins with "Fast ".
            EXPECT_EQ(row.name.rfind("Fast ", 0), 0u) << row;
            EXPECT_EQ(row.verdict, "dead: not found (404)");
            EXPECT_TRUE(row.checked);
        }
        ASSERT_EQ(summaries.size(), 1u);
        // Only the first line is compared, up to the newline. The explanation of OK that follows
        // is covered by another test.
        EXPECT_EQ(summaries[0].substr(0, summaries[0].find('\n')),
                  "Cancelled after 3 of 6 links: 3 dead, 0 moved, 0 refused.");
        // OK applies what was found; the addresses never answered stay.
        std::vector<std::string> kept;
        for (const CBookmark& b : g_bookmarks) kept.push_back(b.m_name);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, (std::vector<std::string>{"Slow 1", "Slow 2", "Slow 3"}));
        // Cancelling the progress dialog does not discard the results found so far: OK still
        // deleted the three dead links.
        EXPECT_EQ(g_deletedBookmarks.size(), 3u);
    });
    EXPECT_EQ(Stored("Web").size(), 3u);
}

TEST_F(CheckLinksTest, ACancelQueuedForTheProgressDialogStopsTheCheckBeforeAnyAnswer) {
    Store("Web", "Missing", Url("/missing"));
    RunProgram([&] {
        TakeShown();
        // Answers the progress dialog itself with Cancel before the check starts, unlike the
        // previous test, which cancels after some answers have come in.
        h.host.AnswerDialog({ids::kCheckProgressDialog, {}, false});
        h.Command(ids::kCheckLinks);
        const Shown shown = TakeShown();
        EXPECT_EQ(shown.dialogs, std::vector<int>{ids::kCheckProgressDialog});
        // The bar ended at 0 of 1, so the link was counted but no answer was recorded.
        EXPECT_EQ(shown.progress, (std::vector<std::pair<int, int>>{{0, 1}}));
        EXPECT_EQ(shown.boxes,
                  (std::vector<Box>{
                      kAskForOne,
                      {"The check was cancelled before any link answered.", "information", "ok"}}));
        EXPECT_EQ(InGroup("Web"), (Pairs{{"Missing", Url("/missing")}}));
    });
}
}  // namespace
}  // namespace commands_test
