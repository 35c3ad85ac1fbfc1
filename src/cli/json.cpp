// A bookmark as one line of JSON: the fields of the scenario tool's dump, with the sync file's
// way of keeping bytes that are not UTF-8.

#include "platform/ground/json.h"

#include <string>
#include <string_view>

#include "cli/store.h"
#include "platform/ground/utf8.h"
#include "sync/machinefile.h"

namespace cli {

namespace {

// "name":"text", or "name64":"base64" for a text that is not valid UTF-8.
void AppendField(std::string& out, std::string_view name, std::string_view text) {
    // The callers start out with "{", so a length over 1 means a field is already there and a
    // comma is due.
    if (out.size() > 1) out += ',';
    const bool valid = IsValidUtf8(text);
    // Name and value switch together: a name that is not UTF-8 appears as "name64" with its bytes
    // in base64, so the line stays valid and no byte is lost.
    AppendJsonString(out, valid ? std::string(name) : std::string(name) + "64");
    out += ':';
    AppendJsonString(out, valid ? std::string(text) : vmsync::EncodeBase64(text));
}

std::string DetailsJson(const CDetails& details) {
    std::string out = "{";
    if (!details.tags.empty()) {
        // One tag that is not UTF-8 turns the whole list into "tags64" with every tag encoded, so
        // a reader never meets both forms in one list.
        bool valid = true;
        for (const std::string& tag : details.tags) valid = valid && IsValidUtf8(tag);
        out += valid ? "\"tags\":[" : "\"tags64\":[";
        for (std::size_t i = 0; i < details.tags.size(); ++i) {
            if (i != 0) out += ',';
            AppendJsonString(out, valid ? details.tags[i] : vmsync::EncodeBase64(details.tags[i]));
        }
        out += ']';
    }
    if (!details.note.empty()) AppendField(out, "note", details.note);
    if (!details.keyword.empty()) AppendField(out, "keyword", details.keyword);
    const auto number = [&](const char* name, std::int64_t value) {
        // Zero counts as not set and is left out, as empty tags, notes and keywords are.
        if (value == 0) return;
        // Needed because each field before may be missing: with only "added" set to 5 the result
        // is {"added":5}.
        if (out.size() > 1) out += ',';
        out += '"';
        out += name;
        out += "\":";
        out += std::to_string(value);
    };
    number("added", details.added);
    number("changed", details.changed);
    return out + "}";
}

}  // namespace

std::string GroupJson(std::string_view group) {
    std::string out = "{";
    AppendField(out, "group", group);
    return out + "}";
}

std::string BookmarkJson(const CBookmark& bookmark) {
    std::string out = "{";
    AppendField(out, "group", bookmark.m_group);
    AppendField(out, "name", bookmark.m_name);
    AppendField(out, "url", bookmark.m_url);
    // A bookmark without details gets no "details" key at all.
    if (bookmark.m_details) {
        out += ",\"details\":";
        out += DetailsJson(*bookmark.m_details);
    }
    return out + "}";
}

}  // namespace cli
