/*
 * Runs the shop till as a reused, maximised window. The cashier enters product lines by code,
 * search or scanner, each with quantity, price and a per-unit discount, into an in-memory draft
 * shown in the grid, and a large label shows the grand total after each change. GoodsLineDocument
 * provides the generic line handling, while this class supplies the inputs, the columns, how a
 * line is built from the inputs and how refused lines are reported. F9 hands the draft to the
 * payment dialog, and only a stored sale resets the till; F6 reprints the operator's last receipt
 * and F7 opens the drawer.
 */
#include "PenjualanKasirUnit.h"

#include "CashDrawer.h"

#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "PenjualanKasirBayarUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QVBoxLayout>

namespace Kandira {

TfrmTransPenjualanKasir::TfrmTransPenjualanKasir(QWidget *parent) : GoodsLineDocument(parent)
{
    setWindowTitle(QStringLiteral("Penjualan Kasir"));
    // Hidden on close and reused; the next opening prepares it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint);
    // The counter's whole screen, as the window manager maximises it: its
    // title bar and panels stay visible and the key hints at the bottom too.
    setWindowState(windowState() | Qt::WindowMaximized);
    markPlaced();
    // F9 pays; the window has no Save or Cancel of its own.
    Panel1->hide();

    // Inputs are built before the lines are declared, because declareLines hands those inputs and
    // the grid to the base.
    buildInputs(Panel2);
    declareLines();
    // The total label follows every change of the lines, and the direct call shows the starting
    // state.
    connect(m_lines, &LinesModel::linesChanged, this, guarded([this] { showTotal(); }));
    showTotal();
}

void TfrmTransPenjualanKasir::buildInputs(QWidget *panel)
{
    auto *column = new QVBoxLayout(panel);

    auto *head = new QHBoxLayout;
    Label_kasir = new QLabel(QStringLiteral("KASIR"), panel);
    Label_kasir->setObjectName(QStringLiteral("Label_kasir"));
    Label_kasir->setFont(QFont(QStringLiteral("Tahoma"), 16, QFont::Bold));
    dtTanggal = new DateEdit(panel);
    dtTanggal->setObjectName(QStringLiteral("dtTanggal"));
    head->addWidget(Label_kasir, 1);
    head->addWidget(caption(QStringLiteral("Tanggal"), dtTanggal, panel));
    head->addWidget(dtTanggal);
    column->addLayout(head);

    auto *grid = new QGridLayout;
    // Codes are upper case, whatever the keyboard or scanner sends.
    edtKodeBarang = makeCodeInput(QStringLiteral("edtKodeBarang"), panel);
    edtNamabarang = new QLineEdit(panel);
    edtNamabarang->setObjectName(QStringLiteral("edtNamabarang"));
    edtNamabarang->setReadOnly(true);
    edtNamabarang->setFocusPolicy(Qt::NoFocus);
    edtJumlah = new QLineEdit(panel);
    edtJumlah->setObjectName(QStringLiteral("edtJumlah"));
    wholeNumber(edtJumlah);
    edtHarga = new MoneyEdit(panel);
    edtHarga->setObjectName(QStringLiteral("edtHarga"));
    m_discount = makeDiscount(panel, edtHarga, rbDiskonPersen, edtDiskonPersentase, rbDiskonNominal, edtDiskonNominal);
    edtRak = new QLineEdit(panel);
    edtRak->setObjectName(QStringLiteral("edtRak"));
    edtRak->setReadOnly(true);
    edtRak->setFocusPolicy(Qt::NoFocus);
    Label_Stok = new QLabel(QStringLiteral("Stok"), panel);
    Label_Stok->setObjectName(QStringLiteral("Label_Stok"));

    // Captions sit in row 0 above their inputs in row 1; the discount caption spans the four
    // discount columns.
    grid->addWidget(caption(QStringLiteral("Kode Produk [F1]"), edtKodeBarang, panel), 0, 0);
    grid->addWidget(edtKodeBarang, 1, 0);
    grid->addWidget(caption(QStringLiteral("Nama Produk [F2]"), edtNamabarang, panel), 0, 1);
    grid->addWidget(edtNamabarang, 1, 1);
    grid->addWidget(caption(QStringLiteral("Jumlah"), edtJumlah, panel), 0, 2);
    grid->addWidget(edtJumlah, 1, 2);
    grid->addWidget(caption(QStringLiteral("Harga"), edtHarga, panel), 0, 3);
    grid->addWidget(edtHarga, 1, 3);
    auto *discountLabel = caption(QStringLiteral("Diskon"), rbDiskonPersen, panel);
    grid->addWidget(discountLabel, 0, 4, 1, 4);
    grid->addWidget(rbDiskonPersen, 1, 4);
    grid->addWidget(edtDiskonPersentase, 1, 5);
    grid->addWidget(rbDiskonNominal, 1, 6);
    grid->addWidget(edtDiskonNominal, 1, 7);
    grid->addWidget(caption(QStringLiteral("Penyimpanan"), edtRak, panel), 0, 8);
    grid->addWidget(edtRak, 1, 8);
    grid->addWidget(Label_Stok, 1, 9);
    // The name column takes the spare width of the input rows.
    grid->setColumnStretch(1, 3);
    column->addLayout(grid);

    dbgPenjualan = makeGrid(QStringLiteral("dbgPenjualan"), panel);
    column->addWidget(dbgPenjualan, 1);

    lblGrandTotal = new QLabel(panel);
    lblGrandTotal->setObjectName(QStringLiteral("lblGrandTotal"));
    lblGrandTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblGrandTotal->setFont(QFont(QStringLiteral("Tahoma"), 36, QFont::Bold));
    column->addWidget(lblGrandTotal);

    StatusBar1 = new QStatusBar(panel);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Each hint gets an equal stretch, so the bar splits its width evenly among them.
    for (const char *text : {"F1-KODE PRODUK", "F2-NAMA PRODUK", "F5-PENDING", "F6-REPRINT", "F7-BUKA LACI",
                             "DEL-HAPUS", "ESC-KELUAR", "F9-PEMBAYARAN"})
        StatusBar1->addWidget(new QLabel(QString::fromLatin1(text), StatusBar1), 1);
    column->addWidget(StatusBar1);

    setTabOrder(dtTanggal, edtKodeBarang);
    setTabOrder(edtKodeBarang, edtJumlah);
    setTabOrder(edtJumlah, edtHarga);
    setTabOrder(edtHarga, rbDiskonPersen);
    setTabOrder(rbDiskonPersen, edtDiskonPersentase);
    setTabOrder(edtDiskonPersentase, rbDiskonNominal);
    setTabOrder(rbDiskonNominal, edtDiskonNominal);
    // Tab reaches the grid last; Enter follows its own chain, which declareLines sets.
    setTabOrder(edtDiskonNominal, dbgPenjualan);
}

void TfrmTransPenjualanKasir::declareLines()
{
    // Price and quantity are the columns marked editable, and they are the only fields given
    // setters below, so edits in the grid change only those two values of a line.
    m_lines->setColumns({
        {QStringLiteral("kodebarang"), QStringLiteral("Kode Produk"), 110},
        {QStringLiteral("namabarang"), QStringLiteral("Nama Produk"), 280},
        {QStringLiteral("hargajual"), QStringLiteral("Harga"), 110, QStringLiteral(",0"), true},
        {QStringLiteral("jumlahitem"), QStringLiteral("Jumlah"), 70, QString(), true},
        {QStringLiteral("discountitem_persentase"), QStringLiteral("Disc.%"), 70, QStringLiteral("0.00")},
        {QStringLiteral("discountitem_nominal"), QStringLiteral("Disc.Rp"), 90, QStringLiteral(",0")},
        {QStringLiteral("subtotal"), QStringLiteral("Subtotal"), 130, QStringLiteral(",0")},
        {QStringLiteral("rak"), QStringLiteral("Rak"), 120},
    });
    // Each field reads from a SaleLine; the subtotal comes from subtotal() at each read.
    m_lines->setFields({
        {QStringLiteral("kodebarang"), [](const SaleLine &l) { return QVariant(l.kodebarang); }},
        {QStringLiteral("namabarang"), [](const SaleLine &l) { return QVariant(l.namabarang); }},
        {QStringLiteral("hargajual"), [](const SaleLine &l) { return QVariant(l.hargajual); },
         [](SaleLine &l, const QVariant &v) { l.hargajual = v.toDouble(); }},
        {QStringLiteral("jumlahitem"), [](const SaleLine &l) { return QVariant(l.jumlahitem); },
         [](SaleLine &l, const QVariant &v) { l.jumlahitem = v.toInt(); }},
        {QStringLiteral("discountitem_persentase"), [](const SaleLine &l) { return QVariant(l.discount.persen); }},
        {QStringLiteral("discountitem_nominal"), [](const SaleLine &l) { return QVariant(l.discount.nominal); }},
        {QStringLiteral("subtotal"), [](const SaleLine &l) { return QVariant(l.subtotal()); }},
        {QStringLiteral("rak"), [](const SaleLine &l) { return QVariant(l.rak); }},
    });
    m_lines->setStoredIn(QStringLiteral("penjualan_detail"));
    dbgPenjualan->setLinesModel(m_lines);
    shareGridWidth();
    setLabels(QStringLiteral("Kode Barang"), QStringLiteral("Nama Barang"), QString(), QString());
    setCodeToLookUpLabel(QStringLiteral("Kode Produk"));
    setCodeToAddLabel(QStringLiteral("Kode Produk"));
    // Of the discount options only the chosen one is stopped at, and then its input.
    setGoodsInputs(GoodsInputs{edtNamabarang, edtHarga, edtRak, Label_Stok}, edtJumlah, m_discount);
    setEnterChain({edtJumlah, edtHarga, rbDiskonPersen, rbDiskonNominal, edtDiskonPersentase, edtDiskonNominal});
    listenForScanner();
}

// The columns fill the grid's whole width: the product's name takes what the
// others leave.
void TfrmTransPenjualanKasir::shareGridWidth()
{
    dbgPenjualan->horizontalHeader()->setSectionResizeMode(m_lines->columnOf(QStringLiteral("namabarang")),
                                                           QHeaderView::Stretch);
}

void TfrmTransPenjualanKasir::refuseLine(SaleLineProblem problem, int row)
{
    // A negative row marks a line still in the inputs, while a row from the grid is an edit in
    // place, so focus moves to the quantity input only for a new line.
    const bool newLine = row < 0;
    switch (problem) {
    // Every case except None ends in a WarnAndAbort warning; None warns nothing.
    case SaleLineProblem::NoQuantity:
        if (newLine)
            RequireFilled(edtJumlah, QStringLiteral("Jumlah"), true);
        WarnAndAbort(QStringLiteral("Jumlah must be filled."));
    case SaleLineProblem::OverStock:
        if (newLine)
            edtJumlah->setFocus();
        WarnAndAbort(MsgStockExceeded);
    case SaleLineProblem::NegativePrice:
        WarnAndAbort(QStringLiteral("Harga must be filled."));
    case SaleLineProblem::DiscountOverPercent:
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi 100%!"));
    case SaleLineProblem::DiscountOverPrice:
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi Harga!"));
    case SaleLineProblem::Duplicate:
        WarnAndAbort(QStringLiteral("Duplication of Data"));
    case SaleLineProblem::None:
        break;
    }
}

void TfrmTransPenjualanKasir::PrepareSale(bool readCashier)
{
    if (readCashier)
        m_cashier = CashierInfo::ofUser(CurrentUser.iduser);
    Label_kasir->setText(m_cashier.namakasir);
    Prepare();
}

// Only the date is reset, and the opening flag makes no difference here.
void TfrmTransPenjualanKasir::prepareHeader(bool) { dtTanggal->setDate(QDate::currentDate()); }

void TfrmTransPenjualanKasir::clearLineInputs()
{
    edtJumlah->clear();
    m_discount->clear();
}

QString TfrmTransPenjualanKasir::grandTotalText() const { return formatAmount(grandTotal()); }

void TfrmTransPenjualanKasir::showTotal()
{
    // With no lines, the label is blank rather than showing 0.
    lblGrandTotal->setText(m_lines->isEmpty() ? QString() : grandTotalText());
}

// The line the inputs describe, for the looked-up product on its rack.
SaleLine TfrmTransPenjualanKasir::inputLine() const
{
    // Product and rack come from the looked-up entry via goodsLine, and quantity, price and
    // discount are then taken from the inputs. A quantity text that does not parse reads as 0; for
    // example, an empty input gives 0.
    SaleLine line = lineEntry()->goodsLine<SaleLine>();
    line.jumlahitem = edtJumlah->text().toInt();
    line.hargajual = edtHarga->value();
    line.discount = m_discount->discount();
    return line;
}

// Only the item the code was looked up as; a retyped code must be looked up again.
void TfrmTransPenjualanKasir::itemMissing()
{
    edtKodeBarang->setFocus();
    WarnAndAbort(QStringLiteral("Nama Produk must be filled."));
}

void TfrmTransPenjualanKasir::payment()
{
    // Paying needs at least one line; with none, the cashier is sent back to the code input with a
    // fill-in warning.
    if (m_lines->isEmpty()) {
        edtKodeBarang->setFocus();
        RequireFilled(edtKodeBarang, QStringLiteral("detail penjualan"), true);
    }
    // Date, operator and cash account are set on the till's draft before the dialog copies it,
    // leaving customer, terms, discount and payment to the dialog.
    m_draft.header.tanggal = dtTanggal->date();
    m_draft.header.iduser = CurrentUser.iduser;
    m_draft.header.idkas = m_cashier.idkas;
    // Stored: the next customer's sale starts empty; the cashier read at opening stays.
    if (!ShowPenjualanKasirBayar(m_draft, m_cashier, this).isEmpty())
        PrepareSale(false);
}

QString TfrmTransPenjualanKasir::lastSaleNumber() const
{
    // Finds the latest sale of this operator on this cashier's cash account, by date and then by
    // number. The result is empty when there is none, which makes the reprint show nothing.
    const auto q = OpenQuery(QStringLiteral("select nonotajual from penjualan where iduser = %1 and idkas = %2 "
                                            "order by tanggal desc, nonotajual desc limit 1")
                                 .arg(QString::number(CurrentUser.iduser), QString::number(m_cashier.idkas)));
    return q->isEmpty() ? QString() : q->text(QStringLiteral("nonotajual"));
}

GoodsSearchScope TfrmTransPenjualanKasir::goodsScope() const { return GoodsSearchScope::cashier(m_cashier.idkasir); }

void TfrmTransPenjualanKasir::reprintLastSale() { PrintNotaJualToko(lastSaleNumber()); }

bool TfrmTransPenjualanKasir::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // F6, F7 and F9 act wherever the focus is, before the base sees the key.
    switch (key->key()) {
    case Qt::Key_F6:
        reprintLastSale();
        return true;
    case Qt::Key_F7:
        OpenCashDrawerOnRequest();
        return true;
    case Qt::Key_F9:
        payment();
        return true;
    default:
        break;
    }
    // Enter on the date jumps to the product code; every other key goes to the base document.
    if (enter && focused == dtTanggal) {
        edtKodeBarang->setFocus();
        return true;
    }
    return GoodsLineDocument::formKeyDown(key, focused);
}

void TfrmTransPenjualanKasir::closeEvent(QCloseEvent *event)
{
    // Any answer but OK ignores the close, so the till stays open. OK passes the event to the
    // base, and the window is only hidden because it is not deleted on close.
    if (prompt().message(MsgIcon::Question, QStringLiteral("Are you sure you want to exit from Cashier?"),
                         MsgButtons::OkCancel)
        != MsgAnswer::Ok) {
        event->ignore();
        return;
    }
    GoodsLineDocument::closeEvent(event);
}

void ShowPenjualanKasir()
{
    // The same window is found again by name on later openings, and PrepareSale with its default
    // re-reads the cashier each time, so a change of operator is picked up.
    auto *form = findOrCreateForm<TfrmTransPenjualanKasir>(QStringLiteral("frmTransPenjualanKasir"));
    form->PrepareSale();
    form->exec();
}

} // namespace Kandira
