#include "TambahTransaksiResellerUnit.h"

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
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Kandira {

namespace {

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

TfrmTambahTransaksiReseller::TfrmTambahTransaksiReseller(QWidget *parent) : TfrmTambah(parent)
{
    setWindowTitle(QStringLiteral("Tambah Transaksi Reseller"));
    resize(930, 560);
    btnOK->setObjectName(QStringLiteral("BitBtn1"));
    m_lines = new DocumentLinesModel(this);
    buildInputs();
    declareLines();
    connect(m_entry, &LineEntry::itemChanged, this, guarded([this] { itemChanged(); }));
    connect(m_lines, &DocumentLinesModel::linesChanged, this, guarded([this] { showTotal(); }));
    chooseExpiry(true);
    showTotal();
}

void TfrmTambahTransaksiReseller::buildInputs()
{
    auto *column = new QVBoxLayout(pnlData);

    lblJudul = named(new QLabel(QStringLiteral("Transaksi Reseller"), pnlData), "lblJudul");
    lblJudul->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    column->addWidget(lblJudul);

    auto *head = new QHBoxLayout;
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
    edtKodeBarang = named(new QLineEdit(grpEntry), "edtKodeBarang");
    edtKodeBarang->setMaxLength(20);
    KeepUpperCase(edtKodeBarang);
    // The looked-up rack and stock go as soon as the code is edited.
    m_entry = new LineEntry(edtKodeBarang, this);
    edtNamaBarang = named(new QLineEdit(grpEntry), "edtNamaBarang");
    edtNamaBarang->setReadOnly(true);
    edtHarga = named(new MoneyEdit(grpEntry), "edtHarga");
    edtHarga->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]*)?")), edtHarga));
    edtRak = named(new QLineEdit(grpEntry), "edtRak");
    edtRak->setReadOnly(true);
    Label_Stok = named(new QLabel(QStringLiteral("Stok"), grpEntry), "Label_Stok");
    edtJumlah = named(new QLineEdit(grpEntry), "edtJumlah");
    edtJumlah->setAlignment(Qt::AlignRight);
    edtJumlah->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edtJumlah));

    rbDiskonPersen = named(new QRadioButton(QStringLiteral("(%)"), grpEntry), "rbDiskonPersen");
    edtDiskonPersentase = named(new QLineEdit(grpEntry), "edtDiskonPersentase");
    rbDiskonNominal = named(new QRadioButton(QStringLiteral("(Rp)"), grpEntry), "rbDiskonNominal");
    edtDiskonNominal = named(new MoneyEdit(grpEntry), "edtDiskonNominal");
    edtDiskonNominal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtDiskonNominal));
    auto *discountOptions = new QButtonGroup(this);
    discountOptions->addButton(rbDiskonPersen);
    discountOptions->addButton(rbDiskonNominal);
    m_discount = new DiscountInputs(edtDiskonPersentase, edtDiskonNominal, rbDiskonPersen, rbDiskonNominal, this);
    connect(edtHarga, &QLineEdit::textEdited, this, guarded([this] { m_discount->setBase(edtHarga->value()); }));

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
    connect(rbJumlahHari, &QRadioButton::toggled, this, guarded([this](bool on) { chooseExpiry(on); }));
    connect(edtJumlahHari, &QSpinBox::valueChanged, this, guarded([this] { daysChanged(); }));
    connect(edtTanggalExpired, &QDateEdit::dateChanged, this, guarded([this] { expiryDateChanged(); }));
    // A new take date moves the expiry date along the shelf life and is
    // checked against the lines' expiry dates; a date being typed counts
    // once it is complete.
    edtTanggal->setKeyboardTracking(false);
    connect(edtTanggal, &QDateEdit::dateChanged, this, guarded([this] {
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

    DBAdvGrid1 = named(new LinesGrid(pnlData), "DBAdvGrid1");
    column->addWidget(DBAdvGrid1, 1);

    // The total beside the buttons.
    edtTotal = named(new MoneyEdit(pnlButton), "edtTotal");
    edtTotal->setColumn(QStringLiteral("reseller"), QStringLiteral("total"));
    edtTotal->setReadOnly(true);
    edtTotal->setFocusPolicy(Qt::NoFocus);
    edtTotal->setFixedWidth(160);
    if (auto *row = qobject_cast<QHBoxLayout *>(pnlButton->layout())) {
        row->insertWidget(0, caption(QStringLiteral("Total"), edtTotal, pnlButton));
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
    // One product from one rack with one expiry date is one line.
    m_lines->setKeyFields({QStringLiteral("kodebarang"), QStringLiteral("idrak"), QStringLiteral("expired_tanggal")});
    m_lines->setStoredIn(QStringLiteral("reseller_detail"));
    m_lines->setComputed(QStringLiteral("subtotal"), [](const DocumentLinesModel::Line &l) {
        return QVariant((l.value("hargajual").toDouble() - l.value("diskonitem_nominal").toDouble())
                        * l.value("jumlah").toInt());
    });
    // The shelf life counts from the take date as it stands now.
    m_lines->setComputed(QStringLiteral("expired_jumlahhari"), [this](const DocumentLinesModel::Line &l) {
        return QVariant(int(edtTanggal->date().daysTo(l.value("expired_tanggal").toDate())));
    });
    m_lines->setLineCheck([this](DocumentLinesModel::Line &line, int row) { checkLine(line, row); });
    DBAdvGrid1->setLinesModel(m_lines);
}

int TfrmTambahTransaksiReseller::quantityOnRack(const QString &kode, int idrak, int exceptRow) const
{
    int sum = 0;
    for (int r = 0; r < m_lines->count(); ++r)
        if (r != exceptRow && m_lines->value(r, QStringLiteral("kodebarang")).toString() == kode
            && m_lines->value(r, QStringLiteral("idrak")).toInt() == idrak)
            sum += m_lines->value(r, QStringLiteral("jumlah")).toInt();
    return sum;
}

// One check of a line: a quantity of at least 1 that, with the other lines
// of the same product and rack, stays within the rack's stock as looked up;
// a price above 0; the discount as given within 0..100 % of the price; an
// expiry not before the take date.
void TfrmTambahTransaksiReseller::checkLine(DocumentLinesModel::Line &line, int row)
{
    const int jumlah = line.value("jumlah").toInt();
    if (jumlah < 1)
        RequireFilled(edtJumlah, QStringLiteral("Jumlah"), true);
    if (quantityOnRack(line.value("kodebarang").toString(), line.value("idrak").toInt(), row) + jumlah
        > line.value("stok").toInt()) {
        edtJumlah->setFocus();
        WarnAndAbort(MsgStockExceeded);
    }
    const double harga = line.value("hargajual").toDouble();
    if (harga <= 0)
        RequireFilled(edtHarga, QStringLiteral("Harga Satuan"), true);
    const bool byPercent = line.value("diskon_persen").toBool();
    const Discount d = byPercent ? Discount::fromPercent(line.value("diskonitem_persentase").toDouble(), harga)
                                 : Discount::fromAmount(line.value("diskonitem_nominal").toDouble(), harga);
    if (byPercent && (d.persen < 0 || d.persen > 100))
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi 100%!"));
    if (!byPercent && (d.nominal < 0 || d.nominal > harga))
        WarnAndAbort(QStringLiteral("Diskon tidak boleh melebihi Harga!"));
    if (line.value("expired_tanggal").toDate() < edtTanggal->date())
        WarnAndAbort(MsgExpiredBeforeTakeDate);
    line.insert("diskonitem_persentase", d.persen);
    line.insert("diskonitem_nominal", d.nominal);
}

void TfrmTambahTransaksiReseller::prepareAdd(int idkaryawan, const QString &namaKaryawan)
{
    m_addMode = true;
    m_idkaryawan = idkaryawan;
    m_cashier = CashierInfo::ofUser(CurrentUser.iduser);
    edtKaryawan->setText(namaKaryawan);
    edtNotaReseller->clear();
    edtNotaReseller->setVisible(false);
    findChild<QLabel *>(QStringLiteral("lblNotaReseller"))->setVisible(false);
    grpEntry->setEnabled(true);
    edtTanggal->setEnabled(true);
    btnOK->setVisible(true);
    edtJumlahHari->setValue(0);
    RefreshForm();
    edtTanggalExpired->setDate(edtTanggal->date());
}

bool TfrmTambahTransaksiReseller::prepareView(const QString &nonotareseller)
{
    m_addMode = false;
    m_lines->clear();
    clearLineInputs();
    edtNotaReseller->setVisible(true);
    findChild<QLabel *>(QStringLiteral("lblNotaReseller"))->setVisible(true);
    grpEntry->setEnabled(false);
    edtTanggal->setEnabled(false);
    btnOK->setVisible(false);
    const auto q = OpenQuery(GoodsOutDocument::noteSql(nonotareseller));
    if (q->isEmpty())
        return false;
    m_idkaryawan = q->value(QStringLiteral("idkaryawan")).toInt();
    edtNotaReseller->setText(nonotareseller);
    edtKaryawan->setText(q->text(QStringLiteral("karyawan")));
    edtTanggal->setDate(q->value(QStringLiteral("tanggal")).toDate());
    // The stored lines as they are; the entry checks are for new lines.
    m_lines->setLineCheck(nullptr);
    for (int r = 0; r < q->rowCount(); ++r) {
        q->setRecNo(r);
        if (q->isNull(QStringLiteral("kodebarang")))
            continue;
        DocumentLinesModel::Line l;
        for (const char *f : {"kodebarang", "namabarang", "idrak", "rak", "jumlah", "hargajual", "diskonitem_persentase",
                               "diskonitem_nominal"})
            l.insert(QString::fromLatin1(f), q->value(QString::fromLatin1(f)));
        l.insert("expired_tanggal", q->value(QStringLiteral("expired_tanggal")).toDate());
        m_lines->addLine(l);
    }
    m_lines->setLineCheck([this](DocumentLinesModel::Line &line, int row) { checkLine(line, row); });
    return true;
}

void TfrmTambahTransaksiReseller::RefreshForm()
{
    m_lines->clear();
    edtTanggal->setDate(QDate::currentDate());
    clearLineInputs();
}

void TfrmTambahTransaksiReseller::clearLineInputs()
{
    edtKodeBarang->clear();
    m_entry->clearItem();
    edtJumlah->clear();
    // The discount figures go; the chosen option stays.
    const bool byAmount = rbDiskonNominal->isChecked();
    m_discount->clear();
    if (byAmount)
        rbDiskonNominal->setChecked(true);
}

void TfrmTambahTransaksiReseller::chooseExpiry(bool byDays)
{
    edtJumlahHari->setEnabled(byDays);
    edtTanggalExpired->setEnabled(!byDays);
}

void TfrmTambahTransaksiReseller::daysChanged()
{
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
    edtJumlahHari->setValue(int(edtTanggal->date().daysTo(edtTanggalExpired->date())));
    m_followingExpiry = false;
}

void TfrmTambahTransaksiReseller::takeDateChanged()
{
    m_lines->recompute();
    if (m_addMode)
        showExpiredLine();
}

// The user learns which line a new take date leaves expired as soon as the
// date is changed, not only from Save.
bool TfrmTambahTransaksiReseller::showExpiredLine()
{
    const QVector<GoodsOutLine> lines = noteLines();
    const int row = GoodsOutDocument::firstExpiredLine(edtTanggal->date(), lines);
    if (row < 0)
        return false;
    DBAdvGrid1->setCurrentIndex(m_lines->index(row, 0));
    prompt().message(MsgIcon::Warning, GoodsOutDocument::expiredLineText(lines[row]), MsgButtons::Ok);
    return true;
}

void TfrmTambahTransaksiReseller::itemChanged()
{
    GoodsInputs{edtNamaBarang, edtHarga, edtRak, Label_Stok}.show(*m_entry);
    m_discount->setBase(edtHarga->value());
}

void TfrmTambahTransaksiReseller::AcceptChosenGoods(const ChosenGoods &goods)
{
    m_entry->setGoods(goods);
    edtJumlah->setFocus();
}

double TfrmTambahTransaksiReseller::total() const { return m_lines->sum(QStringLiteral("subtotal")); }

void TfrmTambahTransaksiReseller::showTotal() { edtTotal->setValue(total()); }

QVector<GoodsOutLine> TfrmTambahTransaksiReseller::noteLines() const
{
    QVector<GoodsOutLine> out;
    for (const DocumentLinesModel::Line &l : m_lines->lines()) {
        GoodsOutLine g;
        g.kodebarang = l.value("kodebarang").toString();
        g.idrak = l.value("idrak").toInt();
        g.jumlah = l.value("jumlah").toInt();
        g.hargajual = l.value("hargajual").toDouble();
        g.discount = l.value("diskon_persen").toBool()
                         ? Discount::fromPercent(l.value("diskonitem_persentase").toDouble(), g.hargajual)
                         : Discount::fromAmount(l.value("diskonitem_nominal").toDouble(), g.hargajual);
        g.expiredTanggal = l.value("expired_tanggal").toDate();
        g.expiredJumlahHari = l.value("expired_jumlahhari").toInt();
        g.namabarang = l.value("namabarang").toString();
        g.rak = l.value("rak").toString();
        out << g;
    }
    return out;
}

void TfrmTambahTransaksiReseller::lookUpCode()
{
    m_entry->lookUpGoods(QStringLiteral("Kode Produk"), goodsScope());
    edtJumlah->setFocus();
}

// The early warning when the quantity is left: this line and the lines of
// the same product and rack together against the rack's stock. The save
// checks again under lock.
void TfrmTambahTransaksiReseller::checkStock()
{
    if (!m_entry->hasItem())
        return;
    const int jumlah = edtJumlah->text().toInt();
    if (quantityOnRack(m_entry->value("kodebarang").toString(), m_entry->value("idrak").toInt()) + jumlah
        > m_entry->value("stok").toInt()) {
        edtJumlah->setFocus();
        WarnAndAbort(MsgStockExceeded);
    }
}

void TfrmTambahTransaksiReseller::addLine()
{
    RequireText(edtKodeBarang, QStringLiteral("Kode Barang"));
    RequireFilled(edtJumlah, QStringLiteral("Jumlah"), edtJumlah->text().toInt() < 1);
    RequireFilled(edtHarga, QStringLiteral("Harga Satuan"), edtHarga->value() <= 0);
    // Only the rack the code was looked up on; a retyped code is looked up again.
    if (!m_entry->hasItem()) {
        edtKodeBarang->setFocus();
        RequireFilled(edtKodeBarang, QStringLiteral("Rak"), true);
    }
    checkStock();
    const Discount d = m_discount->discount();
    DocumentLinesModel::Line line = m_entry->item();
    line.insert("jumlah", edtJumlah->text().toInt());
    line.insert("hargajual", edtHarga->value());
    line.insert("diskon_persen", d.byPercent);
    line.insert("diskonitem_persentase", d.persen);
    line.insert("diskonitem_nominal", d.nominal);
    line.insert("expired_tanggal", edtTanggalExpired->date());
    m_lines->addLine(line);
    DBAdvGrid1->setCurrentIndex(m_lines->index(m_lines->count() - 1, 0));
    clearLineInputs();
    edtKodeBarang->setFocus();
}

void TfrmTambahTransaksiReseller::btnOKClick()
{
    if (!m_addMode)
        return;
    RequireFilled(edtKaryawan, QStringLiteral("Nama Karyawan"), m_idkaryawan <= 0 || edtKaryawan->text().isEmpty());
    if (m_lines->isEmpty()) {
        edtKodeBarang->setFocus();
        RequireFilled(edtKodeBarang, QStringLiteral("Detail transaksi"), true);
    }
    if (showExpiredLine())
        throw EAbort();
    GoodsOutHeader h;
    h.tanggal = edtTanggal->date();
    h.idkaryawan = m_idkaryawan;
    h.iduser = CurrentUser.iduser;
    const QVector<GoodsOutLine> lines = noteLines();
    try {
        m_lastSaved = GoodsOutDocument::save(h, lines);
    } catch (const EStockShortage &e) {
        // Sold or taken elsewhere since the lookup: name the product and what is left.
        QString nama, rak;
        for (const DocumentLinesModel::Line &l : m_lines->lines())
            if (l.value("kodebarang").toString() == e.kode() && l.value("idrak").toInt() == e.idrak()) {
                nama = l.value("namabarang").toString();
                rak = l.value("rak").toString();
            }
        WarnAndAbort(StockShortageText(e.kode(), nama, rak, e.available()));
    } catch (const EResellerRefused &e) {
        WarnAndAbort(e.text());
    } catch (const EDatabaseError &e) {
        RaiseDBError(e);
    }
    // Only now, with the note stored and no lock held, the user is asked.
    InformSavedAndOfferNote(m_lastSaved, QStringLiteral("transaksi"), [](const QString &no) { PrintNotaReseller(no); });
    RefreshForm();
    edtKodeBarang->setFocus();
}

// The racks granted to the operator's cashier; an operator without a
// cashier row (the warehouse) takes goods from every rack, by code as well
// as through the search.
GoodsSearchScope TfrmTambahTransaksiReseller::goodsScope() const
{
    return m_cashier.found ? GoodsSearchScope::cashier(m_cashier.idkasir) : GoodsSearchScope::allRacks();
}

void TfrmTambahTransaksiReseller::searchGoods(const QString &keywordLabel)
{
    if (!m_addMode)
        return;
    ShowCariBarang(this, keywordLabel, goodsScope());
}

bool TfrmTambahTransaksiReseller::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    if (key->key() == Qt::Key_F12 && key->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
        // The note on screen, else the newest stored one.
        const QString no = !m_addMode ? edtNotaReseller->text()
                           : !m_lastSaved.isEmpty() ? m_lastSaved
                                                    : GoodsOutDocument::newestNumber();
        PrintNotaReseller(no, true);
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    switch (key->key()) {
    case Qt::Key_F1:
        searchGoods(QStringLiteral("Kode Barang"));
        return true;
    case Qt::Key_F2:
        searchGoods(QStringLiteral("Nama Barang"));
        return true;
    case Qt::Key_Tab:
        if (focused == edtJumlah)
            checkStock();
        return false;
    case Qt::Key_Delete:
        if (focused != DBAdvGrid1)
            return false;
        // A stored note is shown, not edited.
        if (!m_addMode)
            return true;
        RequireFilled(edtKodeBarang, QStringLiteral("Item detail"), DBAdvGrid1->currentIndex().row() < 0);
        return false;
    default:
        break;
    }
    if (!enter)
        return TfrmTambah::formKeyDown(key, focused);
    if (focused == edtKodeBarang) {
        lookUpCode();
    } else if (focused == edtNamaBarang) {
        edtRak->setFocus();
    } else if (focused == edtRak) {
        edtJumlah->setFocus();
    } else if (focused == edtJumlah) {
        checkStock();
        edtHarga->setFocus();
    } else if (focused == edtHarga) {
        rbDiskonPersen->setFocus();
    } else if (focused == rbDiskonPersen || focused == rbDiskonNominal) {
        if (focused == rbDiskonPersen && rbDiskonPersen->isChecked())
            edtDiskonPersentase->setFocus();
        else if (focused == rbDiskonNominal && rbDiskonNominal->isChecked())
            edtDiskonNominal->setFocus();
        else
            rbDiskonNominal->setFocus();
    } else if (focused == edtDiskonPersentase || focused == edtDiskonNominal) {
        rbJumlahHari->setFocus();
    } else if (focused == rbJumlahHari || focused == rbTanggal) {
        if (focused == rbJumlahHari && rbJumlahHari->isChecked())
            edtJumlahHari->setFocus();
        else if (focused == rbTanggal && rbTanggal->isChecked())
            edtTanggalExpired->setFocus();
        else
            rbTanggal->setFocus();
    } else if (focused == edtJumlahHari || focused == edtTanggalExpired) {
        addLine();
    } else if (focused == DBAdvGrid1) {
        return true;
    } else {
        return TfrmTambah::formKeyDown(key, focused);
    }
    return true;
}

namespace {
TfrmTambahTransaksiReseller *goodsOutForm()
{
    return findOrCreateForm<TfrmTambahTransaksiReseller>(QStringLiteral("frmTambahTransaksiReseller"));
}
} // namespace

void ShowTambahTransaksiReseller(int idkaryawan, const QString &namaKaryawan)
{
    auto *form = goodsOutForm();
    try {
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
    if (nonotareseller.isEmpty())
        return false;
    return RunReport(QStringLiteral("NotaReseller"), QStringLiteral("Nota"),
                     ReportData::fromSql(GoodsOutDocument::noteSql(nonotareseller)),
                     design ? ReportMode::Design : ReportMode::Preview);
}

} // namespace Kandira
