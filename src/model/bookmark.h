#pragma once
// A bookmark and the arrays the collection is made of, as plain values: what the pure feature
// libraries (find, sync, interchange) take and hand back. The collection itself, its globals and
// its rules are in model/collection.h.

#include <string>
#include <vector>

#include "model/details.h"
#include "model/text.h"

// A group's name is one text shared by its bookmarks (copies of a CText share their bytes).
// m_details travels with the bookmark wherever it goes (renamed, moved, copied, restored).
struct CBookmark {
    CText m_url;
    CText m_name;
    CGroupText m_group;
    CDetailsRef m_details{};
    friend bool operator==(const CBookmark&, const CBookmark&) = default;
};

using CBookmarkArray = std::vector<CBookmark>;
using CStringArray = std::vector<std::string>;
