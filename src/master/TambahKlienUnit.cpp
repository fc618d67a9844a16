/*
 * Builds the customer dialog on the bound master dialog, each input tied to a column of the row
 * being added or edited. The inputs are card number, name, a 48-pixel-high address memo, phone,
 * sex, occupation and the two receivable amounts. Only the card number and the name are required
 * before saving.
 */
#include "TambahKlienUnit.h"

namespace Kandira {

TfrmTambahKlien::TfrmTambahKlien(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahKlien"), QStringLiteral("Tambah Pelanggan"), parent)
{
    edtnoktp = addEdit(QStringLiteral("edtnoktp"), QStringLiteral("noktp"), QStringLiteral("Nomor KTP"), 20);
    edtNamaP = addEdit(QStringLiteral("edtNamaP"), QStringLiteral("nama"), QStringLiteral("Nama"), 50);
    mmoalamat1 = addInput(new DbMemo, QStringLiteral("mmoalamat1"), QStringLiteral("Alamat"));
    mmoalamat1->bind(dsTambah, QStringLiteral("alamat"), 60);
    mmoalamat1->setFixedHeight(48);
    edttelp1 = addEdit(QStringLiteral("edttelp1"), QStringLiteral("telp"), QStringLiteral("Telp"), 20);
    // Offers two values and writes the chosen one into the jnskelamin column.
    cbxjnskelamin = addInput(new DbComboBox, QStringLiteral("cbxjnskelamin"), QStringLiteral("Jenis Kelamin"));
    cbxjnskelamin->addItems({QStringLiteral("Laki-laki"), QStringLiteral("Perempuan")});
    cbxjnskelamin->bind(dsTambah, QStringLiteral("jnskelamin"));
    edto_pekerjaan = addEdit(QStringLiteral("edto_pekerjaan"), QStringLiteral("pekerjaan"),
                             QStringLiteral("Pekerjaan"), 50);
    edtMaxPiutang = addEdit(QStringLiteral("edtMaxPiutang"), QStringLiteral("maxpiutang"),
                            QStringLiteral("Max Piutang"));
    edtSaldoPiutang = addEdit(QStringLiteral("edtSaldoPiutang"), QStringLiteral("saldopiutang"),
                              QStringLiteral("Saldo Piutang"));
    // An empty card number is reported under the caption "Kode".
    required = {{edtnoktp, QStringLiteral("Kode")}, {edtNamaP, QStringLiteral("Nama")}};
}

void ShowTambahKlien(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahKlien>(list, addMode); }

} // namespace Kandira
