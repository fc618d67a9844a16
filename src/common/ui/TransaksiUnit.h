#pragma once
// TfrmTransaksi: the transaction and report window: a working area above a
// Save / Cancel row. Esc closes it.

#include "FormUnit.h"

#include <QFrame>
#include <QPushButton>

namespace Kandira {

class TfrmTransaksi : public TForm {
    Q_OBJECT
public:
    explicit TfrmTransaksi(QWidget *parent = nullptr);

    QFrame *Panel2;
    QWidget *Panel1;
    QPushButton *btnSimpan;
    QPushButton *btnBatal;

protected:
    virtual void btnSimpanClick() {}
    // Save as btnSimpan runs it: first every number input that knows its column
    // must hold a value the column can store; then btnSimpanClick.
    void save();
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
};

} // namespace Kandira
