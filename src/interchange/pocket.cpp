// Pocket: the CSV export (title,url,time_added,tags,status).

#include <string>
#include <utility>

#include "interchange/detailtext.h"
#include "interchange/formats.h"
#include "interchange/text.h"

namespace interchange {

namespace {

// A column of -1 (not in the header) or one past the end of a short row reads as an empty string,
// so the row callback needs no checks of its own.
std::string Field(const std::vector<std::string>& row, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[column]
                                                                        : std::string();
}

}  // namespace

LinkSet ReadPocketCsv(std::string_view bytes) {
    detail::CsvTable table;
    text::GroupBuilder groups;
    // Both groups are opened before a row is read, which puts Unread ahead of Archive even when
    // the first row is archived. Take(false) drops whichever got no links.
    const std::size_t unread = groups.Open("Pocket / Unread");
    const std::size_t archive = groups.Open("Pocket / Archive");
    int url = -1, title = -1, added = -1, tags = -1, status = -1;
    bool known = false, pocket = false;
    const bool closed =
        detail::ReadCsv(detail::AsUtf8(bytes), table, [&](const std::vector<std::string>& row) {
            // The columns are looked up on the first call and kept for the later rows.
            if (!known) {
                known = true;
                url = table.Column("url");
                title = table.Column("title");
                added = table.Column("time_added");
                tags = table.Column("tags");
                status = table.Column("status");
                pocket = url >= 0 && (added >= 0 || status >= 0);
            }
            if (!pocket) return;
            std::string address(text::TrimHtmlSpace(Field(row, url)));
            if (detail::IsSkipped(address)) return;
            CDetails details;
            details.tags = detail::SplitTags(Field(row, tags), '|');
            details.added = detail::ParseSeconds(Field(row, added)).value_or(0);
            details.changed = details.added;
            Link link{detail::NameOr(Field(row, title), address), std::move(address)};
            link.details = CDetailsRef(std::move(details));
            // Another status, or no status column at all, counts as unread.
            const bool archived =
                text::AsciiLower(text::TrimHtmlSpace(Field(row, status))) == "archive";
            groups.Add(archived ? archive : unread, std::move(link));
        });
    // The table is asked again because the variables above are still -1 when the callback has not
    // run, so a table without rows is judged by its header and can pass as an empty export.
    if (!closed || table.Column("url") < 0 ||
        (table.Column("time_added") < 0 && table.Column("status") < 0)) {
        return FailedRead(ReadStatus::Malformed, "The file is not a Pocket export.");
    }
    LinkSet result;
    result.origin = Origin::Pocket;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace interchange
