#include "PenjualanKasirUnit.h"

#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "PenjualanKasirBayarUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace Kandira {

namespace {
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}
} // namespace

TfrmTransPenjualanKasir::TfrmTransPenjualanKasir(QWidget *parent) : TfrmTransaksi(parent)
{
    setWindowTitle(QStringLiteral("Penjualan Kasir"));
    // Hidden on close and reused; the next opening prepares it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint);
    // The counter's whole screen, from its top-left corner.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    markPlaced();
    // F9 pays; the window has no Save or Cancel of its own.
    Panel1->hide();

    m_lines = new DocumentLinesModel(this);
    buildInputs(Panel2);
    declareLines();
    connect(m_entry, &LineEntry::itemChanged, this, guarded([this] { itemChanged(); }));
    connect(m_lines, &DocumentLinesModel::linesChanged, this, guarded([this] { showTotal(); }));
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
    edtKodeBarang = new QLineEdit(panel);
    edtKodeBarang->setObjectName(QStringLiteral("edtKodeBarang"));
    edtKodeBarang->setMaxLength(20);
    // Codes are upper case, whatever the keyboard or scanner sends.
    KeepUpperCase(edtKodeBarang);
    m_entry = new LineEntry(edtKodeBarang, this);
    edtNamabarang = new QLineEdit(panel);
    edtNamabarang->setObjectName(QStringLiteral("edtNamabarang"));
    edtNamabarang->setReadOnly(true);
    edtNamabarang->setFocusPolicy(Qt::NoFocus);
    edtJumlah = new QLineEdit(panel);
    edtJumlah->setObjectName(QStringLiteral("edtJumlah"));
    edtJumlah->setAlignment(Qt::AlignRight);
    edtJumlah->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edtJumlah));
    edtHarga = new MoneyEdit(panel);
    edtHarga->setObjectName(QStringLiteral("edtHarga"));
    rbDiskonPersen = new QRadioButton(QStringLiteral("(%)"), panel);
    rbDiskonPersen->setObjectName(QStringLiteral("rbDiskonPersen"));
    edtDiskonPersentase = new QLineEdit(panel);
    edtDiskonPersentase->setObjectName(QStringLiteral("edtDiskonPersentase"));
    rbDiskonNominal = new QRadioButton(QStringLiteral("(Rp)"), panel);
    rbDiskonNominal->setObjectName(QStringLiteral("rbDiskonNominal"));
    edtDiskonNominal = new MoneyEdit(panel);
    edtDiskonNominal->setObjectName(QStringLiteral("edtDiskonNominal"));
    edtDiskonNominal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtDiskonNominal));
    auto *options = new QButtonGroup(this);
    options->addButton(rbDiskonPersen);
    options->addButton(rbDiskonNominal);
    m_discount = new DiscountInputs(edtDiskonPersentase, edtDiskonNominal, rbDiskonPersen, rbDiskonNominal, this);
    connect(edtHarga, &QLineEdit::textEdited, this, guarded([this] { m_discount->setBase(edtHarga->value()); }));
    edtRak = new QLineEdit(panel);
    edtRak->setObjectName(QStringLiteral("edtRak"));
    edtRak->setReadOnly(true);
    edtRak->setFocusPolicy(Qt::NoFocus);
    Label_Stok = new QLabel(QStringLiteral("Stok"), panel);
    Label_Stok->setObjectName(QStringLiteral("Label_Stok"));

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
    grid->setColumnStretch(1, 3);
    column->addLayout(grid);

    dbgPenjualan = new LinesGrid(panel);
    dbgPenjualan->setObjectName(QStringLiteral("dbgPenjualan"));
    column->addWidget(dbgPenjualan, 1);

    lblGrandTotal = new QLabel(panel);
    lblGrandTotal->setObjectName(QStringLiteral("lblGrandTotal"));
    lblGrandTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblGrandTotal->setFont(QFont(QStringLiteral("Tahoma"), 36, QFont::Bold));
    column->addWidget(lblGrandTotal);

    StatusBar1 = new QStatusBar(panel);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (const char *text : {"F1-KODE PRODUK", "F2-NAMA PRODUK", "F5-PENDING", "F6-REPRINT", "DEL-HAPUS",
                             "ESC-KELUAR", "F9-PEMBAYARAN"})
        StatusBar1->addWidget(new QLabel(QString::fromLatin1(text), StatusBar1), 1);
    column->addWidget(StatusBar1);

    setTabOrder(dtTanggal, edtKodeBarang);
    setTabOrder(edtKodeBarang, edtJumlah);
    setTabOrder(edtJumlah, edtHarga);
    setTabOrder(edtHarga, rbDiskonPersen);
    setTabOrder(rbDiskonPersen, edtDiskonPersentase);
    setTabOrder(edtDiskonPersentase, rbDiskonNominal);
    setTabOrder(rbDiskonNominal, edtDiskonNominal);
    setTabOrder(edtDiskonNominal, dbgPenjualan);
}

void TfrmTransPenjualanKasir::declareLines()
{
    m_lines->setColumns({
        {QStringLiteral("kodebarang"), QStringLiteral("Kode Produk"), 110},
        {QStringLiteral("namabarang"), QStringLiteral("Nama Produk"), 280},
        {QStringLiteral("hargajual"), QStringLiteral("Harga"), 110, QStringLiteral(",0"), true},
        {QStringLiteral("jumlahitem"), QStringLiteral("Jumlah"), 70, QString(), true},
        {QStringLiteral("discountitem_persentase"), QStringLiteral("Disc.%"), 70, QStringLiteral("0.00")},
        {QStringLiteral("discountitem_nominal"), QStringLiteral("Disc.Rp"), 90, QStringLiteral(",0")},
        {QStringLiteral("subtotal"), QString(), 130, QStringLiteral(",0")},
        {QStringLiteral("rak"), QString(), 120},
    });
    m_lines->setKeyFields({QStringLiteral("kodebarang"), QStringLiteral("idrak")});
    m_lines->setStoredIn(QStringLiteral("penjualan_detail"));
    m_lines->setComputed(QStringLiteral("subtotal"), [](const DocumentLinesModel::Line &l) {
        return QVariant((l.value("hargajual").toDouble() - l.value("discountitem_nominal").toDouble())
                        * l.value("jumlahitem").toInt());
    });
    m_lines->setLineCheck([this](DocumentLinesModel::Line &line, int row) { checkLine(line, row); });
    dbgPenjualan->setLinesModel(m_lines);
}

// One check for a new line and for an edit in the grid: a whole quantity of
// at least 1 within the rack's stock as looked up, a price of at least 0,
// and the discount, in the mode it was given, within 0..100 % of the price.
void TfrmTransPenjualanKasir::checkLine(DocumentLinesModel::Line &line, int)
{
    const int jumlah = line.value("jumlahitem").toInt();
    if (jumlah < 1)
        WarnAndAbort(QStringLiteral("Jumlah must be filled."));
    if (jumlah > line.value("stok").toInt())
        WarnAndAbort(MsgStockExceeded);
    const double harga = line.value("hargajual").toDouble();
    if (harga < 0)
        WarnAndAbort(QStringLiteral("Harga must be filled."));
    const bool byPercent = line.value("discount_persen").toBool();
    const Discount d = byPercent ? Discount::fromPercent(line.value("discountitem_persentase").toDouble(), harga)
                                 : Discount::fromAmount(line.value("discountitem_nominal").toDouble(), harga);
    // The figure the cashier gave is checked; the other one follows from it.
    if (byPercent && (d.persen < 0 || d.persen > 100))
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi 100%!"));
    if (!byPercent && (d.nominal < 0 || d.nominal > harga))
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi Harga!"));
    line.insert("discountitem_persentase", d.persen);
    line.insert("discountitem_nominal", d.nominal);
}

void TfrmTransPenjualanKasir::PrepareSale(bool readCashier)
{
    if (readCashier)
        m_cashier = CashierInfo::ofUser(CurrentUser.iduser);
    Label_kasir->setText(m_cashier.namakasir);
    dtTanggal->setDate(QDate::currentDate());
    m_lines->clear();
    clearLineInputs();
    edtKodeBarang->setFocus();
}

void TfrmTransPenjualanKasir::clearLineInputs()
{
    edtKodeBarang->clear();
    m_entry->clearItem();
    edtJumlah->clear();
    m_discount->clear();
}

void TfrmTransPenjualanKasir::itemChanged()
{
    GoodsInputs{edtNamabarang, edtHarga, edtRak, Label_Stok}.show(*m_entry);
    m_discount->setBase(edtHarga->value());
}

void TfrmTransPenjualanKasir::AcceptChosenGoods(const ChosenGoods &goods)
{
    m_entry->setGoods(goods);
    edtJumlah->setFocus();
}

double TfrmTransPenjualanKasir::grandTotal() const { return m_lines->sum(QStringLiteral("subtotal")); }

QString TfrmTransPenjualanKasir::grandTotalText() const { return formatAmount(grandTotal()); }

void TfrmTransPenjualanKasir::showTotal()
{
    lblGrandTotal->setText(m_lines->isEmpty() ? QString() : grandTotalText());
}

QVector<SaleLine> TfrmTransPenjualanKasir::saleLines() const
{
    QVector<SaleLine> out;
    for (const DocumentLinesModel::Line &l : m_lines->lines()) {
        SaleLine s;
        s.kodebarang = l.value("kodebarang").toString();
        s.idrak = l.value("idrak").toInt();
        s.jumlahitem = l.value("jumlahitem").toInt();
        s.hargajual = l.value("hargajual").toDouble();
        s.discount = l.value("discount_persen").toBool()
            ? Discount::fromPercent(l.value("discountitem_persentase").toDouble(), s.hargajual)
            : Discount::fromAmount(l.value("discountitem_nominal").toDouble(), s.hargajual);
        out << s;
    }
    return out;
}

void TfrmTransPenjualanKasir::lookUpCode()
{
    m_entry->lookUpGoods(QStringLiteral("Kode Produk"), GoodsSearchScope::cashier(m_cashier.idkasir));
    edtJumlah->setFocus();
}

// The early warning; the save checks the stock again under lock.
void TfrmTransPenjualanKasir::checkStock()
{
    if (m_entry->hasItem() && edtJumlah->text().toInt() > m_entry->value("stok").toInt()) {
        edtJumlah->setFocus();
        WarnAndAbort(MsgStockExceeded);
    }
}

void TfrmTransPenjualanKasir::addLine()
{
    RequireText(edtKodeBarang, QStringLiteral("Kode Produk"));
    // Only the item the code was looked up as; a retyped code must be looked up again.
    if (!m_entry->hasItem()) {
        edtKodeBarang->setFocus();
        WarnAndAbort(QStringLiteral("Nama Produk must be filled."));
    }
    RequireFilled(edtJumlah, QStringLiteral("Jumlah"), edtJumlah->text().toInt() < 1);
    checkStock();
    const Discount d = m_discount->discount();
    DocumentLinesModel::Line line = m_entry->item();
    line.insert("jumlahitem", edtJumlah->text().toInt());
    line.insert("hargajual", edtHarga->value());
    line.insert("discount_persen", d.byPercent);
    line.insert("discountitem_persentase", d.persen);
    line.insert("discountitem_nominal", d.nominal);
    m_lines->addLine(line);
    dbgPenjualan->setCurrentIndex(m_lines->index(m_lines->count() - 1, 0));
    clearLineInputs();
    edtKodeBarang->setFocus();
}

void TfrmTransPenjualanKasir::payment()
{
    if (m_lines->isEmpty()) {
        edtKodeBarang->setFocus();
        RequireFilled(edtKodeBarang, QStringLiteral("detail penjualan"), true);
    }
    ShowPenjualanKasirBayar(this);
}

QString TfrmTransPenjualanKasir::lastSaleNumber() const
{
    const auto q = OpenQuery(QStringLiteral("select nonotajual from penjualan where iduser = %1 and idkas = %2 "
                                            "order by tanggal desc, nonotajual desc limit 1")
                                 .arg(QString::number(CurrentUser.iduser), QString::number(m_cashier.idkas)));
    return q->isEmpty() ? QString() : q->text(QStringLiteral("nonotajual"));
}

void TfrmTransPenjualanKasir::searchGoods(const QString &keywordLabel)
{
    ShowCariBarang(this, keywordLabel, GoodsSearchScope::cashier(m_cashier.idkasir));
}

void TfrmTransPenjualanKasir::reprintLastSale() { PrintNotaJualToko(lastSaleNumber()); }

bool TfrmTransPenjualanKasir::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    switch (key->key()) {
    case Qt::Key_F1:
        searchGoods(QStringLiteral("Kode Barang"));
        return true;
    case Qt::Key_F2:
        searchGoods(QStringLiteral("Nama Barang"));
        return true;
    case Qt::Key_F6:
        reprintLastSale();
        return true;
    case Qt::Key_F9:
        payment();
        return true;
    case Qt::Key_Tab:
        if (focused == edtJumlah)
            checkStock();
        return false;
    default:
        break;
    }
    if (!enter)
        return TfrmTransaksi::formKeyDown(key, focused);
    if (focused == dtTanggal) {
        edtKodeBarang->setFocus();
    } else if (focused == edtKodeBarang) {
        lookUpCode();
    } else if (focused == edtJumlah) {
        checkStock();
        edtHarga->setFocus();
    } else if (focused == edtHarga) {
        (rbDiskonPersen->isChecked() ? rbDiskonPersen : rbDiskonNominal)->setFocus();
    } else if (focused == rbDiskonPersen || focused == rbDiskonNominal) {
        (rbDiskonPersen->isChecked() ? static_cast<QWidget *>(edtDiskonPersentase) : edtDiskonNominal)->setFocus();
    } else if (focused == edtDiskonPersentase || focused == edtDiskonNominal) {
        addLine();
    } else {
        return false;
    }
    return true;
}

void TfrmTransPenjualanKasir::closeEvent(QCloseEvent *event)
{
    if (prompt().message(MsgIcon::Question, QStringLiteral("Are you sure you want to exit from Cashier?"),
                         MsgButtons::OkCancel)
        != MsgAnswer::Ok) {
        event->ignore();
        return;
    }
    TfrmTransaksi::closeEvent(event);
}

void ShowPenjualanKasir()
{
    auto *form = findOrCreateForm<TfrmTransPenjualanKasir>(QStringLiteral("frmTransPenjualanKasir"));
    form->PrepareSale();
    form->exec();
}

} // namespace Kandira
