#include "linkcheck/linkcheck.h"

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

namespace linkcheck {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

struct LinkChecker::Impl {
    enum class Method { Head, Get };

    struct Outcome {
        Verdict verdict = Verdict::Unchecked;
        std::string finalUrl;
        std::string newUrl;
        std::string reason;
    };

    struct Host;

    // One distinct address and the chain of requests that answers it.
    struct Check {
        std::vector<std::size_t> inputs;  // indices into results
        WebAddress original;
        WebAddress current;
        Method method = Method::Head;
        bool getOnly = false;
        bool firstAnswered = false;
        long firstStatus = 0;
        std::string permanentTarget;  // last target of the leading run of permanent redirects
        bool permanentRun = true;
        int redirects = 0;
        std::map<std::string, int> visits;
        Clock::duration spent{};
        Clock::time_point requestStart;
        CURL* easy = nullptr;
        bool inMulti = false;
        bool bodyStopped = false;
        bool finished = false;
        bool pending = false;       // counted in unfinished
        bool lookupFailed = false;  // a host name of its chain gave no address
        Host* host = nullptr;
        Outcome outcome;
        char error[CURL_ERROR_SIZE] = {};
    };

    struct Host {
        int active = 0;
        std::deque<Check*> waiting;
        bool listed = false;  // in waitingHosts
    };

    explicit Impl(Options opts) : options(std::move(opts)) {
        InitCurlOnce();
        if (options.userAgent.empty()) options.userAgent = DefaultUserAgent();
        for (const std::string& entry : options.resolve) {
            curl_slist* grown = curl_slist_append(resolve, entry.c_str());
            if (!grown) throw std::bad_alloc();
            resolve = grown;
        }
        multi = curl_multi_init();
        if (!multi) throw std::runtime_error("libcurl: no multi handle");
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long{options.maxConnections});
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, long{options.maxPerHost});
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::SocketCallback);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::TimerCallback);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    }

    ~Impl() {
        DropEverything();
        curl_multi_cleanup(multi);
        curl_slist_free_all(resolve);
    }

    static int SocketCallback(CURL*, curl_socket_t fd, int what, void* data, void*) {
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

    static int TimerCallback(CURLM*, long ms, void* data) {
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
    static size_t StopBody(char*, size_t, size_t, void* data) {
        static_cast<Check*>(data)->bodyStopped = true;
        return 0;
    }

    static size_t StopAfterHeaders(char* line, size_t size, size_t count, void* data) {
        Check* check = static_cast<Check*>(data);
        const std::string_view text(line, size * count);
        if (check->method == Method::Get && (text == "\r\n" || text == "\n")) {
            long status = 0;
            curl_easy_getinfo(check->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 200) {
                check->bodyStopped = true;
                return 0;
            }
        }
        return size * count;
    }

    void Add(std::string id, std::string url) {
        if (started) throw std::logic_error("LinkChecker::Add after Start");
        const std::size_t index = results.size();
        LinkResult& result = results.emplace_back();
        result.id = std::move(id);
        result.url = std::move(url);
        const std::string address(TrimBlanks(result.url));
        const std::string scheme = SchemeOf(address);
        if (scheme != "http" && scheme != "https") {
            result.verdict = Verdict::Skipped;
            result.reason = "not an http or https address";
            return;
        }
        ++totalInputs;
        if (auto found = byAddress.find(address); found != byAddress.end()) {
            found->second->inputs.push_back(index);
            if (found->second->finished) Publish(*found->second, index);
            return;
        }
        Check& check = *checks.emplace_back(std::make_unique<Check>());
        check.inputs.push_back(index);
        byAddress.emplace(address, &check);
        const std::optional<WebAddress> web = ParseWebAddress(address);
        if (!web) {
            Conclude(check, Verdict::Dead, "malformed address", address);
            return;
        }
        check.original = *web;
        check.current = *web;
        check.visits[web->loopKey] = 1;
        check.pending = true;
        ++unfinished;
        Enqueue(check, false);
    }

    void Start() {
        if (started) return;
        started = true;
        if (unfinished == 0) Settle();
        Schedule();
    }

    bool Done() const { return cancelled || (started && unfinished == 0); }

    void Enqueue(Check& check, bool first) {
        Host& host = hosts[check.current.hostKey];
        // A chain under way goes first, so its cookies and connection are used while fresh.
        if (first) {
            host.waiting.push_front(&check);
        } else {
            host.waiting.push_back(&check);
        }
        if (!host.listed) {
            host.listed = true;
            waitingHosts.push_back(&host);
        }
    }

    // Starts waiting requests while the limits allow, taking hosts in turn. Curl's own queue
    // is not used: its timeouts run while a transfer waits for a connection, so an address
    // queued behind a slow host would time out without ever being asked.
    void Schedule() {
        if (!started || cancelled) return;
        bool launched = true;
        while (launched && active < options.maxConnections && !waitingHosts.empty()) {
            launched = false;
            for (std::size_t n = waitingHosts.size();
                 n > 0 && active < options.maxConnections && !waitingHosts.empty(); --n) {
                Host* host = waitingHosts.front();
                waitingHosts.pop_front();
                if (host->active < options.maxPerHost && !host->waiting.empty()) {
                    Check* check = host->waiting.front();
                    host->waiting.pop_front();
                    Launch(*check, *host);
                    launched = true;
                }
                if (host->waiting.empty()) {
                    host->listed = false;
                } else {
                    waitingHosts.push_back(host);
                }
            }
        }
    }

    bool PrepareHandle(Check& check) {
        if (check.easy) return true;
        check.easy = curl_easy_init();
        if (!check.easy) return false;
        CURL* easy = check.easy;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &check);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Cancel must not wait for a name lookup that hangs.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::StopBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &check);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::StopAfterHeaders);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &check);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, check.error);
        if (resolve) curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve);
        return true;
    }

    void Launch(Check& check, Host& host) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(options.timeout - check.spent);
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
            curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::min(left, options.connectTimeout).count()));
        check.bodyStopped = false;
        check.error[0] = '\0';
        check.requestStart = Clock::now();
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            Conclude(check, Verdict::Refused, "libcurl refused the request", check.current.url);
            return;
        }
        check.inMulti = true;
        check.host = &host;
        ++host.active;
        ++active;
    }

    // Takes the finished requests from libcurl and starts the next ones.
    void Drain() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            Check* check = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &check);
            curl_multi_remove_handle(multi, easy);
            check->inMulti = false;
            --check->host->active;
            --active;
            check->host = nullptr;
            check->spent += Clock::now() - check->requestStart;
            NoteLookup(*check, code);
            Answered(*check, code);
        }
        Schedule();
    }

    // Whether the request's host name was looked up: a lookup that failed makes a link dead only
    // when some other name of the same check was found, as a network that cannot reach its name
    // servers fails every lookup alike.
    void NoteLookup(Check& check, CURLcode code) {
        if (!check.current.lookedUp) return;
        if (code == CURLE_COULDNT_RESOLVE_HOST) {
            check.lookupFailed = true;
            return;
        }
        long status = 0;
        curl_off_t lookup = 0;
        curl_easy_getinfo(check.easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(check.easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
        if (status > 0 || lookup > 0) {
            nameFound = true;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            check.lookupFailed = true;
        }
    }

    // Once every address has its verdict (or the check was cancelled): with no host name found
    // at all, a failed lookup says nothing about the page.
    void Settle() {
        if (settled) return;
        settled = true;
        const bool failed = std::any_of(checks.begin(), checks.end(),
                                        [](const auto& check) { return check->lookupFailed; });
        networkUnreachable = failed && !nameFound;
        if (!networkUnreachable) return;
        for (auto& owned : checks) {
            Check& check = *owned;
            if (!check.finished || !check.lookupFailed || check.outcome.verdict != Verdict::Dead)
                continue;
            check.outcome.verdict = Verdict::Refused;
            check.outcome.reason = "name lookup failed";
            for (std::size_t index : check.inputs) {
                results[index].verdict = check.outcome.verdict;
                results[index].reason = check.outcome.reason;
            }
        }
    }

    void RetryWithGet(Check& check) {
        check.getOnly = true;
        check.method = Method::Get;
        Enqueue(check, true);
    }

    void Answered(Check& check, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(check.easy, CURLINFO_RESPONSE_CODE, &status);
        const bool answered =
            (code == CURLE_OK || (code == CURLE_WRITE_ERROR && check.bodyStopped)) && status > 0;
        if (!answered) {
            Failed(check, code);
            return;
        }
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
        if (curl_easy_header(check.easy, "Location", 0, CURLH_HEADER, -1, &header) == CURLHE_OK) {
            location = header->value;
        }
        if (IsRedirect(status) || (status == 300 && location)) {
            Redirected(check, status, location.value_or(""));
            return;
        }
        Final(check, status);
    }

    void Redirected(Check& check, long status, const std::string& location) {
        const RedirectTarget target = ResolveRedirect(check.current.url, location);
        if (target.kind == RedirectTarget::Kind::Unusable) {
            Conclude(check, Verdict::Refused, "redirect without a usable address",
                     check.current.url);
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
        if (++check.visits[next->loopKey] >= 3) {
            Conclude(check, Verdict::Dead, "redirect loop", next->url);
            return;
        }
        if (check.redirects > options.maxRedirects) {
            Conclude(check, Verdict::Dead,
                     "more than " + std::to_string(options.maxRedirects) + " redirects", next->url);
            return;
        }
        if (check.permanentRun && IsPermanentRedirect(status)) {
            check.permanentTarget = next->url;
        } else {
            check.permanentRun = false;
        }
        check.current = *next;
        check.method = check.getOnly ? Method::Get : Method::Head;
        Enqueue(check, true);
    }

    void Final(Check& check, long status) {
        const std::string& at = check.current.url;
        if (status >= 200 && status <= 299) {
            if (IsPermanentRedirect(check.firstStatus) && !check.permanentTarget.empty()) {
                const std::optional<WebAddress> moved = ParseWebAddress(check.permanentTarget);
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
        const Verdict verdict = status == 404 || status == 410 ? Verdict::Dead : Verdict::Refused;
        Conclude(check, verdict, StatusReason(status), at);
    }

    void Failed(Check& check, CURLcode code) {
        if (check.method == Method::Head && IsBrokenAnswer(code)) {
            RetryWithGet(check);
            return;
        }
        const std::string& at = check.current.url;
        const std::string detail = check.error[0] ? check.error : curl_easy_strerror(code);
        if (code == CURLE_COULDNT_RESOLVE_HOST) {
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
    static std::string TlsReason(CURLcode code, const std::string& detail) {
        constexpr std::string_view kCertificate = "SSL certificate problem: ";
        if (detail.starts_with(kCertificate))
            return "TLS: certificate problem: " + detail.substr(kCertificate.size());
        if (code == CURLE_PEER_FAILED_VERIFICATION) return "TLS: the certificate is not trusted";
        if (code == CURLE_SSL_CONNECT_ERROR) return "TLS: the secure connection failed";
        return std::string("TLS: ") + curl_easy_strerror(code);
    }

    void Conclude(Check& check, Verdict verdict, std::string reason, std::string finalUrl,
                  std::string newUrl = {}) {
        check.finished = true;
        check.outcome = {verdict, std::move(finalUrl), std::move(newUrl), std::move(reason)};
        if (check.easy) {
            curl_easy_cleanup(check.easy);
            check.easy = nullptr;
        }
        if (check.pending) {
            check.pending = false;
            --unfinished;
        }
        for (std::size_t index : check.inputs) Publish(check, index);
        if (started && unfinished == 0) Settle();
    }

    void Publish(const Check& check, std::size_t index) {
        LinkResult& result = results[index];
        result.verdict = check.outcome.verdict;
        result.status = static_cast<int>(check.firstStatus);
        result.finalUrl = check.outcome.finalUrl;
        result.newUrl = check.outcome.newUrl;
        result.reason = check.outcome.reason;
        ++checkedInputs;
    }

    void DropEverything() {
        for (auto& owned : checks) {
            Check& check = *owned;
            if (check.inMulti) {
                curl_multi_remove_handle(multi, check.easy);
                check.inMulti = false;
            }
            if (check.easy) {
                curl_easy_cleanup(check.easy);
                check.easy = nullptr;
            }
            if (!check.finished) {
                for (std::size_t index : check.inputs) results[index].reason = "cancelled";
            }
        }
        hosts.clear();
        waitingHosts.clear();
        active = 0;
    }

    void Cancel() {
        if (cancelled) return;
        cancelled = true;
        // A request still waiting for its answer may have found its host name already.
        for (const auto& check : checks) {
            curl_off_t lookup = 0;
            if (check->inMulti && check->current.lookedUp &&
                curl_easy_getinfo(check->easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup) == CURLE_OK &&
                lookup > 0)
                nameFound = true;
        }
        DropEverything();
        Settle();
        sockets.clear();
        timerDue.reset();
    }

    void SocketAction(curl_socket_t fd, int mask) {
        int running = 0;
        curl_multi_socket_action(multi, fd, mask, &running);
        Drain();
    }

    Options options;
    CURLM* multi = nullptr;
    curl_slist* resolve = nullptr;
    std::vector<LinkResult> results;
    std::vector<std::unique_ptr<Check>> checks;
    std::unordered_map<std::string, Check*> byAddress;
    std::unordered_map<std::string, Host> hosts;
    std::deque<Host*> waitingHosts;
    std::map<int, SocketWatch> sockets;
    std::optional<Clock::time_point> timerDue;
    int active = 0;
    std::size_t unfinished = 0;
    std::size_t checkedInputs = 0;
    std::size_t totalInputs = 0;
    bool started = false;
    bool cancelled = false;
    bool nameFound = false;  // some host name of the check was looked up
    bool settled = false;
    bool networkUnreachable = false;
};

LinkChecker::LinkChecker(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

LinkChecker::~LinkChecker() = default;

void LinkChecker::Add(std::string id, std::string url) {
    m_impl->Add(std::move(id), std::move(url));
}

void LinkChecker::Start() {
    m_impl->Start();
}

std::vector<SocketWatch> LinkChecker::Sockets() const {
    std::vector<SocketWatch> watches;
    if (Done()) return watches;
    watches.reserve(m_impl->sockets.size());
    for (const auto& [fd, watch] : m_impl->sockets) watches.push_back(watch);
    return watches;
}

long LinkChecker::TimeoutMs() const {
    if (Done() || !m_impl->timerDue) return -1;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*m_impl->timerDue - Clock::now()).count();
    return left > 0 ? static_cast<long>(left) : 0;
}

void LinkChecker::OnSocketReady(int fd, bool readable, bool writable) {
    if (Done()) return;
    const int mask = (readable ? CURL_CSELECT_IN : 0) | (writable ? CURL_CSELECT_OUT : 0);
    m_impl->SocketAction(fd, mask);
}

void LinkChecker::OnTimeout() {
    if (Done()) return;
    m_impl->SocketAction(CURL_SOCKET_TIMEOUT, 0);
}

bool LinkChecker::Pump() {
    if (Done()) return false;
    // Without a host watching them it is not known which sockets are ready: given no events,
    // libcurl looks at each socket itself, without waiting, and does what it finds ready.
    std::vector<int> watched;
    watched.reserve(m_impl->sockets.size());
    for (const auto& [fd, watch] : m_impl->sockets) watched.push_back(fd);
    for (const int fd : watched) {
        if (Done()) break;
        m_impl->SocketAction(fd, 0);
    }
    if (TimeoutMs() == 0) OnTimeout();
    return !Done();
}

void LinkChecker::RunToEnd() {
    Start();
    while (!Done()) {
        const long timeout = TimeoutMs();
        const int wait = timeout < 0 || timeout > 1000 ? 1000 : static_cast<int>(timeout);
        curl_multi_poll(m_impl->multi, nullptr, 0, wait, nullptr);
        Pump();
    }
}

void LinkChecker::Cancel() {
    m_impl->Cancel();
}

bool LinkChecker::Done() const {
    return m_impl->Done();
}

Progress LinkChecker::GetProgress() const {
    return {m_impl->checkedInputs, m_impl->totalInputs};
}

const std::vector<LinkResult>& LinkChecker::Results() const {
    return m_impl->results;
}

bool LinkChecker::NetworkSeemsUnreachable() const {
    return m_impl->networkUnreachable;
}

}  // namespace linkcheck
