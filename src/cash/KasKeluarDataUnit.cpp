/*
 * Lists the cash-out vouchers of a chosen period and the item lines of the current one. The
 * constructor gives the shared period list its joined statement and columns. It then adds a
 * disabled Print action and button to the date group, and a grid of item lines above the list.
 * Each time listChanged runs, the item grid reads the lines of the current row's nobukti into
 * qryDetail. Add and Edit go through showEntry to the entry window, Edit with the current row
 * copied by currentDoc; Delete hands that same copy to KasKeluar::remove.
 */
#include "KasKeluarDataUnit.h"

#include "KasKeluarUnit.h"

#include <QHBoxLayout>

namespace Kandira {

// The left joins keep a voucher whose account, expense type or user row is missing, showing an
// empty name instead of dropping it. The three id columns are hidden (width 0, false), but
// currentDoc still reads them from the row.
TfrmDataKasKeluar::TfrmDataKasKeluar(QWidget *parent)
    : TfrmDataKasPeriode({QStringLiteral("frmDataKasKeluar"),
                          QStringLiteral("Daftar Kas Keluar"),
                          QStringLiteral("Pilih Tanggal Transaksi"),
                          QStringLiteral("select p.*, k.kas, b.biaya, u.uname as username from pengeluaran p "
                                         "left join kas k on k.idkas = p.idkas "
                                         "left join biaya b on b.idbiaya = p.idbiaya "
                                         "left join `user` u on u.iduser = p.iduser "
                                         "where (p.tanggal>=:xtglawal) and (p.tanggal<=:xtglakhir) "
                                         "order by p.tanggal, p.nobukti"),
                          QStringLiteral("nobukti"),
                          {{QStringLiteral("nobukti"), QStringLiteral("No.Trans"), 85},
                           {QStringLiteral("nonota"), QStringLiteral("No.Nota"), 70},
                           {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 75},
                           {QStringLiteral("namatransaksi"), QStringLiteral("Nama Transaksi"), 130},
                           {QStringLiteral("kas"), QStringLiteral("Kas"), 80},
                           {QStringLiteral("biaya"), QStringLiteral("Jenis Biaya"), 90},
                           {QStringLiteral("jumlahbiaya"), QStringLiteral("Jumlah Biaya"), 95, QStringLiteral(",0")},
                           {QStringLiteral("username"), QStringLiteral("Username"), 70},
                           {QStringLiteral("catatan"), QStringLiteral("Catatan"), 120},
                           {QStringLiteral("idbiaya"), QString(), 0, QString(), false},
                           {QStringLiteral("idkas"), QString(), 0, QString(), false},
                           {QStringLiteral("iduser"), QString(), 0, QString(), false}}},
                         parent)
{
    resize(900, 560);
    _Print = new QAction(QStringLiteral("Print"), this);
    _Print->setObjectName(QStringLiteral("_Print"));
    _Print->setEnabled(false);
    btnPrint = new QPushButton(QStringLiteral("Print"), grpPeriode);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setEnabled(false);
    // The cast takes the date group's layout to be a QHBoxLayout, and index 6 places the button
    // among the widgets the shared group already holds.
    static_cast<QHBoxLayout *>(grpPeriode->layout())->insertWidget(6, btnPrint);

    qryDetail = new Query(this);
    qryDetail->setObjectName(QStringLiteral("qryDetail"));
    // The database computes the subtotal with the discount taken per unit: harga 10000,
    // discount_item 500 and jumlah 3 give (10000 - 500) * 3 = 28500. The numbers may have gaps,
    // because deleting a line in the entry window leaves the others' numbers as they are.
    qryDetail->setSql(QStringLiteral("select nomor_item, nama_item, jumlah, harga, discount_item, "
                                     "(harga - discount_item) * jumlah as subtotal "
                                     "from pengeluaran_detail where nobukti=:nobukti order by nomor_item"));
    auto *dsDetail = new DataSource(this);
    dsDetail->setDataSet(qryDetail);
    auto *group = new QGroupBox(QStringLiteral("Detail Item Transaksi"), this);
    group->setObjectName(QStringLiteral("grpDetail"));
    auto *layout = new QVBoxLayout(group);
    dbgDetail = new DbGrid(group);
    dbgDetail->setObjectName(QStringLiteral("dbgDetail"));
    dbgDetail->setDataSource(dsDetail);
    dbgDetail->setColumns({{QStringLiteral("nomor_item"), QStringLiteral("Nomor"), 60},
                           {QStringLiteral("nama_item"), QStringLiteral("Nama Item"), 220},
                           {QStringLiteral("jumlah"), QStringLiteral("Jumlah"), 80, QStringLiteral(",0")},
                           {QStringLiteral("harga"), QStringLiteral("Harga"), 100, QStringLiteral(",0")},
                           {QStringLiteral("discount_item"), QStringLiteral("Discount"), 90, QStringLiteral(",0")},
                           {QStringLiteral("subtotal"), QStringLiteral("Subtotal"), 110, QStringLiteral(",0")}});
    dbgDetail->setFixedHeight(150);
    layout->addWidget(dbgDetail);
    // Inserting at count() - 1 puts the group just before the layout's last item.
    mainLayout()->insertWidget(mainLayout()->count() - 1, group);
}

// Copies the current row of qryDaftar as the list read it. The joined names are not copied, only
// the ids from the hidden columns. The entry window gets this copy as its asRead, and removal
// works from it too.
KasKeluarDoc TfrmDataKasKeluar::currentDoc() const
{
    const Query *q = qryDaftar;
    KasKeluarDoc doc;
    doc.nobukti = q->text(QStringLiteral("nobukti"));
    doc.nonota = q->text(QStringLiteral("nonota"));
    doc.tanggal = q->value(QStringLiteral("tanggal")).toDate();
    doc.namatransaksi = q->text(QStringLiteral("namatransaksi"));
    doc.idbiaya = q->value(QStringLiteral("idbiaya")).toInt();
    doc.idkas = q->value(QStringLiteral("idkas")).toInt();
    doc.iduser = q->value(QStringLiteral("iduser")).toInt();
    doc.catatan = q->text(QStringLiteral("catatan"));
    doc.jumlahbiaya = q->value(QStringLiteral("jumlahbiaya")).toDouble();
    return doc;
}

// Add passes an empty document, so prepare leaves the inputs set up for a new voucher.
void TfrmDataKasKeluar::showEntry(bool addMode) { ShowTransKasKeluar(addMode, addMode ? KasKeluarDoc() : currentDoc()); }

void TfrmDataKasKeluar::removeCurrent() { KasKeluar::remove(currentDoc()); }

// The lines of the current voucher: one request each time the row changes.
void TfrmDataKasKeluar::listChanged()
{
    // With no current key the detail query is closed, so the grid empties instead of keeping the
    // previous voucher's lines.
    if (currentKeyEmpty()) {
        qryDetail->close();
        return;
    }
    qryDetail->setParam(QStringLiteral("nobukti"), qryDaftar->text(QStringLiteral("nobukti")));
    // Closing before opening makes the statement run again with the new nobukti, even when the
    // query was already open.
    qryDetail->close();
    qryDetail->open();
}

void ShowDataKasKeluar() { ShowPeriodList<TfrmDataKasKeluar>(QStringLiteral("frmDataKasKeluar")); }

} // namespace Kandira
