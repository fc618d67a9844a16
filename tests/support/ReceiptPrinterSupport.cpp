/*
 * Turns the ESC/POS bytes a receipt printer would receive into a DecodedReceipt, and provides a
 * local TCP listener that collects such bytes. DecodeEscPos reads the bytes once from start to
 * end, recognising reset, drawer pulse, feed, cut and raster commands. appendBand stacks each
 * raster band under the picture built so far, and every other byte goes into unknown.
 * FakeNetworkPrinter starts listening when it is constructed, and takeReceived drains every
 * waiting connection into one buffer.
 */
#include "ReceiptPrinterSupport.h"

#include <QTcpSocket>

namespace Kandira::Test {

namespace {
// Past the end this gives -1, which matches no command byte, so the byte after a command byte can
// be tested without a bounds check.
int byteAt(const QByteArray &b, int i) { return i < b.size() ? quint8(b[i]) : -1; }

// Appends one band (rows of `rowBytes` bytes, 1 = black) under `image`.
void appendBand(QImage &image, const QByteArray &bytes, int at, int rowBytes, int rows)
{
    // In Format_Mono with colour index 1 black, the printer's bytes copy in unchanged, one bit per
    // dot.
    QImage band(rowBytes * 8, rows, QImage::Format_Mono);
    band.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < rows; ++y)
        memcpy(band.scanLine(y), bytes.constData() + at + y * rowBytes, size_t(rowBytes));
    if (image.isNull()) {
        image = band;
        return;
    }
    // The result is as wide as the wider picture, and fill(0) keeps the rest of a narrower row
    // white.
    QImage joined(qMax(image.width(), band.width()), image.height() + rows, QImage::Format_Mono);
    joined.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    joined.fill(0);
    for (int y = 0; y < image.height(); ++y)
        memcpy(joined.scanLine(y), image.constScanLine(y), size_t(image.bytesPerLine()));
    for (int y = 0; y < rows; ++y)
        memcpy(joined.scanLine(image.height() + y), band.constScanLine(y), size_t(band.bytesPerLine()));
    image = joined;
}
} // namespace

DecodedReceipt DecodeEscPos(const QByteArray &bytes)
{
    DecodedReceipt out;
    int i = 0;
    while (i < bytes.size()) {
        const int c = byteAt(bytes, i), n = byteAt(bytes, i + 1);
        if (c == 0x1B && n == '@') {
            out.reset = true;
            i += 2;
        } else if (c == 0x1B && n == 'p' && i + 4 < bytes.size()) {
            // Times are the bytes doubled: bytes 25 and 50 give 50 ms on and 100 ms off.
            out.pulses << DecodedReceipt::Pulse{byteAt(bytes, i + 2) == 1 ? 5 : 2, byteAt(bytes, i + 3) * 2,
                                                byteAt(bytes, i + 4) * 2};
            // True once any pulse arrives before the first band.
            out.pulseBeforeImage = out.pulseBeforeImage || out.image.isNull();
            i += 5;
        } else if (c == 0x1B && n == 'd' && i + 2 < bytes.size()) {
            i += 3;
        } else if (c == 0x1D && n == 'V' && i + 3 < bytes.size()) {
            out.cut = byteAt(bytes, i + 2) == 65 ? QStringLiteral("full") : QStringLiteral("partial");
            i += 4;
        } else if (c == 0x1D && n == 'v' && byteAt(bytes, i + 2) == '0' && i + 7 < bytes.size()) {
            const int rowBytes = byteAt(bytes, i + 4) + 256 * byteAt(bytes, i + 5);
            const int rows = byteAt(bytes, i + 6) + 256 * byteAt(bytes, i + 7);
            const int data = i + 8;
            // A band whose data runs past the end goes whole into unknown and stops decoding.
            if (data + rowBytes * rows > bytes.size()) {
                out.unknown += bytes.mid(i);
                break;
            }
            appendBand(out.image, bytes, data, rowBytes, rows);
            out.bandRows << rows;
            i = data + rowBytes * rows;
        } else {
            // A command too short to finish also lands here, byte by byte.
            out.unknown += char(c);
            ++i;
        }
    }
    return out;
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128);
    return differ;
}

// Port 0 lets the system choose the port, and port() reports it.
FakeNetworkPrinter::FakeNetworkPrinter() { m_server.listen(QHostAddress::LocalHost, 0); }

QByteArray FakeNetworkPrinter::takeReceived()
{
    QByteArray all;
    // The sender has finished when this is called; its connections wait
    // in the listener's queue or were accepted while the test waited.
    while (m_server.hasPendingConnections() || m_server.waitForNewConnection(0)) {
        QTcpSocket *socket = m_server.nextPendingConnection();
        if (!socket)
            break;
        // Reading stops when the sender closes or 2 s pass without data, and the readAll after the
        // loop takes what came with the close.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(2000))
            all += socket->readAll();
        all += socket->readAll();
        delete socket;
    }
    return all;
}

} // namespace Kandira::Test
