/*
 * Records counted stock per product and rack. The user looks up a product, picks one of its racks,
 * sees that rack's current stock and types the counted figure with a reason and a note; each
 * accepted entry becomes a line in the grid. ProductRackDocument runs the adding, removing and
 * checks, using the inputs, the line built by inputLine and the problem-to-input map set here.
 * Saving builds the header from the chosen date and time and the current operator, and stores it
 * with the lines through AdjustmentDocument::save.
 */
#include "PenyesuaianStokUnit.h"

#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "Query.h"
#include "UserAction.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace Kandira {

TfrmTransPenyesuaianStok::TfrmTransPenyesuaianStok(QWidget *parent) : ProductRackDocument(parent)
{
    setWindowTitle(QStringLiteral("Penyesuaian Stok"));
    resize(860, 560);
    auto *column = new QVBoxLayout(Panel2);
    auto *grid = new QGridLayout;
    column->addLayout(grid);

    // This input holds both date and time; prepareHeader later sets only the date, so the time of
    // day already here is kept.
    dtTanggal = new QDateTimeEdit(Panel2);
    dtTanggal->setObjectName(QStringLiteral("dtTanggal"));
    dtTanggal->setDisplayFormat(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    dtTanggal->setCalendarPopup(true);
    dtTanggal->setDateTime(QDateTime::currentDateTime());
    edtKodeBarang = makeCodeInput(QStringLiteral("edtKodeBarang"), Panel2);
    edtNamabarang = new QLineEdit(Panel2);
    edtNamabarang->setObjectName(QStringLiteral("edtNamabarang"));
    edtNamabarang->setReadOnly(true);
    edtNamabarang->setFocusPolicy(Qt::NoFocus);
    edtAsalRak = new RackChoice(Panel2);
    edtAsalRak->setObjectName(QStringLiteral("edtAsalRak"));
    setRackInput(edtAsalRak);
    edtstoklama = new QLineEdit(Panel2);
    edtstoklama->setObjectName(QStringLiteral("edtstoklama"));
    edtstoklama->setReadOnly(true);
    edtstoklama->setFocusPolicy(Qt::NoFocus);
    edtstoklama->setAlignment(Qt::AlignRight);
    edtstokbaru = new QLineEdit(Panel2);
    edtstokbaru->setObjectName(QStringLiteral("edtstokbaru"));
    wholeNumber(edtstokbaru);
    cbbalasan = new QComboBox(Panel2);
    cbbalasan->setObjectName(QStringLiteral("cbbalasan"));
    edtCatatan = new QPlainTextEdit(Panel2);
    edtCatatan->setObjectName(QStringLiteral("edtCatatan"));
    // Tab leaves the note instead of inserting a tab character, so the keyboard path reaches the
    // buttons.
    edtCatatan->setTabChangesFocus(true);
    edtCatatan->setMaximumHeight(60);

    int row = 0;
    grid->addWidget(caption(QStringLiteral("Tanggal Adjust."), dtTanggal, Panel2), row, 0);
    grid->addWidget(dtTanggal, row++, 1);
    grid->addWidget(caption(QStringLiteral("Kode"), edtKodeBarang, Panel2), row, 0);
    grid->addWidget(edtKodeBarang, row, 1);
    grid->addWidget(edtNamabarang, row++, 2, 1, 2);
    grid->addWidget(caption(QStringLiteral("Lokasi Rak"), edtAsalRak, Panel2), row, 0);
    grid->addWidget(edtAsalRak, row++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Stok Lama"), edtstoklama, Panel2), row, 0);
    grid->addWidget(edtstoklama, row++, 1);
    grid->addWidget(caption(QStringLiteral("Stok Baru"), edtstokbaru, Panel2), row, 0);
    grid->addWidget(edtstokbaru, row++, 1);
    grid->addWidget(caption(QStringLiteral("Keterangan"), cbbalasan, Panel2), row, 0);
    grid->addWidget(cbbalasan, row++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Catatan"), edtCatatan, Panel2), row, 0);
    grid->addWidget(edtCatatan, row++, 1, 1, 3);
    grid->addWidget(lineButtons(Panel2), row++, 1, 1, 2);
    grid->setColumnStretch(3, 1);

    dbgDetail = makeGrid(QStringLiteral("dbgDetail"), Panel2);
    column->addWidget(dbgDetail, 1);
    auto *hint = new QLabel(QStringLiteral("[F1] Search by Code.   [F2] Search by Name."), Panel2);
    hint->setObjectName(QStringLiteral("lblHint"));
    column->addWidget(hint);

    // idrak and catatan are filled as fields but have no column, so they are not shown in the
    // grid.
    lines()->setColumns({
        {QStringLiteral("kodebarang"), QStringLiteral("Kode"), 100},
        {QStringLiteral("namabarang"), QStringLiteral("Nama Bahan/Roti"), 220},
        {QStringLiteral("namarak"), QStringLiteral("Lokasi Rak"), 110},
        {QStringLiteral("stoklama"), QStringLiteral("Stok Lama"), 80},
        {QStringLiteral("stokbaru"), QStringLiteral("Stok Baru"), 80},
        {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 160},
    });
    lines()->setFields({
        {QStringLiteral("kodebarang"), [](const AdjustmentLine &l) { return QVariant(l.kodebarang); }},
        {QStringLiteral("namabarang"), [](const AdjustmentLine &l) { return QVariant(l.namabarang); }},
        {QStringLiteral("namarak"), [](const AdjustmentLine &l) { return QVariant(l.rak); }},
        {QStringLiteral("idrak"), [](const AdjustmentLine &l) { return QVariant(l.idrak); }},
        {QStringLiteral("stoklama"), [](const AdjustmentLine &l) { return QVariant(l.stoklama); }},
        {QStringLiteral("stokbaru"), [](const AdjustmentLine &l) { return QVariant(l.stokbaru); }},
        {QStringLiteral("keterangan"), [](const AdjustmentLine &l) { return QVariant(l.keterangan); }},
        {QStringLiteral("catatan"), [](const AdjustmentLine &l) { return QVariant(l.catatan); }},
    });
    lines()->setStoredIn(QStringLiteral("penyesuaian_detail"));
    // Ties each line problem to an input and the name shown for it.
    setNamedInputs({
        {AdjustmentLineProblem::NoRack, edtAsalRak, QStringLiteral("Origin Shelf")},
        {AdjustmentLineProblem::NoCount, edtstokbaru, QStringLiteral("New Qty")},
        {AdjustmentLineProblem::NoReason, cbbalasan, QStringLiteral("Information")},
    });
    setLabels(QStringLiteral("Kode Barang"), QStringLiteral("Nama Barang"), QStringLiteral("Record"),
              QStringLiteral("Record detail"));
    setCodeToAddLabel(QStringLiteral("Goods Code"));
    setEnterChain({edtAsalRak, edtstokbaru, cbbalasan, edtCatatan});

    setTabOrder(dtTanggal, edtKodeBarang);
    setTabOrder(edtKodeBarang, edtAsalRak);
    setTabOrder(edtAsalRak, edtstokbaru);
    setTabOrder(edtstokbaru, cbbalasan);
    setTabOrder(cbbalasan, edtCatatan);
    setTabOrder(edtCatatan, BtnTambah);
    setTabOrder(BtnTambah, BtnHapus);
    setTabOrder(BtnHapus, dbgDetail);

    // "Stok Lama" always shows the stock of the rack chosen.
    connect(edtAsalRak, &QComboBox::currentIndexChanged, this, guarded([this] {
        const RackStock r = edtAsalRak->rack();
        // Without a rack (idrak 0 or below), Stok Lama is left blank instead of showing 0, so a
        // chosen empty rack and no rack look different; for example, idrak 3 with stok 0 shows 0.
        edtstoklama->setText(r.idrak > 0 ? formatAmount(r.stok) : QString());
    }));
}

void TfrmTransPenyesuaianStok::prepareHeader(bool opening)
{
    // Today, keeping the input's time of day.
    dtTanggal->setDate(QDate::currentDate());
    // The reasons come with the database and no window changes them: read
    // once when the window opens.
    if (!opening)
        return;
    const auto q = OpenQuery(QStringLiteral("select a.* from penyesuaian_keterangan a;"));
    // The list is cleared before it is filled, so reading it again never doubles the entries.
    cbbalasan->clear();
    for (int r = 0; r < q->rowCount(); ++r)
        cbbalasan->addItem(q->valueAt(r, q->fieldIndex(QStringLiteral("keterangan"))).toString());
}

void TfrmTransPenyesuaianStok::clearLineInputs()
{
    edtNamabarang->clear();
    edtAsalRak->clearRacks();
    edtstoklama->clear();
    edtstokbaru->clear();
    // Index -1 leaves no reason selected, which inputLine turns into an empty keterangan.
    cbbalasan->setCurrentIndex(-1);
    edtCatatan->clear();
}

void TfrmTransPenyesuaianStok::showItem()
{
    // Without a found product, the rack list is emptied too, so no rack of a previous product can
    // be picked for the new code.
    if (lineEntry()->hasItem()) {
        edtNamabarang->setText(lineEntry()->value("namabarang").toString());
    } else {
        edtNamabarang->clear();
        edtAsalRak->clearRacks();
    }
}

AdjustmentLine TfrmTransPenyesuaianStok::inputLine() const
{
    AdjustmentLine line = productLine<AdjustmentLine>();
    // Stok Lama is taken from the chosen rack as it was read into the rack list.
    line.stoklama = edtAsalRak->rack().stok;
    // 0 is a count (the rack is empty); only no figure at all is none.
    line.stokbaru = edtstokbaru->text().trimmed().isEmpty() ? -1 : edtstokbaru->text().toInt();
    // With no entry selected, the reason is empty.
    line.keterangan = cbbalasan->currentIndex() < 0 ? QString() : cbbalasan->currentText();
    line.catatan = edtCatatan->toPlainText();
    return line;
}

QString TfrmTransPenyesuaianStok::saveDocument()
{
    // The header is rebuilt at save from the date-time input and the logged-in operator, so
    // changes to the date up to the moment of saving count.
    m_draft.header = AdjustmentHeader{dtTanggal->dateTime(), CurrentUser.iduser};
    return AdjustmentDocument::save(m_draft);
}

bool TfrmTransPenyesuaianStok::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    // Enter on the date jumps to the product code; other keys go to the base.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focused == dtTanggal) {
        edtKodeBarang->setFocus();
        return true;
    }
    return ProductRackDocument::formKeyDown(key, focused);
}

void ShowPenyesuaianStok()
{
    ShowLineDocument<TfrmTransPenyesuaianStok>(QStringLiteral("frmTransPenyesuaianStok"));
}

} // namespace Kandira
