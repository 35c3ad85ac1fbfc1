#include "sync/packed.h"

#include <zstd.h>

namespace vmsync {

namespace {

// The fastest level: the state is written with every sync, and its texts (addresses under
// names in groups, stamps of a few machines) pack well even so.
constexpr int kLevel = 1;
constexpr int kWorkers = 4;
constexpr std::size_t kPackInParallelFromBytes = 4u * 1024 * 1024;

}  // namespace

std::string PackState(std::string_view bytes) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    if (context == nullptr) return {};
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kLevel);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 1);
    // Tens of megabytes pack in a fraction of the time on a few threads; a library built
    // without them refuses the parameter and packs on this one.
    if (bytes.size() >= kPackInParallelFromBytes)
        ZSTD_CCtx_setParameter(context, ZSTD_c_nbWorkers, kWorkers);
    std::string packed(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t size =
        ZSTD_compress2(context, packed.data(), packed.size(), bytes.data(), bytes.size());
    ZSTD_freeCCtx(context);
    if (ZSTD_isError(size)) return {};
    packed.resize(size);
    return packed;
}

std::optional<std::string> UnpackState(std::string_view packed) {
    // One frame, whose header tells its size: nothing else was ever written.
    if (ZSTD_findFrameCompressedSize(packed.data(), packed.size()) != packed.size())
        return std::nullopt;
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR || size > kMaxStateBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const std::size_t got =
        ZSTD_decompress(bytes.data(), bytes.size(), packed.data(), packed.size());
    if (ZSTD_isError(got) || got != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace vmsync
