#pragma once
// "Pembelian Bahan Baku": raw materials bought from a supplier: the header
// (date, the supplier's document number, supplier, paying cash account,
// note) and the lines (material by code or search, quantity, price, rack).
// The save stores the purchase, raises the racks' material stock and pays
// the total out of the cash account, all or nothing. The header's choices
// stay for the next purchase.

#include "CariBahanUnit.h"
#include "DataControls.h"
#include "StockDocuments.h"
#include "StockLineDocument.h"

#include <QLabel>

namespace Kandira {

class TfrmTransPembelianBahan : public StockLineDocument<PurchaseDraft>, public MaterialAcceptor {
    Q_OBJECT
public:
    explicit TfrmTransPembelianBahan(QWidget *parent = nullptr);

    DateEdit *edTanggal;
    QLineEdit *edNoNota;
    DbLookupCombo *cbbSupplier;
    DbLookupCombo *cbbKas;
    QLineEdit *edCatatan;
    QLineEdit *edtKodeBahan;
    QLineEdit *edtNamaBahan;
    QLineEdit *edtJml;
    MoneyEdit *edtHargaBeli;
    RackChoice *edtAsalRak;
    LinesGrid *dbgDetail;
    QLabel *lblTotal;

    const QVector<PurchaseLine> &purchaseLines() const { return m_draft.lines(); }
    double total() const { return m_draft.total(); }

    // The material search hands its row over: code, name, price, the racks.
    void AcceptChosenMaterial(const ChosenMaterial &m) override;

protected:
    void lookUpCode(const QString &code) override;
    void searchItems(const QString &keywordLabel) override;
    void showItem() override;
    PurchaseLine inputLine() const override;
    void clearLineInputs() override;
    void lineAdded() override;
    void checkHeader() override;
    QString saveDocument() override;
    void prepareHeader(bool opening) override;
    QList<int> rowsToRemove(int current) const override;

private:
    void showMaterial(const QVector<ChosenMaterial> &racks);

    Query *m_suppliers;
    Query *m_kas;
};

// Opens "Pembelian Bahan Baku" (modal), prepared for a new purchase.
void ShowPembelianBahan();

} // namespace Kandira
