// The summary a sync shows after "Synced: ": each file's counts in the merge's order, the copies
// kept, and the words for one and many.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "syncui/syncsummary.h"

namespace {

using vmsync::FileChanges;

// The numbers after a file's label stand in the order added, changed, deleted, groups added,
// groups deleted, as the first case shows. Trailing numbers left out are zero, so {"laptop", 1}
// means one added and nothing else.
struct SummaryCase {
    // Becomes part of the test's name, so it must be unique and made of characters googletest
    // accepts in a name, without spaces.
    const char* label;
    std::vector<FileChanges> files;
    std::size_t copies;
    std::string summary;
};

// Found by googletest through the type's namespace, so a failing case shows its expected summary
// instead of raw bytes.
void PrintTo(const SummaryCase& c, std::ostream* out) {
    *out << '"' << c.summary << '"';
}

class Summary : public testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, NamesWhatEachFileBrought) {
    vmsync::MergePlan plan;
    plan.changesByFile = GetParam().files;
    // Only the number of copies matters here; the entries themselves stay default-made.
    plan.copies.resize(GetParam().copies);
    EXPECT_EQ(SyncSummary(plan), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Sync, Summary,
    testing::Values(
        SummaryCase{"EveryCountOfOneFile",
                    {{"laptop", 3, 2, 1, 2, 2}},
                    0,
                    "3 added, 2 changed, 1 deleted, 2 groups added, 2 groups deleted from laptop"},
        SummaryCase{
            "OneGroup", {{"desk", 0, 0, 0, 1, 1}}, 0, "1 group added, 1 group deleted from desk"},
        SummaryCase{"TwoFilesInOrder",
                    {{"laptop", 1}, {"desk", 0, 0, 4}},
                    0,
                    "1 added from laptop; 4 deleted from desk"},
        SummaryCase{"AFileThatBroughtNothingIsLeftOutAndCopiesComeLast",
                    {{"laptop"}, {"desk", 0, 1}},
                    2,
                    "1 changed from desk; 2 kept as a copy"},
        SummaryCase{"OnlyACopy", {{"laptop"}}, 1, "1 kept as a copy"},
        SummaryCase{"NothingFromAFile", {{"laptop"}}, 0, "No changes"},
        SummaryCase{"NoFiles", {}, 0, "No changes"}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.label); });

}  // namespace
