#pragma once
// The link checker's inner state, shared by the scheduling of the checks (linkcheck.cpp) and
// the libcurl transfers that answer them (transfers.cpp).

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "linkcheck/address.h"
#include "linkcheck/linkcheck.h"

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
        // Options::keepBody: the limit, the body so far, and whether it ran past the limit.
        std::size_t keepLimit = 0;
        bool cutLongBody = false;
        std::string body;
        bool bodyTooLong = false;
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

    explicit Impl(Options opts);
    ~Impl();
    static int SocketCallback(CURL*, curl_socket_t fd, int what, void* data, void*);
    static int TimerCallback(CURLM*, long ms, void* data);
    static size_t StopBody(char*, size_t, size_t, void* data);
    static size_t KeepBody(char* bytes, size_t size, size_t count, void* data);
    static size_t StopAfterHeaders(char* line, size_t size, size_t count, void* data);
    void Add(std::string id, std::string url);
    void Start();
    bool Done() const { return cancelled || (started && unfinished == 0); }
    void Enqueue(Check& check, bool first);
    void Schedule();
    bool PrepareHandle(Check& check);
    void Launch(Check& check, Host& host);
    void Drain();
    void NoteLookup(Check& check, CURLcode code);
    void Settle();
    void RetryWithGet(Check& check);
    void Answered(Check& check, CURLcode code);
    void Redirected(Check& check, long status, const std::string& location);
    void Final(Check& check, long status);
    void Failed(Check& check, CURLcode code);
    static std::string TlsReason(CURLcode code, const std::string& detail);
    void Conclude(Check& check, Verdict verdict, std::string reason, std::string finalUrl,
                  std::string newUrl = {});
    void Publish(const Check& check, std::size_t index);
    void DropEverything();
    void Cancel();
    void SocketAction(curl_socket_t fd, int mask);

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

}  // namespace linkcheck
