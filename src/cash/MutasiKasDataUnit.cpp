/*
 * Lists the cash transfers of a chosen period on the period-list base and opens the entry window
 * from it. The constructor gives the base its query, key column and columns, then puts a heading
 * above the list. currentDoc() reads the selected row into a MutasiKasDoc. showEntry passes that
 * document to the entry window for an edit, and removeCurrent passes it to MutasiKas::remove.
 */
#include "MutasiKasDataUnit.h"

#include "MutasiKasUnit.h"

namespace Kandira {

// The two left joins to kas name the source and target accounts; a transfer whose account row is
// missing is still listed, with an empty name. For a period of 1 to 31 March, the upper bound is
// before 1 April, so a transfer at 31 March 23:59 is included. The three id columns are fetched
// with width 0 and hidden, because currentDoc() reads them.
TfrmDataMutasiKas::TfrmDataMutasiKas(QWidget *parent)
    : TfrmDataKasPeriode({QStringLiteral("frmDataMutasiKas"),
                          QStringLiteral("Transaksi Mutasi Kas"),
                          QStringLiteral("Pilih Tanggal Periode"),
                          // tanggal holds a time of day: the end date counts whole.
                          QStringLiteral("select m.*, ks.kas as kas_sumber, kt.kas as kas_tujuan from mutasi_kas m "
                                         "left join kas ks on ks.idkas = m.idkas_sumber "
                                         "left join kas kt on kt.idkas = m.idkas_tujuan "
                                         "where (m.tanggal>=:xtglawal) and (m.tanggal<:xtglakhir + interval 1 day) "
                                         "order by m.tanggal, m.nonota"),
                          QStringLiteral("nonota"),
                          {{QStringLiteral("nonota"), QString(), 90},
                           {QStringLiteral("tanggal"), QString(), 80},
                           {QStringLiteral("namatransaksi"), QString(), 160},
                           {QStringLiteral("kas_sumber"), QString(), 110},
                           {QStringLiteral("kas_tujuan"), QString(), 110},
                           {QStringLiteral("jumlahnominal"), QString(), 110, QStringLiteral(",0")},
                           {QStringLiteral("idkas_sumber"), QString(), 0, QString(), false},
                           {QStringLiteral("idkas_tujuan"), QString(), 0, QString(), false},
                           {QStringLiteral("iduser"), QString(), 0, QString(), false}}},
                         parent)
{
    lblJudul = new QLabel(QStringLiteral("Daftar Mutasi Kas"), this);
    lblJudul->setObjectName(QStringLiteral("lblJudul"));
    QFont heading = lblJudul->font();
    heading.setPointSize(12);
    heading.setBold(true);
    lblJudul->setFont(heading);
    // Index 0 puts the heading above everything the base layout already holds.
    mainLayout()->insertWidget(0, lblJudul);
}

// Only the ids are copied, not the joined account names; the entry window selects its accounts by
// id.
MutasiKasDoc TfrmDataMutasiKas::currentDoc() const
{
    const Query *q = qryDaftar;
    MutasiKasDoc doc;
    doc.nonota = q->text(QStringLiteral("nonota"));
    doc.tanggal = q->value(QStringLiteral("tanggal")).toDate();
    doc.namatransaksi = q->text(QStringLiteral("namatransaksi"));
    doc.idkas_sumber = q->value(QStringLiteral("idkas_sumber")).toInt();
    doc.idkas_tujuan = q->value(QStringLiteral("idkas_tujuan")).toInt();
    doc.jumlahnominal = q->value(QStringLiteral("jumlahnominal")).toDouble();
    doc.iduser = q->value(QStringLiteral("iduser")).toInt();
    return doc;
}

// Add mode gets an empty document; an edit gets the selected row as read.
void TfrmDataMutasiKas::showEntry(bool addMode) { ShowTransMutasiKas(addMode, addMode ? MutasiKasDoc() : currentDoc()); }

void TfrmDataMutasiKas::removeCurrent() { MutasiKas::remove(currentDoc()); }

void ShowDataMutasiKas() { ShowPeriodList<TfrmDataMutasiKas>(QStringLiteral("frmDataMutasiKas")); }

} // namespace Kandira
