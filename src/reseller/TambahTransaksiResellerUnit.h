#pragma once
// "Tambah Transaksi Reseller": the goods-out note of one reseller employee,
// opened from the reseller browser. In add mode the user takes goods from
// the racks granted to the operator's cashier (code or F1/F2 search, rack by
// id, quantity against the rack's stock, price, per-unit discount in % or
// Rp, expiry as a day count or a date), saves, and the window empties itself
// for the next note of the same employee. In view mode it shows a stored
// note read-only. The lines stay on this computer until the save stores the
// whole note in one go (GoodsOutDocument).

#include "Cashier.h"
#include "DataControls.h"
#include "GoodsOutDocument.h"
#include "LineDocumentForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace Kandira {

class TfrmTambahTransaksiReseller : public GoodsLineDocument<GoodsOutDraft> {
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
    // "Save" (the window's save button) and "Cancel".
    QPushButton *btnOK;

    bool isAddMode() const { return m_addMode; }
    int idkaryawan() const { return m_idkaryawan; }
    QString lastSavedNumber() const { return m_lastSaved; }

    // Add mode for the employee: an empty note dated today.
    void prepareAdd(int idkaryawan, const QString &namaKaryawan);
    // View mode: the stored note, read-only (one request). False when it is gone.
    bool prepareView(const QString &nonotareseller);
    double total() const { return m_draft.total(); }

protected:
    GoodsSearchScope goodsScope() const override;
    // A stored note is shown, not added to.
    void searchItems(const QString &keywordLabel) override;
    void itemMissing() override;
    GoodsOutLine inputLine() const override;
    // At the input the refusal concerns.
    void refuseLine(GoodsOutLineProblem problem, int row = -1) override;
    // The entry inputs empty; the discount choice and the expiry inputs keep their state.
    void clearLineInputs() override;
    void checkHeader() override;
    QString saveDocument() override;
    void documentSaved(const QString &number) override;
    // A new note: dated today; the employee stays.
    void prepareHeader(bool opening) override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

private:
    void buildInputs();
    void declareLines();
    void chooseExpiry(bool byDays);
    void daysChanged();
    void expiryDateChanged();
    void takeDateChanged();
    // Selects and names the first line that expires before the take date;
    // false when there is none.
    bool showExpiredLine();
    void showTotal();
    CashierInfo m_cashier;
    DiscountInputs *m_discount = nullptr;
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
