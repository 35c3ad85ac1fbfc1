// The running Syncthing pair: REST calls, the waits on what they report, a failure's diagnosis.

#include <curl/curl.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/files.h"
#include "support/syncthing.h"
#include "support/syncthingprocess.h"

using json = nlohmann::json;
using namespace std::chrono_literals;
using namespace syncthing_process;

namespace {

// Asks the two instances over loopback HTTP and reduces their JSON to answers the waits can poll.
// Rest carries each request, one at a time under m_restMutex; Parse lets through only a 200 with
// valid JSON, so during a wait a failed call means "not yet" and is tried again. The waits look
// first and check the deadline afterwards, so even a deadline already past gets one look.
// WaitAnswering belongs before the other calls, since it is what shows that a side's API is up.
constexpr auto kPollInterval = 50ms;

std::string Since(SyncthingPair::Clock::time_point start) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(SyncthingPair::Clock::now() - start);
    return std::to_string(ms.count()) + " ms";
}

// libcurl may hand over one answer in several pieces, so each is appended. Returning anything but
// the full size would make libcurl abort the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::optional<json> Parse(const SyncthingPair::Answer& answer) {
    if (answer.status != 200) return std::nullopt;
    // The false turns exceptions off: text that is no JSON comes back as a discarded value. Valid
    // JSON need not be an object, though.
    json value = json::parse(answer.body, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// A transfer error means no usable status came, so it goes first. The body is cut to 200 bytes to
// keep a failure's message readable.
std::string Describe(const SyncthingPair::Answer& answer) {
    if (!answer.error.empty()) return answer.error;
    return "HTTP " + std::to_string(answer.status) + ": " + answer.body.substr(0, 200);
}

}  // namespace

std::string SyncthingPair::WaitAnswering(int s, Clock::time_point deadline) {
    Side& side = m_sides[s];
    const auto start = Clock::now();
    Answer last;
    for (;;) {
        // Looked at before the ping, so a process that ended at startup is reported at once with
        // its log instead of using up the whole deadline.
        if (HasEnded(side.pid)) {
            const int status = Reaped(side.pid).value_or(0);
            // The reaped pid may be given to another process, so it is dropped here; Running() is
            // false from now on and Diagnosis() asks this side nothing.
            side.pid = -1;
            return "syncthing " + side.name + " " + DescribeStatus(status) +
                   " before its REST API answered:\n" + LogTail(s);
        }
        last = Rest(s, "GET", "/rest/system/ping");
        if (last.status == 200) return {};
        // The ping itself can take up to Rest's 10 second limit, so the wait may end that much
        // after the deadline.
        if (Clock::now() >= deadline) {
            return "syncthing " + side.name +
                   " did not answer on 127.0.0.1:" + std::to_string(side.guiPort) + " within " +
                   Since(start) + " (" + Describe(last) + "):\n" + LogTail(s);
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

SyncthingPair::Answer SyncthingPair::Rest(int s, const std::string& method,
                                          const std::string& target,
                                          const std::string& body) const {
    // libcurl's global set-up has to come before the first handle; the static flag makes it happen
    // once for the process, however many pairs there are.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Answer answer;
    // Held for the whole transfer, because an easy handle must not be used by two threads at once.
    // The one mutex covers both sides, so a slow call to A also holds up a call to B.
    const std::lock_guard<std::mutex> lock(m_restMutex);
    // One handle a side keeps its connection open: polling opens no new socket each time.
    if (m_rest[s] == nullptr) m_rest[s] = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_rest[s]);
    if (curl == nullptr) {
        answer.error = "curl_easy_init failed";
        return answer;
    }
    // Clears the options of the previous call, so a GET after a PATCH does not inherit its method
    // and body. The open connection survives the reset.
    curl_easy_reset(curl);
    const std::string url = "http://127.0.0.1:" + std::to_string(m_sides[s].guiPort) + target;
    const std::string key = "X-API-Key: " + m_sides[s].apiKey;
    curl_slist* headers = curl_slist_append(nullptr, key.c_str());
    if (!body.empty()) headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Straight to the loopback port, whatever proxy the environment names.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Keeps libcurl from using signals for its timeouts, which would be unsafe with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    // CUSTOMREQUEST only replaces the method's name; POSTFIELDS is what sends the body. libcurl
    // does not copy those bytes, so body has to live until the transfer ends. With an empty body,
    // as in Rescan, a request of length 0 goes out.
    if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    // CURLE_OK says only that an answer came: a 403 or 500 also lands here, with its status set
    // and error empty, so callers have to check the status.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.error = method + " " + url + ": " + curl_easy_strerror(code);
    }
    // The handle refers to this list during the transfer, so it can be freed only after
    // curl_easy_perform.
    curl_slist_free_all(headers);
    return answer;
}

std::string SyncthingPair::PeerAddress(const Side& peer) {
    return "tcp://127.0.0.1:" + std::to_string(peer.listenPort);
}

std::string SyncthingPair::WaitConnected(Clock::time_point deadline) {
    const auto start = Clock::now();
    std::string seen;
    for (;;) {
        bool ready = true;
        seen.clear();
        // Both sides are asked in every round, even when the first is not ready, so that seen
        // describes the two of them if the deadline passes. 1 - s turns 0 into 1 and back.
        for (int s : {A, B}) {
            const Side& side = m_sides[s];
            const Side& peer = m_sides[1 - s];
            const auto connections = Parse(Rest(s, "GET", "/rest/system/connections"));
            // Each missing level falls back to an empty object, so a peer that is not listed
            // counts as not connected.
            const bool connected =
                connections && connections->value("/connections"_json_pointer, json::object())
                                   .value(peer.deviceId, json::object())
                                   .value("connected", false);
            const auto status =
                Parse(Rest(s, "GET", std::string("/rest/db/status?folder=") + kFolderId));
            // An empty state is kept apart from a failed call, for the message; neither equals
            // "idle", so neither counts as ready.
            const std::string state = status ? status->value("state", "") : "no answer";
            seen += " " + side.name + (connected ? " connected" : " not connected") + ", folder " +
                    (state.empty() ? "not running" : state) + ";";
            ready = ready && connected && state == "idle";
        }
        // A refusal of the address becomes this wait's own result, so success means that B has it
        // too.
        if (ready) return GiveAddress(B);
        if (Clock::now() >= deadline) {
            return "the two Syncthing instances were not connected with idle folders within " +
                   Since(start) + ":" + seen + "\n" + Diagnosis();
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string SyncthingPair::GiveAddress(int s) {
    if (m_knowsPeer[s]) return {};
    const Side& peer = m_sides[1 - s];
    const json devices = {{"addresses", json::array({PeerAddress(peer)})}};
    const Answer answer = Rest(s, "PATCH", "/rest/config/devices/" + peer.deviceId, devices.dump());
    if (answer.status != 200) {
        return "syncthing " + m_sides[s].name + " refused " + peer.name +
               "'s address: " + Describe(answer);
    }
    // Set only after a 200, so a refused call is made again next time, while a later WaitConnected
    // sends nothing more.
    m_knowsPeer[s] = true;
    return {};
}

// Returns once the instance has accepted the changed setting; it does not wait for the folder's
// state to follow.
std::string SyncthingPair::PauseFolder(int s, bool paused) const {
    const json folder = {{"paused", paused}};
    const Answer answer =
        Rest(s, "PATCH", std::string("/rest/config/folders/") + kFolderId, folder.dump());
    if (answer.status == 200) return {};
    return "syncthing " + m_sides[s].name + " refused to " + (paused ? "pause" : "resume") +
           " the folder: " + Describe(answer);
}

std::string SyncthingPair::Rescan(int s) const {
    const Answer answer = Rest(s, "POST", std::string("/rest/db/scan?folder=") + kFolderId);
    if (answer.status == 200) return {};
    return "syncthing " + m_sides[s].name + " refused the scan: " + Describe(answer);
}

std::string SyncthingPair::WaitForFile(int s, const std::string& name, const std::string& bytes,
                                       Clock::time_point deadline) const {
    const auto start = Clock::now();
    const std::string path = m_sides[s].folder + "/" + name;
    for (;;) {
        const bool present = FileExists(path);
        const std::string now = present ? ReadFileBytes(path) : std::string();
        // Presence is tested apart from the content: a missing file also gives an empty text and
        // would otherwise pass for an expected empty file. An older or partial content just means
        // another round.
        if (present && now == bytes) return {};
        if (Clock::now() >= deadline) {
            const std::string found = present
                                          ? "it has " + std::to_string(now.size()) + " other bytes"
                                          : "it is not there";
            return name + " did not arrive on " + m_sides[s].name + " with its " +
                   std::to_string(bytes.size()) + " bytes within " + Since(start) + ": " + found +
                   "\n" + Diagnosis();
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string SyncthingPair::WaitForNoFile(int s, const std::string& name,
                                         Clock::time_point deadline) const {
    const auto start = Clock::now();
    const std::string path = m_sides[s].folder + "/" + name;
    for (;;) {
        if (!FileExists(path)) return {};
        if (Clock::now() >= deadline) {
            return name + " was still on " + m_sides[s].name + " after " + Since(start) + "\n" +
                   Diagnosis();
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<SyncthingPair::Completion> SyncthingPair::CompletionOf(int asking, int about) const {
    const auto answer = Parse(Rest(asking, "GET",
                                   std::string("/rest/db/completion?folder=") + kFolderId +
                                       "&device=" + m_sides[about].deviceId));
    if (!answer || !answer->is_object()) return std::nullopt;
    Completion completion;
    completion.percent = answer->value("completion", 0.0);
    completion.needBytes = answer->value("needBytes", 0LL);
    // Deletions are counted with the items: 2 items and 1 deletion still to come give 3, so a side
    // that only has files left to delete is not taken for complete.
    completion.needItems = answer->value("needItems", 0LL) + answer->value("needDeletes", 0LL);
    return completion;
}

std::string SyncthingPair::WaitInSync(Clock::time_point deadline) const {
    const auto start = Clock::now();
    for (;;) {
        const auto ab = CompletionOf(A, B), ba = CompletionOf(B, A);
        auto done = [](const std::optional<Completion>& c) {
            // No answer counts as not done. The needs are checked beside the percentage because
            // outstanding deletions need no bytes.
            return c && c->percent >= 100 && c->needBytes == 0 && c->needItems == 0;
        };
        if (done(ab) && done(ba)) return {};
        if (Clock::now() >= deadline) {
            return "the two sides were not in sync within " + Since(start) + "\n" + Diagnosis();
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string SyncthingPair::Diagnosis() const {
    std::string text;
    for (int s : {A, B}) {
        const Side& side = m_sides[s];
        text += "--- syncthing " + side.name + " (gui 127.0.0.1:" + std::to_string(side.guiPort) +
                ", listening 127.0.0.1:" + std::to_string(side.listenPort) + ")\n";
        if (!Running(s)) {
            text += "not running\n";
            continue;
        }
        // The answer is kept whole rather than only parsed, so that the else branch can say why
        // the status is missing.
        const Answer answer = Rest(s, "GET", std::string("/rest/db/status?folder=") + kFolderId);
        if (const auto status = Parse(answer); status && status->is_object()) {
            auto count = [&](const char* key) { return std::to_string(status->value(key, 0LL)); };
            text += "folder " + status->value("state", std::string("not running")) + ": " +
                    count("localFiles") + " files here, " + count("globalFiles") +
                    " in the cluster, " + count("needFiles") + " needed, " + count("errors") +
                    " errors\n";
        } else {
            text += "folder: " + Describe(answer) + "\n";
        }
        const auto connections = Parse(Rest(s, "GET", "/rest/system/connections"));
        const bool connected =
            connections && connections->value("/connections"_json_pointer, json::object())
                               .value(m_sides[1 - s].deviceId, json::object())
                               .value("connected", false);
        text += std::string(connected ? "connected to " : "not connected to ") +
                m_sides[1 - s].name + "\n";
        if (const auto c = CompletionOf(s, 1 - s)) {
            text += "sees " + m_sides[1 - s].name + " " +
                    std::to_string(static_cast<int>(c->percent)) + " % complete, needing " +
                    std::to_string(c->needItems) + " items\n";
        }
        text += LogTail(s, 12);
    }
    return text;
}
