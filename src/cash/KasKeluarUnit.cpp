/*
 * Shows the entry window for one cash-out voucher, either as a single amount or itemised. The
 * constructor puts the header inputs in the shared input group and an item section in Panel2,
 * which stays disabled until "Detail Transaksi" is ticked. The lines live in m_lines, not in the
 * grid: tambahItem, hapusItem and cellEdited change m_lines, and showLines rebuilds the grid and
 * the total from it, and also the voucher amount while itemised. prepare must run before the
 * window is shown, because it sets the mode, the document as read and the stored lines.
 * btnSimpanClick builds the document from m_asRead plus the inputs and hands it to KasKeluar::add
 * or edit.
 */
#include "KasKeluarUnit.h"

#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>

namespace Kandira {

namespace {
// Column indexes follow the order of the header labels and of the cells that showLines builds.
enum Column { ColNomor, ColNama, ColJumlah, ColHarga, ColDiscount, ColSubtotal };
}

TfrmTransKasKeluar::TfrmTransKasKeluar(QWidget *parent) : TfrmTransaksi(parent)
{
    setWindowTitle(QStringLiteral("Transaksi Kas Keluar"));
    resize(620, 620);
    QFormLayout *form = addInputGroup(this, QString(), QStringLiteral("Input Transaksi Kas Keluar"));
    // The lambda returns the pointer with its own type, so each field keeps its widget type when
    // assigned.
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    edTanggal = named(new DateEdit, "edTanggal");
    edNamaTrans = named(new QLineEdit, "edNamaTrans");
    edNamaTrans->setMaxLength(50);
    edNoNota = named(new QLineEdit, "edNoNota");
    edNoNota->setMaxLength(20);
    cekboxDetail = named(new QCheckBox(QStringLiteral("Detail Transaksi")), "cekboxDetail");
    cekboxDetail->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edJumlahBiaya = named(new MoneyEdit, "edJumlahBiaya");
    edJumlahBiaya->setColumn(QStringLiteral("pengeluaran"), QStringLiteral("jumlahbiaya"));
    edCatatan = named(new QLineEdit, "edCatatan");
    edCatatan->setMaxLength(100);
    qryBiaya = new Query(this);
    qryBiaya->setSql(QStringLiteral("select * from biaya;"));
    cbbBiaya = named(new DbLookupCombo, "cbbBiaya");
    // The true argument turns the shown balance red at 0 and below. cbbKas is the lookup's own
    // combo, kept so the save checks can point at it.
    kas = new KasLookup(this, QStringLiteral("cbbKas"), true);
    cbbKas = kas->combo;
    form->addRow(QStringLiteral("Tanggal :"), edTanggal);
    form->addRow(QStringLiteral("Nama Transaksi :"), edNamaTrans);
    form->addRow(QStringLiteral("No. Nota :"), edNoNota);
    form->addRow(QString(), cekboxDetail);
    form->addRow(QStringLiteral("Jumlah Biaya :"), edJumlahBiaya);
    form->addRow(QStringLiteral("Catatan :"), edCatatan);
    form->addRow(QStringLiteral("Jenis Biaya :"), cbbBiaya);
    form->addRow(QStringLiteral("Alokasi Kas :"), kas->row());
    // The row is a composite widget, so the label's buddy is moved to the combo inside it; the
    // label's shortcut then focuses the combo.
    qobject_cast<QLabel *>(form->labelForField(kas->row()))->setBuddy(cbbKas);

    grpDetail = named(new QGroupBox(QStringLiteral("Detail Item Transaksi"), Panel2), "grpDetail");
    auto *detail = new QVBoxLayout(grpDetail);
    auto *entry = new QGridLayout;
    edNamaItem = named(new QLineEdit, "edNamaItem");
    edNamaItem->setMaxLength(50);
    edJmlItem = named(new QLineEdit, "edJmlItem");
    // At most 8 digits, so a typed count stays below 1e8, the same limit cellEdited sets on a
    // corrected count.
    edJmlItem->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), edJmlItem));
    edJmlItem->setAlignment(Qt::AlignRight);
    edHarga = named(new MoneyEdit, "edHarga");
    edDiscount = named(new MoneyEdit, "edDiscount");
    BtnTambah = named(new QPushButton(QStringLiteral("Tambah")), "BtnTambah");
    BtnTambah->setAutoDefault(false);
    BtnHapus = named(new QPushButton(QStringLiteral("Hapus")), "BtnHapus");
    BtnHapus->setAutoDefault(false);
    const QList<std::pair<QString, QWidget *>> inputs{{QStringLiteral("Nama Item"), edNamaItem},
                                                       {QStringLiteral("Jumlah"), edJmlItem},
                                                       {QStringLiteral("Harga"), edHarga},
                                                       {QStringLiteral("Discount"), edDiscount}};
    for (int c = 0; c < inputs.size(); ++c) {
        auto *label = new QLabel(inputs[c].first, grpDetail);
        label->setBuddy(inputs[c].second);
        entry->addWidget(label, 0, c);
        entry->addWidget(inputs[c].second, 1, c);
    }
    entry->setColumnStretch(0, 2);
    entry->addWidget(BtnTambah, 1, 4);
    entry->addWidget(BtnHapus, 1, 5);
    detail->addLayout(entry);
    GridDetail = named(new QTableWidget(0, 6, grpDetail), "GridDetail");
    GridDetail->setHorizontalHeaderLabels({QStringLiteral("Nomor"), QStringLiteral("Nama Item"), QStringLiteral("Jumlah"),
                                           QStringLiteral("Harga"), QStringLiteral("Discount"), QStringLiteral("Subtotal")});
    GridDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDetail->verticalHeader()->setVisible(false);
    GridDetail->horizontalHeader()->setSectionResizeMode(ColNama, QHeaderView::Stretch);
    detail->addWidget(GridDetail, 1);
    auto *totalRow = new QHBoxLayout;
    edTotal = named(new QLineEdit, "edTotal");
    edTotal->setReadOnly(true);
    edTotal->setAlignment(Qt::AlignRight);
    edTotal->setFocusPolicy(Qt::NoFocus);
    auto *lblTotal = new QLabel(QStringLiteral("TOTAL"), grpDetail);
    lblTotal->setBuddy(edTotal);
    totalRow->addStretch();
    totalRow->addWidget(lblTotal);
    totalRow->addWidget(edTotal);
    detail->addLayout(totalRow);
    static_cast<QVBoxLayout *>(Panel2->layout())->addWidget(grpDetail, 1);
    grpDetail->setEnabled(false);

    // Clicks on the checkbox turn the item section on or off, and the buttons add or remove lines.
    // itemChanged also fires while showLines fills the grid; cellEdited ignores those through
    // m_showing.
    connect(cekboxDetail, &QCheckBox::clicked, this, guarded(this, &TfrmTransKasKeluar::detailClicked));
    connect(BtnTambah, &QPushButton::clicked, this, guarded(this, &TfrmTransKasKeluar::tambahItem));
    connect(BtnHapus, &QPushButton::clicked, this, guarded(this, &TfrmTransKasKeluar::hapusItem));
    connect(GridDetail, &QTableWidget::itemChanged, this, guarded(this, &TfrmTransKasKeluar::cellEdited));
    // Shows an empty grid and a zero total from the first showing onward.
    showLines();
}

void TfrmTransKasKeluar::reset()
{
    // An edited voucher keeps the date it was stored with.
    if (m_addMode)
        edTanggal->setDate(QDate::currentDate());
    // The chosen expense type is saved around setLookup and put back, so re-reading the types
    // keeps the choice.
    const QVariant biaya = cbbBiaya->keyValue();
    cbbBiaya->setLookup(qryBiaya, QStringLiteral("idbiaya"), QStringLiteral("biaya"));
    cbbBiaya->setKeyValue(biaya);
    const int idkas = kas->idkas();
    kas->reload();
    // An id of 0 or below means no account was chosen, so the lookup is cleared instead of
    // selecting one.
    if (idkas > 0)
        kas->select(idkas);
    else
        kas->clear();
    clearLines();
}

void TfrmTransKasKeluar::clearLines()
{
    m_lines.clear();
    m_nextNomor = 1;
    showLines();
}

// Fills the inputs from the document as the list read it. The stored header loaded into stored is
// not used; only its lines are.
void TfrmTransKasKeluar::prepare(bool addMode, const KasKeluarDoc &asRead)
{
    m_addMode = addMode;
    m_asRead = asRead;
    reset();
    if (addMode)
        return;
    edTanggal->setDate(asRead.tanggal);
    edNoNota->setText(asRead.nonota);
    edNamaTrans->setText(asRead.namatransaksi);
    edCatatan->setText(asRead.catatan);
    cbbBiaya->setKeyValue(asRead.idbiaya);
    kas->select(asRead.idkas);
    edJumlahBiaya->setValue(asRead.jumlahbiaya);
    KasKeluarDoc stored;
    KasKeluar::load(asRead.nobukti, stored, &m_lines);
    for (const KasKeluarLine &l : std::as_const(m_lines))
        m_nextNomor = std::max(m_nextNomor, l.nomor_item + 1);
    // A voucher with stored lines opens itemised, with the amount locked to their total.
    cekboxDetail->setChecked(!m_lines.isEmpty());
    grpDetail->setEnabled(!m_lines.isEmpty());
    edJumlahBiaya->setEnabled(m_lines.isEmpty());
    showLines();
}

void TfrmTransKasKeluar::detailClicked()
{
    const bool on = cekboxDetail->isChecked();
    grpDetail->setEnabled(on);
    edJumlahBiaya->setEnabled(!on);
    // Without item lines the amount is typed again; it keeps its value, and
    // the voucher its date.
    if (!on)
        clearLines();
}

void TfrmTransKasKeluar::showLines()
{
    // Each setItem below raises itemChanged; this flag makes cellEdited ignore those signals.
    m_showing = true;
    GridDetail->setRowCount(m_lines.size());
    for (int r = 0; r < m_lines.size(); ++r) {
        const KasKeluarLine &l = m_lines[r];
        const QStringList cells{QString::number(l.nomor_item), l.nama_item, formatAmount(l.jumlah),
                                formatAmount(l.harga), formatAmount(l.discount_item), formatAmount(l.subtotal())};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == ColNomor || c == ColSubtotal)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c != ColNama)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridDetail->setItem(r, c, item);
        }
    }
    const double total = totalOfLines(m_lines);
    edTotal->setText(formatAmount(total));
    // With item lines the voucher amount is their total.
    if (cekboxDetail->isChecked())
        edJumlahBiaya->setValue(total);
    m_showing = false;
}

// The price within its column and the discount per unit from 0 to the
// price, as the till bounds its own: no line lowers the voucher amount.
void TfrmTransKasKeluar::checkLine(const KasKeluarLine &line, bool typedInInputs)
{
    // The price must lie within the stored column's bounds, cut down to non-negative values. A
    // refusal ends the action by exception, which cellEdited catches as EAbort, so a refused line
    // never reaches m_lines.
    const NumberBounds price = ColumnBounds(QStringLiteral("pengeluaran_detail"), QStringLiteral("harga")).nonNegative();
    if (!price.holds(line.harga)) {
        // Focus moves only when the figures came from the inputs, so a grid correction leaves
        // focus in the grid.
        if (typedInInputs)
            edHarga->setFocus();
        WarnAndAbort(price.refusal(QStringLiteral("Harga"), line.harga));
    }
    // A discount equal to the price passes: harga 10000 and discount_item 10000 make a free item.
    if (line.discount_item < 0 || line.discount_item > line.harga) {
        if (typedInInputs)
            edDiscount->setFocus();
        WarnAndAbort(line.discount_item < 0 ? MsgDiskonKurangDariNol : MsgDiskonMelebihiHarga);
    }
}

void TfrmTransKasKeluar::tambahItem()
{
    RequireText(edNamaItem, QStringLiteral("Nama Item"));
    // Empty text converts to 0 and is refused like any count of 0 or below.
    RequireFilled(edJmlItem, QStringLiteral("Jumlah Item"), edJmlItem->text().toLongLong() <= 0);
    RequireFilled(edHarga, QStringLiteral("Harga Satuan"), edHarga->value() <= 0);
    // Price and discount are rounded to whole units before the checks; 1250.6 becomes 1251. The
    // number advances only after the line passes checkLine.
    const KasKeluarLine line{m_nextNomor, edNamaItem->text(), double(edJmlItem->text().toLongLong()),
                             std::round(edHarga->value()), std::round(edDiscount->value())};
    checkLine(line, true);
    m_lines.append(line);
    ++m_nextNomor;
    showLines();
    edNamaItem->clear();
    edJmlItem->clear();
    edHarga->setValue(0);
    edDiscount->setValue(0);
    edNamaItem->setFocus();
}

void TfrmTransKasKeluar::hapusItem()
{
    // With no lines, the warning points at the item name input.
    RequireFilled(edNamaItem, QStringLiteral("Item detail"), m_lines.isEmpty());
    const int row = GridDetail->currentRow();
    // With no selected row, nothing is removed. After showLines, grid rows match m_lines one to
    // one, so the row indexes m_lines.
    if (row < 0 || row >= m_lines.size())
        return;
    // The other lines keep their numbers.
    m_lines.removeAt(row);
    showLines();
}

// A corrected cell goes through the same checks as a new line; a value they
// refuse puts the old one back.
void TfrmTransKasKeluar::cellEdited(QTableWidgetItem *item)
{
    // The grid can be mid-rebuild (m_showing), or the row can lie outside m_lines; such changes
    // are ignored.
    if (m_showing || item->row() >= m_lines.size())
        return;
    // Whatever the outcome, the grid shows the lines as they stand after it.
    QMetaObject::invokeMethod(this, [this] { showLines(); }, Qt::QueuedConnection);
    // The change goes to a copy, which is stored only if checkLine accepts it.
    KasKeluarLine line = m_lines[item->row()];
    const QString typed = item->text().trimmed();
    bool ok = true;
    const double number = parseNumber(typed, &ok);
    switch (item->column()) {
    case ColNama:
        if (!typed.isEmpty())
            line.nama_item = typed.left(50);
        break;
    case ColJumlah:
        // The count must be a positive whole number below 1e8. Text such as "2.5" leaves the count
        // unchanged, and the rebuild shows the old value again.
        if (ok && number > 0 && number == std::floor(number) && number < 1e8)
            line.jumlah = number;
        break;
    case ColHarga:
        if (ok && number > 0)
            line.harga = std::round(number);
        break;
    case ColDiscount:
        // Any number is taken here and checkLine bounds it: 12000 against a price of 10000 warns
        // MsgDiskonMelebihiHarga and keeps the line.
        if (ok)
            line.discount_item = std::round(number);
        break;
    default:
        break;
    }
    try {
        checkLine(line, false);
    } catch (const EAbort &) {
        return; // refused: the warning has been shown, the line stays as it was
    }
    m_lines[item->row()] = line;
}

void TfrmTransKasKeluar::btnSimpanClick()
{
    RequireText(edNoNota, QStringLiteral("Nomor Bukti"));
    RequireText(edNamaTrans, QStringLiteral("Nama Transaksi"));
    RequireFilled(cbbBiaya, QStringLiteral("Jenis Biaya"), cbbBiaya->keyValue().isNull());
    RequireFilled(cbbKas, QStringLiteral("Alokasi Kas Keluar"), kas->idkas() <= 0);
    // Unticked, the voucher is saved with no lines.
    const QVector<KasKeluarLine> lines = cekboxDetail->isChecked() ? m_lines : QVector<KasKeluarLine>();
    // Itemised, the amount is the total of the lines; otherwise it is the typed amount.
    const double amount = lines.isEmpty() ? edJumlahBiaya->value() : totalOfLines(lines);
    RequireFilled(edJumlahBiaya, QStringLiteral("Jumlah Biaya"), amount <= 0);

    // Starting from m_asRead keeps nobukti and anything else the inputs do not hold; in add mode
    // that is an empty document.
    KasKeluarDoc doc = m_asRead;
    doc.nonota = edNoNota->text();
    doc.namatransaksi = edNamaTrans->text();
    doc.tanggal = edTanggal->date();
    doc.idbiaya = cbbBiaya->keyValue().toInt();
    doc.idkas = kas->idkas();
    // The user who saves is recorded, not the one who entered the voucher.
    doc.iduser = CurrentUser.iduser;
    doc.catatan = edCatatan->text();
    doc.jumlahbiaya = amount;
    // A refusal ends the action inside saveAndConfirm, so the steps below run only after a
    // committed save.
    saveAndConfirm([&] {
        if (m_addMode)
            KasKeluar::add(doc, lines);
        else
            KasKeluar::edit(m_asRead, doc, lines);
    });
    // A saved edit closes the form, so the old voucher is given back once
    // only; after a new one the form waits for the next, with no amount
    // left to be booked a second time.
    if (m_addMode) {
        // reset keeps the header inputs for the next voucher, and the amount is zeroed.
        reset();
        edJumlahBiaya->setValue(0);
    } else {
        accept();
    }
}

void ShowTransKasKeluar(bool addMode, const KasKeluarDoc &asRead)
{
    ShowCashEntry<TfrmTransKasKeluar>(QStringLiteral("frmTransKasKeluar"), addMode, asRead);
}

} // namespace Kandira
