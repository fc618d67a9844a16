/*
 * Opens the rack-access dialog for the cashier selected in the cashier list. cashierRacks reads
 * that cashier's particulars and key from the list's current row and describes the
 * kasir_rak_detail rows the shared rack dialog works on. The rack rows it shows are the list's own
 * qryRak.
 */
#include "TambahKasirDetailRakUnit.h"

#include "GlobalUnit.h"
#include "KasirUnit.h"
#include "UserAction.h"

namespace Kandira {

namespace {
// Reads the list's current row at call time; ownerKey and the particulars stay fixed for the
// dialog's life even if the list moves to another cashier.
RackDetailSetup cashierRacks(TfrmDataKasir *list)
{
    const Query *q = list->qryDaftar;
    RackDetailSetup s;
    s.objectName = QStringLiteral("frmTambahKasirDetailRak");
    s.caption = QStringLiteral("Tambah Kasir Detail Rak");
    s.particulars = {{QStringLiteral("Id Kasir :"), q->text(QStringLiteral("idkasir"))},
                     {QStringLiteral("Nama Kasir :"), q->text(QStringLiteral("namakasir"))},
                     {QStringLiteral("Nama Operator :"), q->text(QStringLiteral("username"))},
                     {QStringLiteral("Alokasi Kas :"), q->text(QStringLiteral("kas"))}};
    s.table = QStringLiteral("kasir_rak_detail");
    s.ownerField = QStringLiteral("idkasir");
    s.ownerKey = q->text(QStringLiteral("idkasir"));
    s.extraFields = {QStringLiteral("status")};
    s.extraValues = {QStringLiteral("1")};
    s.duplicateText = MsgDataExists;
    s.rackColumns = {{QStringLiteral("rak"), QStringLiteral("Nama Rak"), 150},
                     {QStringLiteral("status"), QStringLiteral("Akses"), 50, QString(), true, true}};
    return s;
}
} // namespace

// The list is the context object of the tick connection, so the connection ends if the list is
// destroyed.
TfrmTambahKasirDetailRak::TfrmTambahKasirDetailRak(TfrmDataKasir *list, QWidget *parent)
    : TfrmTambahDetailRak(cashierRacks(list), list->qryRak, parent)
{
    // The dialog shows the list's rack rows: a tick here grants or
    // withdraws as a tick in the list's panel does.
    connect(dbgRak, &DbGrid::checkToggled, list,
            guarded([list](int row, const QString &, bool on) { list->setAkses(row, on); }));
}

void ShowTambahKasirDetailRak(TfrmDataKasir *list) { (new TfrmTambahKasirDetailRak(list))->exec(); }

} // namespace Kandira
