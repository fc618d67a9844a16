/*
 * Builds the intake form for finished goods and feeds its lines to the base ProductRackDocument.
 * The constructor lays out the inputs. It gives the base the grid's columns, the getter for each
 * IntakeLine field, the detail table, the input and name for each line problem, and the Enter
 * chain. The days and expiry inputs keep each other in step through daysChanged and expiryChanged.
 * The checked radio button decides which of them leads, and m_following stops one from setting off
 * the other. inputLine reads the inputs into an IntakeLine, and saveDocument stamps the header
 * with the date and the current user before IntakeDocument::save stores the draft.
 */
#include "ProdukMasukUnit.h"

#include "CurrentUser.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "UserAction.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace Kandira {

TfrmProdukMasuk::TfrmProdukMasuk(QWidget *parent) : ProductRackDocument(parent)
{
    setWindowTitle(QStringLiteral("Produk Masuk"));
    resize(900, 560);
    auto *column = new QVBoxLayout(Panel2);
    auto *grid = new QGridLayout;
    column->addLayout(grid);

    dtTanggal = new DateEdit(Panel2);
    dtTanggal->setObjectName(QStringLiteral("dtTanggal"));
    edtKodeBarang = makeCodeInput(QStringLiteral("edtKodeBarang"), Panel2);
    edtNamabarang = new QLineEdit(Panel2);
    edtNamabarang->setObjectName(QStringLiteral("edtNamabarang"));
    edtNamabarang->setReadOnly(true);
    edtNamabarang->setFocusPolicy(Qt::NoFocus);
    edtAsalRak = new RackChoice(Panel2);
    edtAsalRak->setObjectName(QStringLiteral("edtAsalRak"));
    setRackInput(edtAsalRak);
    edtstok = new QLineEdit(Panel2);
    edtstok->setObjectName(QStringLiteral("edtstok"));
    // inputLine reads this text with toInt, so only whole numbers are taken from it.
    wholeNumber(edtstok);
    edtHargaJual = new MoneyEdit(Panel2);
    edtHargaJual->setObjectName(QStringLiteral("edtHargaJual"));
    edtHargaPokok = new MoneyEdit(Panel2);
    edtHargaPokok->setObjectName(QStringLiteral("edtHargaPokok"));
    rbJumlahHari = new QRadioButton(QStringLiteral("Jumlah Hari"), Panel2);
    rbJumlahHari->setObjectName(QStringLiteral("rbJumlahHari"));
    edtJumlahHari = new QSpinBox(Panel2);
    edtJumlahHari->setObjectName(QStringLiteral("edtJumlahHari"));
    // QSpinBox clamps setValue to this range, so a day count above 3650 from expiryChanged is
    // stored as 3650.
    edtJumlahHari->setRange(0, 3650);
    rbTanggal = new QRadioButton(QStringLiteral("Tanggal"), Panel2);
    rbTanggal->setObjectName(QStringLiteral("rbTanggal"));
    edtTanggalExpired = new DateEdit(Panel2);
    edtTanggalExpired->setObjectName(QStringLiteral("edtTanggalExpired"));
    // The group is exclusive, so checking one option unchecks the other, and exactly one is
    // checked from the next lines on.
    auto *options = new QButtonGroup(this);
    options->addButton(rbJumlahHari);
    options->addButton(rbTanggal);
    rbJumlahHari->setChecked(true);

    // Each row++ moves to the next grid row after that row's last widget. The two expiry options
    // take two rows under one caption.
    int row = 0;
    grid->addWidget(caption(QStringLiteral("Tanggal Masuk"), dtTanggal, Panel2), row, 0);
    grid->addWidget(dtTanggal, row++, 1);
    grid->addWidget(caption(QStringLiteral("Kode"), edtKodeBarang, Panel2), row, 0);
    grid->addWidget(edtKodeBarang, row, 1);
    grid->addWidget(edtNamabarang, row++, 2, 1, 3);
    grid->addWidget(caption(QStringLiteral("Lokasi Rak"), edtAsalRak, Panel2), row, 0);
    grid->addWidget(edtAsalRak, row++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Stok Masuk"), edtstok, Panel2), row, 0);
    grid->addWidget(edtstok, row++, 1);
    grid->addWidget(caption(QStringLiteral("Harga Jual"), edtHargaJual, Panel2), row, 0);
    grid->addWidget(edtHargaJual, row++, 1);
    grid->addWidget(caption(QStringLiteral("Harga Pokok"), edtHargaPokok, Panel2), row, 0);
    grid->addWidget(edtHargaPokok, row++, 1);
    grid->addWidget(caption(QStringLiteral("Expired Date"), rbJumlahHari, Panel2), row, 0);
    grid->addWidget(rbJumlahHari, row, 1);
    grid->addWidget(edtJumlahHari, row++, 2);
    grid->addWidget(rbTanggal, row, 1);
    grid->addWidget(edtTanggalExpired, row++, 2);
    grid->addWidget(lineButtons(Panel2), row++, 1, 1, 2);
    // Only column 4 stretches, so extra width goes to the right of the inputs. The product name
    // spans columns 2 to 4.
    grid->setColumnStretch(4, 1);
    // The days and the date inputs sit beside their options, which name them.
    edtJumlahHari->setAccessibleName(QStringLiteral("Jumlah Hari"));
    edtTanggalExpired->setAccessibleName(QStringLiteral("Tanggal Expired"));

    dbgDetail = makeGrid(QStringLiteral("dbgDetail"), Panel2);
    column->addWidget(dbgDetail, 1);
    auto *hint = new QLabel(QStringLiteral("[F1] Search by Code.   [F2] Search by Name."), Panel2);
    hint->setObjectName(QStringLiteral("lblHint"));
    column->addWidget(hint);

    lines()->setColumns({
        {QStringLiteral("kodebarang"), QStringLiteral("Kode"), 100},
        {QStringLiteral("namabarang"), QStringLiteral("Nama Bahan/Roti"), 220},
        {QStringLiteral("jumlah"), QStringLiteral("Stok"), 60},
        {QStringLiteral("hargajual"), QStringLiteral("Harga Jual"), 90, QStringLiteral(",0")},
        {QStringLiteral("hargapokok"), QStringLiteral("Harga Pokok"), 90, QStringLiteral(",0")},
        {QStringLiteral("rak"), QStringLiteral("Lokasi Rak"), 110},
        {QStringLiteral("jumlahhari_expired"), QStringLiteral("Jml Hari Exp."), 90},
        {QStringLiteral("tanggal_expired"), QStringLiteral("Tgl Exp."), 90},
    });
    // The fields also carry idrak, which has no grid column, so each line keeps its rack's id
    // while the grid shows only the rack's name.
    lines()->setFields({
        {QStringLiteral("kodebarang"), [](const IntakeLine &l) { return QVariant(l.kodebarang); }},
        {QStringLiteral("namabarang"), [](const IntakeLine &l) { return QVariant(l.namabarang); }},
        {QStringLiteral("jumlah"), [](const IntakeLine &l) { return QVariant(l.jumlah); }},
        {QStringLiteral("hargajual"), [](const IntakeLine &l) { return QVariant(l.hargajual); }},
        {QStringLiteral("hargapokok"), [](const IntakeLine &l) { return QVariant(l.hargapokok); }},
        {QStringLiteral("rak"), [](const IntakeLine &l) { return QVariant(l.rak); }},
        {QStringLiteral("idrak"), [](const IntakeLine &l) { return QVariant(l.idrak); }},
        {QStringLiteral("jumlahhari_expired"), [](const IntakeLine &l) { return QVariant(l.jumlahhari_expired); }},
        {QStringLiteral("tanggal_expired"), [](const IntakeLine &l) { return QVariant(l.tanggal_expired); }},
    });
    lines()->setStoredIn(QStringLiteral("produk_masuk_detail"));
    // Pairs each problem that can stop a line with the input it concerns and the name given for
    // it.
    setNamedInputs({
        {IntakeLineProblem::NoRack, edtAsalRak, QStringLiteral("Asal Rak/Penyimpanan")},
        {IntakeLineProblem::NoQuantity, edtstok, QStringLiteral("Stok Masuk")},
        {IntakeLineProblem::NegativeSellingPrice, edtHargaJual, QStringLiteral("Harga Jual")},
        {IntakeLineProblem::NegativeCostPrice, edtHargaPokok, QStringLiteral("Harga Pokok")},
    });
    setLabels(QStringLiteral("Kode Barang"), QStringLiteral("Nama Barang"), QStringLiteral("Detail"),
              QStringLiteral("Record detail"));
    // The expiry inputs are left out of this chain because formKeyDown routes Enter among them
    // itself.
    setEnterChain({edtAsalRak, edtstok, edtHargaJual, edtHargaPokok});

    setTabOrder(dtTanggal, edtKodeBarang);
    setTabOrder(edtKodeBarang, edtAsalRak);
    setTabOrder(edtAsalRak, edtstok);
    setTabOrder(edtstok, edtHargaJual);
    setTabOrder(edtHargaJual, edtHargaPokok);
    setTabOrder(edtHargaPokok, rbJumlahHari);
    setTabOrder(rbJumlahHari, edtJumlahHari);
    setTabOrder(edtJumlahHari, rbTanggal);
    setTabOrder(rbTanggal, edtTanggalExpired);
    setTabOrder(edtTanggalExpired, BtnTambah);
    setTabOrder(BtnTambah, BtnHapus);
    setTabOrder(BtnHapus, dbgDetail);

    connect(edtJumlahHari, &QSpinBox::valueChanged, this, guarded([this] { daysChanged(); }));
    connect(edtTanggalExpired, &QDateEdit::dateChanged, this, guarded([this] { expiryChanged(); }));
    // A new intake date moves the expiry with the figure that leads.
    connect(dtTanggal, &QDateEdit::dateChanged, this, guarded([this] {
        // The minimum moves before the recomputation below. If the intake date moved earlier, an
        // old, later minimum would otherwise clamp the newly computed expiry.
        edtTanggalExpired->setMinimumDate(dtTanggal->date());
        // Whichever figure leads stays as it is, and the other is recomputed from the new intake
        // date.
        rbJumlahHari->isChecked() ? daysChanged() : expiryChanged();
    }));
    // toggled fires on rbJumlahHari both when it turns on and when it turns off, so this one
    // connection covers a click on either option.
    connect(rbJumlahHari, &QRadioButton::toggled, this, guarded([this] { chooseExpiryMode(); }));
    // The option was checked before this connection existed, so the enabled states are set here
    // once by hand.
    chooseExpiryMode();
}

// Only the leading input can be edited. The other one is only ever written by daysChanged or
// expiryChanged.
void TfrmProdukMasuk::chooseExpiryMode()
{
    const bool days = rbJumlahHari->isChecked();
    edtJumlahHari->setEnabled(days);
    edtTanggalExpired->setEnabled(!days);
}

void TfrmProdukMasuk::daysChanged()
{
    // Setting the date below fires dateChanged and so expiryChanged. m_following makes that call
    // return, so the two inputs do not keep rewriting each other.
    if (m_following || !rbJumlahHari->isChecked())
        return;
    m_following = true;
    edtTanggalExpired->setDate(IntakeDocument::expiryOf(dtTanggal->date(), edtJumlahHari->value()));
    m_following = false;
}

void TfrmProdukMasuk::expiryChanged()
{
    // Runs only while the date leads, so the clamping or minimum changes on the date input made in
    // days mode never overwrite the typed day count.
    if (m_following || !rbTanggal->isChecked())
        return;
    m_following = true;
    edtJumlahHari->setValue(IntakeDocument::daysUntil(dtTanggal->date(), edtTanggalExpired->date()));
    m_following = false;
}

// The opening flag is ignored, so each preparation restarts at today's date.
void TfrmProdukMasuk::prepareHeader(bool)
{
    dtTanggal->setDate(QDate::currentDate());
    // Setting today's date again emits no dateChanged, so the minimum is set here too rather than
    // left to the date handler.
    edtTanggalExpired->setMinimumDate(dtTanggal->date());
}

// Clears the line inputs. The chosen expiry option is kept.
void TfrmProdukMasuk::clearLineInputs()
{
    edtNamabarang->clear();
    edtAsalRak->clearRacks();
    edtstok->clear();
    edtHargaJual->setValue(0);
    edtHargaPokok->setValue(0);
    // With m_following set, neither input recomputes the other while both are reset. This leaves 0
    // days with the expiry on the intake date.
    m_following = true;
    edtJumlahHari->setValue(0);
    edtTanggalExpired->setDate(dtTanggal->date());
    m_following = false;
}

void TfrmProdukMasuk::showItem()
{
    // With a found product, the cost price is filled from the product's "hargabeli". With none,
    // the name and racks are cleared but both prices keep their last values.
    if (lineEntry()->hasItem()) {
        edtNamabarang->setText(lineEntry()->value("namabarang").toString());
        edtHargaJual->setValue(lineEntry()->value("hargajual").toDouble());
        edtHargaPokok->setValue(lineEntry()->value("hargabeli").toDouble());
    } else {
        edtNamabarang->clear();
        edtAsalRak->clearRacks();
    }
}

void TfrmProdukMasuk::goodsChosen(const ChosenGoods &goods)
{
    // By its id: rack names may repeat or begin alike ("A1", "A10") across shops.
    edtAsalRak->selectRack(goods.idrak);
    edtstok->setFocus();
}

// Both expiry figures go into the line whichever one led, because each is kept in step with the
// other.
IntakeLine TfrmProdukMasuk::inputLine() const
{
    IntakeLine line = productLine<IntakeLine>();
    // toInt gives 0 for empty text, so a missing quantity reaches the line as 0.
    line.jumlah = edtstok->text().toInt();
    line.hargajual = edtHargaJual->value();
    line.hargapokok = edtHargaPokok->value();
    line.jumlahhari_expired = edtJumlahHari->value();
    line.tanggal_expired = edtTanggalExpired->date();
    return line;
}

QString TfrmProdukMasuk::saveDocument()
{
    // The header is rebuilt at every save from the date shown and the logged-in user.
    m_draft.header = IntakeHeader{dtTanggal->date(), CurrentUser.iduser};
    return IntakeDocument::save(m_draft);
}

// Enter moves from the date to the code, and from the cost price to the checked option. It moves
// from an option to that option's input, and from either expiry input to BtnTambah. Any other key
// or focus goes to the base.
bool TfrmProdukMasuk::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        QWidget *next = nullptr;
        if (focused == dtTanggal)
            next = edtKodeBarang;
        else if (focused == edtHargaPokok)
            next = rbJumlahHari->isChecked() ? rbJumlahHari : rbTanggal;
        else if (focused == rbJumlahHari || focused == rbTanggal)
            next = rbJumlahHari->isChecked() ? static_cast<QWidget *>(edtJumlahHari) : edtTanggalExpired;
        else if (focused == edtJumlahHari || focused == edtTanggalExpired)
            next = BtnTambah;
        if (next) {
            next->setFocus();
            // Returning true marks the key as handled, so the base does not also act on this
            // Enter.
            return true;
        }
    }
    return ProductRackDocument::formKeyDown(key, focused);
}

// Creates and shows the form through ShowLineDocument under the object name "frmProdukMasuk".
void ShowProdukMasuk()
{
    ShowLineDocument<TfrmProdukMasuk>(QStringLiteral("frmProdukMasuk"));
}

} // namespace Kandira
