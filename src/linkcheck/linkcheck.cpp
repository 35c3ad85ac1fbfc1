/*
 * Schedules the checks and records their verdicts. Adding an address creates a check or joins the
 * one with the same trimmed text; a check still to be asked waits in its host's queue, and hosts
 * with waiting checks take turns. Finished requests come back with a verdict, which is copied to
 * each input of the check, or with a further request for the front of the queue. When the last
 * pending check ends after the start, failed name lookups are judged once over the whole run. The
 * event-loop calls do nothing once the run is done.
 */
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
#include "linkcheck/checker.h"

namespace linkcheck {

void LinkChecker::Impl::Add(std::string id, std::string url) {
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
    // Skipped addresses have returned above, so they enter neither the total nor the checked
    // count.
    ++totalInputs;
    if (auto found = byAddress.find(address); found != byAddress.end()) {
        found->second->inputs.push_back(index);
        // Before Start only a malformed address can be finished already. Its Conclude has run
        // through the inputs known then, so a later duplicate must be published here.
        if (found->second->finished) Publish(*found->second, index);
        return;
    }
    Check& check = *checks.emplace_back(std::make_unique<Check>());
    check.inputs.push_back(index);
    // The raw pointer stays valid while checks grows, because each Check is allocated on its own
    // and only its unique_ptr moves.
    byAddress.emplace(address, &check);
    const std::optional<WebAddress> web = ParseWebAddress(address);
    if (!web) {
        // This happens before pending is set, so Conclude does not take a check off unfinished
        // that was never counted there.
        Conclude(check, Verdict::Dead, "malformed address", address);
        return;
    }
    check.original = *web;
    check.current = *web;
    // The starting address counts as its own first visit: one return makes 2 and passes, a second
    // makes 3 and is a loop.
    check.visits[web->loopKey] = 1;
    if (options.keepBody > 0) {
        check.keepLimit = options.keepBody;
        check.cutLongBody = options.cutLongBody;
        // A HEAD answer carries no body, so a fetch uses GET from its first request on.
        check.getOnly = true;
        check.method = Method::Get;
    }
    check.pending = true;
    ++unfinished;
    Enqueue(check, false);
}

void LinkChecker::Impl::Start() {
    if (started) return;
    started = true;
    // With nothing pending, no later Conclude would settle the run.
    if (unfinished == 0) Settle();
    Schedule();
}

void LinkChecker::Impl::Enqueue(Check& check, bool first) {
    // Elements of an unordered_map keep their address when it grows, so the Host pointers held in
    // waitingHosts and in checks stay good until hosts is cleared.
    Host& host = hosts[check.current.hostKey];
    // A chain under way goes first, so its cookies and connection are used while fresh.
    if (first) {
        host.waiting.push_front(&check);
    } else {
        host.waiting.push_back(&check);
    }
    // A host stands in waitingHosts at most once; a second entry would give it two turns in each
    // round.
    if (!host.listed) {
        host.listed = true;
        waitingHosts.push_back(&host);
    }
}

// Starts waiting requests while the limits allow, taking hosts in turn. Curl's own queue
// is not used: its timeouts run while a transfer waits for a connection, so an address
// queued behind a slow host would time out without ever being asked.
void LinkChecker::Impl::Schedule() {
    if (!started || cancelled) return;
    bool launched = true;
    // Rounds repeat until one launches nothing, as when the waiting hosts are all at their own
    // limit. With 8 connections, 2 per host and three hosts of five checks each, two rounds launch
    // three requests each, the third launches none, and 6 are active.
    while (launched && active < options.maxConnections && !waitingHosts.empty()) {
        launched = false;
        // The count is taken at the start of the round, so a host put back at the end waits for
        // the next round.
        for (std::size_t n = waitingHosts.size();
             n > 0 && active < options.maxConnections && !waitingHosts.empty(); --n) {
            Host* host = waitingHosts.front();
            waitingHosts.pop_front();
            if (host->active < options.maxPerHost && !host->waiting.empty()) {
                Check* check = host->waiting.front();
                host->waiting.pop_front();
                // Launch may conclude the check without sending anything, for example when its
                // time is used up; the slot then stays free for the next one.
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

// Once every address has its verdict (or the check was cancelled): with no host name found
// at all, a failed lookup says nothing about the page.
void LinkChecker::Impl::Settle() {
    if (settled) return;
    settled = true;
    const bool failed = std::any_of(checks.begin(), checks.end(),
                                    [](const auto& check) { return check->lookupFailed; });
    networkUnreachable = failed && !nameFound;
    if (!networkUnreachable) return;
    for (auto& owned : checks) {
        Check& check = *owned;
        // Only Dead verdicts are softened: a check refused as "timed out" keeps that reason.
        if (!check.finished || !check.lookupFailed || check.outcome.verdict != Verdict::Dead)
            continue;
        check.outcome.verdict = Verdict::Refused;
        check.outcome.reason = "name lookup failed";
        // The results are changed in place, since a second Publish would count these inputs twice
        // in checkedInputs.
        for (std::size_t index : check.inputs) {
            results[index].verdict = check.outcome.verdict;
            results[index].reason = check.outcome.reason;
        }
    }
}

// Ends a check for good. Its easy handle must be outside the multi handle by now: Drain removes it
// before the answer is read, and Launch comes here only when the handle was not added.
void LinkChecker::Impl::Conclude(Check& check, Verdict verdict, std::string reason,
                                 std::string finalUrl, std::string newUrl) {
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
    // Before Start, unfinished can be 0 after a malformed address while more addresses are still
    // to come, so that alone must not settle the run.
    if (started && unfinished == 0) Settle();
}

// To be called once per input, as each call raises checkedInputs. The status stays 0 when no
// usable answer ever came.
void LinkChecker::Impl::Publish(const Check& check, std::size_t index) {
    LinkResult& result = results[index];
    result.verdict = check.outcome.verdict;
    result.status = static_cast<int>(check.firstStatus);
    result.finalUrl = check.outcome.finalUrl;
    result.newUrl = check.outcome.newUrl;
    result.reason = check.outcome.reason;
    if (check.outcome.verdict == Verdict::Alive || check.outcome.verdict == Verdict::Moved) {
        result.body = check.body;
        result.bodyCut = check.bodyTooLong;
    }
    ++checkedInputs;
}

void LinkChecker::Impl::DropEverything() {
    for (auto& owned : checks) {
        Check& check = *owned;
        if (check.inMulti) {
            // libcurl requires an easy handle to leave its multi handle before it is cleaned up.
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
    // waitingHosts points into hosts, so both are emptied together.
    hosts.clear();
    waitingHosts.clear();
    active = 0;
}

void LinkChecker::Impl::Cancel() {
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
    // This frees the handles whose lookup times were just read, so it must follow the loop; Settle
    // then needs the nameFound found there.
    DropEverything();
    Settle();
    // Removing handles can still run the socket and timer callbacks, so what they record is
    // cleared last.
    sockets.clear();
    timerDue.reset();
}

LinkChecker::LinkChecker(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

// Defined here, where Impl is a complete type, as deleting it through the unique_ptr requires.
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
    // Rounded up, so that 0.3 ms left gives 1; a 0 would make the caller fire before the time is
    // due.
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
    // The descriptors are copied first, because SocketCallback can add or erase entries of sockets
    // during each SocketAction.
    watched.reserve(m_impl->sockets.size());
    for (const auto& [fd, watch] : m_impl->sockets) watched.push_back(fd);
    for (const int fd : watched) {
        if (Done()) break;
        m_impl->SocketAction(fd, 0);
    }
    // The timer is read after the sockets, as handling them may have moved it or ended the run.
    if (TimeoutMs() == 0) OnTimeout();
    return !Done();
}

void LinkChecker::RunToEnd() {
    Start();
    while (!Done()) {
        const long timeout = TimeoutMs();
        // One turn waits a second at most: -1 (no timer) and 5000 both give 1000, while 40 stays
        // 40.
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
