// Raindrop: the CSV export (id,title,note,excerpt,url,folder,tags,created,...).

#include <string>
#include <utility>

#include "interchange/detailtext.h"
#include "interchange/folderpath.h"
#include "interchange/formats.h"
#include "interchange/text.h"

namespace interchange {

namespace {

std::string Field(const std::vector<std::string>& row, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[column]
                                                                        : std::string();
}

// "Work/Docs" as "Work / Docs": Raindrop writes nested collections with slashes.
std::string FolderPath(std::string_view folder) {
    std::string path;
    while (true) {
        const std::size_t slash = folder.find('/');
        const std::string part = text::VisibleText(folder.substr(0, slash));
        if (!part.empty())
            path = path.empty() ? BoundedFolderPath(part) : JoinFolderPath(path, part);
        if (slash == std::string_view::npos) break;
        folder.remove_prefix(slash + 1);
    }
    return path.empty() ? std::string("Raindrop") : path;
}

}  // namespace

LinkSet ReadRaindropCsv(std::string_view bytes) {
    const detail::CsvTable table = detail::ReadCsv(detail::AsUtf8(bytes));
    const int url = table.Column("url");
    if (url < 0 || table.unclosedQuote ||
        (table.Column("folder") < 0 && table.Column("excerpt") < 0 &&
         table.Column("created") < 0)) {
        return FailedRead(ReadStatus::Malformed, "The file is not a Raindrop export.");
    }
    const int title = table.Column("title");
    const int note = table.Column("note");
    const int excerpt = table.Column("excerpt");
    const int folder = table.Column("folder");
    const int tags = table.Column("tags");
    const int created = table.Column("created");
    text::GroupBuilder groups;
    for (const std::vector<std::string>& row : table.rows) {
        std::string address(text::TrimHtmlSpace(Field(row, url)));
        if (detail::IsSkipped(address)) continue;
        CDetails details;
        details.tags = detail::SplitTags(Field(row, tags), ',');
        details.note = detail::NoteText(Field(row, note));
        if (details.note.empty()) details.note = detail::NoteText(Field(row, excerpt));
        details.added = detail::ParseIsoTime(Field(row, created)).value_or(0);
        details.changed = details.added;
        Link link{detail::NameOr(Field(row, title), address), std::move(address)};
        link.details = CDetailsRef(std::move(details));
        groups.Add(groups.Open(FolderPath(Field(row, folder))), std::move(link));
    }
    LinkSet result;
    result.origin = Origin::Raindrop;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace interchange
