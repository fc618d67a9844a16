#include "EscPos.h"

namespace Kandira::EscPos {

namespace {
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

int clampByte(int value) { return qBound(0, value, 255); }
} // namespace

QByteArray initialize() { return bytes({ESC, '@'}); }

QImage toMonochrome(const QImage &image)
{
    // Text is drawn without antialiasing and stays sharp; dithering only
    // matters for pictures such as the shop's logo.
    QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    // The printer's 1 is black; Qt may have put black at either index.
    if (mono.colorCount() == 2 && qGray(mono.color(1)) > qGray(mono.color(0))) {
        mono.invertPixels();
        mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    }
    return mono;
}

QByteArray raster(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage mono = toMonochrome(image);
    const int rowBytes = (mono.width() + 7) / 8;
    const int spareBits = rowBytes * 8 - mono.width();
    const auto lastByteMask = char(0xFF << spareBits);
    QByteArray out;
    out.reserve((rowBytes * mono.height()) + (mono.height() / kBandRows + 1) * 8);
    for (int top = 0; top < mono.height(); top += kBandRows) {
        const int rows = qMin(kBandRows, mono.height() - top);
        out += bytes({GS, 'v', '0', 0, rowBytes & 0xFF, rowBytes >> 8, rows & 0xFF, rows >> 8});
        for (int y = top; y < top + rows; ++y) {
            QByteArray row(reinterpret_cast<const char *>(mono.constScanLine(y)), rowBytes);
            row[rowBytes - 1] = char(row[rowBytes - 1] & lastByteMask);
            out += row;
        }
    }
    return out;
}

QByteArray feedLines(int lines) { return bytes({ESC, 'd', clampByte(lines)}); }

QByteArray cut(Cut kind)
{
    switch (kind) {
    // Function B: the printer feeds the paper to the cutter itself.
    case Cut::Full: return bytes({GS, 'V', 65, 0});
    case Cut::Partial: return bytes({GS, 'V', 66, 0});
    case Cut::None: break;
    }
    return feedLines(5);
}

QByteArray drawerPulse(DrawerPin pin, int onMs, int offMs)
{
    return bytes({ESC, 'p', pin == DrawerPin::Pin5 ? 1 : 0, clampByte(onMs / 2), clampByte(offMs / 2)});
}

} // namespace Kandira::EscPos
