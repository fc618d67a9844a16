#include "PdfCompression.h"

#include <zlib.h>

#include <atomic>

namespace {
std::atomic<int> fastScopes{0};
} // namespace

namespace Kandira {

FastPdfCompression::FastPdfCompression() { ++fastScopes; }
FastPdfCompression::~FastPdfCompression() { --fastScopes; }

} // namespace Kandira

// zlib's deflateInit() as the program's own, found before the library's by
// the libraries that call it (Qt's PDF writer among them). Outside a
// FastPdfCompression it does what zlib's own does: deflateInit2() with
// zlib's defaults.
extern "C" int deflateInit_(z_streamp stream, int level, const char *version, int streamSize)
{
    constexpr int defaultMemoryLevel = 8;
    if (fastScopes.load(std::memory_order_relaxed) > 0 && level == Z_DEFAULT_COMPRESSION)
        level = Z_BEST_SPEED;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, defaultMemoryLevel, Z_DEFAULT_STRATEGY, version, streamSize);
}
