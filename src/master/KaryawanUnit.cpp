/*
 * Builds the "Daftar Karyawan" list on the unbound base, joining each employee to the name of its
 * position. A detail action opens the employee form over the current row.
 */
#include "KaryawanUnit.h"

#include "TambahKaryawanUnit.h"

namespace Kandira {

TfrmDataKaryawan::TfrmDataKaryawan(QWidget *parent)
    : TfrmDataUnbound({QStringLiteral("frmDataKaryawan"),
                       QStringLiteral("Daftar Karyawan"),
                       QStringLiteral("select a.*,b.jabatan from karyawan a, jabatan b where a.idjabatan=b.idjabatan;"),
                       QStringLiteral("karyawan"),
                       QStringLiteral("idkaryawan"),
                       {{QStringLiteral("nik"), QStringLiteral("ID Employee"), 90},
                        {QStringLiteral("nama"), QStringLiteral("Name"), 150},
                        {QStringLiteral("jabatan"), QStringLiteral("Position"), 110},
                        {QStringLiteral("alamat"), QStringLiteral("Address"), 200},
                        {QStringLiteral("notelp"), QStringLiteral("Nomor Telp/HP"), 100}},
                       ShowTambahKaryawan},
                      {QStringLiteral("idkaryawan")},
                      false,
                      parent)
{
    // Turns on the base form's detail action, which _DetailExecute below overrides.
    offerDetail();
}

void TfrmDataKaryawan::_DetailExecute()
{
    // With no current employee there is nothing to show, so no window is made.
    if (currentKeyEmpty())
        return;
    // Its own window, owned by the list: the Edit dialog is never this one.
    auto *f = new TfrmTambahKaryawan(this);
    // The form is prepared from the list's own query, so it shows the current row.
    f->prepare(qryDaftar, false);
    showDetailView(f);
}

void ShowDataKaryawan() { ShowMasterList<TfrmDataKaryawan>(QStringLiteral("frmDataKaryawan")); }

} // namespace Kandira
