/*
 * Builds the shared catalogue list from a CatalogSetup, and the goods and raw-material lists
 * supply the SQL, labels and rack dialog. The constructor moves the base list grid into a splitter
 * beside a rack panel and puts a search panel above it. A search builds one statement from
 * filter() and loads it in the background. Each change of the current row re-reads that row's
 * racks with the :kode parameter. Closing the list closes the racks too.
 */
#include "CatalogList.h"

#include "ProgramIcons.h"
#include "FormHelpers.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace Kandira {

// The list's key field is passed on as the single key column, and a copy of the whole setup is
// kept for searches, rack reads and F3.
TfrmDataCatalog::TfrmDataCatalog(const CatalogSetup &setup, QWidget *parent)
    : TfrmDataUnbound(setup.list, {setup.list.keyField}, false, parent), m_catalog(setup)
{
    setMinimumSize(982, 692);

    // The search panel above the list and the rack panel beside it, on the list's page.
    auto *page = static_cast<QVBoxLayout *>(tsDaftar->layout());
    // The grid is taken out of the page so it can be added back inside the splitter, below the
    // search panel that is added first.
    page->removeWidget(dbgDaftar);

    pnlCari = new QWidget(tsDaftar);
    pnlCari->setObjectName(QStringLiteral("pnlCari"));
    auto *search = new QHBoxLayout(pnlCari);
    // The keyword label starts at the first label of the F3 round, and filter() maps its text back
    // to a column.
    lblKeyword = new QLabel(setup.keywordLabels.value(0), pnlCari);
    lblKeyword->setObjectName(QStringLiteral("lblKeyword"));
    edtKeyword = new QLineEdit(pnlCari);
    edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
    lblKeyword->setBuddy(edtKeyword);
    auto *hint = new QLabel(QStringLiteral("[ F3 ] = Change keyword"), pnlCari);
    search->addWidget(lblKeyword);
    search->addWidget(edtKeyword, 1);
    search->addWidget(hint);
    if (setup.categories) {
        qryKategori = new Query(this);
        qryKategori->setObjectName(QStringLiteral("qryKategori"));
        qryKategori->setSql(QStringLiteral("select a.* from kategori_barang a;"));
        auto *caption = new QLabel(QStringLiteral("Kategori"), pnlCari);
        cbbTipe = new DbLookupCombo(pnlCari);
        cbbTipe->setObjectName(QStringLiteral("cbbTipe"));
        caption->setBuddy(cbbTipe);
        CekBoxSemua = new QCheckBox(QStringLiteral("Semua Kategori"), pnlCari);
        CekBoxSemua->setObjectName(QStringLiteral("CekBoxSemua"));
        // Ticking "Semua Kategori" clears and disables the combo. filter() also ignores the combo
        // while the box is ticked.
        connect(CekBoxSemua, &QCheckBox::toggled, this, guarded([this](bool all) {
            if (all)
                cbbTipe->setKeyValue(QVariant());
            cbbTipe->setEnabled(!all);
        }));
        // The categories are the one thing the list reads on opening.
        cbbTipe->setLookup(qryKategori, QStringLiteral("idkategoribarang"), QStringLiteral("kategoribarang"));
        search->addWidget(caption);
        search->addWidget(cbbTipe, 1);
        search->addWidget(CekBoxSemua);
    }
    _Cari = new QAction(ProgramIcon(QStringLiteral("edit-find"), this), QString(), this);
    _Cari->setObjectName(QStringLiteral("_Cari"));
    connect(_Cari, &QAction::triggered, this, guarded([this] { _CariExecute(); }));
    btnCari = new QPushButton(_Cari->icon(), QString(), pnlCari);
    btnCari->setObjectName(QStringLiteral("btnCari"));
    btnCari->setAccessibleName(QStringLiteral("Cari"));
    btnCari->setAutoDefault(false);
    // The button only triggers the action, so clicking it and the action share one path into
    // _CariExecute.
    connect(btnCari, &QPushButton::clicked, _Cari, &QAction::trigger);
    cekboxAktif = new QCheckBox(QStringLiteral("Active"), pnlCari);
    cekboxAktif->setObjectName(QStringLiteral("cekboxAktif"));
    // Starts ticked, matching the default aktif = true of CatalogFilter.
    cekboxAktif->setChecked(true);
    Label1 = new QLabel(setup.emptyText, pnlCari);
    Label1->setObjectName(QStringLiteral("Label1"));
    search->addWidget(btnCari);
    search->addWidget(cekboxAktif);
    search->addWidget(Label1);
    page->addWidget(pnlCari);

    pnlRak = new QGroupBox(QStringLiteral("Detail Location"), tsDaftar);
    pnlRak->setObjectName(QStringLiteral("pnlRak"));
    qryRak = new Query(this);
    qryRak->setObjectName(QStringLiteral("qryRak"));
    dsRak = new DataSource(this);
    dsRak->setDataSet(qryRak);
    dbgRak = new DbGrid(pnlRak);
    dbgRak->setObjectName(QStringLiteral("dbgRak"));
    dbgRak->setDataSource(dsRak);
    dbgRak->setColumns(setup.rackColumns);
    // One flag serves every column and flips on each click. Because it starts false, the first
    // click sorts ascending; a click on another column then sorts that column descending.
    connect(dbgRak, &DbGrid::titleClicked, this, guarded([this](const QString &field) {
        m_rackSortAscending = !m_rackSortAscending;
        qryRak->sort(field, m_rackSortAscending);
    }));
    auto *rackLayout = new QVBoxLayout(pnlRak);
    rackLayout->addWidget(dbgRak);

    auto *split = new QSplitter(Qt::Horizontal, tsDaftar);
    split->addWidget(dbgDaftar);
    split->addWidget(pnlRak);
    // The list takes three parts of the width and the rack panel one.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    page->addWidget(split, 1);

    btnDetail = addButton(QStringLiteral("btnDetail"), QStringLiteral("Detail Location"));
    connect(btnDetail, &QPushButton::clicked, _Detail, &QAction::trigger);

    // Every move of the selection re-reads the racks, including the move onto the first row after
    // a search loads.
    connect(qryDaftar, &Query::currentChanged, this, guarded([this] { refreshRacks(); }));
    // A search of every product reads a hundred thousand rows.
    loadRowsInBackground();
    // std::exchange reads the flag and clears it in one step, so only the load started by
    // _CariExecute sets the count. For example, 42 rows show countText followed by "42", and a
    // later refresh leaves the label alone.
    connect(qryDaftar, &Query::loaded, this, guarded([this] {
        if (std::exchange(m_searching, false))
            Label1->setText(qryDaftar->isEmpty() ? m_catalog.notFoundText
                                                 : m_catalog.countText + QString::number(qryDaftar->rowCount()));
    }));
    // Keeps the rack panel from showing racks of a product that is no longer listed.
    connect(qryDaftar, &Query::closed, this, guarded([this] { qryRak->close(); }));
    edtKeyword->setFocus();
}

// Expects pnlButton's layout to be a QHBoxLayout ending in a stretch. With four items the button
// goes in at index 3, after the other buttons.
QPushButton *TfrmDataCatalog::addButton(const QString &name, const QString &caption)
{
    auto *row = static_cast<QHBoxLayout *>(pnlButton->layout());
    auto *b = new QPushButton(caption, pnlButton);
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->insertWidget(row->count() - 1, b); // before the closing stretch
    return b;
}

// Builds the filter from the widgets as they stand, not from the last search.
CatalogFilter TfrmDataCatalog::filter() const
{
    CatalogFilter f;
    // If the label text is not in the round, index 0 is used. A label with no matching column
    // gives an empty column name.
    const int i = m_catalog.keywordLabels.indexOf(lblKeyword->text());
    f.keywordColumn = m_catalog.keywordColumns.value(i < 0 ? 0 : i);
    f.keyword = edtKeyword->text();
    // The category stays null, meaning every category, when the list has no combo or "Semua
    // Kategori" is ticked.
    if (cbbTipe && !CekBoxSemua->isChecked())
        f.idkategoribarang = cbbTipe->keyValue();
    f.aktif = cekboxAktif->isChecked();
    return f;
}

void TfrmDataCatalog::_CariExecute()
{
    // The query is closed before its SQL is replaced, and its closed signal empties the rack
    // panel.
    qryDaftar->close();
    qryDaftar->setSql(m_catalog.listSql(filter()));
    // The flag is set before open, so the loaded handler sees it even if loading ends inside open.
    m_searching = true; // the count shows once every row is in
    qryDaftar->open();
}

void TfrmDataCatalog::refreshRacks()
{
    // There is no code when the list is closed or has no current row (recNo below 0).
    const QString code = qryDaftar->isOpen() && qryDaftar->recNo() >= 0 ? qryDaftar->text(m_catalog.list.keyField)
                                                                        : QString();
    // An empty key closes the rack query instead of opening it with an empty :kode.
    if (code.isEmpty()) {
        qryRak->close();
        return;
    }
    qryRak->setSql(m_catalog.rackSql);
    qryRak->setParam(QStringLiteral("kode"), code);
    qryRak->open();
}

void TfrmDataCatalog::_DetailExecute()
{
    // RequireFilled gets the grid, the setup's label and whether the current key is empty; the
    // setup's rack dialog then runs with this form.
    RequireFilled(dbgDaftar, m_catalog.requireLabel, currentKeyEmpty());
    m_catalog.showRackDialog(this);
}

bool TfrmDataCatalog::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    // F3 advances to the next label and wraps around. With three labels the third leads back to
    // the first, and an unknown text (index -1) leads to the first. The key is consumed; other
    // keys go to the base form.
    if (key->key() == Qt::Key_F3) {
        const QStringList &labels = m_catalog.keywordLabels;
        const int i = labels.indexOf(lblKeyword->text());
        lblKeyword->setText(labels.value((i + 1) % labels.size()));
        return true;
    }
    return TfrmDataUnbound::formKeyDown(key, focused);
}

} // namespace Kandira
