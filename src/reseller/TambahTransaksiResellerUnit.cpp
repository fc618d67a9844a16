/*
 * Builds and drives the reseller goods-out dialog, which hands goods to an employee, on top of
 * GoodsLineDocument. A product code is looked up, inputLine turns the entry fields into a
 * GoodsOutLine, and refuseLine turns each line problem into a warning. Two modes, set by
 * prepareAdd and prepareView and held in m_addMode, share one form; view mode shows a stored note
 * read through GoodsOutDocument::noteSql and blocks both editing and saving. The take date drives
 * the expiry fields and the days-to-expiry column, and a line it leaves expired is warned about at
 * once and blocks saveDocument.
 */
#include "TambahTransaksiResellerUnit.h"

#include "ProgramIcons.h"
#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace Kandira {

TfrmTambahTransaksiReseller::TfrmTambahTransaksiReseller(QWidget *parent) : GoodsLineDocument(parent)
{
    setWindowTitle(QStringLiteral("Tambah Transaksi Reseller"));
    resize(930, 560);
    // A dialog's buttons: "Save" and "Cancel" with their icons.
    btnOK = btnSimpan;
    btnOK->setObjectName(QStringLiteral("BitBtn1"));
    btnOK->setIcon(ProgramIcon(QStringLiteral("dialog-ok-apply"), this));
    btnBatal->setIcon(ProgramIcon(QStringLiteral("dialog-cancel"), this));
    for (QPushButton *b : {btnOK, btnBatal})
        b->setFixedSize(75, 25);
    // buildInputs creates the widgets that declareLines and the lines below use, so the order
    // matters.
    buildInputs();
    declareLines();
    // The draft's date starts as the date edit's, before any dateChanged has run.
    m_draft.header.tanggal = edtTanggal->date();
    connect(m_lines, &LinesModel::linesChanged, this, guarded([this] { showTotal(); }));
    // rbJumlahHari was checked before its toggled signal was connected, so the matching editor
    // state is set here by hand.
    chooseExpiry(true);
    showTotal();
}

void TfrmTambahTransaksiReseller::buildInputs()
{
    QWidget *pnlData = Panel2;
    auto *column = new QVBoxLayout(pnlData);

    lblJudul = named(new QLabel(QStringLiteral("Transaksi Reseller"), pnlData), "lblJudul");
    lblJudul->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    column->addWidget(lblJudul);

    auto *head = new QHBoxLayout;
    // The employee and the note number are shown, not typed; prepareAdd and prepareView fill them.
    edtKaryawan = named(new QLineEdit(pnlData), "edtKaryawan");
    edtKaryawan->setReadOnly(true);
    edtKaryawan->setFocusPolicy(Qt::NoFocus);
    edtTanggal = named(new DateEdit(pnlData), "edtTanggal");
    edtNotaReseller = named(new QLineEdit(pnlData), "edtNotaReseller");
    edtNotaReseller->setReadOnly(true);
    edtNotaReseller->setFocusPolicy(Qt::NoFocus);
    head->addWidget(caption(QStringLiteral("Karyawan"), edtKaryawan, pnlData));
    head->addWidget(edtKaryawan, 2);
    head->addWidget(caption(QStringLiteral("Tanggal Ambil"), edtTanggal, pnlData));
    head->addWidget(edtTanggal);
    auto *notaLabel = named(caption(QStringLiteral("Nota Reseller"), edtNotaReseller, pnlData), "lblNotaReseller");
    head->addWidget(notaLabel);
    head->addWidget(edtNotaReseller, 1);
    column->addLayout(head);

    grpEntry = named(new QGroupBox(pnlData), "grpEntry");
    auto *grid = new QGridLayout(grpEntry);
    // The looked-up rack and stock go as soon as the code is edited.
    edtKodeBarang = makeCodeInput(QStringLiteral("edtKodeBarang"), grpEntry);
    edtNamaBarang = named(new QLineEdit(grpEntry), "edtNamaBarang");
    edtNamaBarang->setReadOnly(true);
    edtHarga = named(new MoneyEdit(grpEntry), "edtHarga");
    edtRak = named(new QLineEdit(grpEntry), "edtRak");
    edtRak->setReadOnly(true);
    Label_Stok = named(new QLabel(QStringLiteral("Stok"), grpEntry), "Label_Stok");
    edtJumlah = named(new QLineEdit(grpEntry), "edtJumlah");
    wholeNumber(edtJumlah);

    // The four discount widgets are used by the layout and the key handling below, so makeDiscount
    // must set them.
    m_discount = makeDiscount(grpEntry, edtHarga, rbDiskonPersen, edtDiskonPersentase, rbDiskonNominal, edtDiskonNominal);

    auto *expiry = named(new QGroupBox(QStringLiteral("Expired Date"), grpEntry), "grpExpired");
    auto *expiryGrid = new QGridLayout(expiry);
    rbJumlahHari = named(new QRadioButton(QStringLiteral("Jumlah Hari"), expiry), "rbJumlahHari");
    edtJumlahHari = named(new QSpinBox(expiry), "edtJumlahHari");
    // Below zero shows an expiry before the take date, which a line refuses.
    edtJumlahHari->setRange(-36500, 36500);
    rbTanggal = named(new QRadioButton(QStringLiteral("Tanggal"), expiry), "rbTanggal");
    edtTanggalExpired = named(new DateEdit(expiry), "edtTanggalExpired");
    auto *expiryOptions = new QButtonGroup(this);
    expiryOptions->addButton(rbJumlahHari);
    expiryOptions->addButton(rbTanggal);
    rbJumlahHari->setChecked(true);
    expiryGrid->addWidget(rbJumlahHari, 0, 0);
    expiryGrid->addWidget(edtJumlahHari, 0, 1);
    expiryGrid->addWidget(rbTanggal, 1, 0);
    expiryGrid->addWidget(edtTanggalExpired, 1, 1);
    // Only one expiry editor is enabled at a time; the other follows it through daysChanged and
    // expiryDateChanged.
    connect(rbJumlahHari, &QRadioButton::toggled, this, guarded([this](bool on) { chooseExpiry(on); }));
    // Each expiry editor updates the other. Example: 30 days set the expiry 30 days after the take
    // date, and picking an expiry 45 days out sets 45 days.
    connect(edtJumlahHari, &QSpinBox::valueChanged, this, guarded([this] { daysChanged(); }));
    connect(edtTanggalExpired, &QDateEdit::dateChanged, this, guarded([this] { expiryDateChanged(); }));
    // A new take date moves the expiry date along the shelf life and is
    // checked against the lines' expiry dates; a date being typed counts
    // once it is complete.
    edtTanggal->setKeyboardTracking(false);
    connect(edtTanggal, &QDateEdit::dateChanged, this, guarded([this] {
        // The entry's expiry is moved before takeDateChanged recomputes and checks the lines
        // already entered.
        daysChanged();
        takeDateChanged();
    }));

    grid->addWidget(caption(QStringLiteral("Kode Barang [F1]"), edtKodeBarang, grpEntry), 0, 0);
    grid->addWidget(edtKodeBarang, 1, 0);
    grid->addWidget(caption(QStringLiteral("Nama Barang [F2]"), edtNamaBarang, grpEntry), 0, 1);
    grid->addWidget(edtNamaBarang, 1, 1);
    grid->addWidget(caption(QStringLiteral("Penyimpanan"), edtRak, grpEntry), 0, 2);
    grid->addWidget(edtRak, 1, 2);
    grid->addWidget(Label_Stok, 1, 3);
    grid->addWidget(caption(QStringLiteral("Jumlah"), edtJumlah, grpEntry), 2, 0);
    grid->addWidget(edtJumlah, 3, 0);
    grid->addWidget(caption(QStringLiteral("Harga Jual"), edtHarga, grpEntry), 2, 1);
    grid->addWidget(edtHarga, 3, 1);
    auto *discountRow = new QHBoxLayout;
    discountRow->addWidget(rbDiskonPersen);
    discountRow->addWidget(edtDiskonPersentase);
    discountRow->addWidget(rbDiskonNominal);
    discountRow->addWidget(edtDiskonNominal);
    grid->addWidget(caption(QStringLiteral("Diskon"), rbDiskonPersen, grpEntry), 2, 2);
    grid->addLayout(discountRow, 3, 2, 1, 2);
    grid->addWidget(expiry, 0, 4, 4, 1);
    grid->setColumnStretch(1, 3);
    column->addWidget(grpEntry);

    DBAdvGrid1 = makeGrid(QStringLiteral("DBAdvGrid1"), pnlData);
    column->addWidget(DBAdvGrid1, 1);

    // The total beside the buttons.
    edtTotal = named(new MoneyEdit(Panel1), "edtTotal");
    edtTotal->setColumn(QStringLiteral("reseller"), QStringLiteral("total"));
    edtTotal->setReadOnly(true);
    edtTotal->setFocusPolicy(Qt::NoFocus);
    edtTotal->setFixedWidth(160);
    // The total goes at the front of Panel1's row only when that layout is horizontal; otherwise
    // it is not placed in a layout.
    if (auto *row = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        row->insertWidget(0, caption(QStringLiteral("Total"), edtTotal, Panel1));
        row->insertWidget(1, edtTotal);
    }

    setTabOrder(edtTanggal, edtKodeBarang);
    setTabOrder(edtKodeBarang, edtNamaBarang);
    setTabOrder(edtNamaBarang, edtRak);
    setTabOrder(edtRak, edtJumlah);
    setTabOrder(edtJumlah, edtHarga);
    setTabOrder(edtHarga, rbDiskonPersen);
    setTabOrder(rbDiskonPersen, edtDiskonPersentase);
    setTabOrder(edtDiskonPersentase, rbDiskonNominal);
    setTabOrder(rbDiskonNominal, edtDiskonNominal);
    setTabOrder(edtDiskonNominal, rbJumlahHari);
    setTabOrder(rbJumlahHari, edtJumlahHari);
    setTabOrder(edtJumlahHari, rbTanggal);
    setTabOrder(rbTanggal, edtTanggalExpired);
    setTabOrder(edtTanggalExpired, DBAdvGrid1);
}

void TfrmTambahTransaksiReseller::declareLines()
{
    // The column names match the fields set below; each cell shows what its field function returns
    // for a GoodsOutLine.
    m_lines->setColumns({
        {QStringLiteral("kodebarang"), QStringLiteral("Kode Barang"), 90},
        {QStringLiteral("namabarang"), QStringLiteral("Nama Barang"), 190},
        {QStringLiteral("jumlah"), QStringLiteral("Jumlah"), 60},
        {QStringLiteral("hargajual"), QStringLiteral("Harga Jual"), 90, QStringLiteral(",0")},
        {QStringLiteral("diskonitem_persentase"), QStringLiteral("Disk. %"), 60, QStringLiteral("0.00")},
        {QStringLiteral("diskonitem_nominal"), QStringLiteral("Disk. Rp"), 80, QStringLiteral(",0")},
        {QStringLiteral("subtotal"), QStringLiteral("Subtotal"), 100, QStringLiteral(",0")},
        {QStringLiteral("rak"), QStringLiteral("Rak"), 90},
        {QStringLiteral("expired_jumlahhari"), QStringLiteral("Exp.JmlHari"), 70},
        {QStringLiteral("expired_tanggal"), QStringLiteral("Exp.Date"), 85},
    });
    m_lines->setFields({
        {QStringLiteral("kodebarang"), [](const GoodsOutLine &l) { return QVariant(l.kodebarang); }},
        {QStringLiteral("namabarang"), [](const GoodsOutLine &l) { return QVariant(l.namabarang); }},
        {QStringLiteral("jumlah"), [](const GoodsOutLine &l) { return QVariant(l.jumlah); }},
        {QStringLiteral("hargajual"), [](const GoodsOutLine &l) { return QVariant(l.hargajual); }},
        {QStringLiteral("diskonitem_persentase"), [](const GoodsOutLine &l) { return QVariant(l.discount.persen); }},
        {QStringLiteral("diskonitem_nominal"), [](const GoodsOutLine &l) { return QVariant(l.discount.nominal); }},
        {QStringLiteral("subtotal"), [](const GoodsOutLine &l) { return QVariant(l.subtotal()); }},
        {QStringLiteral("rak"), [](const GoodsOutLine &l) { return QVariant(l.rak); }},
        // The shelf life counts from the take date as it stands now.
        {QStringLiteral("expired_jumlahhari"),
         [this](const GoodsOutLine &l) { return QVariant(int(edtTanggal->date().daysTo(l.expiredTanggal))); }},
        {QStringLiteral("expired_tanggal"), [](const GoodsOutLine &l) { return QVariant(l.expiredTanggal); }},
    });
    m_lines->setStoredIn(QStringLiteral("reseller_detail"));
    DBAdvGrid1->setLinesModel(m_lines);
    setLabels(QStringLiteral("Kode Barang"), QStringLiteral("Nama Barang"), QStringLiteral("Item detail"),
              QStringLiteral("Detail transaksi"));
    setCodeToLookUpLabel(QStringLiteral("Kode Produk"));
    // The discount and the expiry options are walked by formKeyDown.
    setGoodsInputs(GoodsInputs{edtNamaBarang, edtHarga, edtRak, Label_Stok}, edtJumlah, m_discount);
    setEnterChain({edtNamaBarang, edtRak, edtJumlah, edtHarga, edtJumlahHari, edtTanggalExpired});
    listenForScanner();
}

// Maps each line problem to a warning. A missing quantity or price is flagged through
// RequireFilled with its condition already true, and None does nothing. The row argument is not
// used.
void TfrmTambahTransaksiReseller::refuseLine(GoodsOutLineProblem problem, int)
{
    switch (problem) {
    case GoodsOutLineProblem::NoQuantity:
        RequireFilled(edtJumlah, QStringLiteral("Jumlah"), true);
        break;
    case GoodsOutLineProblem::NoPrice:
        RequireFilled(edtHarga, QStringLiteral("Harga Satuan"), true);
        break;
    case GoodsOutLineProblem::OverStock:
        // Focus goes to the quantity before the warning, so the user can correct it.
        edtJumlah->setFocus();
        WarnAndAbort(MsgStockExceeded);
    case GoodsOutLineProblem::DiscountOverPercent:
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi 100%!"));
    case GoodsOutLineProblem::DiscountOverPrice:
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi Harga!"));
    case GoodsOutLineProblem::ExpiredBeforeTakeDate:
        WarnAndAbort(MsgExpiredBeforeTakeDate);
    case GoodsOutLineProblem::Duplicate:
        WarnAndAbort(QStringLiteral("Duplication of Data"));
    case GoodsOutLineProblem::None:
        break;
    }
}

void TfrmTambahTransaksiReseller::prepareAdd(int idkaryawan, const QString &namaKaryawan)
{
    // m_addMode is set before the date edits below fire, so takeDateChanged checks expiry as in
    // add mode.
    m_addMode = true;
    m_idkaryawan = idkaryawan;
    // The current user's cashier decides which racks goodsScope allows.
    m_cashier = CashierInfo::ofUser(CurrentUser.iduser);
    edtKaryawan->setText(namaKaryawan);
    edtNotaReseller->clear();
    // A new transaction has no number yet, so the number field and its label are hidden.
    edtNotaReseller->setVisible(false);
    findChild<QLabel *>(QStringLiteral("lblNotaReseller"))->setVisible(false);
    grpEntry->setEnabled(true);
    edtTanggal->setEnabled(true);
    btnOK->setVisible(true);
    // The shelf life restarts at 0 days.
    edtJumlahHari->setValue(0);
    Prepare();
    // Set after Prepare, so the expiry starts on the take date and agrees with 0 days.
    edtTanggalExpired->setDate(edtTanggal->date());
}

bool TfrmTambahTransaksiReseller::prepareView(const QString &nonotareseller)
{
    // View mode is set before the date below changes, so takeDateChanged recomputes without
    // warning about expired lines.
    m_addMode = false;
    // The form is reused between modes, so the lines, the code and the line inputs from an earlier
    // use are cleared first.
    m_lines->clear();
    edtKodeBarang->clear();
    lineEntry()->clearItem();
    clearLineInputs();
    edtNotaReseller->setVisible(true);
    findChild<QLabel *>(QStringLiteral("lblNotaReseller"))->setVisible(true);
    grpEntry->setEnabled(false);
    edtTanggal->setEnabled(false);
    btnOK->setVisible(false);
    const auto q = OpenQuery(GoodsOutDocument::noteSql(nonotareseller));
    // An unknown number returns false with the form already in view mode; the caller closes it.
    if (q->isEmpty())
        return false;
    m_idkaryawan = q->value(QStringLiteral("idkaryawan")).toInt();
    edtNotaReseller->setText(nonotareseller);
    edtKaryawan->setText(q->text(QStringLiteral("karyawan")));
    edtTanggal->setDate(q->value(QStringLiteral("tanggal")).toDate());
    // The stored lines as they are; the entry checks are for new lines.
    for (int r = 0; r < q->rowCount(); ++r) {
        q->setRecNo(r);
        // Rows without a product code carry no line and are skipped.
        if (q->isNull(QStringLiteral("kodebarang")))
            continue;
        GoodsOutLine l;
        l.kodebarang = q->text(QStringLiteral("kodebarang"));
        l.namabarang = q->text(QStringLiteral("namabarang"));
        l.idrak = q->value(QStringLiteral("idrak")).toInt();
        l.rak = q->text(QStringLiteral("rak"));
        l.jumlah = q->value(QStringLiteral("jumlah")).toInt();
        l.hargajual = q->value(QStringLiteral("hargajual")).toDouble();
        l.discount.persen = q->value(QStringLiteral("diskonitem_persentase")).toDouble();
        l.discount.nominal = q->value(QStringLiteral("diskonitem_nominal")).toDouble();
        l.expiredTanggal = q->value(QStringLiteral("expired_tanggal")).toDate();
        m_lines->addStoredLine(l);
    }
    return true;
}

// The bool is ignored; a new header always starts on today.
void TfrmTambahTransaksiReseller::prepareHeader(bool) { edtTanggal->setDate(QDate::currentDate()); }

void TfrmTambahTransaksiReseller::clearLineInputs()
{
    edtJumlah->clear();
    // The discount figures go; the chosen option stays.
    const bool byAmount = rbDiskonNominal->isChecked();
    m_discount->clear();
    if (byAmount)
        rbDiskonNominal->setChecked(true);
}

void TfrmTambahTransaksiReseller::chooseExpiry(bool byDays)
{
    // Exactly one of the two expiry editors is enabled, matching the chosen option.
    edtJumlahHari->setEnabled(byDays);
    edtTanggalExpired->setEnabled(!byDays);
}

void TfrmTambahTransaksiReseller::daysChanged()
{
    // The flag stops the loop: setting the date fires dateChanged, which lands in
    // expiryDateChanged and returns at once.
    if (m_followingExpiry)
        return;
    m_followingExpiry = true;
    edtTanggalExpired->setDate(edtTanggal->date().addDays(edtJumlahHari->value()));
    m_followingExpiry = false;
}

void TfrmTambahTransaksiReseller::expiryDateChanged()
{
    if (m_followingExpiry)
        return;
    m_followingExpiry = true;
    // Example: an expiry 45 days after the take date sets 45 days; the flag keeps that change from
    // moving the date back.
    edtJumlahHari->setValue(int(edtTanggal->date().daysTo(edtTanggalExpired->date())));
    m_followingExpiry = false;
}

void TfrmTambahTransaksiReseller::takeDateChanged()
{
    // The draft's date and the lines' day counts follow the new take date; expired lines are
    // checked only when adding, since a stored note is not changed.
    m_draft.header.tanggal = edtTanggal->date();
    m_lines->recompute();
    if (m_addMode)
        showExpiredLine();
}

// The user learns which line a new take date leaves expired as soon as the
// date is changed, not only from Save.
bool TfrmTambahTransaksiReseller::showExpiredLine()
{
    const QVector<GoodsOutLine> &lines = m_draft.lines();
    // A negative row means no line is expired. The row found in the draft's lines is used as a row
    // of m_lines, so both must keep lines in the same order.
    const int row = GoodsOutDocument::firstExpiredLine(edtTanggal->date(), lines);
    if (row < 0)
        return false;
    DBAdvGrid1->setCurrentIndex(m_lines->index(row, 0));
    // Returns true after selecting the line and warning, which saveDocument turns into an abort.
    prompt().message(MsgIcon::Warning, GoodsOutDocument::expiredLineText(lines[row]), MsgButtons::Ok);
    return true;
}

void TfrmTambahTransaksiReseller::showTotal() { edtTotal->setValue(total()); }

GoodsOutLine TfrmTambahTransaksiReseller::inputLine() const
{
    // The looked-up product fields come from the line entry, and the typed figures and the expiry
    // are added. A quantity that is not a number reads as 0.
    GoodsOutLine line = lineEntry()->goodsLine<GoodsOutLine>();
    line.jumlah = edtJumlah->text().toInt();
    line.hargajual = edtHarga->value();
    line.discount = m_discount->discount();
    line.expiredTanggal = edtTanggalExpired->date();
    return line;
}

// Only the rack the code was looked up on; a retyped code is looked up
// again. The figures typed are named first.
void TfrmTambahTransaksiReseller::itemMissing()
{
    // The figures are checked first, so a missing quantity or price is named before the missing
    // rack.
    refuseLine(m_draft.checkFigures(inputLine()));
    edtKodeBarang->setFocus();
    // RequireFilled with a true condition flags the code input under the caption Rak.
    RequireFilled(edtKodeBarang, QStringLiteral("Rak"), true);
}

void TfrmTambahTransaksiReseller::checkHeader()
{
    // A viewed note is never saved: view mode aborts here.
    if (!m_addMode)
        throw EAbort();
    // The employee needs both a key above 0 and a name shown.
    RequireFilled(edtKaryawan, QStringLiteral("Nama Karyawan"), m_idkaryawan <= 0 || edtKaryawan->text().isEmpty());
}

QString TfrmTambahTransaksiReseller::saveDocument()
{
    // A line left expired by the take date blocks the save once it has been shown.
    if (showExpiredLine())
        throw EAbort();
    // The header fields are copied from the form just before saving, so they match the final
    // inputs.
    m_draft.header.tanggal = edtTanggal->date();
    m_draft.header.idkaryawan = m_idkaryawan;
    m_draft.header.iduser = CurrentUser.iduser;
    try {
        m_lastSaved = GoodsOutDocument::save(m_draft);
    } catch (const EStockShortage &e) {
        // Sold or taken elsewhere since the lookup: name the product and what is left.
        const GoodsOutLine line = m_draft.lineOf(e.kode(), e.idrak());
        WarnAndAbort(StockShortageText(e.kode(), line.namabarang, line.rak, e.available()));
    }
    // The number is also kept for Ctrl+Shift+F12.
    return m_lastSaved;
}

// Only now, with the note stored and no lock held, the user is asked.
void TfrmTambahTransaksiReseller::documentSaved(const QString &number)
{
    InformSavedAndOfferNote(number, QStringLiteral("transaksi"), [](const QString &no) { PrintNotaReseller(no); });
}

// The racks granted to the operator's cashier; an operator without a
// cashier row (the warehouse) takes goods from every rack, by code as well
// as through the search.
GoodsSearchScope TfrmTambahTransaksiReseller::goodsScope() const
{
    return m_cashier.found ? GoodsSearchScope::cashier(m_cashier.idkasir) : GoodsSearchScope::allRacks();
}

void TfrmTambahTransaksiReseller::searchItems(const QString &keywordLabel)
{
    // There is no product search in view mode.
    if (m_addMode)
        GoodsLineDocument::searchItems(keywordLabel);
}

bool TfrmTambahTransaksiReseller::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    // The modifiers must be exactly Ctrl+Shift, so holding Alt as well does not match; the note
    // always opens in design mode.
    if (key->key() == Qt::Key_F12 && key->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
        // The note on screen, else the newest stored one.
        const QString no = !m_addMode ? edtNotaReseller->text()
                           : !m_lastSaved.isEmpty() ? m_lastSaved
                                                    : GoodsOutDocument::newestNumber();
        // In add mode the note saved last in this form comes first; newestNumber is asked only
        // when none was saved.
        PrintNotaReseller(no, true);
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A stored note is shown, not edited.
    if (key->key() == Qt::Key_Delete && focused == DBAdvGrid1 && !m_addMode)
        return true;
    if (enter) {
        QWidget *next = nullptr;
        // Enter from the price goes to the discount options. On a checked option it enters that
        // option's field, and on an unchecked percent option it moves to the amount option; the
        // expiry options work the same way.
        if (focused == edtHarga)
            next = rbDiskonPersen;
        else if (focused == rbDiskonPersen || focused == rbDiskonNominal)
            next = focused == rbDiskonPersen && rbDiskonPersen->isChecked() ? edtDiskonPersentase
                   : focused == rbDiskonNominal && rbDiskonNominal->isChecked() ? static_cast<QWidget *>(edtDiskonNominal)
                                                                                : rbDiskonNominal;
        else if (focused == edtDiskonPersentase || focused == edtDiskonNominal)
            next = rbJumlahHari;
        else if (focused == rbJumlahHari || focused == rbTanggal)
            next = focused == rbJumlahHari && rbJumlahHari->isChecked() ? edtJumlahHari
                   : focused == rbTanggal && rbTanggal->isChecked() ? static_cast<QWidget *>(edtTanggalExpired)
                                                                    : rbTanggal;
        if (next) {
            next->setFocus();
            return true;
        }
        // Enter in the grid is swallowed before the base handling sees it.
        if (focused == DBAdvGrid1)
            return true;
    }
    // Keys not handled above go to GoodsLineDocument; only if it declines does Enter fall back to
    // moving focus.
    if (GoodsLineDocument::formKeyDown(key, focused))
        return true;
    // Elsewhere Enter moves on, as in any dialog.
    if (enter) {
        focusNext(true);
        return true;
    }
    return false;
}

namespace {
TfrmTambahTransaksiReseller *goodsOutForm()
{
    // Add and view share one form under this name, which is why prepareAdd and prepareView each
    // reset what the other mode changed.
    return findOrCreateForm<TfrmTambahTransaksiReseller>(QStringLiteral("frmTambahTransaksiReseller"));
}
} // namespace

void ShowTambahTransaksiReseller(int idkaryawan, const QString &namaKaryawan)
{
    auto *form = goodsOutForm();
    try {
        // Any std::exception while preparing closes the form, and nothing is shown.
        form->prepareAdd(idkaryawan, namaKaryawan);
    } catch (const std::exception &) {
        form->close();
        return;
    }
    form->edtKodeBarang->setFocus();
    form->exec();
}

void ShowDetailTransaksiReseller(const QString &nonotareseller)
{
    auto *form = goodsOutForm();
    try {
        if (!form->prepareView(nonotareseller)) {
            form->close();
            // The form is closed before the warning; the abort then reaches the caller through the
            // rethrow below.
            WarnAndAbort(MsgResellerDocumentGone);
        }
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        form->close();
        return;
    }
    form->exec();
}

bool PrintNotaReseller(const QString &nonotareseller, bool design)
{
    // An empty number returns false without running the report; the note reads the same data as
    // prepareView.
    if (nonotareseller.isEmpty())
        return false;
    return RunReport(QStringLiteral("NotaReseller"), QStringLiteral("Nota"),
                     ReportData::fromSql(GoodsOutDocument::noteSql(nonotareseller)),
                     design ? ReportMode::Design : ReportMode::Preview);
}

} // namespace Kandira
