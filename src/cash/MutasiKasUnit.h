/*
 * Declares the entry window for a transfer between two cash accounts and the function that opens
 * it, with an empty document as the default for add mode.
 */
#pragma once
// "Transaksi Mutasi Kas": money moved from one cash account to another.

#include "CashDocuments.h"
#include "CashForms.h"

#include <QLineEdit>

namespace Kandira {

class TfrmTransMutasiKas : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmTransMutasiKas(QWidget *parent = nullptr);

    QLineEdit *edtNoNota;
    DateEdit *edtTanggal;
    QLineEdit *edtNamaTrans;
    KasLookup *sumber;
    KasLookup *tujuan;
    DbLookupCombo *edtKasSumber;
    DbLookupCombo *edtKasTujuan;
    MoneyEdit *edtJumlahNominal;

    void reset();
    void prepare(bool addMode, const MutasiKasDoc &asRead = {});

protected:
    void btnSimpanClick() override;

private:
    QFormLayout *m_form;
    // Chooses between MutasiKas::add and MutasiKas::edit at save time; prepare() sets it.
    bool m_addMode = true;
    MutasiKasDoc m_asRead;
};

void ShowTransMutasiKas(bool addMode, const MutasiKasDoc &asRead = {});

} // namespace Kandira
