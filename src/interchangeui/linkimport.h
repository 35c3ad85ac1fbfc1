#pragma once
// Links read from a browser or a document, added to the collection: planned first, so the
// user is asked once how many links go into how many groups, then added and stored together.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/links.h"
#include "model/collection.h"
#include "res/browsertexts.h"
#include "res/commandtexts.h"

// Where links meant for the group on show go when no group is on show.
inline constexpr const char* kExtractedLinksGroup = res::browsertext::kExtractedLinksGroup;
inline constexpr const char* kNoGroupText = res::commandtext::kNeedOneGroup;

// Whether a group is on show that new bookmarks can go to.
bool HasGroupOnShow();

// What adding a set would change. Groups keep the set's order; a group named like one that
// exists (ignoring case) is that group, and names the store cannot hold are made storable.
// A link takes a free "NAME (2)" name where its name is taken by another address; an exact
// copy of a bookmark of its group (or of an earlier link) is left out, since the store holds
// it once.
struct LinkImportPlan {
    std::vector<std::string> newGroups;  // appended to g_groups
    std::vector<std::string> groups;     // every group the set names, as the collection spells it
    std::vector<CBookmark> bookmarks;    // appended to g_bookmarks
    std::size_t links = 0;               // links in the set
};
// The set's names and addresses are moved into the plan.
LinkImportPlan PlanLinkImport(interchange::LinkSet&& set, const std::string& onShowGroup);
// The same against the given collection (a worker's copy of it).
LinkImportPlan PlanLinkImport(interchange::LinkSet&& set, const std::string& onShowGroup,
                              const CBookmarkArray& bookmarks, const CStringArray& groups);

// "Add 120 links in 3 groups?"
std::string LinkImportQuestion(const LinkImportPlan& plan);

// The links of a document or bookmark file read whole from path, as Extract Links reads them
// (relative links against the file's own address); the command line's import reads them so.
interchange::LinkSet ReadDocumentLinks(const std::string& path, std::string_view bytes);

// An import read and planned on a worker: what the plan is made from is copied from the
// collection when the work is posted (TakeLinkPlanBasis, on the window's thread), the set is
// read and planned on the worker (PlanLinkSet), and the window adds the plan
// (AddPlannedLinkSet) once it checked that the collection is still the one the copy was taken
// of; were it not, the plan's bookmarks are planned again against the collection as it is.
struct LinkPlanBasis {
    CBookmarkArray bookmarks;
    CStringArray groups;
    std::string onShowGroup;  // where links meant for the group on show go
};
struct LinkPlanStamp {
    std::uint64_t reloads = 0;
    std::size_t bookmarks = 0;
    CStringArray groups;
    std::string onShowGroup;
};
LinkPlanBasis TakeLinkPlanBasis();
LinkPlanStamp StampOf(const LinkPlanBasis& basis);
struct PlannedLinkSet {
    interchange::LinkSet set;  // its failure and icons; its links are moved into the plan
    LinkImportPlan plan;
};
PlannedLinkSet PlanLinkSet(interchange::LinkSet set, const CBookmarkArray& bookmarks,
                           const CStringArray& groups, const std::string& onShowGroup);
void AddPlannedLinkSet(PlannedLinkSet planned, const LinkPlanStamp& stamp,
                       const std::string& source);

// Adds the set after the question: a failed read or a set without links says so in a box, and
// Cancel adds nothing. The groups are recorded for the store, and the first group that takes
// links is shown. source names the file or profile in the boxes.
void AddLinkSet(interchange::LinkSet set, const std::string& source);
