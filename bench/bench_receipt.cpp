// A 20-line receipt laid out from the shipped template at the printer's
// width and encoded as ESC/POS, for 58 and 80 mm paper: the time per
// receipt (median of 25) and the bytes the printer gets. No database: the
// rows are made here. Run from build/bin so report/ is beside it.

#include "EscPos.h"
#include "ReceiptImage.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Kandira;

namespace {

// Builds the rows the receipt template reads: 20 rows, each repeating the same sale header columns
// beside one sold line's columns.
ReportData twentyLineSale()
{
    const QStringList columns = {"nonotajual", "tanggal", "uname", "pelanggan", "kas", "termin", "jatuhtempo",
                                 "jumlahtotal", "discountnota_persentase", "discountnota_nominal", "total_bersih",
                                 "jumlahbayar", "jumlahkembali", "namabarang", "jumlahitem", "hargajual",
                                 "discountitem_nominal", "subtotal"};
    // One type per entry of columns, in the same order; each appendRow below must list its values
    // in that order too.
    const QVector<int> types = {QMetaType::QString, QMetaType::QDateTime, QMetaType::QString, QMetaType::QString,
                                QMetaType::QString, QMetaType::QString, QMetaType::QDate, QMetaType::Double,
                                QMetaType::Double, QMetaType::Double, QMetaType::Double, QMetaType::Double,
                                QMetaType::Double, QMetaType::QString, QMetaType::Int, QMetaType::Double,
                                QMetaType::Double, QMetaType::Double};
    ReportData data(columns, types);
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 15));
    for (int i = 1; i <= 20; ++i) {
        const double price = 5000 + 1000 * i;
        data.appendRow({"JL0000042", when, "kasir1", "UMUM", "Kas Toko", "TUNAI", when.date(), 590000.0, 0.0, 0.0,
                        590000.0, 600000.0, 10000.0, QStringLiteral("Roti Manis Nomor %1").arg(i), 2, price, 0.0,
                        2 * price});
    }
    return data;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const ReportJob job = ReportJob::prepare(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"), twentyLineSale(),
                                             ReportMode::Preview);
    // The job falls back to a default layout when the template file is missing, and timing that
    // would not measure the shipped receipt, so the run stops.
    if (job.defaultLayout) {
        std::fprintf(stderr, "report/NotaJualToko.html not found beside the program\n");
        return 1;
    }
    std::printf("%-6s %8s %8s %8s %10s %10s %12s\n", "paper", "width", "rows", "bands", "bytes", "ms/receipt",
                "9600 baud s");
    // 384 and 576 dots are the printed widths, labelled 58 mm and 80 mm in the table.
    for (const int dots : {384, 576}) {
        ReceiptPrinter printer;
        printer.kind = ReceiptPrinter::Kind::Network;
        printer.paperDots = dots;
        std::vector<double> times;
        QByteArray bytes;
        QImage image;
        for (int run = 0; run < 25; ++run) {
            QElapsedTimer clock;
            clock.start();
            // Each run times both steps together, drawing the image and encoding it to printer
            // bytes.
            image = RenderReceiptImage(job, dots);
            bytes = ReceiptBytes(image, printer, true);
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        // After sorting the 25 times, index 12 is the median.
        std::sort(times.begin(), times.end());
        // Bands round up, so a last partial band still counts. The serial estimate takes 10 bits
        // per byte at 9600 baud, so 9600 bytes take 10 s.
        std::printf("%-6s %8d %8d %8d %10lld %10.1f %12.1f\n", dots == 384 ? "58 mm" : "80 mm", image.width(),
                    image.height(), (image.height() + EscPos::kBandRows - 1) / EscPos::kBandRows,
                    static_cast<long long>(bytes.size()), times[times.size() / 2], bytes.size() * 10.0 / 9600);
    }
    return 0;
}
