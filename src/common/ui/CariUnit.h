#pragma once
// TfrmCari: the search window. A keyword box over a grid of results; F3
// returns to the keyword, Down goes to the grid, Enter in the grid closes
// the window with the chosen row current in qryCari.

#include "DataControls.h"
#include "FormUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace Kandira {

class TfrmCari : public TForm {
    Q_OBJECT
public:
    explicit TfrmCari(QWidget *parent = nullptr);

    QWidget *pnlCari;
    QLabel *lblCari;
    QLineEdit *edtCari;
    QPushButton *btnOK;
    QWidget *pnlData;
    DbGrid *dbgCari;
    DataSource *dsCari;
    Query *qryCari;
    QStatusBar *StatusBar1;

    bool sortAscending() const { return m_sortAscending; }

protected:
    virtual void btnOKClick() {}
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

private:
    bool m_sortAscending = false;
};

} // namespace Kandira
