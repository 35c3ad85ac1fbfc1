// The link checker's libcurl transfers: the multi handle, each request set up, and its answer.

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "linkcheck/address.h"
#include "linkcheck/answers.h"
#include "linkcheck/checker.h"

namespace linkcheck {

LinkChecker::Impl::Impl(Options opts) : options(std::move(opts)) {
    InitCurlOnce();
    if (options.userAgent.empty()) options.userAgent = DefaultUserAgent();
    for (const std::string& entry : options.resolve) {
        curl_slist* grown = curl_slist_append(resolve, entry.c_str());
        if (!grown) throw std::bad_alloc();
        resolve = grown;
    }
    multi = curl_multi_init();
    if (!multi) throw std::runtime_error("libcurl: no multi handle");
    // Schedule applies these two limits to requests; here libcurl applies the same numbers to its
    // connections.
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long{options.maxConnections});
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, long{options.maxPerHost});
    // Through these callbacks libcurl tells which sockets to watch and when it wants to be called.
    // They receive this as a plain pointer, so the Impl must stay at its address while the multi
    // handle lives.
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::SocketCallback);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::TimerCallback);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
}

// The order matters: easy handles go before the multi handle they are in, and the resolve list
// goes last because the easy handles refer to it.
LinkChecker::Impl::~Impl() {
    DropEverything();
    curl_multi_cleanup(multi);
    curl_slist_free_all(resolve);
}

// Keeps sockets equal to what libcurl wants watched. A descriptor reported again overwrites its
// entry: CURL_POLL_INOUT sets both flags, and a later CURL_POLL_IN clears write.
int LinkChecker::Impl::SocketCallback(CURL*, curl_socket_t fd, int what, void* data, void*) {
    Impl* self = static_cast<Impl*>(data);
    if (what == CURL_POLL_REMOVE) {
        self->sockets.erase(fd);
    } else {
        SocketWatch& watch = self->sockets[fd];
        watch.fd = fd;
        watch.read = (what & CURL_POLL_IN) != 0;
        watch.write = (what & CURL_POLL_OUT) != 0;
    }
    return 0;
}

// libcurl gives a delay from now, or -1 for no timer. It is stored as a point in time, so
// TimeoutMs can work out what is left whenever it is asked.
int LinkChecker::Impl::TimerCallback(CURLM*, long ms, void* data) {
    Impl* self = static_cast<Impl*>(data);
    if (ms < 0) {
        self->timerDue.reset();
    } else {
        self->timerDue = Clock::now() + std::chrono::milliseconds(ms);
    }
    return 0;
}

// The status and headers are all a check needs: a GET stops where the body would begin,
// since a page's body may be large or slow to come.
size_t LinkChecker::Impl::StopBody(char*, size_t, size_t, void* data) {
    // Taking fewer bytes than offered ends the transfer with CURLE_WRITE_ERROR; this flag lets
    // Answered tell the intended stop from a real failure.
    static_cast<Check*>(data)->bodyStopped = true;
    return 0;
}

// A fetch keeps the body up to its limit; past it the request ends there.
size_t LinkChecker::Impl::KeepBody(char* bytes, size_t size, size_t count, void* data) {
    Check* check = static_cast<Check*>(data);
    const size_t length = size * count;
    // With a limit of 100 and 90 bytes kept, room is 10. A piece of 10 still fits; a piece of 30
    // ends the request, with its first 10 bytes kept if cutLongBody is set and none of it
    // otherwise.
    const size_t room = check->keepLimit - std::min(check->keepLimit, check->body.size());
    if (length <= room) {
        check->body.append(bytes, length);
        return length;
    }
    if (check->cutLongBody) check->body.append(bytes, room);
    check->bodyTooLong = true;
    check->bodyStopped = true;
    return 0;
}

// libcurl calls this for each header line, and a blank line closes a block of headers. Stopping a
// GET there spares it even the first piece of the body.
size_t LinkChecker::Impl::StopAfterHeaders(char* line, size_t size, size_t count, void* data) {
    Check* check = static_cast<Check*>(data);
    const std::string_view text(line, size * count);
    // A fetch wants the body, so its headers pass and KeepBody decides where to end.
    if (check->keepLimit > 0) return size * count;
    if (check->method == Method::Get && (text == "\r\n" || text == "\n")) {
        long status = 0;
        curl_easy_getinfo(check->easy, CURLINFO_RESPONSE_CODE, &status);
        // An interim answer such as 103 has a blank line of its own; stopping there would lose the
        // final status that follows.
        if (status >= 200) {
            check->bodyStopped = true;
            return 0;
        }
    }
    return size * count;
}

// Sets up the handle once per check. Later requests of the chain reuse it, so only what differs
// between requests is set in Launch.
bool LinkChecker::Impl::PrepareHandle(Check& check) {
    if (check.easy) return true;
    check.easy = curl_easy_init();
    if (!check.easy) return false;
    CURL* easy = check.easy;
    // Lets Drain get from a finished handle back to its check.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &check);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Cancel must not wait for a name lookup that hangs.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // Turns on the handle's cookie engine, so that a cookie set by one answer goes out with the
    // chain's next request.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION,
                     check.keepLimit > 0 ? &Impl::KeepBody : &Impl::StopBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &check);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::StopAfterHeaders);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &check);
    // libcurl writes its message into the check itself, which therefore has to outlive the handle.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, check.error);
    if (resolve) curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve);
    return true;
}

void LinkChecker::Impl::Launch(Check& check, Host& host) {
    // What remains of the address's whole time after its earlier requests: 10000 ms less 7200.4
    // spent gives 2799.6, rounded up to 2800. Rounding down could turn a small rest into 0, which
    // libcurl reads as no time limit.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(options.timeout - check.spent);
    if (left.count() <= 0) {
        Conclude(check, Verdict::Refused, "timed out", check.current.url);
        return;
    }
    if (!PrepareHandle(check)) {
        Conclude(check, Verdict::Refused, "out of memory", check.current.url);
        return;
    }
    CURL* easy = check.easy;
    curl_easy_setopt(easy, CURLOPT_URL, check.current.url.c_str());
    if (check.method == Method::Head) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // The handle may still be set to HEAD by the request before, so the body is switched back
        // on.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    // Connecting may not outlast the address's own time: with 2800 ms left, a connectTimeout of
    // 5000 becomes 2800.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(left, options.connectTimeout).count()));
    // Clears what the chain's previous request left, so that its body, flags or error text are not
    // read as part of this answer.
    check.bodyStopped = false;
    check.body.clear();
    check.bodyTooLong = false;
    check.error[0] = '\0';
    check.requestStart = Clock::now();
    // Adding the handle makes libcurl ask for a timeout through TimerCallback; the transfer gets
    // going when that timeout is delivered.
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        Conclude(check, Verdict::Refused, "libcurl refused the request", check.current.url);
        return;
    }
    // Slots are counted only once the handle is in; Drain gives back exactly these when the
    // request ends.
    check.inMulti = true;
    check.host = &host;
    ++host.active;
    ++active;
}

// Takes the finished requests from libcurl and starts the next ones.
void LinkChecker::Impl::Drain() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // The result is copied now, since removing the handle makes the message invalid.
        const CURLcode code = message->data.result;
        Check* check = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &check);
        // The handle must be out before Answered runs, which may free it through Conclude or queue
        // the check to be added again.
        curl_multi_remove_handle(multi, easy);
        check->inMulti = false;
        --check->host->active;
        --active;
        check->host = nullptr;
        check->spent += Clock::now() - check->requestStart;
        // Must come before Answered: that may conclude the last check and settle the run, which
        // reads the lookup flags, and it may free the handle queried here.
        NoteLookup(*check, code);
        Answered(*check, code);
    }
    // Redirects and GET retries queued by the loop start here, together with other checks that fit
    // into the freed slots.
    Schedule();
}

// Whether the request's host name was looked up: a lookup that failed makes a link dead only
// when some other name of the same check was found, as a network that cannot reach its name
// servers fails every lookup alike.
void LinkChecker::Impl::NoteLookup(Check& check, CURLcode code) {
    if (!check.current.lookedUp) return;
    if (code == CURLE_COULDNT_RESOLVE_HOST) {
        check.lookupFailed = true;
        return;
    }
    long status = 0;
    curl_off_t lookup = 0;
    curl_easy_getinfo(check.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(check.easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
    // Either value shows that the name gave an address; the status covers an answer over a reused
    // connection, where no new lookup need have taken place.
    if (status > 0 || lookup > 0) {
        nameFound = true;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        // Time ran out with no status and no lookup time, so the lookup is taken to have been
        // hanging.
        check.lookupFailed = true;
    }
}

// Asks the same address again ahead of the host's other checks. Neither redirects nor visits
// grows, so a retry brings the check no closer to either limit.
void LinkChecker::Impl::RetryWithGet(Check& check) {
    check.getOnly = true;
    check.method = Method::Get;
    Enqueue(check, true);
}

void LinkChecker::Impl::Answered(Check& check, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(check.easy, CURLINFO_RESPONSE_CODE, &status);
    // A write error still counts as an answer when the callbacks stopped the transfer on purpose;
    // a status of 0 means that no HTTP answer arrived.
    const bool answered =
        (code == CURLE_OK || (code == CURLE_WRITE_ERROR && check.bodyStopped)) && status > 0;
    if (!answered) {
        Failed(check, code);
        return;
    }
    // Decided before the first status is stored: a HEAD answered 405 and then a GET answered 200
    // leave 200 in the result.
    if (check.method == Method::Head && (status < 200 || status > 399)) {
        RetryWithGet(check);
        return;
    }
    if (!check.firstAnswered) {
        check.firstAnswered = true;
        check.firstStatus = status;
    }
    std::optional<std::string> location;
    curl_header* header = nullptr;
    // Index 0 and request -1 pick the first Location of the latest request. The text is copied at
    // once because the header struct belongs to libcurl.
    if (curl_easy_header(check.easy, "Location", 0, CURLH_HEADER, -1, &header) == CURLHE_OK) {
        location = header->value;
    }
    // A redirect status without a Location passes on an empty string, which ResolveRedirect
    // reports as Unusable.
    if (IsRedirect(status) || (status == 300 && location)) {
        Redirected(check, status, location.value_or(""));
        return;
    }
    Final(check, status);
}

void LinkChecker::Impl::Redirected(Check& check, long status, const std::string& location) {
    const RedirectTarget target = ResolveRedirect(check.current.url, location);
    if (target.kind == RedirectTarget::Kind::Unusable) {
        Conclude(check, Verdict::Refused, "redirect without a usable address", check.current.url);
        return;
    }
    if (target.kind == RedirectTarget::Kind::OtherScheme) {
        Conclude(check, Verdict::Refused, "redirects to a non-web address", target.url);
        return;
    }
    const std::optional<WebAddress> next = ParseWebAddress(target.url);
    if (!next) {
        Conclude(check, Verdict::Refused, "redirect without a usable address", target.url);
        return;
    }
    ++check.redirects;
    // In the chain A, B, A, B, A the count for A goes 1, 2, 3, so the fourth redirect is a loop.
    // Being keyed by loopKey, addresses that differ only in their fragment count as one.
    if (++check.visits[next->loopKey] >= 3) {
        Conclude(check, Verdict::Dead, "redirect loop", next->url);
        return;
    }
    // With a limit of 10, the tenth redirect is still followed and the eleventh ends the check.
    if (check.redirects > options.maxRedirects) {
        Conclude(check, Verdict::Dead,
                 "more than " + std::to_string(options.maxRedirects) + " redirects", next->url);
        return;
    }
    // Once a temporary redirect is met the run stays closed: after 301 to B, 302 to C and 301 to
    // D, permanentTarget is still B.
    if (check.permanentRun && IsPermanentRedirect(status)) {
        check.permanentTarget = next->url;
    } else {
        check.permanentRun = false;
    }
    // This has to be set before Enqueue, which picks the host's queue by the hostKey of current.
    check.current = *next;
    check.method = check.getOnly ? Method::Get : Method::Head;
    Enqueue(check, true);
}

void LinkChecker::Impl::Final(Check& check, long status) {
    const std::string& at = check.current.url;
    if (status >= 200 && status <= 299 && check.bodyTooLong && !check.cutLongBody) {
        check.body.clear();
        Conclude(check, Verdict::Refused, "too large", at);
        return;
    }
    if (status >= 200 && status <= 299) {
        if (IsPermanentRedirect(check.firstStatus) && !check.permanentTarget.empty()) {
            const std::optional<WebAddress> moved = ParseWebAddress(check.permanentTarget);
            // Equal keys mean that the permanent redirect led back to the same address, apart from
            // its fragment or host case. There is no new address to offer, so the check ends as
            // Alive.
            if (moved && moved->loopKey != check.original.loopKey) {
                Conclude(check, Verdict::Moved,
                         "moved permanently (" + std::to_string(check.firstStatus) + ")", at,
                         check.permanentTarget);
                return;
            }
        }
        std::string reason = "OK";
        if (check.redirects == 1) reason += " after 1 redirect";
        if (check.redirects > 1) {
            reason += " after " + std::to_string(check.redirects) + " redirects";
        }
        Conclude(check, Verdict::Alive, reason, at);
        return;
    }
    // A 3xx that was not followed lands here too and is Refused.
    const Verdict verdict = status == 404 || status == 410 ? Verdict::Dead : Verdict::Refused;
    Conclude(check, verdict, StatusReason(status), at);
}

void LinkChecker::Impl::Failed(Check& check, CURLcode code) {
    // Only a HEAD is retried, and the retry is a GET, so a second failure goes on to the verdicts
    // below.
    if (check.method == Method::Head && IsBrokenAnswer(code)) {
        RetryWithGet(check);
        return;
    }
    const std::string& at = check.current.url;
    // Launch emptied the buffer, so any text in it belongs to this request; otherwise libcurl's
    // general wording for the code is used.
    const std::string detail = check.error[0] ? check.error : curl_easy_strerror(code);
    if (code == CURLE_COULDNT_RESOLVE_HOST) {
        // Not final yet: Settle turns this into Refused when no name at all was found during the
        // run.
        Conclude(check, Verdict::Dead, "no such host", at);
    } else if (code == CURLE_COULDNT_CONNECT) {
        long osError = 0;
        curl_easy_getinfo(check.easy, CURLINFO_OS_ERRNO, &osError);
        if (osError == ECONNREFUSED) {
            Conclude(check, Verdict::Dead, "connection refused", at);
        } else {
            // An unreachable network says nothing about the page.
            Conclude(check, Verdict::Refused,
                     "cannot connect: " + std::string(std::strerror(static_cast<int>(osError))),
                     at);
        }
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        Conclude(check, Verdict::Refused, "timed out", at);
    } else if (IsTlsFailure(code)) {
        Conclude(check, Verdict::Refused, TlsReason(code, detail), at);
    } else if (code == CURLE_URL_MALFORMAT) {
        Conclude(check, Verdict::Dead, "malformed address", at);
    } else {
        Conclude(check, Verdict::Refused, "no valid answer: " + detail, at);
    }
}

// The TLS library's own message can run long ("OpenSSL/3.0.19: error:0A00010B:SSL
// routines::wrong version number"); a certificate's problem is worth its words.
std::string LinkChecker::Impl::TlsReason(CURLcode code, const std::string& detail) {
    constexpr std::string_view kCertificate = "SSL certificate problem: ";
    // Tested before the codes, as it says more: "SSL certificate problem: certificate has expired"
    // becomes "TLS: certificate problem: certificate has expired".
    if (detail.starts_with(kCertificate))
        return "TLS: certificate problem: " + detail.substr(kCertificate.size());
    if (code == CURLE_PEER_FAILED_VERIFICATION) return "TLS: the certificate is not trusted";
    if (code == CURLE_SSL_CONNECT_ERROR) return "TLS: the secure connection failed";
    return std::string("TLS: ") + curl_easy_strerror(code);
}

// Socket events and timeouts both enter libcurl here. The call moves transfers on but leaves
// finished ones in a message queue, so Drain must follow to read them and fill the free slots.
void LinkChecker::Impl::SocketAction(curl_socket_t fd, int mask) {
    int running = 0;
    curl_multi_socket_action(multi, fd, mask, &running);
    Drain();
}

}  // namespace linkcheck
