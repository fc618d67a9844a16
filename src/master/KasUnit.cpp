/*
 * Builds the "Daftar Kas" list over the kas table, keyed by idkas, showing each account's opening
 * and current balance, with ShowTambahKas as its dialog.
 */
#include "KasUnit.h"

#include "TambahKasUnit.h"

namespace Kandira {

TfrmDataKas::TfrmDataKas(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataKas"),
                      QStringLiteral("Daftar Kas"),
                      QStringLiteral("select * from kas;"),
                      QStringLiteral("kas"),
                      QStringLiteral("idkas"),
                      {{QStringLiteral("idkas"), QString(), 60},
                       {QStringLiteral("kas"), QString(), 200},
                       {QStringLiteral("saldoawal"), QString(), 120, QStringLiteral(",0")},
                       {QStringLiteral("saldo"), QString(), 120, QStringLiteral(",0")}},
                      ShowTambahKas,
                      true},
                     parent)
{
}

// Opens the list under the object name the constructor gives the form.
void ShowDataKas() { ShowMasterList<TfrmDataKas>(QStringLiteral("frmDataKas")); }

} // namespace Kandira
