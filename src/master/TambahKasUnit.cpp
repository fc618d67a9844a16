#include "TambahKasUnit.h"

namespace Kandira {

TfrmTambahKas::TfrmTambahKas(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahKas"), QStringLiteral("Tambah Kas"), parent)
{
    edtKas = addEdit(QStringLiteral("edtKas"), QStringLiteral("kas"), QStringLiteral("Nama Kas"), 50);
    edtSaldoAwal = addInput(new MoneyEdit, QStringLiteral("edtSaldoAwal"), QStringLiteral("Saldo Awal"));
    edtSaldoAwal->setColumn(QStringLiteral("kas"), QStringLiteral("saldoawal"));
    required = {{edtKas, QStringLiteral("Nama Kas")}};
}

void TfrmTambahKas::beforeOpen(Query *list)
{
    edtSaldoAwal->setValue(list->value(QStringLiteral("saldoawal")).toDouble());
}

void TfrmTambahKas::btnOKClick()
{
    checkRequired();
    // A refused post is not translated: its own text reaches the standard
    // error box and the dialog stays open. saldo is left to the database.
    if (Query *q = dsTambah->dataSet()) {
        ensureEditing();
        q->setValue(QStringLiteral("saldoawal"), edtSaldoAwal->value());
        q->post();
    }
    TfrmTambah::btnOKClick();
}

void ShowTambahKas(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahKas>(list, addMode); }

} // namespace Kandira
