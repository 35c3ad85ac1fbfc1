#pragma once
// What a bookmark carries beyond its name and address: its tags, a note, a keyword and the
// times it was added and last changed. Kept beside the specified keys and values of the store,
// in the same transaction as the bookmark; most bookmarks have none, so a bookmark holds only a
// shared handle, empty when it has no details.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct CDetails {
    // As first typed, without commas; no two alike ignoring case and accents (as Find compares).
    std::vector<std::string> tags;
    // A few lines of text ("\n" between lines).
    std::string note;
    // One word, unique in the collection ignoring case; empty for none.
    std::string keyword;
    // Seconds since 1970 (UTC); 0 when unknown (a bookmark made before details were kept).
    std::int64_t added = 0;
    std::int64_t changed = 0;

    bool Empty() const {
        return tags.empty() && note.empty() && keyword.empty() && added == 0 && changed == 0;
    }
    friend bool operator==(const CDetails&, const CDetails&) = default;
};

// A bookmark's details: null when it has none; copies share one immutable CDetails, so a
// million bookmarks without details cost a pointer pair each. Compares by value.
class CDetailsRef {
  public:
    CDetailsRef() = default;
    CDetailsRef(CDetails details) { Set(std::move(details)); }

    // Empty details are held as none.
    void Set(CDetails details) {
        if (details.Empty())
            m_details.reset();
        else
            m_details = std::make_shared<const CDetails>(std::move(details));
    }
    void Reset() { m_details.reset(); }

    bool HasAny() const { return m_details != nullptr; }
    explicit operator bool() const { return HasAny(); }
    // The details, or empty ones when there are none.
    const CDetails& Get() const {
        static const CDetails none;
        return m_details ? *m_details : none;
    }
    const CDetails& operator*() const { return Get(); }
    const CDetails* operator->() const { return &Get(); }

    friend bool operator==(const CDetailsRef& a, const CDetailsRef& b) {
        return a.m_details == b.m_details || a.Get() == b.Get();
    }

  private:
    std::shared_ptr<const CDetails> m_details;
};
