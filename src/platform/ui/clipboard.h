#pragma once
// The desktop's clipboard, by MIME type: a format's bytes as the owner put them there.

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Format name (a MIME type such as "text/plain") and its bytes.
using ClipboardFormats = std::vector<std::pair<std::string, std::string>>;

// The bytes of one format, or nothing when the clipboard holds no such format.
std::optional<std::string> GetClipboardData(const std::string& format);
// Replaces the clipboard's content with these formats, all offered at once.
void SetClipboardData(const ClipboardFormats& formats);
