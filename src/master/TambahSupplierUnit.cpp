/*
 * Builds the supplier dialog on the bound master dialog. Each input is tied to a supplier column
 * of the row being added or edited, from name and person in charge to the first order date and the
 * credit limit and balance. Name, person in charge, address and phone must be filled before
 * saving; fax, date and the credit fields may stay empty.
 */
#include "TambahSupplierUnit.h"

namespace Kandira {

TfrmTambahSupplier::TfrmTambahSupplier(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahSupplier"), QStringLiteral("Tambah Supplier"), parent)
{
    edtnama = addEdit(QStringLiteral("edtnama"), QStringLiteral("nama"), QStringLiteral("Supplier Name"), 50);
    edtPenanggungjawab = addEdit(QStringLiteral("edtPenanggungjawab"), QStringLiteral("penanggungjawab"),
                                 QStringLiteral("Person in Charge"), 30);
    edtAlamat = addEdit(QStringLiteral("edtAlamat"), QStringLiteral("alamat"), QStringLiteral("Address"), 200);
    edtNoTelp = addEdit(QStringLiteral("edtNoTelp"), QStringLiteral("telp"), QStringLiteral("Phone"), 20);
    edtFax = addEdit(QStringLiteral("edtFax"), QStringLiteral("fax"), QStringLiteral("Fax"), 20);
    dtOrderPertama = addInput(new DbDateTimePicker, QStringLiteral("dtOrderPertama"),
                              QStringLiteral("First Order Date"));
    // The picker is not made by addEdit, so it is bound here to tgl_awaltransaksi after being
    // added.
    dtOrderPertama->bind(dsTambah, QStringLiteral("tgl_awaltransaksi"));
    edtmaxpiutang = addEdit(QStringLiteral("edtmaxpiutang"), QStringLiteral("maxpiutang"),
                            QStringLiteral("Max Credit"));
    edtsaldopiutang = addEdit(QStringLiteral("edtsaldopiutang"), QStringLiteral("saldopiutang"),
                              QStringLiteral("Balance Credit"));
    required = {{edtnama, QStringLiteral("Supplier Name")},
                {edtPenanggungjawab, QStringLiteral("Person in Charge")},
                {edtAlamat, QStringLiteral("Address")},
                {edtNoTelp, QStringLiteral("Phone")}};
}

void ShowTambahSupplier(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahSupplier>(list, addMode); }

} // namespace Kandira
