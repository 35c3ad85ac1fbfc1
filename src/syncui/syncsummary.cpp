// The summary of a sync's changes, in the words of res/synctexts.h.

#include "syncui/syncsummary.h"

#include <vector>

#include "res/synctexts.h"

namespace {

// The separator goes in only once there is text before it, so one piece comes back bare and an
// empty list gives an empty string, which SyncSummary takes to mean no changes.
std::string Joined(const std::vector<std::string>& pieces, const char* separator) {
    std::string joined;
    for (const std::string& piece : pieces) joined += (joined.empty() ? "" : separator) + piece;
    return joined;
}

}  // namespace

// Joins twice: a file's nonzero counts into one piece, then the pieces into the summary. With
// added 3, deleted 1 and the rest 0, a file gives two counts but one piece.
std::string SyncSummary(const vmsync::MergePlan& plan) {
    namespace text = res::synctext;
    std::vector<std::string> parts;
    for (const vmsync::FileChanges& file : plan.changesByFile) {
        std::vector<std::string> counts;
        if (file.added) counts.push_back(text::CountAdded(file.added));
        if (file.updated) counts.push_back(text::CountChanged(file.updated));
        if (file.deleted) counts.push_back(text::CountDeleted(file.deleted));
        if (file.groupsAdded) counts.push_back(text::CountGroupsAdded(file.groupsAdded));
        if (file.groupsDeleted) counts.push_back(text::CountGroupsDeleted(file.groupsDeleted));
        if (!counts.empty()) {
            parts.push_back(text::ChangesFrom(Joined(counts, text::kCountSeparator), file.from));
        }
    }
    // Copies are counted over the whole plan, so their piece comes last and names no file.
    if (!plan.copies.empty()) parts.push_back(text::CountKeptCopies(plan.copies.size()));
    const std::string summary = Joined(parts, text::kSummarySeparator);
    return summary.empty() ? text::kSummaryNoChanges : summary;
}
