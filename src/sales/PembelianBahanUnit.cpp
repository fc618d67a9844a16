/*
 * Builds the raw-material purchase window and fills in the hooks that StockLineDocument calls for
 * it. A code typed in, or a row handed over by the material search, goes through lookUpCode and
 * showMaterial into lineEntry() and the rack choice. inputLine then turns the inputs into a
 * PurchaseLine for the lines model, whose every change redraws the total. On save, checkHeader
 * runs first, then saveDocument copies the header inputs into m_draft and stores the whole draft
 * with PurchaseDocument::save. The supplier and cash lists are bound only when prepareHeader runs
 * with opening set.
 */
#include "PembelianBahanUnit.h"

#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "Query.h"
#include "UserAction.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Kandira {

TfrmTransPembelianBahan::TfrmTransPembelianBahan(QWidget *parent) : StockLineDocument(parent)
{
    setWindowTitle(QStringLiteral("Pembelian Bahan Baku"));
    resize(860, 620);
    auto *panelLayout = new QVBoxLayout(Panel2);
    auto *pages = new QTabWidget(Panel2);
    pages->setObjectName(QStringLiteral("pgcInput"));
    auto *page = new QWidget;
    pages->addTab(page, QStringLiteral("Input Transaksi"));
    panelLayout->addWidget(pages);
    auto *pageLayout = new QVBoxLayout(page);

    auto *headerGroup = new QGroupBox(QStringLiteral("Pembelian Bahan Baku"), page);
    headerGroup->setObjectName(QStringLiteral("grpHeader"));
    auto *header = new QFormLayout(headerGroup);
    edTanggal = new DateEdit(headerGroup);
    edTanggal->setObjectName(QStringLiteral("edTanggal"));
    edNoNota = new QLineEdit(headerGroup);
    edNoNota->setObjectName(QStringLiteral("edNoNota"));
    edNoNota->setMaxLength(30);
    cbbSupplier = new DbLookupCombo(headerGroup);
    cbbSupplier->setObjectName(QStringLiteral("cbbSupplier"));
    cbbKas = new DbLookupCombo(headerGroup);
    cbbKas->setObjectName(QStringLiteral("cbbKas"));
    edCatatan = new QLineEdit(headerGroup);
    edCatatan->setObjectName(QStringLiteral("edCatatan"));
    edCatatan->setMaxLength(200);
    header->addRow(caption(QStringLiteral("Tanggal :"), edTanggal, headerGroup), edTanggal);
    header->addRow(caption(QStringLiteral("No.Bukti :"), edNoNota, headerGroup), edNoNota);
    header->addRow(caption(QStringLiteral("Nama Supplier :"), cbbSupplier, headerGroup), cbbSupplier);
    header->addRow(caption(QStringLiteral("Alokasi Kas :"), cbbKas, headerGroup), cbbKas);
    header->addRow(caption(QStringLiteral("Catatan :"), edCatatan, headerGroup), edCatatan);
    pageLayout->addWidget(headerGroup);

    auto *linesGroup = new QGroupBox(QStringLiteral("Detail Item Transaksi"), page);
    linesGroup->setObjectName(QStringLiteral("grpDetail"));
    auto *linesLayout = new QVBoxLayout(linesGroup);
    auto *grid = new QGridLayout;
    linesLayout->addLayout(grid);
    edtKodeBahan = makeCodeInput(QStringLiteral("edtKodeBahan"), linesGroup);
    edtNamaBahan = new QLineEdit(linesGroup);
    edtNamaBahan->setObjectName(QStringLiteral("edtNamaBahan"));
    edtNamaBahan->setReadOnly(true);
    // The name comes only from the looked-up material, so it is read-only and Tab passes over it.
    edtNamaBahan->setFocusPolicy(Qt::NoFocus);
    edtJml = new QLineEdit(linesGroup);
    edtJml->setObjectName(QStringLiteral("edtJml"));
    // Quantities are whole numbers, matching the toInt in inputLine.
    wholeNumber(edtJml);
    edtHargaBeli = new MoneyEdit(linesGroup);
    edtHargaBeli->setObjectName(QStringLiteral("edtHargaBeli"));
    edtAsalRak = new RackChoice(linesGroup);
    edtAsalRak->setObjectName(QStringLiteral("edtAsalRak"));
    grid->addWidget(caption(QStringLiteral("Kode Bahan [F1]"), edtKodeBahan, linesGroup), 0, 0);
    grid->addWidget(edtKodeBahan, 1, 0);
    grid->addWidget(caption(QStringLiteral("Nama Bahan [F2]"), edtNamaBahan, linesGroup), 0, 1);
    grid->addWidget(edtNamaBahan, 1, 1);
    grid->addWidget(caption(QStringLiteral("Jumlah"), edtJml, linesGroup), 0, 2);
    grid->addWidget(edtJml, 1, 2);
    grid->addWidget(caption(QStringLiteral("Harga"), edtHargaBeli, linesGroup), 0, 3);
    grid->addWidget(edtHargaBeli, 1, 3);
    grid->addWidget(caption(QStringLiteral("Lokasi Rak"), edtAsalRak, linesGroup), 0, 4);
    grid->addWidget(edtAsalRak, 1, 4);
    grid->addWidget(lineButtons(linesGroup), 1, 5);
    grid->setColumnStretch(1, 2);
    dbgDetail = makeGrid(QStringLiteral("dbgDetail"), linesGroup);
    linesLayout->addWidget(dbgDetail, 1);
    auto *totalRow = new QHBoxLayout;
    lblTotal = new QLabel(linesGroup);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    totalRow->addStretch(1);
    totalRow->addWidget(caption(QStringLiteral("TOTAL"), lblTotal, linesGroup));
    totalRow->addWidget(lblTotal);
    linesLayout->addLayout(totalRow);
    pageLayout->addWidget(linesGroup, 1);

    // Both queries live as long as the window; prepareHeader binds them to the combos on opening.
    m_suppliers = new Query(this);
    m_suppliers->setSql(QStringLiteral("select * from supplier;"));
    m_kas = new Query(this);
    m_kas->setSql(QStringLiteral("select * from kas;"));

    // Amount columns use the ",0" format; idrak has a field but no column, so the rack id is kept
    // with each line without being shown.
    lines()->setColumns({
        {QStringLiteral("kodebarangmentah"), QStringLiteral("Kode Bahan"), 100},
        {QStringLiteral("namabarang"), QStringLiteral("Nama Bahan"), 220},
        {QStringLiteral("jumlah"), QStringLiteral("Jumlah"), 70},
        {QStringLiteral("hargabeli"), QStringLiteral("Harga Beli"), 100, QStringLiteral(",0")},
        {QStringLiteral("subtotal"), QStringLiteral("Subtotal"), 110, QStringLiteral(",0")},
        {QStringLiteral("rak"), QStringLiteral("Rak"), 110},
    });
    lines()->setFields({
        {QStringLiteral("kodebarangmentah"), [](const PurchaseLine &l) { return QVariant(l.kodebarangmentah); }},
        {QStringLiteral("namabarang"), [](const PurchaseLine &l) { return QVariant(l.namabarang); }},
        {QStringLiteral("jumlah"), [](const PurchaseLine &l) { return QVariant(l.jumlah); }},
        {QStringLiteral("hargabeli"), [](const PurchaseLine &l) { return QVariant(l.hargabeli); }},
        {QStringLiteral("subtotal"), [](const PurchaseLine &l) { return QVariant(l.subtotal()); }},
        {QStringLiteral("rak"), [](const PurchaseLine &l) { return QVariant(l.rak); }},
        {QStringLiteral("idrak"), [](const PurchaseLine &l) { return QVariant(l.idrak); }},
    });
    // Names the table that the lines are stored in.
    lines()->setStoredIn(QStringLiteral("pembelian_detail"));
    // Any change to the lines (add or remove) recomputes the TOTAL label from the draft.
    connect(lines(), &LinesModel::linesChanged, this,
            guarded([this] { lblTotal->setText(formatAmount(total())); }));
    // Ties each line refusal to the input that gets focus and the caption named in the message.
    setNamedInputs({
        {PurchaseLineProblem::NoQuantity, edtJml, QStringLiteral("Stok Masuk")},
        {PurchaseLineProblem::NegativePrice, edtHargaBeli, QStringLiteral("Harga")},
        {PurchaseLineProblem::NoRack, edtAsalRak, QStringLiteral("Lokasi Rak")},
    });
    setLabels(QStringLiteral("Kode Bahan"), QStringLiteral("Nama Bahan"), QStringLiteral("Item detail"),
              QStringLiteral("Item detail"));
    // The header's inputs lead to the code; the line's run on to "Add".
    setEnterChain({edTanggal, edNoNota, cbbSupplier, cbbKas, edCatatan, edtKodeBahan, edtJml, edtHargaBeli,
                   edtAsalRak});

    // The Tab order follows the Enter chain, then continues on to Add, Remove and the grid.
    setTabOrder(edTanggal, edNoNota);
    setTabOrder(edNoNota, cbbSupplier);
    setTabOrder(cbbSupplier, cbbKas);
    setTabOrder(cbbKas, edCatatan);
    setTabOrder(edCatatan, edtKodeBahan);
    setTabOrder(edtKodeBahan, edtJml);
    setTabOrder(edtJml, edtHargaBeli);
    setTabOrder(edtHargaBeli, edtAsalRak);
    setTabOrder(edtAsalRak, BtnTambah);
    setTabOrder(BtnTambah, BtnHapus);
    setTabOrder(BtnHapus, dbgDetail);
}

// Runs for each new purchase; only the date and the total label reset every time.
void TfrmTransPembelianBahan::prepareHeader(bool opening)
{
    edTanggal->setDate(QDate::currentDate());
    lblTotal->setText(formatAmount(0));
    // The lists are read on opening and again whenever their input is
    // entered; the choices made stay for the next purchase.
    if (opening) {
        // On opening, no supplier or cash account is chosen, so checkHeader makes the user pick
        // both before the first save.
        cbbSupplier->setLookup(m_suppliers, QStringLiteral("idsupplier"), QStringLiteral("nama"));
        cbbKas->setLookup(m_kas, QStringLiteral("idkas"), QStringLiteral("kas"));
        cbbSupplier->setKeyValue(QVariant());
        cbbKas->setKeyValue(QVariant());
    }
}

// The code input is not cleared here; quantity and price go to 0 and the rack list empties until a
// material is found.
void TfrmTransPembelianBahan::clearLineInputs()
{
    edtNamaBahan->clear();
    edtJml->setText(QStringLiteral("0"));
    edtHargaBeli->setValue(0);
    edtAsalRak->clearRacks();
}

// With an item, the price input takes the material's stored purchase price, which the user may
// change; the rack list is left as showMaterial set it.
void TfrmTransPembelianBahan::showItem()
{
    if (lineEntry()->hasItem()) {
        edtNamaBahan->setText(lineEntry()->value("namabarang").toString());
        edtHargaBeli->setValue(lineEntry()->value("hargabeli").toDouble());
    } else {
        edtNamaBahan->clear();
        edtAsalRak->clearRacks();
    }
}

// Needs at least one row. The first row supplies code, name and price, and each row adds one rack
// choice. For example, rows for racks A (stok 12) and B (stok 3) give two choices, with stok cut
// to an int.
void TfrmTransPembelianBahan::showMaterial(const QVector<ChosenMaterial> &racks)
{
    const ChosenMaterial &m = racks.first();
    QVector<RackStock> choices;
    for (const ChosenMaterial &r : racks)
        choices << RackStock{r.idrak, r.rak, int(r.stok)};
    // The item is keyed by kodebarangmentah, which inputLine and rowsToRemove read back.
    lineEntry()->setItem({{"kodebarangmentah", m.kodebarangmentah},
                          {"namabarang", m.namabarang},
                          {"hargabeli", m.hargabeli}},
                         QStringLiteral("kodebarangmentah"));
    edtAsalRak->setRacks(choices);
    // Focus moves to the quantity with its text selected, so typing replaces it.
    edtJml->setFocus();
    edtJml->selectAll();
}

void TfrmTransPembelianBahan::lookUpCode(const QString &code)
{
    // Active materials with their racks; one without a rack cannot be bought in.
    const QVector<ChosenMaterial> racks = LookupMaterialByCode(code);
    // The item is dropped before the warning so that the name and racks of an earlier material do
    // not stay on screen.
    if (racks.isEmpty()) {
        lineEntry()->clearItem();
        WarnAndAbort(QStringLiteral("Data not found"));
    }
    showMaterial(racks);
}

// Looks the code up again so that the rack list holds every rack of the material. Selecting the
// rack has to come after this, because setRacks replaces the choices.
void TfrmTransPembelianBahan::AcceptChosenMaterial(const ChosenMaterial &m)
{
    lookUpCode(m.kodebarangmentah);
    // The rack of the chosen row, by its id.
    edtAsalRak->selectRack(m.idrak);
}

void TfrmTransPembelianBahan::searchItems(const QString &keywordLabel) { ShowCariBahan(this, keywordLabel); }

// Reads the inputs as they stand: the chosen rack's id and name, and the quantity from text, where
// text that is not a number gives 0.
PurchaseLine TfrmTransPembelianBahan::inputLine() const
{
    const RackStock rack = edtAsalRak->rack();
    PurchaseLine line;
    line.kodebarangmentah = lineEntry()->value("kodebarangmentah").toString();
    line.namabarang = lineEntry()->value("namabarang").toString();
    line.idrak = rack.idrak;
    line.rak = rack.rak;
    line.jumlah = edtJml->text().toInt();
    line.hargabeli = edtHargaBeli->value();
    return line;
}

// The line inputs keep their values: the next rack of the same material, or
// the next material, is one change away.
void TfrmTransPembelianBahan::lineAdded() { edtKodeBahan->setFocus(); }

// Removal goes by material code, not by row. For example, with lines [M1 rack A, M2, M1 rack B]
// and current row 0, rows 0 and 2 are returned.
QList<int> TfrmTransPembelianBahan::rowsToRemove(int current) const
{
    // Every rack's line of the chosen material goes.
    const QString kode = lines()->value(current, QStringLiteral("kodebarangmentah")).toString();
    QList<int> rows;
    for (int r = 0; r < lines()->count(); ++r)
        if (lines()->value(r, QStringLiteral("kodebarangmentah")).toString() == kode)
            rows << r;
    return rows;
}

// A combo's key is null while nothing is chosen, which is the state that prepareHeader leaves on
// opening. The total is checked against the bounds of the pembelian.total column, and that refusal
// points at the grid.
void TfrmTransPembelianBahan::checkHeader()
{
    RequireFilled(cbbSupplier, QStringLiteral("Supplier"), cbbSupplier->keyValue().isNull());
    RequireFilled(cbbKas, QStringLiteral("Alokasi Kas"), cbbKas->keyValue().isNull());
    RequireWithin(dbgDetail, QStringLiteral("TOTAL"), total(), ColumnBounds(QStringLiteral("pembelian"), QStringLiteral("total")));
}

// The lines are already in m_draft; only the header is copied in here, just before storing. The
// user is taken from CurrentUser, not from an input. The returned value is whatever
// PurchaseDocument::save gives back.
QString TfrmTransPembelianBahan::saveDocument()
{
    PurchaseHeader &h = m_draft.header;
    h.tanggal = edTanggal->date();
    h.nobukti = edNoNota->text();
    h.iduser = CurrentUser.iduser;
    h.catatan = edCatatan->text();
    h.idkas = cbbKas->keyValue().toInt();
    h.idsupplier = cbbSupplier->keyValue().toInt();
    return PurchaseDocument::save(m_draft);
}

// Opens the window modally under the object name frmTransPembelianBahan.
void ShowPembelianBahan()
{
    ShowLineDocument<TfrmTransPembelianBahan>(QStringLiteral("frmTransPembelianBahan"));
}

} // namespace Kandira
