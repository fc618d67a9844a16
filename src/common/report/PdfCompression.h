#pragma once
// Qt's PDF writer compresses every page's content with zlib at its default
// level and offers no setting for it; on a long report that compression is
// a good part of the export's time. While a FastPdfCompression lives, zlib
// streams opened at the default level are opened at the fastest level
// instead: the pages look the same, the file is somewhat larger.

namespace Kandira {

class FastPdfCompression {
public:
    FastPdfCompression();
    ~FastPdfCompression();
    FastPdfCompression(const FastPdfCompression &) = delete;
    FastPdfCompression &operator=(const FastPdfCompression &) = delete;
};

} // namespace Kandira
