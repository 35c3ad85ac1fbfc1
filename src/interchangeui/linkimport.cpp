#include "interchangeui/linkimport.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "details/details.h"
#include "display/display.h"
#include "platform/ground/strings.h"
#include "platform/ui/app.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "store/siteicons.h"
#include "window/session.h"

bool HasGroupOnShow() {
    if (g_noStoredGroups != 0) return false;
    for (const std::string& group : g_groups) {
        if (EqualNoCase(group, g_currentGroup)) return true;
    }
    return false;
}

namespace {

// A link's details made to keep the details' rules in the collection: tags cleaned (one of
// each alike), and a keyword that is not one word left out (one that another bookmark carries
// goes by KeywordsInUse).
CDetailsRef Kept(const CDetailsRef& details) {
    if (!details) return details;
    CDetails kept = *details;
    kept.tags = vmdetails::CleanTags(kept.tags);
    kept.keyword = vmdetails::CleanKeyword(kept.keyword);
    if (!kept.keyword.empty() && !vmdetails::IsOneWord(kept.keyword)) kept.keyword.clear();
    if (kept == *details) return details;
    return CDetailsRef(std::move(kept));
}

// The names taken in one group of the plan, ignoring case, with the address that holds each:
// the rule of NameSlots, but only over the groups the set goes to, and with the names held as
// views (of the collection's texts, the set's links and the names made here), so a million
// links cost one look-up each and no copy of their texts.
struct GroupSlots {
    CGroupText text;
    std::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual> names;
    bool known = false;  // the collection has the group already
    // Once a name took more than a few tries ("NAME (9)"), the group remembers how many of its
    // first candidates are taken (names are only ever added here), and which names each
    // address holds: a file of thousands of links of one name costs a look-up a link, not a
    // walk past all the others.
    std::unordered_map<std::string_view, int, NoCaseHash, NoCaseEqual> taken;
    std::unordered_multimap<std::string_view, std::string_view> namesOf;  // address -> names
    bool indexed = false;
};

constexpr int kFewTries = 8;

// n when held is name's n-th candidate ("NAME" the first, "NAME (n)" the n-th), else 0.
int CandidateNumber(std::string_view held, std::string_view name) {
    if (held.size() < name.size() || !EqualNoCase(held.substr(0, name.size()), name)) return 0;
    const std::string_view rest = held.substr(name.size());
    if (rest.empty()) return 1;
    if (rest.size() < 4 || rest.size() > 12 || !rest.starts_with(" (") || rest.back() != ')')
        return 0;
    const std::string_view digits = rest.substr(2, rest.size() - 3);
    if (digits.front() == '0') return 0;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 2 ? n : 0;
}

// Every candidate of name up to n is taken.
void RememberTaken(GroupSlots& slots, std::string_view name, int n) {
    if (!slots.indexed) {
        slots.namesOf.reserve(slots.names.size());
        for (const auto& [held, url] : slots.names) slots.namesOf.emplace(url, held);
        slots.indexed = true;
    }
    slots.taken[name] = n;
}

// The first free name of "NAME", "NAME (2)"...; exactCopy when that address holds it already.
std::string_view Claim(GroupSlots& slots, std::string_view name, std::string_view url,
                       std::deque<std::string>& made, bool& exactCopy) {
    int first = 1;
    if (const auto known = slots.taken.find(name); known != slots.taken.end()) {
        // The first candidates are all taken: the address holding one of them is a copy.
        const auto [from, to] = slots.namesOf.equal_range(url);
        for (auto it = from; it != to; ++it) {
            const int n = CandidateNumber(it->second, name);
            if (n >= 1 && n <= known->second) {
                exactCopy = true;
                return it->second;
            }
        }
        first = known->second + 1;
    }
    for (int n = first;; ++n) {
        std::string_view candidate = name;
        if (n > 1)
            candidate = made.emplace_back(std::string(name) + " (" + std::to_string(n) + ")");
        const auto [slot, fresh] = slots.names.try_emplace(candidate, url);
        exactCopy = !fresh;
        if (fresh && slots.indexed) slots.namesOf.emplace(url, candidate);
        if (fresh || slot->second == url) {
            if (n > kFewTries) RememberTaken(slots, name, n);
            return candidate;
        }
        if (n > 1) made.pop_back();
    }
}

}  // namespace

LinkImportPlan PlanLinkImport(interchange::LinkSet&& set, const std::string& onShowGroup) {
    return PlanLinkImport(std::move(set), onShowGroup, g_bookmarks, g_groups);
}

LinkImportPlan PlanLinkImport(interchange::LinkSet&& set, const std::string& onShowGroup,
                              const CBookmarkArray& bookmarks, const CStringArray& groups) {
    LinkImportPlan plan;
    vmdetails::KeywordsInUse keywords(bookmarks);
    // Every name the collection or the plan spells a group with, by its folded form.
    std::unordered_map<std::string, std::string, NoCaseHash, NoCaseEqual> spelling;
    spelling.reserve(groups.size() + set.groups.size());
    for (const std::string& group : groups) spelling.try_emplace(group, group);
    // The plan's groups in the order they come, each with the names taken in it.
    std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual> placeOf;
    std::deque<GroupSlots> slotsOf;
    std::vector<std::size_t> placeOfSource;
    placeOfSource.reserve(set.groups.size());
    bool intoKnownGroup = false;
    for (const interchange::LinkGroup& source : set.groups) {
        const std::string wanted = source.onShow ? onShowGroup : MakeStorableGroupName(source.name);
        auto [known, isNew] = spelling.try_emplace(wanted, wanted);
        if (isNew) plan.newGroups.push_back(wanted);
        const std::string& group = known->second;
        const auto [place, first] = placeOf.try_emplace(group, slotsOf.size());
        if (first) {
            plan.groups.push_back(group);
            GroupSlots& slots = slotsOf.emplace_back();
            slots.text = CGroupText(group);
            slots.known = !isNew;
            intoKnownGroup = intoKnownGroup || !isNew;
        }
        placeOfSource.push_back(place->second);
    }
    // What the collection holds in the groups the set goes to keeps its names (the first
    // holder), in one pass over the collection.
    if (intoKnownGroup) {
        const CGroupText* lastGroup = nullptr;
        GroupSlots* lastSlots = nullptr;
        for (const CBookmark& bookmark : bookmarks) {
            if (lastGroup == nullptr || !(bookmark.m_group == *lastGroup)) {
                lastGroup = &bookmark.m_group;
                const auto place = placeOf.find(std::string_view(bookmark.m_group));
                lastSlots = place != placeOf.end() && slotsOf[place->second].known
                                ? &slotsOf[place->second]
                                : nullptr;
            }
            if (lastSlots != nullptr)
                lastSlots->names.try_emplace(std::string_view(bookmark.m_name),
                                             std::string_view(bookmark.m_url));
        }
    }
    std::deque<std::string> made;
    CTextPool texts;
    plan.bookmarks.reserve(set.LinkCount());
    for (std::size_t k = 0; k < set.groups.size(); ++k) {
        interchange::LinkGroup& source = set.groups[k];
        GroupSlots& slots = slotsOf[placeOfSource[k]];
        slots.names.reserve(slots.names.size() + source.links.size());
        for (interchange::Link& link : source.links) {
            ++plan.links;
            bool exactCopy = false;
            const std::string_view name = Claim(slots, link.name, link.address, made, exactCopy);
            if (exactCopy) continue;
            CBookmark& bookmark = plan.bookmarks.emplace_back();
            bookmark.m_url = texts.Make(link.address);
            bookmark.m_name = texts.Make(name);
            bookmark.m_group = slots.text;
            bookmark.m_details = Kept(link.details);
            // Our own lossless file says what each bookmark was: unknown dates stay unknown.
            if (set.origin != interchange::Origin::Vellumark) vmdetails::StampMade(bookmark);
            keywords.Claim(bookmark);
        }
    }
    return plan;
}

std::string LinkImportQuestion(const LinkImportPlan& plan) {
    return res::browsertext::AskAddLinks(plan.bookmarks.size(), plan.groups.size());
}

LinkPlanBasis TakeLinkPlanBasis() {
    LinkPlanBasis basis{g_bookmarks, g_groups,
                        HasGroupOnShow() ? g_currentGroup : std::string(kExtractedLinksGroup)};
    return basis;
}

LinkPlanStamp StampOf(const LinkPlanBasis& basis) {
    return {StoreReloadCount(), basis.bookmarks.size(), basis.groups, basis.onShowGroup};
}

PlannedLinkSet PlanLinkSet(interchange::LinkSet set, const CBookmarkArray& bookmarks,
                           const CStringArray& groups, const std::string& onShowGroup) {
    PlannedLinkSet planned;
    if (set.ok() && set.LinkCount() > 0) {
        planned.plan = PlanLinkImport(std::move(set), onShowGroup, bookmarks, groups);
        // The plan holds its own texts: the set's go before the collection grows.
        std::vector<interchange::LinkGroup>().swap(set.groups);
    }
    planned.set = std::move(set);
    return planned;
}

namespace {

// The collection changed while the plan was made (it cannot while the window waits for the
// work, but should it): the plan's bookmarks, named and grouped as planned, are planned again
// against the collection as it is, so the name rule holds and nothing is lost.
LinkImportPlan PlanAgain(LinkImportPlan&& stale) {
    interchange::LinkSet set;
    set.origin = interchange::Origin::Vellumark;  // their dates are set already
    std::unordered_map<std::string_view, std::size_t> placeOf;
    for (CBookmark& bookmark : stale.bookmarks) {
        const auto [place, first] =
            placeOf.try_emplace(std::string_view(bookmark.m_group), set.groups.size());
        if (first) set.groups.emplace_back().name = std::string(bookmark.m_group);
        interchange::Link& link = set.groups[place->second].links.emplace_back();
        link.name = std::string(bookmark.m_name);
        link.address = std::string(bookmark.m_url);
        link.details = bookmark.m_details;
    }
    const std::size_t links = stale.links;
    LinkImportPlan plan = PlanLinkImport(std::move(set), kExtractedLinksGroup);
    plan.links = links;
    return plan;
}

}  // namespace

void AddLinkSet(interchange::LinkSet set, const std::string& source) {
    const std::string onShow = HasGroupOnShow() ? g_currentGroup : kExtractedLinksGroup;
    PlannedLinkSet planned = PlanLinkSet(std::move(set), g_bookmarks, g_groups, onShow);
    AddPlannedLinkSet(std::move(planned),
                      {StoreReloadCount(), g_bookmarks.size(), g_groups, onShow}, source);
}

void AddPlannedLinkSet(PlannedLinkSet planned, const LinkPlanStamp& stamp,
                       const std::string& source) {
    interchange::LinkSet& set = planned.set;
    if (!set.ok()) {
        AfxMessageBox(res::browsertext::NothingRead(source, set.error), MB_ICONSTOP);
        return;
    }
    if (planned.plan.links == 0) {
        AfxMessageBox(res::browsertext::HoldsNoLinks(source), MB_ICONINFORMATION);
        return;
    }
    std::vector<interchange::LinkSet::Icon> icons = std::move(set.icons);
    LinkImportPlan plan = std::move(planned.plan);
    const std::string onShow = HasGroupOnShow() ? g_currentGroup : kExtractedLinksGroup;
    if (stamp.reloads != StoreReloadCount() || stamp.bookmarks != g_bookmarks.size() ||
        stamp.groups != g_groups || stamp.onShowGroup != onShow) {
        plan = PlanAgain(std::move(plan));
    }
    if (plan.bookmarks.empty()) {
        AfxMessageBox(res::browsertext::AllKnown(source), MB_ICONINFORMATION);
        return;
    }
    if (AfxMessageBox(LinkImportQuestion(plan), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;

    const std::string shown = plan.bookmarks.front().m_group;
    // A new group's key is written with its bookmarks; into a group the store has already only
    // the newcomers are added, so what another running copy changed there stays.
    const std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> fresh(
        plan.newGroups.begin(), plan.newGroups.end());
    for (const std::string& group : plan.groups)
        if (fresh.contains(group)) PendStoredGroup(group);
    // The plan holds each group's bookmarks side by side: one look-up a group.
    const CGroupText* group = nullptr;
    bool intoFresh = false;
    for (const CBookmark& bookmark : plan.bookmarks) {
        if (group == nullptr || !(bookmark.m_group == *group)) {
            group = &bookmark.m_group;
            intoFresh = fresh.contains(bookmark.m_group);
        }
        if (!intoFresh) PendAddedBookmark(bookmark);
    }
    g_groups.insert(g_groups.end(), std::make_move_iterator(plan.newGroups.begin()),
                    std::make_move_iterator(plan.newGroups.end()));
    g_bookmarks.reserve(g_bookmarks.size() + plan.bookmarks.size());
    g_bookmarks.insert(g_bookmarks.end(), std::make_move_iterator(plan.bookmarks.begin()),
                       std::make_move_iterator(plan.bookmarks.end()));
    g_noStoredGroups = 0;
    // The sites' icons that came with the links are kept with them.
    std::vector<AddressIcon> kept;
    kept.reserve(icons.size());
    for (auto& icon : icons)
        kept.push_back({std::move(icon.address), std::move(icon.data), icon.uri});
    KeepSiteIcons(std::move(kept));
    FillGroupSelector();
    SelectGroup(shown);
    FillBookmarkList(g_currentGroup);
    // A million rows are written while the window answers.
    StoreCommandChangesOnWorker(res::browsertext::kStoringLinks);
}
