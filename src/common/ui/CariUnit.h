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

class ExportAction;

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
    // The rows the search shows, to a spreadsheet.
    ExportAction *_Export;

    bool sortAscending() const { return m_sortAscending; }

    // Shows the window modally; a non-empty `keyword` is searched first and
    // the grid takes the focus when it found rows.
    void execWithKeyword(const QString &keyword);

    // True when the last search found more rows than it shows.
    bool resultCutOff() const { return m_cutOff; }

protected:
    virtual void btnOKClick() {}
    // Enter in the grid on a row, just before the window closes.
    virtual void rowChosen() {}
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

    // Opens qryCari on `sql`, which asks for at most `shown` + 1 rows: shows
    // the first `shown` and says in the status bar when there were more.
    void openResult(const QString &sql, int shown);

private:
    bool m_sortAscending = false;
    bool m_cutOff = false;
    QLabel *m_resultPanel = nullptr;
};

} // namespace Kandira
