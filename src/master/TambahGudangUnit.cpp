#include "TambahGudangUnit.h"

#include "FormHelpers.h"

#include <QFormLayout>

namespace Kandira {

TfrmTambahGudang::TfrmTambahGudang(QWidget *parent) : TfrmTambah(parent)
{
    setObjectName(QStringLiteral("frmTambahGudang"));
    setWindowTitle(QStringLiteral("Tambah Toko/Gudang"));
    auto *form = new QFormLayout(pnlData);
    edtasalgudang = new DbEdit(pnlData);
    edtasalgudang->setObjectName(QStringLiteral("edtasalgudang"));
    edtasalgudang->bind(dsTambah, QStringLiteral("asalgudang"), 20);
    form->addRow(QStringLiteral("Toko/Gudang"), edtasalgudang);
}

void TfrmTambahGudang::btnOKClick()
{
    RequireText(edtasalgudang, QStringLiteral("Asal Gudang"));
    ensureEditing();
    TfrmTambah::btnOKClick();
}

void ShowTambahGudang(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahGudang>(list, addMode); }

} // namespace Kandira
