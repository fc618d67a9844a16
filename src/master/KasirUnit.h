#pragma once
// "Daftar Kasir": the cashiers (a user selling into a cash account) and the
// racks the selected cashier may sell from, with their "Akses" tick.

#include "UnboundMaster.h"

#include <QGroupBox>

namespace Kandira {

class TfrmDataKasir : public TfrmDataUnbound {
    Q_OBJECT
public:
    explicit TfrmDataKasir(QWidget *parent = nullptr);

    QGroupBox *pnlRak;
    Query *qryRak;
    DataSource *dsRak;
    DbGrid *dbgRak;
    QPushButton *btnDetail;

    // Re-reads the racks of the selected cashier.
    void refreshRacks();
    // Ticks the "Akses" of a rack row on or off, by the row's cashier and
    // rack; the rack panel and the "Detail Rak" dialog both tick through here.
    void setAkses(int row, bool on);

protected:
    void _HapusExecute() override;
    void _DetailExecute() override;
};

void ShowDataKasir();

// Deletes a cashier with its rack grants in one transaction.
void DeleteKasir(int idkasir);

} // namespace Kandira
