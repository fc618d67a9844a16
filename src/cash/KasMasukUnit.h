#pragma once
// "Transaksi Kas Masuk": one receipt into a cash account.

#include "CashDocuments.h"
#include "CashForms.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace Kandira {

class TfrmTransKasMasuk : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmTransKasMasuk(QWidget *parent = nullptr);

    DateEdit *edtTanggal;
    QLineEdit *edtNoRef;
    QLineEdit *edtTerimaDari;
    QLineEdit *edtUntukPembayaran;
    KasLookup *kas;
    DbLookupCombo *edtKas;
    MoneyEdit *edtJumlahNominal;
    QPlainTextEdit *Memo1;

    // Empties the inputs and reads the accounts again.
    void reset();
    // Add mode, or edit mode over `asRead` (the receipt as the list shows it).
    void prepare(bool addMode, const KasMasukDoc &asRead = {});
    bool addMode() const { return m_addMode; }

protected:
    void btnSimpanClick() override;

private:
    bool m_addMode = true;
    KasMasukDoc m_asRead;
};

// Opens the entry window modally; returns when it closes.
void ShowTransKasMasuk(bool addMode, const KasMasukDoc &asRead = {});

} // namespace Kandira
