// Fetch Icons through the running program against a real HTTP server on the loopback address:
// link tags in several forms, relative and protocol-relative addresses, redirects, a missing
// icon and then /favicon.ico, a 10 MB icon, an SVG with a script, a broken PNG, a server that
// never answers, Cancel; the icons in the list's rows, in the store and after a restart; and
// nothing fetched without the user's command.

#include "iconsui/fetchicons.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "commands/commands_fixture.h"
#include "platform/ui/bytespicture.h"
#include "store/siteicons.h"
#include "support/httpserver.h"
#include "support/iconbytes.h"

namespace commands_test {
namespace {

using namespace std::chrono_literals;
using Answer = LoopbackHttpServer::Answer;
using Request = LoopbackHttpServer::Request;

const std::string kIcons = "Software\\Tarvossen\\Vellumark\\Icons";

class FetchIconsTest : public CommandsTest {
  protected:
    void SetUp() override {
        pngA = iconbytes::Png(16, 16, 0xCC3333FFu);
        icoB = iconbytes::Ico({iconbytes::Png(32, 32, 0x33CC33FFu)}, {32});
        pngF = iconbytes::Png(32, 32, 0x3333CCFFu);
        // Each site's page and icons, told apart by the Host header.
        pages = {
            {"a.test", "<html><head><title>A</title><link rel=\"icon\" href=\"img/a.png\">"},
            {"b.test", "<head><link rel='shortcut icon' href='//cdn.test:" + Port() + "/b.ico'>"},
            {"d.test", ""},  // the page moved: see /moved
            {"f.test", "<head><LINK REL=icon HREF=/missing.png></head>"},
            {"g.test", "<head></head><body><link rel=icon href=/late.png>"},
            {"h.test", "<head><link rel=icon type=image/svg+xml href=/evil.svg>"},
            {"i.test", "<head></head>"},
        };
        server.Route("/", [this](const Request& r) -> Answer {
            if (r.host == "d.test") return {.status = 301, .location = "/moved/"};
            if (r.host == "slow.test") return {.delay = 3000ms};
            const auto page = pages.find(r.host);
            if (page == pages.end()) return {.status = 404};
            return {.body = page->second};
        });
        server.Route("/moved/", Answer{.body = "<head><link rel=icon href=\"d.png\"></head>"});
        server.Route("/moved/d.png", Answer{.status = 302, .location = "/real-d.png"});
        server.Route("/real-d.png", Answer{.body = iconbytes::Png(24, 24, 0xCCCC33FFu)});
        server.Route("/img/a.png", Answer{.body = pngA});
        server.Route("/b.ico", Answer{.body = icoB});
        server.Route("/evil.svg", Answer{.body = "<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                                 "<script>alert(1)</script></svg>"});
        server.Route("/favicon.ico", [this](const Request& r) -> Answer {
            if (r.host == "f.test") return {.body = pngF};
            // Ten megabytes: read no further than the largest icon kept.
            if (r.host == "g.test") return {.body = std::string(10 * 1000 * 1000, 'x')};
            if (r.host == "i.test") return {.body = pngA.substr(0, pngA.size() - 20)};
            return {.status = 404};
        });
        linkcheck::Options& options = fetchicons::FetchOptions();
        saved = options;
        options.timeout = 1000ms;
        for (const char* host : {"a.test", "b.test", "cdn.test", "d.test", "f.test", "g.test",
                                 "h.test", "i.test", "slow.test"})
            options.resolve.push_back(server.ResolveEntry(host));
    }
    void TearDown() override { fetchicons::FetchOptions() = saved; }

    std::string Port() const { return std::to_string(server.Port()); }
    std::string Site(const std::string& host) const { return server.Url("/", host); }
    void StoreSites(const std::vector<std::string>& hosts) {
        for (const std::string& host : hosts) Store("Web", host, Site(host));
    }
    // The rows of the list that show their site's own icon, by name.
    std::vector<std::string> RowsWithIcons() const {
        std::vector<std::string> names;
        const CImageList* images = g_listView->GetImageList(LVSIL_NORMAL);
        for (const CListCtrl::Row& row : g_listView->Rows()) {
            if (BytesOfPicture(images->Icon(row.image)) != nullptr) names.push_back(row.texts[0]);
        }
        return names;
    }

    bool Checked(UINT id) {
        return (h.Main().GetMenu()->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    LoopbackHttpServer server;
    std::map<std::string, std::string> pages;
    std::string pngA, icoB, pngF;
    linkcheck::Options saved;
};

TEST_F(FetchIconsTest, EachSiteGetsTheIconItsHeadNamesOrItsFaviconAndTheRestGetNone) {
    StoreSites({"a.test", "b.test", "d.test", "f.test", "g.test", "h.test", "i.test", "slow.test"});
    RunProgram([&] {
        EXPECT_TRUE(server.Requests().empty());
        TakeSeen();
        const auto started = std::chrono::steady_clock::now();
        h.Command(ids::kFetchGroupIcons);
        // The site that never answers costs its time budget, not the whole fetch's.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2800ms);
        const Seen seen = TakeSeen();
        EXPECT_EQ(seen.dialogs, std::vector<int>{ids::kFetchProgressDialog});
        EXPECT_EQ(seen.boxes,
                  (std::vector<Box>{{"Icons were found for 4 of 8 sites.", "information", "ok"}}));
        EXPECT_EQ(RowsWithIcons(), (Groups{"a.test", "b.test", "d.test", "f.test"}));
        EXPECT_EQ(*SiteIconOf(Site("a.test")), pngA);
        EXPECT_EQ(*SiteIconOf(Site("b.test")), icoB);
        EXPECT_EQ(*SiteIconOf(Site("f.test")), pngF);
        // The link in the body was not read; the SVG with a script was dropped, then the
        // missing /favicon.ico; the broken PNG and the huge icon were dropped.
        for (const char* host : {"g.test", "h.test", "i.test", "slow.test"})
            EXPECT_EQ(SiteIconOf(Site(host)), nullptr) << host;
        EXPECT_EQ(server.CountRequests("GET", "/late.png"), 0u);
        EXPECT_EQ(server.CountRequests("GET", "/missing.png"), 1u);
        // Kept once a site, in the store at once.
        EXPECT_TRUE(h.KeyExists(HKEY_CURRENT_USER, kIcons));
    });
    RunProgram([&] {
        EXPECT_EQ(SiteIconCount(), 4u);
        EXPECT_EQ(RowsWithIcons(), (Groups{"a.test", "b.test", "d.test", "f.test"}));
        EXPECT_EQ(*SiteIconOf(Site("f.test") + "some/page.html"), pngF);
    });
}

TEST_F(FetchIconsTest, FetchIconsOfTheCollectionAsksFirstAndCancelKeepsWhatWasFound) {
    StoreSites({"a.test", "slow.test"});
    RunProgram([&] {
        TakeSeen();
        h.host.AnswerMessage(IDCANCEL);
        h.Command(ids::kFetchIcons);
        EXPECT_EQ(TakeBoxes(), (std::vector<Box>{{"Fetch Icons asks each of the 2 sites of the "
                                                  "collection for its icon.\n\nFetch them now?",
                                                  "question", "okcancel"}}));
        EXPECT_TRUE(server.Requests().empty());

        h.host.AnswerMessage(IDOK);
        h.host.AnswerDialog({ids::kFetchProgressDialog, {}, false});
        h.Command(ids::kFetchIcons);
        const std::vector<Box> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, "Fetch Icons was cancelled. Icons were found for 0 of 2 sites.");
        EXPECT_EQ(SiteIconCount(), 0u);
    });
}

TEST_F(FetchIconsTest, NothingIsFetchedWithoutTheUsersCommandUnlessTheSettingIsOn) {
    Store("Web", "Mail", "mailto:someone@example.org");
    RunProgram([&] {
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, "A"}, {ids::kUrlEdit, Site("a.test")}}, true});
        h.Command(ids::kAddUrl);
        EXPECT_EQ(g_bookmarks.size(), 2u);
        EXPECT_TRUE(server.Requests().empty());
        EXPECT_FALSE(Checked(ids::kFetchNewIcons));
        h.Command(ids::kFetchNewIcons);
        EXPECT_TRUE(Checked(ids::kFetchNewIcons));
    });
    RunProgram([&] {
        // The setting is kept; a bookmark added now brings its site's icon.
        EXPECT_TRUE(Checked(ids::kFetchNewIcons));
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, "F"}, {ids::kUrlEdit, Site("f.test")}}, true});
        h.Command(ids::kAddUrl);
        EXPECT_EQ(*SiteIconOf(Site("f.test")), pngF);
        EXPECT_EQ(server.CountRequests("GET", "/img/a.png"), 0u);
    });
}

TEST(IconFetch, AThousandSitesOnTheLoopbackServer) {
    LoopbackHttpServer server;
    const std::string png = iconbytes::Png(16, 16);
    server.Route("/", Answer{.body = "<head><link rel=icon href=/i.png></head>"});
    server.Route("/i.png", Answer{.body = png});
    linkcheck::Options& options = fetchicons::FetchOptions();
    const linkcheck::Options saved = options;
    std::vector<std::string> addresses;
    for (int i = 0; i < 1000; ++i) {
        const std::string host = "site" + std::to_string(i) + ".test";
        options.resolve.push_back(server.ResolveEntry(host));
        addresses.push_back(server.Url("/", host));
    }
    fetchicons::IconFetch fetch(fetchicons::SitesOf(addresses));
    const auto started = std::chrono::steady_clock::now();
    fetch.Start();
    fetch.RunToEnd();
    const auto took = std::chrono::steady_clock::now() - started;
    options = saved;
    EXPECT_EQ(fetch.FoundIcons().size(), 1000u);
    // The target is 5 s (bench/ measures it); a loaded test machine gets room.
    EXPECT_LT(took, 20s);
    EXPECT_LE(server.MaxOpenConnections(), 8);
}

// Bytes that gzip unpacks into `unpacked` zero bytes.
std::string GzipOfZeros(std::size_t unpacked) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY),
              Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (std::size_t left = unpacked; left > 0 || z.avail_in > 0;) {
        const bool last = left <= zeros.size();
        const std::size_t piece = last ? left : zeros.size();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(piece);
        left -= piece;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
        if (last) break;
    }
    deflateEnd(&z);
    return out;
}

// Sites that answer as no site should: redirect loops and endless chains, a body that never
// comes, a gzip bomb as page and as icon. Each costs at most its time budget, nothing is kept
// of them, and the one sound site gets its icon all the same.
TEST(IconFetch, HostileSitesEndInTimeAndKeepNothing) {
    LoopbackHttpServer server;
    const std::string png = iconbytes::Png(16, 16);
    // A gigabyte of zeros in about a megabyte.
    const std::string bomb = GzipOfZeros(std::size_t{1} << 30);
    const std::vector<std::pair<std::string, std::string>> gzipped = {
        {"Content-Encoding", "gzip"}, {"Content-Type", "image/x-icon"}};
    server.Route("/", [&](const Request& r) -> Answer {
        if (r.host == "loop.test") return {.status = 302, .location = "/"};
        if (r.host == "chain.test") return {.status = 301, .location = "/r?0"};
        if (r.host == "late.test")
            return {.body = "<head><link rel=icon href=/i.png>", .bodyDelay = 5000ms};
        if (r.host == "bomb.test") return {.headers = gzipped, .body = bomb};
        return {.body = "<head><link rel=icon href=/i.png></head>"};
    });
    server.Route("/r", [](const Request& r) -> Answer {
        return {.status = 302, .location = r.target + "x"};
    });
    server.Route("/i.png", [&](const Request& r) -> Answer {
        if (r.host == "bombicon.test") return {.headers = gzipped, .body = bomb};
        return {.body = png};
    });
    server.Route("/favicon.ico", [&](const Request& r) -> Answer {
        if (r.host == "loop.test") return {.status = 307, .location = "/favicon.ico"};
        if (r.host == "chain.test") return {.status = 302, .location = "/r?0"};
        return {.headers = gzipped, .body = bomb};
    });
    linkcheck::Options& options = fetchicons::FetchOptions();
    const linkcheck::Options saved = options;
    options.timeout = 1500ms;
    std::vector<std::string> addresses;
    for (const char* host :
         {"ok.test", "loop.test", "chain.test", "late.test", "bomb.test", "bombicon.test"}) {
        options.resolve.push_back(server.ResolveEntry(host));
        addresses.push_back(server.Url("/", host));
    }
    fetchicons::IconFetch fetch(fetchicons::SitesOf(addresses));
    const auto started = std::chrono::steady_clock::now();
    fetch.Start();
    fetch.RunToEnd();
    const auto took = std::chrono::steady_clock::now() - started;
    options = saved;
    ASSERT_EQ(fetch.FoundIcons().size(), 1u);
    EXPECT_EQ(fetch.FoundIcons()[0].bytes, png);
    // Three steps of a site's budget at most, with room for a loaded machine.
    EXPECT_LT(took, 10s);
    // Nothing is asked packed, so nothing is unpacked.
    for (const Request& request : server.Requests())
        EXPECT_EQ(request.headers.count("accept-encoding"), 0u) << request.host << request.path;
}

}  // namespace
}  // namespace commands_test
