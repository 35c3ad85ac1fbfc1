#include "interchangeui/linkimport.h"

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

bool HasGroupOnShow() {
    if (g_noStoredGroups != 0) return false;
    for (const std::string& group : g_groups) {
        if (EqualNoCase(group, g_currentGroup)) return true;
    }
    return false;
}

LinkImportPlan PlanLinkImport(interchange::LinkSet&& set, const std::string& onShowGroup) {
    LinkImportPlan plan;
    // Every name the collection or the plan spells a group with, by its folded form.
    std::unordered_map<std::string, std::string, NoCaseHash, NoCaseEqual> spelling;
    spelling.reserve(g_groups.size() + set.groups.size());
    for (const std::string& group : g_groups) spelling.try_emplace(group, group);
    std::unordered_map<std::string, bool, NoCaseHash, NoCaseEqual> named;
    NameSlots slots(g_bookmarks);
    vmdetails::KeywordsInUse keywords(g_bookmarks);
    slots.Reserve(g_bookmarks.size() + set.LinkCount());
    plan.bookmarks.reserve(set.LinkCount());
    for (interchange::LinkGroup& source : set.groups) {
        const std::string wanted = source.onShow ? onShowGroup : MakeStorableGroupName(source.name);
        auto [known, isNew] = spelling.try_emplace(wanted, wanted);
        if (isNew) plan.newGroups.push_back(wanted);
        const std::string& group = known->second;
        if (named.try_emplace(group, true).second) plan.groups.push_back(group);
        for (interchange::Link& link : source.links) {
            ++plan.links;
            bool exactCopy = false;
            std::string name = slots.Claim(group, link.name, link.address, exactCopy);
            if (exactCopy) continue;
            plan.bookmarks.push_back(
                CBookmark{std::move(link.address), std::move(name), group, link.details});
            vmdetails::StampMade(plan.bookmarks.back());
            keywords.Claim(plan.bookmarks.back());
        }
    }
    return plan;
}

std::string LinkImportQuestion(const LinkImportPlan& plan) {
    return res::browsertext::AskAddLinks(plan.bookmarks.size(), plan.groups.size());
}

void AddLinkSet(interchange::LinkSet set, const std::string& source) {
    if (!set.ok()) {
        AfxMessageBox(res::browsertext::NothingRead(source, set.error), MB_ICONSTOP);
        return;
    }
    if (set.LinkCount() == 0) {
        AfxMessageBox(res::browsertext::HoldsNoLinks(source), MB_ICONINFORMATION);
        return;
    }
    const bool onShow = HasGroupOnShow();
    LinkImportPlan plan =
        PlanLinkImport(std::move(set), onShow ? g_currentGroup : kExtractedLinksGroup);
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
    for (const CBookmark& bookmark : plan.bookmarks)
        if (!fresh.contains(bookmark.m_group)) PendAddedBookmark(bookmark);
    g_groups.insert(g_groups.end(), std::make_move_iterator(plan.newGroups.begin()),
                    std::make_move_iterator(plan.newGroups.end()));
    g_bookmarks.reserve(g_bookmarks.size() + plan.bookmarks.size());
    g_bookmarks.insert(g_bookmarks.end(), std::make_move_iterator(plan.bookmarks.begin()),
                       std::make_move_iterator(plan.bookmarks.end()));
    g_noStoredGroups = 0;
    FillGroupSelector();
    SelectGroup(shown);
    FillBookmarkList(g_currentGroup);
}
