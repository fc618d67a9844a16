/*
 * Completes a till sale in a modal payment dialog. It takes a copy of the draft and lets the
 * cashier pick the customer and payment terms, enter a discount on the whole sale and type the
 * amount paid. The net total and the change are shown again after each edit. Save checks the
 * choices and the discount, then stores the copy through SaleDocument::save and offers the receipt
 * and the cash drawer. The stored number is kept in m_saved so ShowPenjualanKasirBayar can return
 * it after the dialog ends, and PrintNotaJualToko is also used by the till for reprints.
 */
#include "PenjualanKasirBayarUnit.h"

#include "CashDrawer.h"

#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "ReportEngine.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <memory>

namespace Kandira {

namespace {
// Builds a money display the cashier can neither type into nor tab to; it is used for the grand
// total, the net total and the change.
MoneyEdit *readOnlyMoney(const QString &name, QWidget *parent)
{
    auto *e = new MoneyEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

TfrmTransPenjualanKasirBayar::TfrmTransPenjualanKasirBayar(const SaleDraft &sale, const CashierInfo &cashier,
                                                           QWidget *parent)
    : TfrmTransaksi(parent), m_sale(sale), m_cashier(cashier)
{
    setObjectName(QStringLiteral("frmTransPenjualanKasirBayar"));
    setWindowTitle(QStringLiteral("Pembayaran"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(460, 380);

    auto *column = new QVBoxLayout(Panel2);
    lblJudul = new QLabel(QStringLiteral("PEMBAYARAN"), Panel2);
    lblJudul->setObjectName(QStringLiteral("lblJudul"));
    lblJudul->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    lblJudul->setAlignment(Qt::AlignCenter);
    column->addWidget(lblJudul);

    auto *form = new QFormLayout;
    qryPelanggan = new Query(this);
    // Both lookups read their whole table; prepare binds each combo to its query by an id column
    // and a display column.
    qryPelanggan->setSql(QStringLiteral("select * from pelanggan;"));
    qryTermin = new Query(this);
    qryTermin->setSql(QStringLiteral("select * from termin;"));
    cbbPelanggan = new DbLookupCombo(Panel2);
    cbbPelanggan->setObjectName(QStringLiteral("cbbPelanggan"));
    cbbTermin = new DbLookupCombo(Panel2);
    cbbTermin->setObjectName(QStringLiteral("cbbTermin"));
    edtKas = new QLineEdit(Panel2);
    edtKas->setObjectName(QStringLiteral("edtKas"));
    edtKas->setReadOnly(true);
    edtKas->setFocusPolicy(Qt::NoFocus);
    edtGrandTotal = readOnlyMoney(QStringLiteral("edtGrandTotal"), Panel2);
    edtGrandTotal->setColumn(QStringLiteral("penjualan"), QStringLiteral("jumlahtotal"));
    edtDiscountNota_Persentase = new QLineEdit(Panel2);
    edtDiscountNota_Persentase->setObjectName(QStringLiteral("edtDiscountNota_Persentase"));
    edtDiscountNota_Nominal = new MoneyEdit(Panel2);
    edtDiscountNota_Nominal->setObjectName(QStringLiteral("edtDiscountNota_Nominal"));
    // Only digits and dots can be typed, so a minus sign or letters never reach the discount or
    // the payment.
    edtDiscountNota_Nominal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtDiscountNota_Nominal));
    edtDiscountNota_Nominal->setColumn(QStringLiteral("penjualan"), QStringLiteral("discountnota_nominal"));
    edtTotalBersih = readOnlyMoney(QStringLiteral("edtTotalBersih"), Panel2);
    edtBayar = new MoneyEdit(Panel2);
    edtBayar->setObjectName(QStringLiteral("edtBayar"));
    edtBayar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtBayar));
    edtBayar->setColumn(QStringLiteral("penjualan"), QStringLiteral("jumlahbayar"));
    edtKembali = readOnlyMoney(QStringLiteral("edtKembali"), Panel2);
    // Enter on the change leads to Save: the whole payment from the keyboard.
    edtKembali->setFocusPolicy(Qt::StrongFocus);

    auto addRow = [&](const QString &label, QWidget *input) {
        auto *l = new QLabel(label, Panel2);
        l->setBuddy(input);
        form->addRow(l, input);
    };
    addRow(QStringLiteral("PELANGGAN"), cbbPelanggan);
    addRow(QStringLiteral("CARA BAYAR"), cbbTermin);
    addRow(QStringLiteral("ALOKASI KAS"), edtKas);
    addRow(QStringLiteral("GRANDTOTAL"), edtGrandTotal);
    auto *discountRow = new QWidget(Panel2);
    auto *discountLayout = new QHBoxLayout(discountRow);
    discountLayout->setContentsMargins(0, 0, 0, 0);
    discountLayout->addWidget(edtDiscountNota_Persentase);
    discountLayout->addWidget(new QLabel(QStringLiteral("%"), discountRow));
    discountLayout->addWidget(edtDiscountNota_Nominal, 2);
    auto *discountLabel = new QLabel(QStringLiteral("DISKON TOTAL"), Panel2);
    // The percentage input is the buddy because it comes first in the discount row and in the tab
    // order.
    discountLabel->setBuddy(edtDiscountNota_Persentase);
    form->addRow(discountLabel, discountRow);
    form->addRow(QString(), edtTotalBersih);
    addRow(QStringLiteral("BAYAR"), edtBayar);
    addRow(QStringLiteral("KEMBALI"), edtKembali);
    column->addLayout(form);

    for (MoneyEdit *big : {edtGrandTotal, edtTotalBersih, edtBayar, edtKembali})
        big->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));

    m_discount = new DiscountInputs(edtDiscountNota_Persentase, edtDiscountNota_Nominal, nullptr, nullptr, this);
    connect(m_discount, &DiscountInputs::changed, this, guarded([this] { showFigures(); }));
    // textEdited fires only on the cashier's own typing, not on clear or setValue, which is why
    // prepare calls showFigures itself after resetting the inputs.
    connect(edtBayar, &QLineEdit::textEdited, this, guarded([this] { showFigures(); }));

    setTabOrder(cbbPelanggan, cbbTermin);
    setTabOrder(cbbTermin, edtDiscountNota_Persentase);
    setTabOrder(edtDiscountNota_Persentase, edtDiscountNota_Nominal);
    setTabOrder(edtDiscountNota_Nominal, edtBayar);
    setTabOrder(edtBayar, edtKembali);
    setTabOrder(edtKembali, btnSimpan);
    setTabOrder(btnSimpan, btnBatal);
    // prepare runs last, once every widget and the discount inputs exist, since it fills them all.
    prepare();
}

void TfrmTransPenjualanKasirBayar::prepare()
{
    cbbPelanggan->setLookup(qryPelanggan, QStringLiteral("idpelanggan"), QStringLiteral("nama"));
    cbbTermin->setLookup(qryTermin, QStringLiteral("idtermin"), QStringLiteral("termin"));
    // No customer or terms are preselected, so Save refuses until both are chosen.
    cbbPelanggan->setKeyValue(QVariant());
    cbbTermin->setKeyValue(QVariant());
    edtKas->setText(m_cashier.kas);
    edtGrandTotal->setValue(m_sale.grandTotal());
    // The discount is measured against the sale's grand total, so a percentage and its nominal
    // amount describe the same cut.
    m_discount->setBase(m_sale.grandTotal());
    m_discount->clear();
    edtBayar->clear();
    showFigures();
    cbbPelanggan->setFocus();
}

// The net total and the change follow every edit; the save computes them
// again from the lines.
void TfrmTransPenjualanKasirBayar::showFigures()
{
    // The edits go into this window's copy of the sale before its figures are computed, so the net
    // total and the change reflect them.
    m_sale.header.discount = m_discount->discount();
    m_sale.header.jumlahbayar = edtBayar->value();
    const SaleFigures f = m_sale.figures();
    edtTotalBersih->setValue(f.totalBersih);
    // With Bayar left empty, the change shows 0 rather than whatever figures() gives for no
    // payment.
    edtKembali->setValue(edtBayar->text().isEmpty() ? 0 : f.jumlahkembali);
}

bool TfrmTransPenjualanKasirBayar::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    // Ctrl+Shift+F12 opens the receipt template in the designer on stored data. A fixed sale
    // number ranks first when it is stored; otherwise the latest sale by date and then by number
    // is used. With no sales at all, the empty number shows nothing.
    if ((key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == (Qt::ControlModifier | Qt::ShiftModifier)
        && key->key() == Qt::Key_F12) {
        const auto q = OpenQuery(QStringLiteral("select nonotajual from penjualan order by nonotajual = 'JL0000003' desc, "
                                                "tanggal desc, nonotajual desc limit 1"));
        PrintNotaJualToko(q->isEmpty() ? QString() : q->text(QStringLiteral("nonotajual")), true);
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter)
        return TfrmTransaksi::formKeyDown(key, focused);
    // Enter walks the form toward Save. Customer and terms step to the next input, the discount
    // goes straight to Bayar, Bayar goes to Kembali, Kembali goes to the Save button, and Enter on
    // Save saves. On any other widget, returning false lets the key be handled elsewhere.
    if (focused == cbbPelanggan || focused == cbbTermin) {
        focusNext(true);
    } else if (focused == edtDiscountNota_Persentase || focused == edtDiscountNota_Nominal) {
        edtBayar->setFocus();
    } else if (focused == edtBayar) {
        edtKembali->setFocus();
    } else if (focused == edtKembali) {
        btnSimpan->setFocus();
    } else if (focused == btnSimpan) {
        save();
    } else {
        return false;
    }
    return true;
}

void TfrmTransPenjualanKasirBayar::btnSimpanClick()
{
    const QVariant pelanggan = cbbPelanggan->keyValue();
    const QVariant termin = cbbTermin->keyValue();
    // The third argument is the condition under which the input counts as unfilled; the cash
    // account also counts as unfilled when the cashier's record was not found.
    RequireFilled(cbbPelanggan, QStringLiteral("Nama Pelanggan"), pelanggan.isNull());
    RequireFilled(cbbTermin, QStringLiteral("Cara Bayar"), termin.isNull());
    RequireFilled(edtKas, QStringLiteral("ALokasi Kas"), edtKas->text().trimmed().isEmpty() || !m_cashier.found);

    // The header is filled again here instead of relying on showFigures, so the stored customer,
    // terms, discount and payment are what the inputs hold at the moment of Save.
    m_sale.header.idpelanggan = pelanggan.toInt();
    m_sale.header.idtermin = termin.toInt();
    m_sale.header.discount = m_discount->discount();
    m_sale.header.jumlahbayar = edtBayar->value();
    const SaleFigures f = m_sale.figures();
    // A discount above the grand total is refused before anything is written, and focus moves to
    // the percentage input.
    if (!f.discount.isWithin(f.jumlahtotal)) {
        edtDiscountNota_Persentase->setFocus();
        WarnAndAbort(MsgSaleDiscountOverTotal);
    }

    try {
        m_saved = SaleDocument::save(m_sale);
    } catch (const EStockShortage &e) {
        // The shortage names only a code and a rack, so the draft's matching line supplies the
        // product name and rack name for the warning, along with the stock available.
        const SaleLine line = m_sale.lineOf(e.kode(), e.idrak());
        WarnAndAbort(StockShortageText(e.kode(), line.namabarang, line.rak, e.available()));
    } catch (const EDatabaseError &e) {
        RaiseDBError(e);
    } catch (const EMessage &e) {
        // Values the sale refuses: nothing was written, both windows stay.
        WarnAndAbort(e.text());
    }

    // Stored and committed: questions and the receipt hold no lock now, and
    // whatever happens to the print, the sale stays as it is.
    // Money was handed over: the drawer opens with the receipt, or alone
    // when no receipt is wanted (only a receipt printer can open it).
    const bool paidAtCounter = m_sale.header.jumlahbayar > 0;
    // Answering OK prints the receipt and opens the drawer with it when money was paid. Cancel
    // only opens the drawer, and only when money was paid. Either way the saved message follows
    // and the dialog is accepted.
    if (prompt().message(MsgIcon::Question, QStringLiteral("Cetak Nota?"), MsgButtons::OkCancel) == MsgAnswer::Ok) {
        // An abort raised while printing is silent; any other failure is reported with the sale
        // number, and the sale stays stored.
        try {
            PrintNotaJualToko(m_saved, false, paidAtCounter ? CashDrawer::Open : CashDrawer::Keep);
        } catch (const EAbort &) {
        } catch (const std::exception &e) {
            prompt().message(MsgIcon::Warning,
                             QStringLiteral("Nota %1 tidak dapat dicetak; penjualan sudah tersimpan.\n").arg(m_saved)
                                 + exceptionText(e),
                             MsgButtons::Ok);
        }
    } else if (paidAtCounter) {
        KickCashDrawer();
    }
    prompt().message(MsgIcon::Information, MsgSaved, MsgButtons::Ok);
    // accept ends exec in ShowPenjualanKasirBayar with m_saved already set.
    accept();
}

QString ShowPenjualanKasirBayar(const SaleDraft &sale, const CashierInfo &cashier, QWidget *parent)
{
    // Freed here rather than on close, so the stored number can be read after it closed.
    std::unique_ptr<TfrmTransPenjualanKasirBayar> form(new TfrmTransPenjualanKasirBayar(sale, cashier, parent));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->exec();
    // The result is empty when the dialog was cancelled or Save stopped before storing, since
    // m_saved is set only by a successful SaveDocument call.
    return form->savedNumber();
}

bool PrintNotaJualToko(const QString &nonotajual, bool design, CashDrawer drawer)
{
    // An empty number returns false at once without running the report, as happens when there is
    // no sale to reprint.
    if (nonotajual.isEmpty())
        return false;
    // One request; the engine warns "Cannot print, data not found!" for a sale that is not there.
    return RunReport(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"),
                     ReportData::fromSql(SaleDocument::receiptSql(nonotajual)),
                     design ? ReportMode::Design : ReportMode::Preview, drawer);
}

} // namespace Kandira
