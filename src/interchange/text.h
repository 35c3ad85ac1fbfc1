#pragma once
// Text helpers the readers share: UTF-8 checks and conversions, HTML white space, and the
// builder that turns folders met in reading order into groups.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interchange/links.h"

namespace interchange::text {

void AppendUtf8(std::string& out, char32_t code);
bool IsValidUtf8(std::string_view bytes);
// Each byte sequence that is not UTF-8 becomes U+FFFD; valid text comes back unchanged.
std::string ValidUtf8(std::string_view bytes);
// Windows-1252 as browsers read it (also for pages labelled Latin-1 or ASCII); the five
// bytes it leaves undefined map to the C1 code points of the same value.
std::string Windows1252ToUtf8(std::string_view bytes);
// Lone surrogates become U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian);

// Plain text as HTML text or attribute: "&", "<", ">" and '"' become character references, so
// no name can become markup or end an attribute early.
std::string EscapedHtml(std::string_view text);

bool IsHtmlSpace(char c);
std::string_view TrimHtmlSpace(std::string_view text);
// Runs of HTML white space become one space; none is left at either end.
std::string CollapseHtmlSpace(std::string_view text);
// A name as a page shows it: white space collapsed, control characters left out (libxml2
// passes them on in some places and drops them in others).
std::string VisibleText(std::string_view text);
std::string AsciiLower(std::string_view text);
// The prefix is given in small letters.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Collects groups by name in the order their folders were met, each before its subfolders,
// even when a subfolder's links come first. Folders of the same name share one group.
class GroupBuilder {
  public:
    // The slot of the group of this name, made on first use.
    std::size_t Open(const std::string& name, bool onShow = false);
    void Add(std::size_t slot, Link link) { m_groups[slot].links.push_back(std::move(link)); }
    // The groups in order; groups without links are left out unless keepEmpty is set.
    std::vector<LinkGroup> Take(bool keepEmpty);

  private:
    std::vector<LinkGroup> m_groups;
    std::unordered_map<std::string, std::size_t> m_byName;
    std::size_t m_onShowSlot = static_cast<std::size_t>(-1);
};

// One path from a folder's parent path (empty at the top) and its own name, "(no name)"
// when it has none.
std::string JoinPath(const std::string& parent, const std::string& name);

}  // namespace interchange::text
