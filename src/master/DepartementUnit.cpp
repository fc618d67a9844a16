/*
 * Builds the "Daftar Departemen" list over the departement table, keyed by iddepartement, with
 * titled Code and name columns and ShowTambahDepartement as its dialog. Unlike the Biaya and Kas
 * lists, it passes no trailing flag in its setup.
 */
#include "DepartementUnit.h"

#include "TambahDepartementUnit.h"

namespace Kandira {

TfrmDataDepartement::TfrmDataDepartement(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataDepartement"),
                      QStringLiteral("Daftar Departemen"),
                      QStringLiteral("select * from departement;"),
                      QStringLiteral("departement"),
                      QStringLiteral("iddepartement"),
                      {{QStringLiteral("iddepartement"), QStringLiteral("Code"), 60},
                       {QStringLiteral("namadepartement"), QStringLiteral("Departement Name"), 300}},
                      ShowTambahDepartement},
                     parent)
{
}

// Opens the list under the object name the constructor gives the form.
void ShowDataDepartement() { ShowMasterList<TfrmDataDepartement>(QStringLiteral("frmDataDepartement")); }

} // namespace Kandira
