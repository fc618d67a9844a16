#pragma once
// TfrmDaftar: the list window. A grid over the list query, Add / Edit /
// Delete buttons and the same actions in the grid's pop-up menu; a click on
// a column title sorts the rows in memory. Derived lists give the query,
// the columns and the three handlers.

#include "DataControls.h"
#include "FormUnit.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace Kandira {

class ExportAction;
class TfrmTambah;

class TfrmDaftar : public TForm {
    Q_OBJECT
public:
    explicit TfrmDaftar(QWidget *parent = nullptr);

    QWidget *pnlButton;
    QPushButton *btnTambah;
    QPushButton *btnUbah;
    QPushButton *btnHapus;
    // The rows and columns the grid shows, to a spreadsheet.
    ExportAction *_Export;
    QTabWidget *pgcDaftar;
    QWidget *tsDaftar;
    DbGrid *dbgDaftar;
    DataSource *dsDaftar;
    Query *qryDaftar;
    QAction *_Tambah;
    QAction *_Ubah;
    QAction *_Hapus;
    QAction *_Detail;
    QMenu *pmDaftar;
    QAction *mnuTambah;
    QAction *mnuUbah;
    QAction *mnuHapus;
    QAction *mnuExport;

    // The sort direction flag: on means the last title click sorted ascending.
    bool sortAscending() const { return m_sortAscending; }

protected:
    virtual void _TambahExecute() {}
    virtual void _UbahExecute() {}
    virtual void _HapusExecute() {}
    virtual void _DetailExecute() {}

    // Lists that offer "Tampilkan Detail" add it to the pop-up menu.
    void offerDetail();
    // Lists that may hold many rows show them while they are read, the
    // window answering meanwhile.
    void loadRowsInBackground();
    // Turns the one sort direction switch (shared by every grid a list window
    // sorts) and returns true when it now sorts ascending.
    bool toggleSortDirection()
    {
        m_sortAscending = !m_sortAscending;
        return m_sortAscending;
    }
    // Whether a click on a column title sorts (on by default).
    void setTitleClickSorts(bool on) { m_titleClickSorts = on; }

    // True when the list has no current row or its key field is empty.
    bool currentKeyEmpty() const;

    // The standard delete: asks, runs `remove`, and turns a refusal of the
    // database into its message. `opening` starts the text of an unexpected error.
    void standardDelete(const std::function<void()> &remove,
                        const QString &opening = QStringLiteral("Terjadi kesalahan"));

    // The detail view: `dialog` shown read-only and modeless in the bottom-right corner.
    void showDetailView(TfrmTambah *dialog);

    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

private:
    void dbgDaftarTitleClick(const QString &field);

    bool m_sortAscending = false;
    bool m_titleClickSorts = true;
};

} // namespace Kandira
