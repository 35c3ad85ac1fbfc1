// The link checker against a real HTTP server on 127.0.0.1: the verdict of every kind of
// answer, HEAD and GET, timeouts, the connection limits as the server sees them, cancel,
// progress, and driving it from an event loop as the window will.

#include "linkcheck/linkcheck.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "support/httpserver.h"

namespace linkcheck {
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Verdict. Without it a failed EXPECT_EQ on two verdicts would not show their names.
void PrintTo(Verdict verdict, std::ostream* out) {
    *out << VerdictName(verdict);
}
}  // namespace linkcheck

namespace {

using namespace std::chrono_literals;
using linkcheck::LinkChecker;
using linkcheck::LinkResult;
using linkcheck::Options;
using linkcheck::Verdict;
using Answer = LoopbackHttpServer::Answer;
using Clock = std::chrono::steady_clock;

// Fast() points each of these names at the loopback server, so no lookup leaves the machine. The
// limit tests need more than four of them: with four hosts at two connections each, the per-host
// limit alone would already hold the total to eight.
const std::vector<std::string> kHosts = {"a.test", "b.test", "c.test",
                                         "d.test", "e.test", "f.test"};

// The query value of name in a request target ("/hop?n=3" gives 3), or -1.
int QueryNumber(const std::string& target, const std::string& name) {
    // The search text includes the question mark, so only the first parameter of a query is found.
    const auto at = target.find("?" + name + "=");
    // The 2 skips the question mark and the equals sign: in "/hop?n=3" the match is at 4, the name
    // is 1 long, and the number starts at 7. A parameter without digits makes std::stoi throw.
    return at == std::string::npos ? -1 : std::stoi(target.substr(at + name.size() + 2));
}

// GoogleTest builds a new fixture for each test, so routes, request counts and connection peaks
// start fresh every time.
class LinkCheckTest : public ::testing::Test {
  protected:
    // The connection limits are left at their defaults, which the tests for two per host and eight
    // in all rely on. A test that needs other timeouts or limits changes the returned copy.
    Options Fast() const {
        Options options;
        options.timeout = 3s;
        options.connectTimeout = 3s;
        for (const std::string& host : kHosts) options.resolve.push_back(server.ResolveEntry(host));
        return options;
    }

    // The address holds a host name, so the checker treats it as a name that was found. Tests that
    // need a bare IP address call server.Url(path) without a host instead.
    std::string At(const std::string& path, const std::string& host = "a.test") const {
        return server.Url(path, host);
    }

    std::vector<LinkResult> CheckAll(const std::vector<std::string>& urls) {
        return CheckAll(urls, Fast());
    }

    // The id of each address is its position in urls, so a test can match results[i] to urls[i].
    // All addresses go in before the run, because Add throws once the checker has started.
    std::vector<LinkResult> CheckAll(const std::vector<std::string>& urls, const Options& options) {
        LinkChecker checker(options);
        for (std::size_t i = 0; i < urls.size(); ++i) checker.Add(std::to_string(i), urls[i]);
        checker.RunToEnd();
        EXPECT_TRUE(checker.Done());
        // The results are returned by value, as the checker itself ends with this call.
        return checker.Results();
    }

    // As a member it outlives the checkers that the test bodies create, so no checker is left with
    // requests to a server that is already gone.
    LoopbackHttpServer server;
};

// All cases run in one check, so they also share its connection limits and its knowledge of which
// names were found. Each route below is one kind of answer, and the table says what the checker
// must make of it.
TEST_F(LinkCheckTest, EveryKindOfAnswerGetsItsVerdict) {
    server.Route("/ok", Answer{});
    server.Route("/missing", {.status = 404});
    server.Route("/gone", {.status = 410});
    // 301 and 308 are permanent and should yield Moved with a new address. 302, 303 and 307, and
    // 300 when it has a Location, are followed too but leave the link Alive at its old address.
    server.Route("/perm", {.status = 301, .location = "/ok"});
    server.Route("/perm308", {.status = 308, .location = "/ok"});
    server.Route("/found", {.status = 302, .location = "/ok"});
    server.Route("/seeother", {.status = 303, .location = "/ok"});
    server.Route("/temp307", {.status = 307, .location = "/ok"});
    server.Route("/choices", {.status = 300, .location = "/ok"});
    server.Route("/choices-bare", {.status = 300});
    // In a chain, the new address is the last one reached by permanent redirects alone, counted
    // from the start. /perm-perm goes 301, 301 and gives /ok; /perm-temp goes 301, 302 and gives
    // /found; /temp-perm begins with a 302 and gives none.
    server.Route("/perm-perm", {.status = 301, .location = "/perm"});
    server.Route("/perm-temp", {.status = 301, .location = "/found"});
    server.Route("/temp-perm", {.status = 302, .location = "/perm"});
    // When a permanent redirect ends at a page that is not live, the verdict is that of the end
    // page and no new address is offered, so a dead target never replaces the old link.
    server.Route("/perm-missing", {.status = 301, .location = "/missing"});
    server.Route("/perm-forbidden", {.status = 301, .location = "/forbidden"});
    server.Route("/perm-other-host", {.status = 301, .location = At("/ok", "b.test")});
    // Resolved against /rel/deep the base directory is /rel/, so "../ok" becomes /ok. Joining the
    // strings without resolving the dots would give another final address.
    server.Route("/rel/deep", {.status = 302, .location = "../ok"});
    server.Route("/loop-a", {.status = 302, .location = "/loop-b"});
    server.Route("/loop-b", {.status = 302, .location = "/loop-a"});
    server.Route("/self", {.status = 301, .location = "/self"});
    // Each answer redirects to a count one lower until n reaches 0: n=10 takes exactly ten
    // redirects and is still allowed, n=11 takes eleven and is over the limit.
    server.Route("/hop", [](const LoopbackHttpServer::Request& request) {
        const int left = QueryNumber(request.target, "n");
        if (left <= 0) return Answer{};
        return Answer{.status = 302, .location = "/hop?n=" + std::to_string(left - 1)};
    });
    server.Route("/no-location", {.status = 301});
    server.Route("/not-modified", {.status = 304});
    // The next two targets cannot be asked over HTTP. The checker must stop there, report the
    // target as the final address and keep the status of the redirect.
    server.Route("/to-mail", {.status = 302, .location = "mailto:someone@example.test"});
    server.Route("/to-ftp", {.status = 301, .location = "ftp://files.example.test/x"});
    server.Route("/unauthorized", {.status = 401});
    server.Route("/forbidden", {.status = 403});
    server.Route("/busy", {.status = 429});
    server.Route("/error", {.status = 500});
    server.Route("/unavailable", {.status = 503});
    server.Route("/bad", {.status = 400});
    server.Route("/legal", {.status = 451});
    server.Route("/nohead", {.refuseHead = true});
    // The routes from here on answer HEAD and GET differently. Only the GET tells the truth about
    // the page, so a refusal, a 404 or a broken connection on HEAD must not decide the verdict.
    server.Route("/nohead501", [](const LoopbackHttpServer::Request& request) {
        return request.method == "HEAD" ? Answer{.status = 501} : Answer{};
    });
    server.Route("/head-missing", [](const LoopbackHttpServer::Request& request) {
        return request.method == "HEAD" ? Answer{.status = 404} : Answer{};
    });
    server.Route("/head-hangs-up", [](const LoopbackHttpServer::Request& request) {
        return request.method == "HEAD" ? Answer{.hangUp = true} : Answer{};
    });
    server.Route("/hangs-up", {.hangUp = true});
    // The first request has no cookie and is sent back to the same address with one; the second
    // carries "seen=1" and gets the page. The checker must therefore keep cookies along a chain,
    // and must not take one return to the same address for a loop, while /self above still has to
    // be found as one.
    server.Route("/cookie", [](const LoopbackHttpServer::Request& request) {
        const auto cookie = request.headers.find("cookie");
        if (cookie != request.headers.end() && cookie->second == "seen=1") return Answer{};
        return Answer{.status = 302, .location = "/cookie", .headers = {{"Set-Cookie", "seen=1"}}};
    });
    // Declared here so that it lives until the check is over, since closedUrl below uses its port.
    const ClosedPort closed;

    struct Case {
        const char* name;
        std::string url;
        Verdict verdict;
        // The status of the first answer, not of the last: a 301 that leads to a 404 is expected
        // as 301. When a GET replaces a failed HEAD, the GET's status counts, and 0 means that no
        // HTTP answer came.
        int status;
        std::string finalUrl;
        // Filled only for Moved; an empty string here demands that the checker offers no new
        // address.
        std::string newUrl;
        std::string reason;  // a part of the reason
    };
    const std::string closedUrl = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/";
    // The same port spoken to with https: the plain server cannot complete a TLS handshake.
    // Something does answer there, so the link is expected as Refused and not as Dead.
    const std::string tlsUrl = "https://a.test:" + std::to_string(server.Port()) + "/ok";
    // The order matters only in that a row's index becomes its id. The row for nosuch.invalid can
    // be Dead because a.test is found in the same check; alone it would be Refused. A fragment
    // such as #part is expected to survive the redirect in both addresses.
    const std::vector<Case> cases = {
        {"200", At("/ok"), Verdict::Alive, 200, At("/ok"), "", "OK"},
        {"404", At("/missing"), Verdict::Dead, 404, At("/missing"), "", "not found (404)"},
        {"410", At("/gone"), Verdict::Dead, 410, At("/gone"), "", "gone (410)"},
        {"301 to a live page", At("/perm"), Verdict::Moved, 301, At("/ok"), At("/ok"),
         "moved permanently (301)"},
        {"308 to a live page", At("/perm308"), Verdict::Moved, 308, At("/ok"), At("/ok"), "308"},
        {"301 then 301: the last permanent target", At("/perm-perm"), Verdict::Moved, 301,
         At("/ok"), At("/ok"), "301"},
        {"301 then 302: the permanent target, not the temporary stop", At("/perm-temp"),
         Verdict::Moved, 301, At("/ok"), At("/found"), "301"},
        {"301 to another host", At("/perm-other-host"), Verdict::Moved, 301, At("/ok", "b.test"),
         At("/ok", "b.test"), "301"},
        {"301 keeps the fragment", At("/perm#part"), Verdict::Moved, 301, At("/ok#part"),
         At("/ok#part"), "301"},
        {"302 keeps the old address", At("/found"), Verdict::Alive, 302, At("/ok"), "",
         "OK after 1 redirect"},
        {"303", At("/seeother"), Verdict::Alive, 303, At("/ok"), "", "OK"},
        {"307", At("/temp307"), Verdict::Alive, 307, At("/ok"), "", "OK"},
        {"300 with a Location", At("/choices"), Verdict::Alive, 300, At("/ok"), "", "OK"},
        {"302 then 301 stays", At("/temp-perm"), Verdict::Alive, 302, At("/ok"), "",
         "OK after 2 redirects"},
        {"relative Location", At("/rel/deep"), Verdict::Alive, 302, At("/ok"), "", "OK"},
        {"a cookie and back to itself", At("/cookie"), Verdict::Alive, 302, At("/cookie"), "",
         "OK after 1 redirect"},
        {"10 redirects", At("/hop?n=10"), Verdict::Alive, 302, At("/hop?n=0"), "",
         "OK after 10 redirects"},
        {"11 redirects", At("/hop?n=11"), Verdict::Dead, 302, At("/hop?n=0"), "",
         "more than 10 redirects"},
        {"redirect loop", At("/loop-a"), Verdict::Dead, 302, At("/loop-a"), "", "redirect loop"},
        {"redirect to itself", At("/self"), Verdict::Dead, 301, At("/self"), "", "redirect loop"},
        {"301 to a missing page", At("/perm-missing"), Verdict::Dead, 301, At("/missing"), "",
         "not found (404)"},
        {"301 to a forbidden page", At("/perm-forbidden"), Verdict::Refused, 301, At("/forbidden"),
         "", "forbidden (403)"},
        {"3xx without Location", At("/no-location"), Verdict::Refused, 301, At("/no-location"), "",
         "redirect without a usable address"},
        {"300 without Location", At("/choices-bare"), Verdict::Refused, 300, At("/choices-bare"),
         "", "HTTP 300"},
        {"304", At("/not-modified"), Verdict::Refused, 304, At("/not-modified"), "", "HTTP 304"},
        {"redirect to mailto", At("/to-mail"), Verdict::Refused, 302, "mailto:someone@example.test",
         "", "non-web address"},
        {"redirect to ftp", At("/to-ftp"), Verdict::Refused, 301, "ftp://files.example.test/x", "",
         "non-web address"},
        {"401", At("/unauthorized"), Verdict::Refused, 401, At("/unauthorized"), "", "401"},
        {"403", At("/forbidden"), Verdict::Refused, 403, At("/forbidden"), "", "forbidden (403)"},
        {"429", At("/busy"), Verdict::Refused, 429, At("/busy"), "", "429"},
        {"500", At("/error"), Verdict::Refused, 500, At("/error"), "", "server error (500)"},
        {"503", At("/unavailable"), Verdict::Refused, 503, At("/unavailable"), "", "503"},
        {"other 4xx: 400", At("/bad"), Verdict::Refused, 400, At("/bad"), "", "HTTP 400"},
        {"other 4xx: 451", At("/legal"), Verdict::Refused, 451, At("/legal"), "", "HTTP 451"},
        {"405 on HEAD, GET 200", At("/nohead"), Verdict::Alive, 200, At("/nohead"), "", "OK"},
        {"501 on HEAD, GET 200", At("/nohead501"), Verdict::Alive, 200, At("/nohead501"), "", "OK"},
        {"404 on HEAD, GET 200", At("/head-missing"), Verdict::Alive, 200, At("/head-missing"), "",
         "OK"},
        {"HEAD breaks off, GET 200", At("/head-hangs-up"), Verdict::Alive, 200,
         At("/head-hangs-up"), "", "OK"},
        {"no answer at all", At("/hangs-up"), Verdict::Refused, 0, At("/hangs-up"), "",
         "no valid answer"},
        {"closed port", closedUrl, Verdict::Dead, 0, closedUrl, "", "connection refused"},
        {"no such host", "http://nosuch.invalid/", Verdict::Dead, 0, "http://nosuch.invalid/", "",
         "no such host"},
        {"TLS to a plain server", tlsUrl, Verdict::Refused, 0, tlsUrl, "",
         "TLS: the secure connection failed"},
        {"malformed", "http://", Verdict::Dead, 0, "http://", "", "malformed address"},
    };

    std::vector<std::string> urls;
    for (const Case& c : cases) urls.push_back(c.url);
    const std::vector<LinkResult> results = CheckAll(urls);
    // An assertion that ends the test, as the loop below indexes results by the positions in
    // cases.
    ASSERT_EQ(results.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const LinkResult& r = results[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.id, std::to_string(i));
        EXPECT_EQ(r.url, c.url);
        EXPECT_EQ(r.verdict, c.verdict) << r.reason;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.finalUrl, c.finalUrl);
        EXPECT_EQ(r.newUrl, c.newUrl);
        // Only a part has to match, so that a row can pin the telling words or the number and
        // leave the rest of the text free.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
}

// A name that cannot be looked up is a dead link only when another host name of the same
// check was found; a machine without a network fails every lookup alike, and then nothing is
// dead for it. IP addresses and localhost need no lookup, so they prove nothing.
TEST_F(LinkCheckTest, AFailedLookupIsDeadOnlyWhenAnotherNameWasFound) {
    server.Route("/ok", Answer{});
    ClosedPort closed;
    Options options = Fast();
    // A lookup the machine's resolver is slow to refuse must still end as a failed lookup.
    options.timeout = options.connectTimeout = 30s;
    options.resolve.push_back("closed.test:" + std::to_string(closed.Port()) + ":127.0.0.1");
    const std::string closedName = "http://closed.test:" + std::to_string(closed.Port()) + "/";
    const std::string localhost = "http://localhost:" + std::to_string(server.Port()) + "/ok";
    struct Case {
        const char* what;
        std::string other;  // checked together with http://nosuch.invalid/
        Verdict lookup;     // the verdict of http://nosuch.invalid/
        bool unreachable;
    };
    // The first two rows prove that lookups work, so the failed one is Dead. The last three prove
    // nothing, so the same failure becomes Refused and the network counts as unreachable.
    const Case cases[] = {
        {"a name that answers", At("/ok"), Verdict::Dead, false},
        {"a name found whose port is closed", closedName, Verdict::Dead, false},
        {"another name that fails", "http://other.invalid/", Verdict::Refused, true},
        {"an IP address", server.Url("/ok"), Verdict::Refused, true},
        {"localhost", localhost, Verdict::Refused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkChecker checker(options);
        // The failing name is added before and after the other address, so its verdict must not
        // depend on which of them is finished first.
        checker.Add("lookup", "http://nosuch.invalid/");
        checker.Add("other", c.other);
        // A second page on the same missing host. Both must get the same verdict.
        checker.Add("again", "http://nosuch.invalid/page");
        checker.RunToEnd();
        EXPECT_EQ(checker.NetworkSeemsUnreachable(), c.unreachable);
        for (const std::size_t i : {0u, 2u}) {
            const LinkResult& r = checker.Results()[i];
            EXPECT_EQ(r.verdict, c.lookup) << r.reason;
            // The reason changes along with the verdict: the same failure reads as a fact about
            // the host in one case and as a lookup that told nothing in the other.
            EXPECT_EQ(r.reason, c.unreachable ? "name lookup failed" : "no such host");
        }
    }
    // The other address keeps its own verdict either way.
    LinkChecker checker(options);
    checker.Add("lookup", "http://nosuch.invalid/");
    // This address has its own answer, a 404, so it stays Dead even though the network seems
    // unreachable by name.
    checker.Add("ip", server.Url("/missing"));
    checker.RunToEnd();
    EXPECT_TRUE(checker.NetworkSeemsUnreachable());
    EXPECT_EQ(checker.Results()[1].verdict, Verdict::Dead);
    // Nothing failed to be looked up.
    LinkChecker fine(options);
    // No name was found here either, but none failed. It takes a failed lookup, not just the
    // absence of a found name, to call the network unreachable.
    fine.Add("ip", server.Url("/ok"));
    fine.RunToEnd();
    EXPECT_FALSE(fine.NetworkSeemsUnreachable());
}

// A cancel settles the failed lookups too, counting a name whose request was under way.
TEST_F(LinkCheckTest, ACancelSettlesFailedLookupsByTheNamesFoundSoFar) {
    // Slower than any lookup, however loaded the machine's resolver is.
    server.Route("/slow", {.delay = 60s});
    const struct {
        const char* what;
        std::string slow;
        Verdict lookup;
    } cases[] = {
        {"a name under way", At("/slow"), Verdict::Dead},
        {"an IP address under way", server.Url("/slow"), Verdict::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options options = Fast();
        // A lookup the machine's resolver is slow to refuse must still end as a failed lookup.
        options.timeout = options.connectTimeout = 90s;
        LinkChecker checker(options);
        checker.Add("lookup", "http://nosuch.invalid/");
        checker.Add("slow", c.slow);
        checker.Start();
        // The three times depend on each other: the wait ends after 50 s, before the server
        // answers at 60 s and before the checker gives up at 90 s. So the one finished address can
        // only be the failed lookup.
        const auto deadline = Clock::now() + 50s;
        // A poll without descriptors is just a pause of 1 ms; the checker moves on only inside
        // Pump.
        while (checker.GetProgress().checked < 1 && Clock::now() < deadline) {
            ::poll(nullptr, 0, 1);
            checker.Pump();
        }
        ASSERT_EQ(checker.GetProgress().checked, 1u);
        // The slow request has reached the server.
        while (server.CountRequests("HEAD", "/slow") == 0 && Clock::now() < deadline) {
            ::poll(nullptr, 0, 1);
            checker.Pump();
        }
        // The slow request is still open here. For a.test it shows that a name was found, although
        // no answer came; for the IP address it shows nothing about lookups.
        checker.Cancel();
        EXPECT_EQ(checker.Results()[0].verdict, c.lookup) << checker.Results()[0].reason;
        EXPECT_EQ(checker.NetworkSeemsUnreachable(), c.lookup == Verdict::Refused);
        EXPECT_EQ(checker.Results()[1].verdict, Verdict::Unchecked);
        // Both rounds use the same path, so without the reset the second round's wait for the slow
        // request would be satisfied by the first round's.
        server.ResetCounts();
    }
}

TEST_F(LinkCheckTest, AsksWithHeadAndFallsBackToGetOnlyWhenHeadIsRefused) {
    server.Route("/ok", Answer{});
    server.Route("/nohead", {.refuseHead = true});
    server.Route("/missing", {.status = 404});
    // A GET stops after the headers: a page whose body is slow to come costs nothing.
    server.Route("/nohead-slow-body", {.refuseHead = true, .bodyDelay = 5s});

    const auto start = Clock::now();
    const std::vector<LinkResult> results =
        CheckAll({At("/ok"), At("/nohead"), At("/missing"), At("/nohead-slow-body")});
    // The bound is below the body delay of 5 s, so a checker that waited for the body would fail
    // here.
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(results[0].verdict, Verdict::Alive);
    EXPECT_EQ(results[1].verdict, Verdict::Alive);
    EXPECT_EQ(results[2].verdict, Verdict::Dead);
    EXPECT_EQ(results[3].verdict, Verdict::Alive);

    EXPECT_EQ(server.CountRequests("HEAD", "/ok"), 1u);
    EXPECT_EQ(server.CountRequests("GET", "/ok"), 0u);
    EXPECT_EQ(server.CountRequests("HEAD", "/nohead"), 1u);
    EXPECT_EQ(server.CountRequests("GET", "/nohead"), 1u);
    // A 404 from HEAD is confirmed with GET before the link is called dead.
    EXPECT_EQ(server.CountRequests("HEAD", "/missing"), 1u);
    EXPECT_EQ(server.CountRequests("GET", "/missing"), 1u);
    // This covers the GET requests too, so the fallback must identify itself in the same way as
    // the HEAD.
    for (const LoopbackHttpServer::Request& request : server.Requests()) {
        EXPECT_EQ(request.headers.at("user-agent"), linkcheck::DefaultUserAgent());
        EXPECT_EQ(request.host, "a.test");
    }
    // A search backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(linkcheck::DefaultUserAgent().rfind("Vellumark/", 0), 0u);
    EXPECT_NE(linkcheck::DefaultUserAgent().find("(link check)"), std::string::npos);
}

TEST_F(LinkCheckTest, SlowAnswerPastTheTimeoutIsRefusedInTime) {
    server.Route("/slow", {.delay = 5s});
    // The redirect itself is answered at once; the time is lost at its target, on the second hop.
    server.Route("/chain", {.status = 302, .location = "/slow"});
    Options options = Fast();
    options.timeout = 400ms;

    const auto start = Clock::now();
    const std::vector<LinkResult> results = CheckAll({At("/slow"), At("/chain")}, options);
    const auto took = Clock::now() - start;
    // The lower bound shows that the timeout really ran, with 50 ms to spare for the clock. The
    // upper one is far below the server's 5 s, so the answer was not waited for.
    EXPECT_GE(took, 350ms);
    EXPECT_LT(took, 2s);
    EXPECT_EQ(results[0].verdict, Verdict::Refused);
    EXPECT_EQ(results[0].reason, "timed out");
    EXPECT_EQ(results[0].status, 0);
    // The whole chain shares one timeout; the redirect's answer is kept as the first status.
    EXPECT_EQ(results[1].verdict, Verdict::Refused);
    EXPECT_EQ(results[1].reason, "timed out");
    EXPECT_EQ(results[1].status, 302);
    // The final address is the hop that did not answer, not the one the chain started from.
    EXPECT_EQ(results[1].finalUrl, At("/slow"));
}

TEST_F(LinkCheckTest, AddressesWaitingForAConnectionDoNotUseUpTheirTimeout) {
    server.Route("/slowish", {.delay = 250ms});
    Options options = Fast();
    options.timeout = 1s;
    std::vector<std::string> urls;
    // The differing queries keep the ten addresses from being merged as duplicates, while the
    // server still uses one route for them.
    for (int i = 0; i < 10; ++i) urls.push_back(At("/slowish?i=" + std::to_string(i)));

    // Two at a time on one host: five rounds of 250 ms, longer than the timeout of each.
    const auto start = Clock::now();
    const std::vector<LinkResult> results = CheckAll(urls, options);
    // Five rounds take about 1250 ms, so the last addresses finish after more than the 1 s
    // timeout. If the time counted from the start of the check, the fifth round would time out
    // between 1000 and 1250 ms.
    EXPECT_GE(Clock::now() - start, 1200ms);
    for (const LinkResult& result : results) {
        EXPECT_EQ(result.verdict, Verdict::Alive) << result.url << ": " << result.reason;
    }
    EXPECT_EQ(server.MaxOpenConnections("a.test"), 2);
}

TEST_F(LinkCheckTest, ServerSeesAtMostTwoConnectionsPerHostAndEightInAll) {
    // The delay makes the requests overlap. With instant answers the server might never see the
    // peak that the limits allow.
    server.Route("/wait", {.delay = 100ms});
    std::vector<std::string> urls;
    // Eight addresses on each of six hosts give 48, enough to keep all the connections busy for
    // several rounds.
    for (int i = 0; i < 8; ++i) {
        for (const std::string& host : kHosts)
            urls.push_back(At("/wait?i=" + std::to_string(i), host));
    }

    const std::vector<LinkResult> results = CheckAll(urls);
    for (const LinkResult& result : results) EXPECT_EQ(result.verdict, Verdict::Alive);
    // Six hosts could take twelve connections; the total limit holds it to eight.
    EXPECT_EQ(server.MaxOpenConnections(), 8);
    for (const std::string& host : kHosts) {
        EXPECT_LE(server.MaxOpenConnections(host), 2) << host;
        EXPECT_GE(server.MaxOpenConnections(host), 1) << host;
    }
    // One HEAD for each address: waiting for a free connection must neither drop a request nor
    // send it twice.
    EXPECT_EQ(server.CountRequests("HEAD", "/wait"), urls.size());
}

TEST_F(LinkCheckTest, LimitsAreOptions) {
    server.Route("/wait", {.delay = 100ms});
    Options options = Fast();
    // One connection per host means that the total of three can be reached only by using three
    // hosts at once, so both limits are at work in the same run.
    options.maxConnections = 3;
    options.maxPerHost = 1;
    std::vector<std::string> urls;
    for (int i = 0; i < 4; ++i) {
        for (const std::string& host : kHosts)
            urls.push_back(At("/wait?i=" + std::to_string(i), host));
    }

    // The verdicts are not looked at; what counts is what the server saw.
    CheckAll(urls, options);
    EXPECT_EQ(server.MaxOpenConnections(), 3);
    for (const std::string& host : kHosts) EXPECT_LE(server.MaxOpenConnections(host), 1) << host;
}

TEST_F(LinkCheckTest, CancelStopsAtOnceAndKeepsWhatWasFound) {
    server.Route("/ok", Answer{});
    server.Route("/slow", {.delay = 10s});
    LinkChecker checker(Fast());
    // The fast addresses are on a.test and the slow ones on b.test. On one host the slow ones
    // could hold both connections and keep the fast ones waiting.
    for (int i = 0; i < 4; ++i)
        checker.Add("fast" + std::to_string(i), At("/ok?i=" + std::to_string(i)));
    // At two connections per host, two of the six are under way at the cancel and four still wait
    // for their turn. Both kinds must end as Unchecked.
    for (int i = 0; i < 6; ++i) {
        checker.Add("slow" + std::to_string(i), At("/slow?i=" + std::to_string(i), "b.test"));
    }
    checker.Start();
    const auto deadline = Clock::now() + 5s;
    while (checker.GetProgress().checked < 4 && Clock::now() < deadline) {
        ::poll(nullptr, 0, 1);
        checker.Pump();
    }
    ASSERT_EQ(checker.GetProgress().checked, 4u);
    ASSERT_FALSE(checker.Done());

    const auto start = Clock::now();
    checker.Cancel();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_TRUE(checker.Done());
    EXPECT_FALSE(checker.Pump());
    // After a cancel an event loop has nothing left to wait for: no sockets, and -1 for no timer.
    EXPECT_TRUE(checker.Sockets().empty());
    EXPECT_EQ(checker.TimeoutMs(), -1);
    // Cancelled addresses do not count as checked, so progress stays at 4 of 10 even though the
    // checker is done.
    EXPECT_EQ(checker.GetProgress().checked, 4u);
    EXPECT_EQ(checker.GetProgress().total, 10u);
    const std::vector<LinkResult>& results = checker.Results();
    ASSERT_EQ(results.size(), 10u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(results[i].id, "fast" + std::to_string(i));
        EXPECT_EQ(results[i].verdict, Verdict::Alive);
    }
    for (int i = 4; i < 10; ++i) {
        EXPECT_EQ(results[i].verdict, Verdict::Unchecked);
        EXPECT_EQ(results[i].reason, "cancelled");
    }
    checker.RunToEnd();  // nothing left to run: returns at once
    EXPECT_EQ(results[4].verdict, Verdict::Unchecked);
}

TEST_F(LinkCheckTest, ProgressCountsWebAddressesAndDuplicatesAreAskedOnce) {
    server.Route("/ok", Answer{});
    server.Route("/slowish", {.delay = 50ms});
    LinkChecker checker(Fast());
    checker.Add("1", At("/ok"));
    // Blanks around an address are ignored for the request and for finding duplicates, but the
    // result below must give the address back exactly as it was added.
    checker.Add("2", "  " + At("/ok") + "\t");
    checker.Add("3", At("/ok"));
    checker.Add("mail", "mailto:someone@example.test");
    checker.Add("ftp", "ftp://files.example.test/");
    checker.Add("file", "file:///etc/hostname");
    checker.Add("script", "javascript:void(0)");
    // Without a scheme the address is skipped; the checker does not assume http.
    checker.Add("bare", "www.example.test");
    for (int i = 0; i < 5; ++i)
        checker.Add("s" + std::to_string(i), At("/slowish?i=" + std::to_string(i)));
    // Three times /ok and five slow ones make 8. Duplicates count one by one in the progress
    // although they share a request, and the five skipped addresses do not count at all.
    EXPECT_EQ(checker.GetProgress().total, 8u);
    EXPECT_EQ(checker.GetProgress().checked, 0u);

    checker.Start();
    // The set of addresses is fixed from the start on. The total stays 8 and the results stay 13,
    // so the rejected address leaves no trace.
    EXPECT_THROW(checker.Add("late", At("/ok")), std::logic_error);
    std::size_t last = 0;
    const auto deadline = Clock::now() + 10s;
    while (!checker.Done() && Clock::now() < deadline) {
        ::poll(nullptr, 0, 1);
        checker.Pump();
        const linkcheck::Progress progress = checker.GetProgress();
        // Progress may stand still but must not go back, or a display of it would jump.
        EXPECT_GE(progress.checked, last);
        EXPECT_EQ(progress.total, 8u);
        last = progress.checked;
    }
    ASSERT_TRUE(checker.Done());
    EXPECT_EQ(checker.GetProgress().checked, 8u);

    const std::vector<LinkResult>& results = checker.Results();
    ASSERT_EQ(results.size(), 13u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i].verdict, Verdict::Alive);
        EXPECT_EQ(results[i].finalUrl, At("/ok"));
    }
    EXPECT_EQ(results[1].url, "  " + At("/ok") + "\t");
    for (int i = 3; i < 8; ++i) {
        EXPECT_EQ(results[i].verdict, Verdict::Skipped) << results[i].url;
        EXPECT_EQ(results[i].reason, "not an http or https address");
    }
    EXPECT_EQ(server.CountRequests("HEAD", "/ok"), 1u);
    // One request for the three equal addresses and five for the slow ones. That also rules out
    // any request for a skipped address and any needless GET.
    EXPECT_EQ(server.Requests().size(), 6u);
}

TEST_F(LinkCheckTest, CheckerWithNothingToAskIsDoneAtStart) {
    LinkChecker checker(Fast());
    checker.Add("mail", "mailto:someone@example.test");
    // Even a checker with only skipped addresses is not done before Start, so a host can rely on
    // the same order of calls in every case.
    EXPECT_FALSE(checker.Done());
    checker.Start();
    EXPECT_TRUE(checker.Done());
    EXPECT_EQ(checker.GetProgress().total, 0u);
    checker.RunToEnd();
    EXPECT_EQ(checker.Results()[0].verdict, Verdict::Skipped);
}

// The way the window drives it: its own loop waits on Sockets() and TimeoutMs() and hands
// each event back; no call into the checker may wait for the network.
TEST_F(LinkCheckTest, EventLoopHostDrivesItThroughSocketsAndTimer) {
    server.Route("/ok", Answer{});
    server.Route("/late", {.delay = 1s});
    server.Route("/perm", {.status = 301, .location = "/ok"});
    server.Route("/missing", {.status = 404});
    LinkChecker checker(Fast());
    checker.Add("1", At("/late"));
    checker.Add("2", At("/perm", "b.test"));
    checker.Add("3", At("/missing", "c.test"));
    checker.Add("4", At("/late?again", "d.test"));

    auto longest = Clock::duration::zero();
    // Each call that may do work goes through this wrapper, which keeps the longest time. A call
    // that waited for the server's 1 s answer would show up at the end.
    const auto timed = [&](auto call) {
        const auto start = Clock::now();
        call();
        longest = std::max(longest, Clock::now() - start);
    };
    timed([&] { checker.Start(); });
    std::size_t socketsSeen = 0;
    const auto deadline = Clock::now() + 10s;
    while (!checker.Done() && Clock::now() < deadline) {
        // Asked for again in every round, because the checker opens and closes connections as it
        // goes and changes what it waits for on each.
        const std::vector<linkcheck::SocketWatch> watches = checker.Sockets();
        socketsSeen = std::max(socketsSeen, watches.size());
        std::vector<pollfd> fds;
        for (const linkcheck::SocketWatch& watch : watches) {
            fds.push_back(
                {watch.fd,
                 static_cast<short>((watch.read ? POLLIN : 0) | (watch.write ? POLLOUT : 0)), 0});
        }
        // A negative value means that the checker wants no timer. The loop then waits at most 1000
        // ms, so that it still gets to check its own deadline.
        const long timeout = checker.TimeoutMs();
        const int ready =
            ::poll(fds.data(), fds.size(), timeout < 0 ? 1000 : static_cast<int>(timeout));
        if (ready > 0) {
            for (const pollfd& fd : fds) {
                if (fd.revents == 0) continue;
                timed([&] {
                    // poll reports POLLHUP and POLLERR without being asked. They are passed on as
                    // readable so that the checker meets the failure; ignored, they would make
                    // poll return at once again and again.
                    checker.OnSocketReady(fd.fd, (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0,
                                          (fd.revents & POLLOUT) != 0);
                });
            }
        } else if (ready == 0 && timeout >= 0) {
            // Only when the checker asked for a timer: the loop's own limit of 1000 ms running out
            // is no event for it.
            timed([&] { checker.OnTimeout(); });
        }
    }
    ASSERT_TRUE(checker.Done());
    EXPECT_LT(longest, 500ms);  // well below the server's delay
    // At least two sockets at the same moment show that the addresses are checked side by side and
    // not one after another.
    EXPECT_GE(socketsSeen, 2u);
    const std::vector<LinkResult>& results = checker.Results();
    EXPECT_EQ(results[0].verdict, Verdict::Alive);
    EXPECT_EQ(results[1].verdict, Verdict::Moved);
    // The relative Location belongs to the host that sent it, so the new address is on b.test.
    EXPECT_EQ(results[1].newUrl, At("/ok", "b.test"));
    EXPECT_EQ(results[2].verdict, Verdict::Dead);
    EXPECT_EQ(results[3].verdict, Verdict::Alive);
}

}  // namespace

namespace linkcheck {
namespace {

// Fetching rather than checking: every request a GET, the final answer's body kept up to the
// limit, a longer one cut there or refused as too large; nothing kept of a dead address.
TEST(LinkFetch, KeepsTheBodyUpToItsLimit) {
    // The addresses below use the server's IP address, so the default options work without any
    // resolve entries.
    LoopbackHttpServer server;
    server.Route("/small", LoopbackHttpServer::Answer{.body = "0123456789"});
    server.Route("/large", LoopbackHttpServer::Answer{.body = std::string(5000, 'x')});
    // The redirect has a body of its own, which must not end up in the result in place of, or in
    // front of, the final page's.
    server.Route("/moved", LoopbackHttpServer::Answer{
                               .status = 302, .location = "/small", .body = "redirect text"});
    server.Route("/missing", LoopbackHttpServer::Answer{.status = 404, .body = "not here"});
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "refused");
        Options options;
        // Asking for the body is also what turns the requests into GET, as the count of HEAD
        // requests below shows.
        options.keepBody = 100;
        options.cutLongBody = cut;
        LinkChecker checker(options);
        for (const char* path : {"/small", "/large", "/moved", "/missing"})
            checker.Add(path, server.Url(path));
        checker.RunToEnd();
        const std::vector<LinkResult>& results = checker.Results();
        ASSERT_EQ(results.size(), 4u);
        EXPECT_EQ(results[0].body, "0123456789");
        EXPECT_EQ(results[1].verdict, cut ? Verdict::Alive : Verdict::Refused);
        // With the limit at 100, the 5000 bytes become exactly 100 when cutting is on. When it is
        // off nothing is kept, not even the part that had arrived.
        EXPECT_EQ(results[1].body, cut ? std::string(100, 'x') : std::string());
        EXPECT_EQ(results[1].bodyCut, cut);
        if (!cut) {
            EXPECT_EQ(results[1].reason, "too large");
        }
        EXPECT_EQ(results[2].body, "0123456789");
        EXPECT_EQ(results[3].verdict, Verdict::Dead);
        // The text of the 404 page would fit into the limit, so it is left out because of the
        // verdict and not because of its size.
        EXPECT_TRUE(results[3].body.empty());
        // The server is shared by both rounds and its counts are not reset, so the second round
        // confirms the first one as well.
        EXPECT_EQ(server.CountRequests("HEAD", "/small"), 0u);
    }
}

}  // namespace
}  // namespace linkcheck
