/*
 * Orders changes by hybrid logical clock readings. A clock keeps the newest reading it has given
 * or taken in: Now advances and returns it, At works out what Now would return but leaves it
 * alone, and Observe raises it to a stamp made elsewhere. Stamps from other machines must
 * therefore be observed before a local change that has to come after them is stamped. Lists of
 * seen versions hold one stamp per machine, sorted by machine id; Know keeps that order and Covers
 * needs it for its binary search.
 */
#include "sync/state.h"

#include <algorithm>
#include <limits>
#include <random>
#include <string_view>
#include <unordered_map>

#include "platform/ground/strings.h"

namespace vmsync {

Stamp HybridClock::Now(std::int64_t wallMs) {
    // From the reading (100, 4), a wall time of 90 or 100 gives (100, 5), and 101 gives (101, 0).
    if (wallMs > m_wallMs) {
        m_wallMs = wallMs;
        m_counter = 0;
    } else if (m_counter == std::numeric_limits<std::uint32_t>::max()) {
        // Running out of counter moves logical time on by a millisecond rather than wrap.
        ++m_wallMs;
        m_counter = 0;
    } else {
        ++m_counter;
    }
    return Stamp{m_wallMs, m_counter, m_machine};
}

Stamp HybridClock::At(std::int64_t wallMs) const {
    if (wallMs > m_wallMs) return Stamp{wallMs, 0, m_machine};
    if (m_counter == std::numeric_limits<std::uint32_t>::max())
        return Stamp{m_wallMs + 1, 0, m_machine};
    return Stamp{m_wallMs, m_counter + 1, m_machine};
}

void HybridClock::Observe(const Stamp& seen) {
    if (seen.wallMs > m_wallMs || (seen.wallMs == m_wallMs && seen.counter > m_counter)) {
        m_wallMs = seen.wallMs;
        m_counter = seen.counter;
    }
}

void HybridClock::Observe(const Stamp& seen, std::int64_t wallMs) {
    // Checked first because the addition below would overflow for a wallMs this close to the
    // maximum; no stamp could lie beyond the bound then.
    if (wallMs <= std::numeric_limits<std::int64_t>::max() - kMaxClockLeadMs &&
        seen.wallMs > wallMs + kMaxClockLeadMs)
        return;
    Observe(seen);
}

Stamp SuccessorOf(const Stamp& replaced, const std::string& machine) {
    // The counter has to grow since machine ids are compared last: "a" replacing (100, 4) of "b"
    // would lose at (100, 4) but wins at (100, 5).
    if (replaced.counter == std::numeric_limits<std::uint32_t>::max())
        return Stamp{replaced.wallMs + 1, 0, machine};
    return Stamp{replaced.wallMs, replaced.counter + 1, machine};
}

Stamp GenesisStamp(std::string_view url) {
    if (url.empty()) return Stamp{};
    std::uint64_t digest = 14695981039346656037ull;
    for (const char c : url) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    // The "=" keeps the name apart from the hex ids of NewMachineId. It also makes the stamp newer
    // than an empty one.
    std::string name = "=";
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(digest >> shift) & 15];
    return Stamp{0, 0, name};
}

void Know(std::vector<Stamp>& seen, const Stamp& version) {
    const auto at =
        std::lower_bound(seen.begin(), seen.end(), version,
                         [](const Stamp& a, const Stamp& b) { return a.machine < b.machine; });
    if (at == seen.end() || at->machine != version.machine) {
        seen.insert(at, version);
    } else if (version > *at) {
        *at = version;
    }
}

bool Covers(const std::vector<Stamp>& seen, const Stamp& version) {
    const auto at =
        std::lower_bound(seen.begin(), seen.end(), version,
                         [](const Stamp& a, const Stamp& b) { return a.machine < b.machine; });
    return at != seen.end() && at->machine == version.machine && *at >= version;
}

std::string NewMachineId() {
    std::random_device device;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined.
    std::uint64_t bits = (std::uint64_t{device()} << 32) ^ device();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(16, '0');
    for (char& digit : id) {
        digit = kHex[bits & 15];
        bits >>= 4;
    }
    return id;
}

std::string FoldName(const std::string& text) {
    return FoldCase(text);
}

}  // namespace vmsync
