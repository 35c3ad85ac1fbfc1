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
    // "Work/Docs" is cut at index 4: "Work" starts the path, five characters are removed, and
    // "Docs" is joined on as the last part because no slash follows it.
    std::string path;
    while (true) {
        const std::size_t slash = folder.find('/');
        const std::string part = text::VisibleText(folder.substr(0, slash));
        // Empty parts are skipped, so "/Work//Docs/" gives the same path as "Work/Docs".
        if (!part.empty())
            path = path.empty() ? BoundedFolderPath(part) : JoinFolderPath(path, part);
        if (slash == std::string_view::npos) break;
        folder.remove_prefix(slash + 1);
    }
    // A row with no folder, or one made of slashes and blanks, goes to a group called "Raindrop".
    return path.empty() ? std::string("Raindrop") : path;
}

}  // namespace

LinkSet ReadRaindropCsv(std::string_view bytes) {
    detail::CsvTable table;
    text::GroupBuilder groups;
    int url = -1, title = -1, note = -1, excerpt = -1, folder = -1, tags = -1, created = -1;
    bool known = false, raindrop = false;
    const bool closed =
        detail::ReadCsv(detail::AsUtf8(bytes), table, [&](const std::vector<std::string>& row) {
            if (!known) {
                known = true;
                url = table.Column("url");
                title = table.Column("title");
                note = table.Column("note");
                excerpt = table.Column("excerpt");
                folder = table.Column("folder");
                tags = table.Column("tags");
                created = table.Column("created");
                // An address column alone would fit many CSV files, so one of the other three must
                // be there too. The test after the read repeats this rule and has to be changed
                // together with it.
                raindrop = url >= 0 && (folder >= 0 || excerpt >= 0 || created >= 0);
            }
            if (!raindrop) return;
            std::string address(text::TrimHtmlSpace(Field(row, url)));
            if (detail::IsSkipped(address)) return;
            CDetails details;
            details.tags = detail::SplitTags(Field(row, tags), ',');
            details.note = detail::NoteText(Field(row, note));
            // The excerpt stands in when there is no note; when both are present the excerpt is
            // not kept.
            if (details.note.empty()) details.note = detail::NoteText(Field(row, excerpt));
            details.added = detail::ParseIsoTime(Field(row, created)).value_or(0);
            details.changed = details.added;
            Link link{detail::NameOr(Field(row, title), address), std::move(address)};
            link.details = CDetailsRef(std::move(details));
            // Open gives back the existing slot for a path met before, so rows of one folder share
            // a group even when they are scattered through the file.
            groups.Add(groups.Open(FolderPath(Field(row, folder))), std::move(link));
        });
    // Asks the table itself, since the flags set in the callback say nothing when it has not run.
    // A read that did not end properly is refused even if links were already gathered.
    if (!closed || table.Column("url") < 0 ||
        (table.Column("folder") < 0 && table.Column("excerpt") < 0 &&
         table.Column("created") < 0)) {
        return FailedRead(ReadStatus::Malformed, "The file is not a Raindrop export.");
    }
    LinkSet result;
    result.origin = Origin::Raindrop;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace interchange
