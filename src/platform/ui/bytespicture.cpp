/*
 * Keeps image bytes in a process-wide list and hands out handles made of a fixed base plus the
 * list position.
 */
#include "platform/ui/bytespicture.h"

#include <utility>
#include <vector>

namespace {

constexpr HICON kFirstBytesPicture = 0x40000000;
std::vector<std::shared_ptr<const std::string>> g_pictures;

}  // namespace

HICON AddBytesPicture(std::shared_ptr<const std::string> bytes) {
    g_pictures.push_back(std::move(bytes));
    return kFirstBytesPicture + static_cast<HICON>(g_pictures.size() - 1);
}

std::shared_ptr<const std::string> BytesOfPicture(HICON icon) {
    if (icon < kFirstBytesPicture) return nullptr;
    const auto index = static_cast<std::size_t>(icon - kFirstBytesPicture);
    return index < g_pictures.size() ? g_pictures[index] : nullptr;
}

// Numbering restarts at the base afterwards, so an old handle would name a newer picture.
void ResetBytesPictures() {
    g_pictures.clear();
}
