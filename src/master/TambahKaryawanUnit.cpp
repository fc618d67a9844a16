/*
 * Builds the employee dialog: text inputs for ID, name, ID card number, address and phone, an
 * editable sex combo, and a position lookup whose button opens the position list.
 * ShowTambahKaryawan reuses a form found by object name or creates one, and records the mode for
 * btnOKClick. ShowUnboundDialog then binds the lookup and, in edit mode, copies the list's current
 * row into the inputs. Saving requires ID, name, card number and position, then writes one
 * karyawan row keyed by idkaryawan.
 */
#include "TambahKaryawanUnit.h"

#include "FormHelpers.h"
#include "JabatanUnit.h"

namespace Kandira {

namespace {
// Written by ShowTambahKaryawan each time the dialog is shown, so a reused form saves in the mode
// of its latest opening.
bool addModeKaryawan = true; // the mode of the dialog that is open
}

TfrmTambahKaryawan::TfrmTambahKaryawan(QWidget *parent) : TfrmTambahUnbound(parent)
{
    setWindowTitle(QStringLiteral("Tambah Karyawan"));
    qryDataJabatan = newLookupQuery(QStringLiteral("qryDataJabatan"), QStringLiteral("select * from jabatan"));

    edtNIK = addEdit(QStringLiteral("edtNIK"), QStringLiteral("ID Employee"), 20);
    edtNama = addEdit(QStringLiteral("edtNama"), QStringLiteral("Name"), 40);
    edtnoktp = addEdit(QStringLiteral("edtnoktp"), QStringLiteral("ID Number/ Lincense Driver Number"), 20);
    cbbJenisKelamin = new QComboBox(pnlData);
    cbbJenisKelamin->setObjectName(QStringLiteral("cbbJenisKelamin"));
    cbbJenisKelamin->setEditable(true);
    // NoInsert keeps typed text out of the item list; it stays only as the edit text that
    // currentText() returns on save.
    cbbJenisKelamin->setInsertPolicy(QComboBox::NoInsert);
    cbbJenisKelamin->addItems({QStringLiteral("Laki-laki"), QStringLiteral("Perempuan")});
    // Index -1 starts with no sex chosen, so a dialog left untouched saves empty text for
    // jnskelamin.
    cbbJenisKelamin->setCurrentIndex(-1);
    // Nine characters is the length of "Perempuan", the longer item, so both items fit.
    cbbJenisKelamin->lineEdit()->setMaxLength(9);
    form->addRow(QStringLiteral("Sex"), cbbJenisKelamin);
    edtalamat = addEdit(QStringLiteral("edtalamat"), QStringLiteral("Address"), 60);
    edttelp = addEdit(QStringLiteral("edttelp"), QStringLiteral("Telp/HP"), 20);
    dblkcbbJabatan = addParentLookup(QStringLiteral("dblkcbbJabatan"), QStringLiteral("Positon"), qryDataJabatan,
                                     QStringLiteral("idjabatan"), QStringLiteral("jabatan"), ShowDataJabatan);
}

void TfrmTambahKaryawan::fillFrom(const Query *list)
{
    edtNIK->setText(list->text(QStringLiteral("nik")));
    edtNama->setText(list->text(QStringLiteral("nama")));
    edtnoktp->setText(list->text(QStringLiteral("noktp")));
    cbbJenisKelamin->setEditText(list->text(QStringLiteral("jnskelamin")));
    edtalamat->setText(list->text(QStringLiteral("alamat")));
    edttelp->setText(list->text(QStringLiteral("notelp")));
    dblkcbbJabatan->setText(list->text(QStringLiteral("jabatan")));
}

void TfrmTambahKaryawan::btnOKClick()
{
    RequireText(edtNIK, QStringLiteral("NIK"));
    RequireText(edtNama, QStringLiteral("Nama"));
    RequireText(edtnoktp, QStringLiteral("KTP"));
    RequireText(dblkcbbJabatan, QStringLiteral("Jabatan"));
    writeRow(addModeKaryawan, QStringLiteral("karyawan"),
             {QStringLiteral("nik"), QStringLiteral("nama"), QStringLiteral("noktp"), QStringLiteral("jnskelamin"),
              QStringLiteral("alamat"), QStringLiteral("notelp"), QStringLiteral("idjabatan")},
             {edtNIK->text(), edtNama->text(), edtnoktp->text(), cbbJenisKelamin->currentText(), edtalamat->text(),
              edttelp->text(), dblkcbbJabatan->keyValue().toString()},
             QStringLiteral("idkaryawan"));
}

void ShowTambahKaryawan(Query *list, bool addMode)
{
    addModeKaryawan = addMode;
    ShowUnboundDialog(findOrCreateForm<TfrmTambahKaryawan>(QStringLiteral("frmTambahKaryawan")), list, addMode,
                      false);
}

} // namespace Kandira
