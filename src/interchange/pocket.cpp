// Pocket: the CSV export (title,url,time_added,tags,status).

#include <string>
#include <utility>

#include "interchange/detailtext.h"
#include "interchange/formats.h"
#include "interchange/text.h"

namespace interchange {

namespace {

std::string Field(const std::vector<std::string>& row, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[column]
                                                                        : std::string();
}

}  // namespace

LinkSet ReadPocketCsv(std::string_view bytes) {
    const detail::CsvTable table = detail::ReadCsv(detail::AsUtf8(bytes));
    const int url = table.Column("url");
    if (url < 0 || table.unclosedQuote ||
        (table.Column("time_added") < 0 && table.Column("status") < 0)) {
        return FailedRead(ReadStatus::Malformed, "The file is not a Pocket export.");
    }
    const int title = table.Column("title");
    const int added = table.Column("time_added");
    const int tags = table.Column("tags");
    const int status = table.Column("status");
    text::GroupBuilder groups;
    const std::size_t unread = groups.Open("Pocket / Unread");
    const std::size_t archive = groups.Open("Pocket / Archive");
    for (const std::vector<std::string>& row : table.rows) {
        std::string address(text::TrimHtmlSpace(Field(row, url)));
        if (detail::IsSkipped(address)) continue;
        CDetails details;
        details.tags = detail::SplitTags(Field(row, tags), '|');
        details.added = detail::ParseSeconds(Field(row, added)).value_or(0);
        details.changed = details.added;
        Link link{detail::NameOr(Field(row, title), address), std::move(address)};
        link.details = CDetailsRef(std::move(details));
        const bool archived =
            text::AsciiLower(text::TrimHtmlSpace(Field(row, status))) == "archive";
        groups.Add(archived ? archive : unread, std::move(link));
    }
    LinkSet result;
    result.origin = Origin::Pocket;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace interchange
