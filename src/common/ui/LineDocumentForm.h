#pragma once
// TfrmLineDocument: the entry window of a document built line by line from
// the keyboard (intake, stock count, purchase). It owns what those windows
// do alike, so each of them declares only its inputs, columns and checks:
//
//  - a code input (upper case) whose Enter looks the item up and whose F1 /
//    F2 open the search; the looked-up item is forgotten when the code is
//    edited, so a line is only added for the item its code names;
//  - an Enter chain through the line inputs that ends in "Add";
//  - "Add" (BtnTambah) and "Delete" (BtnHapus) over a lines grid;
//  - "Save": the window's own header checks, the "no lines" warning, the
//    core save (one transaction), MsgSaved only after the commit, then the
//    window prepares itself for the next document. A refused or failed save
//    keeps every line on screen to try again.
//
// RackChoice is the rack picker of a looked-up item: its racks by id with
// the stock on each ("Information" / "Qty").

#include "DocumentLines.h"
#include "GoodsLookup.h"
#include "TransaksiUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class QLabel;

namespace Kandira {

class RackChoice : public QComboBox {
    Q_OBJECT
public:
    explicit RackChoice(QWidget *parent = nullptr);

    // The racks offered; the first one is selected (none when empty).
    void setRacks(const QVector<RackStock> &racks);
    void clearRacks() { setRacks({}); }
    // Selects the rack with this id; false when it is not offered.
    bool selectRack(int idrak);
    // The selected rack (idrak 0 when none).
    RackStock rack() const;
    int idrak() const { return rack().idrak; }
    int count() const { return m_racks.size(); }

private:
    QVector<RackStock> m_racks;
};

class TfrmLineDocument : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmLineDocument(QWidget *parent = nullptr);

    QPushButton *BtnTambah;
    QPushButton *BtnHapus;

    DocumentLinesModel *lines() const { return m_lines; }
    LineEntry *lineEntry() const { return m_entry; }
    LinesGrid *linesGrid() const { return m_grid; }
    QLineEdit *codeInput() const { return m_code; }

    // Empty lines and inputs for a new document (on opening and after a save).
    void Prepare();
    // "Add" and "Delete", as the buttons (and Enter at the end of the chain) run them.
    void addLine();
    void removeLine();

protected:
    // ---- declared by each window -------------------------------------------
    // The code input and the grid, created by the window in its own layout.
    QLineEdit *makeCodeInput(const QString &objectName, QWidget *parent);
    LinesGrid *makeGrid(const QString &objectName, QWidget *parent);
    // Enter in each of `chain` moves to the next; Enter in the last, or on
    // "Add", adds the line. The code input may be part of it, but Enter
    // there looks the code up; Shift+Enter in a note starts a new line.
    void setEnterChain(const QList<QWidget *> &chain) { m_chain = chain; }
    // The keyword labels of F1 and F2, and the captions of the warnings for
    // "no line to delete" and "no line to save".
    void setLabels(const QString &searchByCode, const QString &searchByName, const QString &noLineToDelete,
                   const QString &noLineToSave);
    // The caption "Add" names an empty code with, when it is not the
    // search-by-code label.
    void setCodeToAddLabel(const QString &label) { m_codeToAdd = label; }
    // Buttons "Add" / "Delete" as a row for the window's layout.
    QWidget *lineButtons(QWidget *parent);

    // Looks the typed code up (one request) and shows the item, or warns "Data not found".
    virtual void lookUpCode(const QString &code) = 0;
    virtual void searchItems(const QString &keywordLabel) = 0;
    // Shows the looked-up item in the line inputs (or empties them).
    virtual void showItem() = 0;
    // The line from the inputs, each checked in form order (RequireFilled).
    virtual DocumentLinesModel::Line lineFromInputs() = 0;
    virtual void clearLineInputs() = 0;
    // After a line went in: by default the inputs empty and the code takes the focus.
    virtual void lineAdded();
    // The header's own checks, before the lines are looked at.
    virtual void checkHeader() {}
    // Saves through the core (one transaction) and returns the number.
    virtual QString saveDocument() = 0;
    // The header inputs of a new document (dates). `opening` is true the
    // first time: reference lists are read then, not again after each save,
    // so a save costs its own requests only.
    virtual void prepareHeader(bool opening) = 0;
    // The rows "Delete" removes: the current one unless a window says otherwise.
    virtual QList<int> rowsToRemove(int current) const { return {current}; }

    void btnSimpanClick() override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

    // A whole-number input of up to `digits` digits, no sign.
    static void wholeNumber(QLineEdit *edit, int digits = 6);
    static QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent);

private:
    DocumentLinesModel *m_lines;
    LineEntry *m_entry = nullptr;
    LinesGrid *m_grid = nullptr;
    QLineEdit *m_code = nullptr;
    QList<QWidget *> m_chain;
    bool m_opened = false;
    QString m_searchByCode, m_searchByName, m_noLineToDelete, m_noLineToSave, m_codeToAdd;
};

// The show procedure of a line document window: prepared for a new document,
// then shown modally. A window that cannot be prepared closes (and so goes
// away) and the error goes on.
template <class Form>
void ShowLineDocument(const QString &objectName)
{
    Form *form = findOrCreateForm<Form>(objectName);
    try {
        form->Prepare();
    } catch (const std::exception &) {
        form->close();
        throw;
    }
    form->exec();
}

} // namespace Kandira
