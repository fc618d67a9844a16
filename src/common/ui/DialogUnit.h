#pragma once
// TfrmDialog: a dialog with a data panel above an OK / Cancel button row.
// Esc cancels; Enter moves on to the next input.

#include "FormUnit.h"

#include <QFrame>
#include <QPushButton>

namespace Kandira {

class TfrmDialog : public TForm {
    Q_OBJECT
public:
    explicit TfrmDialog(QWidget *parent = nullptr);

    QFrame *pnlData;
    QWidget *pnlButton;
    QPushButton *btnOK;
    QPushButton *btnBatal;

protected:
    virtual void btnOKClick() {}
    // Save as btnOK runs it: first every number input that knows its column
    // must hold a value the column can store; then btnOKClick.
    void save();
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
};

} // namespace Kandira
