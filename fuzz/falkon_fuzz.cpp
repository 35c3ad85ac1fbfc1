// ReadFalkonBookmarks on any bytes, and Extract Links on them: a read holds what every reader may
// hand back, and Extract Links, telling the format from the bytes, reads the same when it tells it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats_check.h"
#include "interchange/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const interchange::LinkSet read = interchange::ReadFalkonBookmarks(bytes);
    fuzz::CheckLinkSet(read, interchange::Origin::Falkon);
    const interchange::LinkSet told = interchange::ReadLinksFile(bytes);
    if (told.origin == interchange::Origin::Falkon) {
        FUZZ_CHECK(told.status == read.status);
        FUZZ_CHECK(told.groups == read.groups);
    }
    return 0;
}
