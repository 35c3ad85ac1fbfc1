/*
 * Turns a flat list of separated names into indented rows in two passes. The first pass files each
 * name, part by part, under an unnamed root in one vector of nodes that refer to each other by
 * index. The second walks that vector depth first and writes a row per node, so a parent's row
 * index is known before its children need it.
 */
#include "platform/ui/treerows.h"

#include <cstddef>
#include <unordered_map>

#include "platform/ground/strings.h"

namespace {

struct Node {
    std::string text;
    int entry = -1;
    std::vector<std::size_t> children;
    std::unordered_multimap<std::string, std::size_t> byFold;  // folded text to child node
};

// The parts are views into name, so they must not outlive it. With " / ", "A / B" gives "A" and
// "B", while "A / " would give an empty second part and comes back whole.
std::vector<std::string_view> Parts(std::string_view name, std::string_view separator) {
    std::vector<std::string_view> parts;
    if (separator.empty()) return {name};
    std::size_t start = 0;
    while (true) {
        const std::size_t at = name.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(name.substr(start));
            break;
        }
        parts.push_back(name.substr(start, at - start));
        start = at + separator.size();
    }
    for (std::string_view part : parts) {
        if (part.empty()) return {name};
    }
    return parts;
}

// The child of parent named part: the first of its exact spelling, else the first equal
// ignoring case; for the last part only one that no entry has taken yet.
std::size_t Child(std::vector<Node>& nodes, std::size_t parent, std::string_view part, bool last) {
    const std::string fold = FoldCase(part);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t exact = kNone;
    std::size_t folded = kNone;
    auto [from, to] = nodes[parent].byFold.equal_range(fold);
    for (auto it = from; it != to; ++it) {
        const Node& node = nodes[it->second];
        if (last && node.entry != -1) continue;
        std::size_t& best = node.text == part ? exact : folded;
        // equal_range promises no useful order among equal keys, so the lowest index, the node
        // made first, wins.
        if (best == kNone || it->second < best) best = it->second;
    }
    if (exact != kNone) return exact;
    if (folded != kNone) return folded;
    // This may reallocate nodes, as reserve allows for one node per entry and headings add more;
    // hold indices across it, not references.
    nodes.push_back(Node{std::string(part), -1, {}, {}});
    const std::size_t made = nodes.size() - 1;
    nodes[parent].children.push_back(made);
    nodes[parent].byFold.emplace(fold, made);
    return made;
}

void Walk(const std::vector<Node>& nodes, std::size_t node, int depth, int parentRow,
          std::vector<TreeRow>& rows) {
    for (const std::size_t child : nodes[node].children) {
        rows.push_back(TreeRow{nodes[child].text, depth, nodes[child].entry, parentRow});
        Walk(nodes, child, depth + 1, static_cast<int>(rows.size()) - 1, rows);
    }
}

}  // namespace

std::vector<TreeRow> TreeRows(const std::vector<std::string>& entries, std::string_view separator) {
    std::vector<Node> nodes(1);
    nodes.reserve(entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string_view> parts = Parts(entries[i], separator);
        std::size_t at = 0;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            at = Child(nodes, at, parts[p], p + 1 == parts.size());
        }
        // Given "work / Docs" then "Work", the second entry takes over the heading "work", whose
        // entry is still -1. Its byFold key stays right because both spellings fold alike.
        nodes[at].entry = static_cast<int>(i);
        // A heading named first in another spelling takes the group's own.
        nodes[at].text = std::string(parts.back());
    }
    std::vector<TreeRow> rows;
    rows.reserve(nodes.size() - 1);
    Walk(nodes, 0, 0, -1, rows);
    return rows;
}

// For that same pair the rows are Work (1) and Docs (0), giving 1, 0.
std::vector<int> TreeEntryOrder(const std::vector<TreeRow>& rows) {
    std::vector<int> order;
    for (const TreeRow& row : rows) {
        if (row.entry != -1) order.push_back(row.entry);
    }
    return order;
}
