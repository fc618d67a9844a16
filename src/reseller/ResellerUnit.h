#pragma once
// "Daftar Reseller": the window the consignment business runs from. The user
// picks a position and one of its employees (by key), sees the goods that
// employee holds, lists the employee's goods-out notes and deposits of a
// period, adds and deletes them, opens a note's detail and prints the day's
// reseller report. Choosing another employee re-reads the stock and both
// lists, so nothing of the previous employee stays on screen.

#include "DaftarUnit.h"
#include "DataControls.h"

#include <QLabel>

namespace Kandira {

class TfrmDataReseller : public TfrmDaftar {
    Q_OBJECT
public:
    explicit TfrmDataReseller(QWidget *parent = nullptr);

    DbLookupCombo *edtJabatan;
    QPushButton *btnOK;
    Query *qryJabatan;
    Query *qryStokReseller;
    DbGrid *DBAdvGrid1;
    QTabWidget *pgcTransaksi;
    QWidget *tsPengambilan;
    QWidget *tsSetoran;
    DateEdit *tgl_awal;
    DateEdit *tgl_akhir;
    DateEdit *tglawal_setoran;
    DateEdit *tglakhir_setoran;
    QPushButton *btnTampilkanPengambilan;
    QPushButton *btnTambahPengambilan;
    QPushButton *btnHapusPengambilan;
    QPushButton *btnPrintPengambilan;
    QPushButton *btnTampilkanSetoran;
    QPushButton *btnTambahSetoran;
    QPushButton *btnHapusSetoran;
    QPushButton *btnPrintSetoran;
    Query *qryTrans;
    DbGrid *DBAdvGrid2;
    Query *qrySetoran;
    DbGrid *DBAdvGrid3;

    // The current selection, by key (0 when there is none).
    int idjabatan() const;
    int idkaryawan() const;
    QString namaKaryawan() const;
    QString currentNota() const;
    QString currentSetoran() const;

    // The position list, the first page, today in every date input.
    void RefreshForm();
    // The employees of the chosen position (the small button beside it).
    void listEmployees();
    // Re-reads the stock and one or both lists of the current employee.
    void refreshStock();
    void refreshGoodsOut();
    void refreshDeposits();

protected:
    void _TambahExecute() override;
    void _HapusExecute() override;
    void _DetailExecute() override;

private:
    QWidget *buildPage(const QString &heading, DateEdit *&from, DateEdit *&to, QPushButton *&show,
                       QPushButton *&add, QPushButton *&remove, QPushButton *&print, DbGrid *&grid,
                       DataSource *source, const QString &suffix);
    void employeeChanged();
    void addDeposit();
    void deleteDeposit();
    void printReport(bool fromDeposits);
    void sortBy(DbGrid *grid, const QString &field);
    void requireEmployee(QWidget *focus, const QString &caption);
    // The browser's delete of the document `number` (none: nothing): asks,
    // runs `remove`, says it is deleted and re-reads with `reread`; a refusal
    // of the document (gone, settled) or a database error is shown and the
    // screen is re-read all the same, since it no longer shows what is stored.
    void deleteDocument(const QString &number, const std::function<void(const QString &)> &remove,
                        const std::function<void()> &reread);

    int m_shownKaryawan = -1;
};

void ShowDataReseller();

} // namespace Kandira
