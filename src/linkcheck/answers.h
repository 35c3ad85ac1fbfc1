#pragma once
// How the link checker reads libcurl's results and HTTP answers; shared by its parts.

#include <curl/curl.h>

#include <string>

#include "linkcheck/linkcheck.h"

namespace linkcheck {

void InitCurlOnce();
bool IsTlsFailure(CURLcode code);
// A connection that answered something that is no HTTP answer, or broke off.
bool IsBrokenAnswer(CURLcode code);
bool IsPermanentRedirect(long status);
bool IsRedirect(long status);
// "not found (404)" and the like.
std::string StatusReason(long status);

}  // namespace linkcheck
