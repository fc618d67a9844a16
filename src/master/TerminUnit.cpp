/*
 * Lists the payment terms from the termin table in a master list whose rows are keyed by idtermin
 * and shown in five columns, the name the widest at 200. The list opens ShowTambahTermin to add or
 * edit a term. ShowDataTermin opens the list through ShowMasterList under the object name
 * frmDataTermin.
 */
#include "TerminUnit.h"

#include "TambahTerminUnit.h"

namespace Kandira {

TfrmDataTermin::TfrmDataTermin(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataTermin"),
                      QStringLiteral("Daftar Termin"),
                      QStringLiteral("select * from termin;"),
                      QStringLiteral("termin"),
                      QStringLiteral("idtermin"),
                      {{QStringLiteral("idtermin"), QString(), 60},
                       {QStringLiteral("termin"), QString(), 200},
                       {QStringLiteral("hari"), QString(), 60},
                       {QStringLiteral("bulan"), QString(), 60},
                       {QStringLiteral("tahun"), QString(), 60}},
                      ShowTambahTermin,
                      true},
                     parent)
{
}

void ShowDataTermin() { ShowMasterList<TfrmDataTermin>(QStringLiteral("frmDataTermin")); }

} // namespace Kandira
