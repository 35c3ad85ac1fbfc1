#pragma once
// What the fuzz targets of the format readers check of any result: a failed read says why and
// holds nothing; a read gives UTF-8 names, addresses and details, no group name twice, no
// group without links, no skipped address, and tags without commas, blanks at their ends or
// two alike ignoring case.

#include <set>
#include <string>

#include "interchange/links.h"
#include "interchange/text.h"
#include "scratch.h"

namespace fuzz {

inline void CheckLinkSet(const interchange::LinkSet& read, interchange::Origin origin,
                         bool keepsEmptyGroups = false, bool utf8 = true) {
    if (!read.ok()) {
        FUZZ_CHECK(!read.error.empty());
        FUZZ_CHECK(read.groups.empty());
        return;
    }
    FUZZ_CHECK(read.origin == origin);
    std::set<std::string> names;
    for (const interchange::LinkGroup& group : read.groups) {
        FUZZ_CHECK(!group.onShow);
        FUZZ_CHECK(names.insert(group.name).second);
        FUZZ_CHECK(keepsEmptyGroups || !group.links.empty());
        FUZZ_CHECK(!utf8 || interchange::text::IsValidUtf8(group.name));
        for (const interchange::Link& link : group.links) {
            if (!utf8) continue;
            FUZZ_CHECK(interchange::text::IsValidUtf8(link.name));
            FUZZ_CHECK(interchange::text::IsValidUtf8(link.address));
            FUZZ_CHECK(!link.name.empty());
            FUZZ_CHECK(!interchange::IsSkippedAddress(link.address));
            const CDetails& details = link.details.Get();
            FUZZ_CHECK(interchange::text::IsValidUtf8(details.note));
            FUZZ_CHECK(interchange::text::IsValidUtf8(details.keyword));
            FUZZ_CHECK(details.added >= 0 && details.changed >= 0);
            std::set<std::string> folded;
            for (const std::string& tag : details.tags) {
                FUZZ_CHECK(!tag.empty() && tag.find(',') == std::string::npos);
                FUZZ_CHECK(tag.front() != ' ' && tag.back() != ' ');
                FUZZ_CHECK(interchange::text::IsValidUtf8(tag));
                FUZZ_CHECK(folded.insert(interchange::text::AsciiLower(tag)).second);
            }
        }
    }
}

}  // namespace fuzz
