#pragma once
// "Tambah Transaksi Reseller": the goods-out note of one reseller employee,
// opened from the reseller browser. In add mode the user takes goods from
// the racks granted to the operator's cashier (code or F1/F2 search, rack by
// id, quantity against the rack's stock, price, per-unit discount in % or
// Rp, expiry as a day count or a date), saves, and the window empties itself
// for the next note of the same employee. In view mode it shows a stored
// note read-only. The lines stay on this computer until the save stores the
// whole note in one go (GoodsOutDocument).

#include "CariBarangUnit.h"
#include "DataControls.h"
#include "DocumentLines.h"
#include "GoodsOutDocument.h"
#include "Cashier.h"
#include "TambahUnit.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace Kandira {

class TfrmTambahTransaksiReseller : public TfrmTambah, public GoodsAcceptor {
    Q_OBJECT
public:
    explicit TfrmTambahTransaksiReseller(QWidget *parent = nullptr);

    QLabel *lblJudul;
    QLineEdit *edtKaryawan;
    DateEdit *edtTanggal;
    QLineEdit *edtNotaReseller;
    QGroupBox *grpEntry;
    QLineEdit *edtKodeBarang;
    QLineEdit *edtNamaBarang;
    MoneyEdit *edtHarga;
    QLineEdit *edtRak;
    QLabel *Label_Stok;
    QLineEdit *edtJumlah;
    QRadioButton *rbDiskonPersen;
    QLineEdit *edtDiskonPersentase;
    QRadioButton *rbDiskonNominal;
    MoneyEdit *edtDiskonNominal;
    QRadioButton *rbJumlahHari;
    QSpinBox *edtJumlahHari;
    QRadioButton *rbTanggal;
    DateEdit *edtTanggalExpired;
    LinesGrid *DBAdvGrid1;
    MoneyEdit *edtTotal;

    DocumentLinesModel *lines() const { return m_lines; }
    bool isAddMode() const { return m_addMode; }
    int idkaryawan() const { return m_idkaryawan; }
    QString lastSavedNumber() const { return m_lastSaved; }

    // Add mode for the employee: an empty note dated today.
    void prepareAdd(int idkaryawan, const QString &namaKaryawan);
    // View mode: the stored note, read-only (one request). False when it is gone.
    bool prepareView(const QString &nonotareseller);
    // Empties the lines and the entry inputs; the date becomes today, the
    // employee stays, the discount choice and the expiry inputs keep their state.
    void RefreshForm();

    // The lines as the note stores them.
    QVector<GoodsOutLine> noteLines() const;
    double total() const;

    void AcceptChosenGoods(const ChosenGoods &goods) override;

protected:
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
    void btnOKClick() override;

private:
    void buildInputs();
    void declareLines();
    void lookUpCode();
    void checkStock();
    void addLine();
    void checkLine(DocumentLinesModel::Line &line, int row);
    void itemChanged();
    void clearLineInputs();
    void chooseExpiry(bool byDays);
    void daysChanged();
    void expiryDateChanged();
    void takeDateChanged();
    // Selects and names the first line that expires before the take date;
    // false when there is none.
    bool showExpiredLine();
    void searchGoods(const QString &keywordLabel);
    GoodsSearchScope goodsScope() const;
    void showTotal();
    // Quantity of the product on `idrak` in the lines but `exceptRow`.
    int quantityOnRack(const QString &kode, int idrak, int exceptRow = -1) const;

    CashierInfo m_cashier;
    DocumentLinesModel *m_lines;
    LineEntry *m_entry;
    DiscountInputs *m_discount;
    bool m_addMode = true;
    bool m_followingExpiry = false;
    int m_idkaryawan = 0;
    QString m_lastSaved;
};

// Opens the goods-out note for the employee (add mode), modal.
void ShowTambahTransaksiReseller(int idkaryawan, const QString &namaKaryawan);
// Opens a stored note read-only, modal.
void ShowDetailTransaksiReseller(const QString &nonotareseller);

// Shows the printed note of a stored goods-out note (dataset "Nota", template
// "NotaReseller"), or opens the template in the workbench over it. An empty
// number does nothing.
bool PrintNotaReseller(const QString &nonotareseller, bool design = false);

} // namespace Kandira
