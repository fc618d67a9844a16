#pragma once
// Receipt printers a test starts itself: a network printer listening on
// 127.0.0.1 that keeps every byte it is sent, and a reader of ESC/POS bytes
// that gives back the picture, its bands, the drawer's pulses and the cut.

#include <QByteArray>
#include <QImage>
#include <QTcpServer>
#include <QVector>

namespace Kandira::Test {

struct DecodedReceipt {
    struct Pulse {
        int pin = 0;
        int onMs = 0;
        int offMs = 0;
    };
    bool reset = false;
    QImage image;           // the raster bands one under the other; black prints
    QVector<int> bandRows;  // rows of each `GS v 0` band
    QVector<Pulse> pulses;
    bool pulseBeforeImage = false;
    QString cut = QStringLiteral("none"); // "none", "partial" or "full"
    QByteArray unknown;     // bytes that are none of the commands above
};

DecodedReceipt DecodeEscPos(const QByteArray &bytes);

// Pixels that differ between two pictures of the same size as black and
// white; -1 when their sizes differ.
int differingPixels(const QImage &a, const QImage &b);

class FakeNetworkPrinter {
public:
    FakeNetworkPrinter();
    quint16 port() const { return m_server.serverPort(); }
    // Everything the connections made so far sent, once they have closed.
    QByteArray takeReceived();

private:
    QTcpServer m_server;
};

} // namespace Kandira::Test
