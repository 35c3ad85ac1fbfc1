#pragma once
// Group and bookmark names compared, hashed and indexed ignoring ASCII case (inside the library).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ground/strings.h"

namespace vmsync::detail {

inline char Folded(char c) {
    return AsciiLower(c);
}

inline std::string BookmarkKey(std::string_view group, std::string_view name) {
    std::string key;
    key.reserve(group.size() + 1 + name.size());
    for (const char c : group) key += Folded(c);
    key += '\0';
    for (const char c : name) key += Folded(c);
    return key;
}

// A bookmark's group and name, compared and hashed ignoring ASCII case without building a key.
struct NameKey {
    std::string_view group;
    std::string_view name;
};

struct NameKeyHash {
    std::size_t operator()(const NameKey& key) const {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : key.group)
            hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
        hash = (hash ^ 0x100) * 1099511628211ull;
        for (const char c : key.name)
            hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
        // Mixed, so that the low bits an index takes depend on every byte.
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdull;
        hash ^= hash >> 33;
        return static_cast<std::size_t>(hash);
    }
};

inline bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && Folded(a[i]) != Folded(b[i])) return false;
    }
    return true;
}

struct NameKeyEqual {
    bool operator()(const NameKey& a, const NameKey& b) const {
        return EqualFolded(a.group, b.group) && EqualFolded(a.name, b.name);
    }
};

// Positions by name for the large lookups of a sync: open addressing in one array of small
// cells, as a node per entry makes every lookup of a 100,000-entry map a chase through memory.
// KeyOf(position) gives the name held at a position.
template <typename KeyOf>
class NameIndex {
  public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    explicit NameIndex(KeyOf keyOf, std::size_t expected = 0) : m_keyOf(std::move(keyOf)) {
        Grow(expected);
    }

    void Reserve(std::size_t entries) { Grow(entries); }

    // The position holding the key, or position, which holds it from now on (then true).
    std::pair<std::size_t, bool> TryEmplace(const NameKey& key, std::size_t position) {
        if ((m_used + 1) * 2 > m_cells.size()) Grow(m_used + 1);
        const std::size_t hash = NameKeyHash()(key);
        Cell& cell = Probe(key, hash);
        if (cell.position != npos) return {cell.position, false};
        cell = Cell{hash, position};
        ++m_used;
        return {position, true};
    }

    std::size_t Find(const NameKey& key) const {
        return const_cast<NameIndex*>(this)->Probe(key, NameKeyHash()(key)).position;
    }

  private:
    struct Cell {
        std::size_t hash = 0;
        std::size_t position = npos;
    };

    // The key's cell, or the empty one where it belongs.
    Cell& Probe(const NameKey& key, std::size_t hash) {
        const std::size_t mask = m_cells.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Cell& cell = m_cells[at];
            if (cell.position == npos) return cell;
            if (cell.hash == hash && NameKeyEqual()(m_keyOf(cell.position), key)) return cell;
        }
    }

    void Grow(std::size_t entries) {
        std::size_t size = 16;
        while (size < entries * 2) size *= 2;
        if (size <= m_cells.size()) return;
        std::vector<Cell> old = std::exchange(m_cells, std::vector<Cell>(size));
        const std::size_t mask = size - 1;
        for (const Cell& cell : old) {
            if (cell.position == npos) continue;
            std::size_t at = cell.hash & mask;
            while (m_cells[at].position != npos) at = (at + 1) & mask;
            m_cells[at] = cell;
        }
    }

    KeyOf m_keyOf;
    std::vector<Cell> m_cells;
    std::size_t m_used = 0;
};

}  // namespace vmsync::detail
