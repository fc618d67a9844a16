/*
 * Builds the "Daftar Jabatan" list on the unbound base, with idjabatan as its one key column and
 * ShowTambahJabatan as its dialog.
 */
#include "JabatanUnit.h"

#include "TambahJabatanUnit.h"

namespace Kandira {

TfrmDataJabatan::TfrmDataJabatan(QWidget *parent)
    : TfrmDataUnbound({QStringLiteral("frmDataJabatan"),
                       QStringLiteral("Daftar Jabatan"),
                       QStringLiteral("select a.*, b.namadepartement from jabatan a, departement b "
                                      "where a.iddepartement=b.iddepartement;"),
                       QStringLiteral("jabatan"),
                       QStringLiteral("idjabatan"),
                       {{QStringLiteral("idjabatan"), QStringLiteral("Code"), 60},
                        {QStringLiteral("jabatan"), QStringLiteral("Position"), 200},
                        {QStringLiteral("namadepartement"), QStringLiteral("Departement Name"), 250}},
                       ShowTambahJabatan},
                      {QStringLiteral("idjabatan")},
                      false,
                      parent)
{
}

void ShowDataJabatan() { ShowMasterList<TfrmDataJabatan>(QStringLiteral("frmDataJabatan")); }

} // namespace Kandira
