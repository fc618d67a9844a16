/*
 * Defines the supplier list on the bound master base: select * from supplier, keyed on idsupplier,
 * nine columns, and ShowTambahSupplier as its add/edit dialog. Edit on an empty list does nothing,
 * and delete errors begin with this setup's own opening text. The Detail action opens the current
 * supplier in a separate window.
 */
#include "SupplierUnit.h"

#include "TambahSupplierUnit.h"

namespace Kandira {

TfrmDataSupplier::TfrmDataSupplier(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataSupplier"),
                      QStringLiteral("Daftar Supplier"),
                      QStringLiteral("select * from supplier"),
                      QStringLiteral("supplier"),
                      QStringLiteral("idsupplier"),
                      {{QStringLiteral("idsupplier"), QString(), 60},
                       {QStringLiteral("nama"), QStringLiteral("Supplier Name"), 150},
                       {QStringLiteral("penanggungjawab"), QStringLiteral("Person in Charge"), 120},
                       {QStringLiteral("alamat"), QStringLiteral("Address"), 200},
                       {QStringLiteral("telp"), QStringLiteral("Phone"), 100},
                       {QStringLiteral("fax"), QStringLiteral("Fax"), 100},
                       {QStringLiteral("tgl_awaltransaksi"), QStringLiteral("First Order Date"), 110},
                       {QStringLiteral("maxpiutang"), QStringLiteral("Max Credit"), 90},
                       {QStringLiteral("saldopiutang"), QStringLiteral("Credit Balance"), 90}},
                      ShowTambahSupplier,
                      false,
                      QStringLiteral("an error occurred ")},
                     parent)
{
    offerDetail();
}

void TfrmDataSupplier::_DetailExecute()
{
    // With an empty list or a row without a key, the Detail action opens nothing.
    if (currentKeyEmpty())
        return;
    // A new window each time, on the list's own query without an insert or
    // an edit, so it follows the list's cursor.
    auto *detail = new TfrmTambahSupplier(this);
    // The dialog's data source is bound to the list query itself, so its fields show whichever row
    // the list's cursor is on.
    detail->dsTambah->setDataSet(qryDaftar);
    showDetailView(detail);
}

void ShowDataSupplier() { ShowMasterList<TfrmDataSupplier>(QStringLiteral("frmDataSupplier")); }

} // namespace Kandira
