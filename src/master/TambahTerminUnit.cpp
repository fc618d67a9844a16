/*
 * Builds the payment-term dialog on the bound master dialog: a term name with 20 passed as its
 * length, plus day, month and year counts, each tied to its column of the termin row. All four
 * must be filled before saving, so even an unused count needs a value.
 */
#include "TambahTerminUnit.h"

namespace Kandira {

TfrmTambahTermin::TfrmTambahTermin(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahTermin"), QStringLiteral("Tambah Termin"), parent)
{
    edtTermin = addEdit(QStringLiteral("edtTermin"), QStringLiteral("termin"), QStringLiteral("Nama Termin"), 20);
    edtHari = addEdit(QStringLiteral("edtHari"), QStringLiteral("hari"), QStringLiteral("Jumlah Hari"));
    edtBulan = addEdit(QStringLiteral("edtBulan"), QStringLiteral("bulan"), QStringLiteral("Jumlah Bulan"));
    edtTahun = addEdit(QStringLiteral("edtTahun"), QStringLiteral("tahun"), QStringLiteral("Jumlah Tahun"));
    required = {{edtTermin, QStringLiteral("Nama Termin")},
                {edtHari, QStringLiteral("Jumlah Hari")},
                {edtBulan, QStringLiteral("Jumlah Bulan")},
                {edtTahun, QStringLiteral("Jumlah Tahun")}};
}

void ShowTambahTermin(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahTermin>(list, addMode); }

} // namespace Kandira
