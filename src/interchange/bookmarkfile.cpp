#include "interchange/bookmarkfile.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "interchange/foldertree.h"
#include "interchange/text.h"

namespace interchange {

namespace {

// Browsers' own exporters write the address as it is but for its quotes, and their importers
// take it back the same way; entities there would not survive Chromium's reader.
std::string EscapedAddress(std::string_view address) {
    std::string out;
    out.reserve(address.size());
    for (const char c : address) {
        if (c == '"') {
            out += "%22";
        } else {
            out += c;
        }
    }
    return out;
}

// A text as the window shows it, in UTF-8 as the file declares: text that is not UTF-8 came
// from a set file written on Windows and is shown as Windows-1252.
std::string AsUtf8(std::string_view text) {
    return text::IsValidUtf8(text) ? std::string(text) : text::Windows1252ToUtf8(text);
}

// Firefox's own top folders, as its readers and ours name them.
constexpr std::string_view kMenu = "bookmarks menu";
constexpr std::string_view kToolbar = "bookmarks toolbar";
constexpr std::string_view kUnfiled = "other bookmarks";

class Writer {
  public:
    Writer(std::string& out, const std::string& date,
           const std::function<std::string(const std::string&)>& iconOf)
        : m_out(out), m_date(date), m_iconOf(iconOf) {}

    void Links(const Folder& folder, std::size_t depth) {
        if (folder.bookmarks == nullptr) return;
        const std::string indent(4 * depth, ' ');
        for (const CBookmark* bookmark : *folder.bookmarks) {
            const CDetails& details = bookmark->m_details.Get();
            // A bookmark's own dates where it has them, the export's time otherwise.
            const std::string added = details.added != 0 ? std::to_string(details.added) : m_date;
            m_out += indent + "<DT><A HREF=\"" + EscapedAddress(AsUtf8(bookmark->m_url)) +
                     "\" ADD_DATE=\"" + added + "\"";
            if (details.changed != 0)
                m_out += " LAST_MODIFIED=\"" + std::to_string(details.changed) + "\"";
            if (!details.keyword.empty())
                m_out += " SHORTCUTURL=\"" + text::EscapedHtml(AsUtf8(details.keyword)) + "\"";
            if (!details.tags.empty()) {
                std::string tags;
                for (const std::string& tag : details.tags) {
                    if (!tags.empty()) tags += ',';
                    tags += AsUtf8(tag);
                }
                m_out += " TAGS=\"" + text::EscapedHtml(tags) + "\"";
            }
            // A data URI holds no quote, ampersand or angle bracket.
            if (m_iconOf) {
                const std::string icon = m_iconOf(bookmark->m_url);
                if (!icon.empty()) m_out += " ICON=\"" + icon + "\"";
            }
            m_out += ">" + text::EscapedHtml(AsUtf8(bookmark->m_name)) + "</A>\n";
            if (!details.note.empty())
                m_out += indent + "<DD>" + text::EscapedHtml(AsUtf8(details.note)) + "\n";
        }
    }

    // A folder at depth (1 at the top), its own links before its subfolders.
    void Write(const Folder& folder, std::size_t depth, std::string_view attribute,
               bool withLinks = true) {
        const std::string indent(4 * depth, ' ');
        m_out += indent + "<DT><H3 ADD_DATE=\"" + m_date + "\" LAST_MODIFIED=\"" + m_date + "\"";
        m_out += attribute;
        m_out += ">" + text::EscapedHtml(folder.name) + "</H3>\n";
        m_out += indent + "<DL><p>\n";
        if (withLinks) Links(folder, depth + 1);
        for (const auto& child : folder.children) Write(*child, depth + 1, {});
        m_out += indent + "</DL><p>\n";
    }

  private:
    std::string& m_out;
    const std::string& m_date;
    const std::function<std::string(const std::string&)>& m_iconOf;
};

}  // namespace

std::string WriteBookmarkFile(const std::vector<std::string>& groups,
                              const std::vector<CBookmark>& bookmarks, std::int64_t time,
                              const std::function<std::string(const std::string& url)>& iconOf) {
    const FolderTree tree(groups, bookmarks);
    const Folder& top = tree.top;
    // The menu's group is the top of the file, as Firefox writes it: its links there, its
    // heading the file's, so both Firefox and our reader give it back as it was.
    const auto menu = top.byName.find(std::string(kMenu));
    const Folder* menuGroup =
        menu != top.byName.end() && menu->second->isGroup ? menu->second : nullptr;

    const std::string date = std::to_string(time);
    std::string out =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n"
        "<H1>" +
        (menuGroup ? text::EscapedHtml(menuGroup->name) : std::string("Bookmarks")) +
        "</H1>\n"
        "<DL><p>\n";
    Writer writer(out, date, iconOf);
    for (const auto& folder : top.children) {
        const std::string folded = text::AsciiLower(folder->name);
        if (folder.get() == menuGroup) {
            writer.Links(*folder, 1);
            // Its subgroups keep their path in a folder of its name, which reads back into it.
            if (!folder->children.empty()) writer.Write(*folder, 1, {}, false);
            continue;
        }
        writer.Write(*folder, 1,
                     folded == kToolbar   ? " PERSONAL_TOOLBAR_FOLDER=\"true\""
                     : folded == kUnfiled ? " UNFILED_BOOKMARKS_FOLDER=\"true\""
                                          : "");
    }
    out += "</DL><p>\n";
    return out;
}

}  // namespace interchange
