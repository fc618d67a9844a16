/*
 * Lists the cash-in receipts of a chosen period, with the note of the current one. The constructor
 * gives the shared period list a statement joined to the account names, keyed by nokwitansi with
 * idkas hidden. It then adds a read-only note box above the list. listChanged copies the current
 * row's catatan into that box, and currentDoc copies the row for the entry window and for
 * KasMasuk::remove.
 */
#include "KasMasukDataUnit.h"

#include "KasMasukUnit.h"

namespace Kandira {

// p.* also brings noreferensi, catatan and iduser, which have no column but are read by currentDoc
// and listChanged.
TfrmDataKasMasuk::TfrmDataKasMasuk(QWidget *parent)
    : TfrmDataKasPeriode({QStringLiteral("frmDataKasMasuk"),
                          QStringLiteral("Daftar Kas Masuk"),
                          QStringLiteral("Pilih Tanggal Transaksi Kas Masuk"),
                          QStringLiteral("select p.*, k.kas from pemasukan p left join kas k on k.idkas = p.idkas "
                                         "where (p.tanggal>=:xtglawal) and (p.tanggal<=:xtglakhir) "
                                         "order by p.tanggal, p.nokwitansi"),
                          QStringLiteral("nokwitansi"),
                          {{QStringLiteral("nokwitansi"), QString(), 90},
                           {QStringLiteral("tanggal"), QString(), 80},
                           {QStringLiteral("terimadari"), QString(), 140},
                           {QStringLiteral("untukpembayaran"), QString(), 140},
                           {QStringLiteral("kas"), QString(), 100},
                           {QStringLiteral("jumlahnominal"), QString(), 110, QStringLiteral(",0")},
                           {QStringLiteral("idkas"), QString(), 0, QString(), false}}},
                         parent)
{
    auto *group = new QGroupBox(QStringLiteral("Catatan Transaksi Kas Masuk"), this);
    group->setObjectName(QStringLiteral("grpCatatan"));
    auto *layout = new QVBoxLayout(group);
    memCatatan = new QPlainTextEdit(group);
    memCatatan->setObjectName(QStringLiteral("memCatatan"));
    memCatatan->setReadOnly(true);
    memCatatan->setFixedHeight(60);
    layout->addWidget(memCatatan);
    // Placed before the layout's last item, like the item grid of the cash-out list.
    mainLayout()->insertWidget(mainLayout()->count() - 1, group);
}

// The id fields come from the row's values, so a missing account name does not affect idkas.
KasMasukDoc TfrmDataKasMasuk::currentDoc() const
{
    const Query *q = qryDaftar;
    KasMasukDoc doc;
    doc.nokwitansi = q->text(QStringLiteral("nokwitansi"));
    doc.tanggal = q->value(QStringLiteral("tanggal")).toDate();
    doc.noreferensi = q->text(QStringLiteral("noreferensi"));
    doc.terimadari = q->text(QStringLiteral("terimadari"));
    doc.untukpembayaran = q->text(QStringLiteral("untukpembayaran"));
    doc.idkas = q->value(QStringLiteral("idkas")).toInt();
    doc.jumlahnominal = q->value(QStringLiteral("jumlahnominal")).toDouble();
    doc.catatan = q->text(QStringLiteral("catatan"));
    doc.iduser = q->value(QStringLiteral("iduser")).toInt();
    return doc;
}

void TfrmDataKasMasuk::showEntry(bool addMode) { ShowTransKasMasuk(addMode, addMode ? KasMasukDoc() : currentDoc()); }

void TfrmDataKasMasuk::removeCurrent() { KasMasuk::remove(currentDoc()); }

void TfrmDataKasMasuk::listChanged()
{
    // With no current key the box empties, instead of keeping the previous receipt's note.
    memCatatan->setPlainText(currentKeyEmpty() ? QString() : qryDaftar->text(QStringLiteral("catatan")));
}

void ShowDataKasMasuk() { ShowPeriodList<TfrmDataKasMasuk>(QStringLiteral("frmDataKasMasuk")); }

} // namespace Kandira
