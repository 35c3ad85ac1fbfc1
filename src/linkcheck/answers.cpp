// How the link checker reads libcurl's results and HTTP answers.

#include "linkcheck/answers.h"

#include <mutex>
#include <string>

namespace linkcheck {

// libcurl's global setup must come before its other use. With call_once, checkers built at the
// same time on several threads wait until the one setup has ended.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Separates certificate and handshake trouble, so that the reason can say "TLS:" instead of "no
// valid answer".
bool IsTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return true;
        default:
            return false;
    }
}

// Failures after the connection stood: some servers mishandle HEAD this way and answer GET.
bool IsBrokenAnswer(CURLcode code) {
    // Just a HEAD is repeated on these codes. A GET that ends in one of them is reported as a
    // failure.
    switch (code) {
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

// Decides whether a link can be reported as moved; 302, 303 and 307 are temporary and leave the
// old address valid.
bool IsPermanentRedirect(long status) {
    return status == 301 || status == 308;
}

// 300 is left to the caller, which follows it when a Location is present. 304 is no redirect.
bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// 503 gives "server error (503)", while an unlisted 418 gives "HTTP 418".
std::string StatusReason(long status) {
    const std::string code = std::to_string(status);
    switch (status) {
        case 401:
            return "unauthorized (401)";
        case 403:
            return "forbidden (403)";
        case 404:
            return "not found (404)";
        case 410:
            return "gone (410)";
        case 429:
            return "too many requests (429)";
        default:
            if (status >= 500 && status <= 599) return "server error (" + code + ")";
            return "HTTP " + code;
    }
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Unchecked:
            return "unchecked";
        case Verdict::Alive:
            return "alive";
        case Verdict::Moved:
            return "moved";
        case Verdict::Refused:
            return "refused";
        case Verdict::Dead:
            return "dead";
        case Verdict::Skipped:
            return "skipped";
    }
    // Reached for a value outside the listed ones.
    return "unchecked";
}

// Stands in when the options carry no user agent.
std::string DefaultUserAgent() {
    return std::string("Vellumark/") + VM_VERSION + " (link check)";
}

}  // namespace linkcheck
