#pragma once
// "Daftar Kas Masuk": the receipts of a period.

#include "CashDocuments.h"
#include "CashForms.h"

#include <QPlainTextEdit>

namespace Kandira {

class TfrmDataKasMasuk : public TfrmDataKasPeriode {
    Q_OBJECT
public:
    explicit TfrmDataKasMasuk(QWidget *parent = nullptr);

    QPlainTextEdit *memCatatan;

    // The current row as stored when the list read it.
    KasMasukDoc currentDoc() const;

protected:
    void showEntry(bool addMode) override;
    void removeCurrent() override;
    void listChanged() override;
};

void ShowDataKasMasuk();

} // namespace Kandira
