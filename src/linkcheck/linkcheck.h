#pragma once
// Checks web addresses (http and https) for dead, moved and live pages without ever blocking
// the thread that drives it. Pure C++ and libcurl; no window code.
//
// Driving it from an event loop (the window's single thread):
//   LinkChecker checker;
//   checker.Add(id, url) for every address, then checker.Start();
//   after EVERY call into the checker (Start, OnSocketReady, OnTimeout, Pump, Cancel):
//     - watch each entry of Sockets() for reading and/or writing (one QSocketNotifier per fd
//       and direction; drop the notifiers of fds that are no longer listed);
//     - arm one single-shot timer with TimeoutMs() (-1: no timer; 0: fire at once);
//     - show GetProgress(); when Done(), show Results().
//   a ready socket calls OnSocketReady(fd, readable, writable); the timer calls OnTimeout().
//   The set of sockets and the timeout change only inside those calls, so re-reading them
//   after each call is enough. Within one call libcurl may close a socket and get the same fd
//   for a new one: keep the notifiers keyed by fd and set their directions from the list.
//   Once Done(), Sockets() is empty and TimeoutMs() is -1: drop every notifier and the timer.
// A headless loop can instead poll(Sockets(), TimeoutMs()) and call Pump(), or call
// RunToEnd(), which blocks until every address is checked.
//
// Verdicts, from the answers of the first address and of each redirect followed:
//   alive    2xx, directly or after temporary redirects (300 with a Location, 302, 303, 307);
//            the old address stays.
//   moved    the first answer is a permanent redirect (301, 308) and the chain ends in 2xx.
//            newUrl is the target of the last permanent redirect of the chain's leading run of
//            permanent ones: in 301 A -> 301 B -> 302 C -> 200 it is B, since C is only a
//            temporary stop (a login or session page). A fragment of the old address is carried
//            over when the target has none.
//   dead     404 or 410 (also at the end of redirects), no such host (when another host name
//            of the same check was found; see NetworkSeemsUnreachable), connection refused
//            (ECONNREFUSED only), a redirect loop (an address reached a third time: one return
//            is allowed because sites set a cookie and send the client back, and cookies are
//            kept along a chain), more than the allowed redirects (10), or a malformed http(s)
//            address.
//   refused  kept, the link may be fine: 401, 403, 429, 5xx, a timeout, and the cases that
//            say nothing sure about the page: any other 4xx, any other status, TLS failures
//            (an untrusted certificate or a failed handshake), a network that cannot be
//            reached, a broken answer, a 3xx without a usable Location, a redirect to a
//            non-web scheme (mailto:, ftp:...: finalUrl shows it).
//   skipped  not an http or https address (mailto:, ftp:, file:, javascript:, no scheme at
//            all); never asked, not counted in Progress, for the caller to ignore.
//   unchecked  not answered yet, or cancelled before its answer.
// Each address gets a HEAD request first. A HEAD answered with anything but 2xx or 3xx (405
// and 501 among them, but also servers that answer HEAD with 404 or 403 while GET works), or
// that fails after connecting (no answer, a broken answer), is asked again with GET, and the
// GET's answer decides; once a chain needed GET it keeps using GET. A GET reads only the
// status and headers and then stops the body.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace linkcheck {

enum class Verdict { Unchecked, Alive, Moved, Refused, Dead, Skipped };

// "unchecked", "alive", "moved", "refused", "dead", "skipped".
const char* VerdictName(Verdict verdict);

struct LinkResult {
    std::string id;   // the caller's id, as given to Add
    std::string url;  // the address as given to Add
    Verdict verdict = Verdict::Unchecked;
    int status = 0;        // HTTP status of the first answer (the GET's when HEAD was refused)
    std::string finalUrl;  // where the chain ended: the last address asked, or the target of a
                           // redirect that was not followed (loop, too many, non-web)
    std::string newUrl;    // moved only: the address to put in place of url
    std::string reason;    // a short English text for the results list
    // With Options::keepBody: the body of the final answer (alive only), and whether it was
    // cut at keepBody bytes.
    std::string body;
    bool bodyCut = false;
};

struct Progress {
    std::size_t checked = 0;  // addresses with their verdict (skipped ones excluded)
    std::size_t total = 0;    // http and https addresses given
};

struct Options {
    // Per address: the time its requests take, added up over its redirects and a GET after
    // HEAD; time spent waiting for a free connection does not count.
    std::chrono::milliseconds timeout{10000};
    // Name lookup, TCP and TLS set-up of one request; keeps a hanging resolver from using the
    // whole timeout of every address.
    std::chrono::milliseconds connectTimeout{5000};
    int maxConnections = 8;  // at once, over all hosts
    int maxPerHost = 2;      // at once, per host name and port
    int maxRedirects = 10;
    std::string userAgent;  // empty: "Vellumark/VERSION (link check)"
    // Fetching rather than checking (a page's head, a site's icon): when above 0, every request
    // is a GET and the final answer's body is kept, at most keepBody bytes. A longer body is cut
    // there and the request ends as answered when cutLongBody is set; otherwise the address is
    // refused as "too large" and nothing of it is kept.
    std::size_t keepBody = 0;
    bool cutLongBody = false;
    // Entries for CURLOPT_RESOLVE ("host:port:address"), for tests that give names to the
    // loopback address.
    std::vector<std::string> resolve;
};

// One socket the checker waits on.
struct SocketWatch {
    int fd = -1;
    bool read = false;
    bool write = false;
};

// The default User-Agent: "Vellumark/VERSION (link check)".
std::string DefaultUserAgent();

class LinkChecker {
  public:
    explicit LinkChecker(Options options = {});
    ~LinkChecker();  // stops whatever still runs, like Cancel
    LinkChecker(const LinkChecker&) = delete;
    LinkChecker& operator=(const LinkChecker&) = delete;

    // Queues one address under the caller's id (ids need not be unique). Addresses that are
    // equal after trimming surrounding blanks are asked once and share the result. Only
    // before Start; throws std::logic_error after.
    void Add(std::string id, std::string url);
    // Begins checking; returns at once. Nothing runs before it.
    void Start();

    // Sockets to wait on, by fd, and the milliseconds until OnTimeout is due (-1: none).
    std::vector<SocketWatch> Sockets() const;
    long TimeoutMs() const;
    // The host's notifications: a watched socket is ready; the timer fired.
    void OnSocketReady(int fd, bool readable, bool writable);
    void OnTimeout();

    // Does whatever is ready now, without waiting: libcurl looks at each of Sockets() itself,
    // and the timer is delivered when due. Returns !Done().
    bool Pump();
    // Blocks (waiting in curl_multi_poll) until every address has its verdict.
    void RunToEnd();

    // Stops at once: every request still running is dropped; what was found stays, the rest
    // keeps Verdict::Unchecked with the reason "cancelled".
    void Cancel();

    bool Done() const;  // every address has its verdict, or Cancel was called
    Progress GetProgress() const;
    // One entry per Add, in the order added; complete once Done().
    const std::vector<LinkResult>& Results() const;

    // Once Done(): some host name could not be looked up and none could, which is what a
    // machine without a network (or without its name servers) sees. Such a failed lookup then
    // says nothing about the page: it is Verdict::Refused with the reason "name lookup failed".
    // Hosts given as IP addresses and localhost need no lookup and count neither way.
    bool NetworkSeemsUnreachable() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace linkcheck
