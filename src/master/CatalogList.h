#pragma once
// The goods and raw-material lists: a search panel over the list (keyword
// whose label names the column searched, F3 changes it; optional category;
// "Active"), the list itself, and a rack panel that follows the selected
// row. The list opens empty; each search is one statement and each move of
// the selection one parameterised statement for its racks.

#include "UnboundMaster.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace Kandira {

// What the user asked a catalogue list for.
struct CatalogFilter {
    QString keywordColumn; // the column the keyword label names
    QString keyword;
    QVariant idkategoribarang; // null: every category
    bool aktif = true;
};

struct CatalogSetup {
    MasterListSetup list;          // caption, table, key, columns, dialog
    QStringList keywordLabels;     // the F3 round, first is the start
    QStringList keywordColumns;    // the column each label searches
    std::function<QString(const CatalogFilter &)> listSql;
    QString rackSql;               // the racks of one row; parameter :kode
    QList<GridColumn> rackColumns;
    QString emptyText;             // Label1 before the first search
    QString notFoundText;
    QString countText;             // followed by the number of rows
    QString requireLabel;          // "Detail Location" without a row
    bool categories = false;
    std::function<void(class TfrmDataCatalog *)> showRackDialog;
};

class TfrmDataCatalog : public TfrmDataUnbound {
    Q_OBJECT
public:
    explicit TfrmDataCatalog(const CatalogSetup &setup, QWidget *parent = nullptr);

    QWidget *pnlCari;
    QLabel *lblKeyword;
    QLineEdit *edtKeyword;
    DbLookupCombo *cbbTipe = nullptr;
    QCheckBox *CekBoxSemua = nullptr;
    QPushButton *btnCari;
    QCheckBox *cekboxAktif;
    QLabel *Label1;
    QGroupBox *pnlRak;
    DbGrid *dbgRak;
    DataSource *dsRak;
    Query *qryRak;
    Query *qryKategori = nullptr;
    QAction *_Cari;
    QPushButton *btnDetail;

    // The keyword label's column, the category and the active flag, as a filter.
    CatalogFilter filter() const;
    // Re-reads the racks of the selected row.
    void refreshRacks();

protected:
    void _CariExecute();
    void _DetailExecute() override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
    // A button in the row along the bottom, after the others.
    QPushButton *addButton(const QString &name, const QString &caption);

private:
    CatalogSetup m_catalog;
    bool m_rackSortAscending = false;
    // A search is under way: its rows, once all in, give the count.
    bool m_searching = false;
};

// Shows a catalogue list modally and maximised, with its list empty.
template <class List>
void ShowCatalogList(const QString &objectName)
{
    List *f = findOrCreateForm<List>(objectName);
    if (f->isVisible())
        return;
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    f->exec();
}

} // namespace Kandira
