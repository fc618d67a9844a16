#pragma once
// The bytes a thermal receipt printer (ESC/POS) understands, for the few
// commands the program sends: reset, a 1-bit raster picture, paper feed, the
// cutter and the cash drawer's pulse. Receipts go out as a picture so the
// shop's logo, its layout and any script print as the template shows them,
// without the printer's code pages.

#include <QByteArray>
#include <QImage>

namespace Kandira::EscPos {

// A printer takes at most this many rows in one raster command without
// running out of buffer on the cheaper models.
constexpr int kBandRows = 128;

enum class Cut { None, Partial, Full };
// The drawer is wired to pin 2 or pin 5 of the printer's drawer port.
enum class DrawerPin { Pin2 = 2, Pin5 = 5 };

QByteArray initialize();                                // ESC @
// `image` as `GS v 0` bands of at most kBandRows rows; dark pixels print.
// Images in colour or grey are dithered to black and white first.
QByteArray raster(const QImage &image);
QByteArray feedLines(int lines);                        // ESC d n
// With None only feeds the paper past the tear bar.
QByteArray cut(Cut kind);                               // GS V 65/66 0
// ESC p m t1 t2: the pulse's on and off times in milliseconds (2 ms steps).
QByteArray drawerPulse(DrawerPin pin, int onMs, int offMs);

// The picture as 1-bit rows, dark = 1, most significant bit leftmost.
QImage toMonochrome(const QImage &image);

} // namespace Kandira::EscPos
