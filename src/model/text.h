#pragma once
// CText: the text of a bookmark in 16 bytes. Up to 15 bytes live in the object itself; longer
// texts live once on the heap, shared by every copy (a reference count), and never change:
// assigning makes a new text. A million bookmarks hold three texts each, so their size is the
// collection's size. It reads like a std::string: size, data, c_str, comparisons, +, and it
// turns into a std::string_view or a std::string wherever one is asked for.

#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

class CTextPool;

class CText {
  public:
    using size_type = std::size_t;
    using value_type = char;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;

    CText() noexcept { SetEmpty(); }
    CText(std::string_view text) { Make(text); }
    CText(const std::string& text) { Make(text); }
    CText(const char* text) { Make(std::string_view(text)); }
    CText(const CText& other) noexcept {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        Retain();
    }
    CText(CText&& other) noexcept {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.SetEmpty();
    }
    ~CText() { Release(); }

    CText& operator=(const CText& other) noexcept {
        CText copy(other);
        Swap(copy);
        return *this;
    }
    CText& operator=(CText&& other) noexcept {
        CText moved(std::move(other));
        Swap(moved);
        return *this;
    }
    CText& operator=(std::string_view text) { return *this = CText(text); }
    CText& operator=(const std::string& text) { return *this = CText(text); }
    CText& operator=(const char* text) { return *this = CText(text); }
    CText& operator+=(std::string_view more) { return *this = std::string(*this).append(more); }

    void Swap(CText& other) noexcept {
        unsigned char held[sizeof m_bytes];
        std::memcpy(held, m_bytes, sizeof m_bytes);
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        std::memcpy(other.m_bytes, held, sizeof m_bytes);
    }
    void swap(CText& other) noexcept { Swap(other); }
    void clear() noexcept { *this = CText(); }

    size_type size() const noexcept { return IsInline() ? kInline - Tag() : HeapSize(); }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    // Always followed by a zero byte.
    const char* data() const noexcept {
        return IsInline() ? reinterpret_cast<const char*>(m_bytes) : HeapData();
    }
    const char* c_str() const noexcept { return data(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](size_type i) const noexcept { return data()[i]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }

    std::string_view view() const noexcept { return {data(), size()}; }
    std::string str() const { return std::string(data(), size()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    size_type find(std::string_view what, size_type from = 0) const noexcept {
        return view().find(what, from);
    }
    size_type find(char c, size_type from = 0) const noexcept { return view().find(c, from); }
    size_type rfind(std::string_view what, size_type from = npos) const noexcept {
        return view().rfind(what, from);
    }
    size_type rfind(char c, size_type from = npos) const noexcept { return view().rfind(c, from); }
    bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const noexcept { return view().ends_with(suffix); }
    std::string substr(size_type from = 0, size_type count = npos) const {
        return std::string(view().substr(from, count));
    }
    int compare(std::string_view other) const noexcept { return view().compare(other); }

    // Whether the bytes live on the heap; for the tests of the layout.
    bool OnHeap() const noexcept { return !IsInline(); }

    friend bool operator==(const CText& a, const CText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const CText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CText& a, const std::string& b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend bool operator==(const CText& a, const char* b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CText& a, const CText& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const CText& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::strong_ordering operator<=>(const CText& a, const std::string& b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CText& a, const char* b) noexcept {
        return a.view() <=> std::string_view(b);
    }

    friend std::string operator+(const CText& a, const CText& b) { return Join(a, b); }
    friend std::string operator+(const CText& a, std::string_view b) { return Join(a, b); }
    friend std::string operator+(const CText& a, const std::string& b) { return Join(a, b); }
    friend std::string operator+(const CText& a, const char* b) { return Join(a, b); }
    friend std::string operator+(const CText& a, char b) {
        return Join(a, std::string_view(&b, 1));
    }
    friend std::string operator+(std::string_view a, const CText& b) { return Join(a, b); }
    friend std::string operator+(const std::string& a, const CText& b) { return Join(a, b); }
    friend std::string operator+(std::string&& a, const CText& b) {
        return std::move(a.append(b.view()));
    }
    friend std::string operator+(const char* a, const CText& b) { return Join(a, b); }
    friend std::string operator+(char a, const CText& b) {
        return Join(std::string_view(&a, 1), b);
    }

    friend std::ostream& operator<<(std::ostream& out, const CText& text);

  private:
    friend class CTextPool;
    static constexpr std::size_t kInline = 15;
    static constexpr unsigned char kHeapOwn = 0x80;   // a block of its own, counted in front
    static constexpr unsigned char kHeapPool = 0x81;  // a slice of a pool chunk, counted per chunk
    static_assert(std::endian::native == std::endian::little);

    static std::string Join(std::string_view a, std::string_view b) {
        std::string out;
        out.reserve(a.size() + b.size());
        out.append(a).append(b);
        return out;
    }

    unsigned char Tag() const noexcept { return m_bytes[15]; }
    bool IsInline() const noexcept { return Tag() <= kInline; }
    void SetEmpty() noexcept {
        std::memset(m_bytes, 0, sizeof m_bytes);
        m_bytes[15] = kInline;
    }
    const char* HeapData() const noexcept {
        const char* p;
        std::memcpy(&p, m_bytes, sizeof p);
        return p;
    }
    std::size_t HeapSize() const noexcept {
        std::uint64_t word;
        std::memcpy(&word, m_bytes + 8, sizeof word);
        return static_cast<std::size_t>(word & ((std::uint64_t{1} << 56) - 1));
    }
    void SetHeap(const char* p, std::size_t size, unsigned char tag) noexcept {
        std::memcpy(m_bytes, &p, sizeof p);
        const std::uint64_t word = static_cast<std::uint64_t>(size) | std::uint64_t{tag} << 56;
        std::memcpy(m_bytes + 8, &word, sizeof word);
    }
    void Make(std::string_view text);
    void Retain() const noexcept {
        if (!IsInline()) RetainHeap();
    }
    void Release() noexcept {
        if (!IsInline()) ReleaseHeap();
    }
    void RetainHeap() const noexcept;
    void ReleaseHeap() noexcept;

    alignas(8) unsigned char m_bytes[16];
};
static_assert(sizeof(CText) == 16);

// The group of a bookmark: a CText that counts every change of itself (made, assigned or
// gone), so that an index of the collection's groups notices any change of g_bookmarks that
// could move a bookmark to another group or another place, however it was made.
class CGroupText : public CText {
  public:
    CGroupText() noexcept { Count(); }
    CGroupText(std::string_view text) : CText(text) { Count(); }
    CGroupText(const std::string& text) : CText(text) { Count(); }
    CGroupText(const char* text) : CText(text) { Count(); }
    CGroupText(const CText& text) noexcept : CText(text) { Count(); }
    CGroupText(const CGroupText& other) noexcept : CText(other) { Count(); }
    CGroupText(CGroupText&& other) noexcept : CText(std::move(other)) { Count(); }
    ~CGroupText() { Count(); }

    CGroupText& operator=(const CGroupText& other) noexcept { return Set(other); }
    CGroupText& operator=(CGroupText&& other) noexcept {
        CText::operator=(std::move(other));
        Count();
        return *this;
    }
    CGroupText& operator=(const CText& text) noexcept { return Set(text); }
    CGroupText& operator=(std::string_view text) { return Set(CText(text)); }
    CGroupText& operator=(const std::string& text) { return Set(CText(text)); }
    CGroupText& operator=(const char* text) { return Set(CText(text)); }
    CGroupText& operator+=(std::string_view more) {
        CText::operator+=(more);
        Count();
        return *this;
    }
    void Swap(CGroupText& other) noexcept {
        CText::Swap(other);
        Count();
    }
    void swap(CGroupText& other) noexcept { Swap(other); }
    void clear() noexcept { Set(CText()); }

    // How many changes of any CGroupText there have been.
    static std::uint64_t Changes() noexcept { return Counter().load(std::memory_order_relaxed); }

  private:
    // CText's own swap would change a group unseen.
    using CText::Swap;
    static std::atomic<std::uint64_t>& Counter() noexcept {
        static std::atomic<std::uint64_t> changes{0};
        return changes;
    }
    static void Count() noexcept { Counter().fetch_add(1, std::memory_order_relaxed); }
    CGroupText& Set(const CText& text) noexcept {
        CText::operator=(text);
        Count();
        return *this;
    }
};

// Makes many texts at once, packed end to end in large chunks (no allocation of their own): a
// load of a million bookmarks. A chunk goes when the pool and the last text in it are gone.
class CTextPool {
  public:
    CTextPool() = default;
    ~CTextPool();
    CTextPool(const CTextPool&) = delete;
    CTextPool& operator=(const CTextPool&) = delete;
    CText Make(std::string_view text);

  private:
    char* m_chunk = nullptr;  // the chunk being filled; the pool holds one count of it
    std::size_t m_used = 0;
};

template <>
struct std::hash<CText> {
    std::size_t operator()(const CText& text) const noexcept {
        return std::hash<std::string_view>()(text.view());
    }
};

namespace text_detail {

// A text of its own: the count, then the bytes and a zero byte, in one allocation.
using OwnCount = std::atomic<std::uint32_t>;
constexpr std::size_t kOwnHeader = sizeof(OwnCount);

// Pool chunks are aligned at their size, so a text finds its chunk's count from its address.
constexpr std::size_t kChunk = std::size_t{1} << 18;
using ChunkCount = std::atomic<std::uint64_t>;
constexpr std::size_t kChunkHeader = sizeof(ChunkCount);
// Longer texts get a block of their own, so a chunk is never mostly one text.
constexpr std::size_t kPooledMax = kChunk / 16;

inline OwnCount* OwnCountOf(const char* data) {
    return reinterpret_cast<OwnCount*>(const_cast<char*>(data) - kOwnHeader);
}

inline ChunkCount* ChunkCountOf(const char* data) {
    const auto address = reinterpret_cast<std::uintptr_t>(data) & ~(std::uintptr_t{kChunk} - 1);
    return reinterpret_cast<ChunkCount*>(address);
}

inline void ReleaseChunk(char* chunk) {
    auto* count = reinterpret_cast<ChunkCount*>(chunk);
    if (count->fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::free(chunk);
    }
}

}  // namespace text_detail

inline void CText::Make(std::string_view text) {
    if (text.size() <= kInline) {
        std::memset(m_bytes, 0, sizeof m_bytes);
        if (!text.empty()) std::memcpy(m_bytes, text.data(), text.size());
        m_bytes[15] = static_cast<unsigned char>(kInline - text.size());
        return;
    }
    char* block = static_cast<char*>(::operator new(text_detail::kOwnHeader + text.size() + 1));
    new (block) text_detail::OwnCount(1);
    char* data = block + text_detail::kOwnHeader;
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    SetHeap(data, text.size(), kHeapOwn);
}

inline void CText::RetainHeap() const noexcept {
    const char* data = HeapData();
    if (Tag() == kHeapOwn)
        text_detail::OwnCountOf(data)->fetch_add(1, std::memory_order_relaxed);
    else
        text_detail::ChunkCountOf(data)->fetch_add(1, std::memory_order_relaxed);
}

inline void CText::ReleaseHeap() noexcept {
    const char* data = HeapData();
    if (Tag() == kHeapOwn) {
        text_detail::OwnCount* count = text_detail::OwnCountOf(data);
        if (count->fetch_sub(1, std::memory_order_acq_rel) == 1) {
            ::operator delete(reinterpret_cast<char*>(count));
        }
    } else {
        text_detail::ReleaseChunk(reinterpret_cast<char*>(text_detail::ChunkCountOf(data)));
    }
}

inline std::ostream& operator<<(std::ostream& out, const CText& text) {
    return out << text.view();
}

inline CTextPool::~CTextPool() {
    if (m_chunk != nullptr) text_detail::ReleaseChunk(m_chunk);
}

inline CText CTextPool::Make(std::string_view text) {
    if (text.size() <= CText::kInline || text.size() > text_detail::kPooledMax) return CText(text);
    if (m_chunk == nullptr || m_used + text.size() + 1 > text_detail::kChunk) {
        if (m_chunk != nullptr) text_detail::ReleaseChunk(m_chunk);
        m_chunk = static_cast<char*>(std::aligned_alloc(text_detail::kChunk, text_detail::kChunk));
        if (m_chunk == nullptr) throw std::bad_alloc();
        new (m_chunk) text_detail::ChunkCount(1);
        m_used = text_detail::kChunkHeader;
    }
    char* data = m_chunk + m_used;
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    m_used += text.size() + 1;
    reinterpret_cast<text_detail::ChunkCount*>(m_chunk)->fetch_add(1, std::memory_order_relaxed);
    CText made;
    made.SetHeap(data, text.size(), CText::kHeapPool);
    return made;
}
