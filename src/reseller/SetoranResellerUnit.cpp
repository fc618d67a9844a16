/*
 * Builds and drives the reseller deposit window. A header picks a date, a position and an
 * employee. Proses fills two line models, sold and returned, from SetoranGoods::collect, and the
 * payment box shows figures computed from a SetoranDraft. Each edit of the lines, the commission,
 * the transport or the amount paid goes through showFigures, which rebuilds the draft from the
 * widgets, so the form keeps no running totals. The header stays locked between Proses and
 * Bersihkan or a save, so the lines stay tied to the employee and date shown. Saving goes through
 * SaveSetoran, and the saved number is kept for the note.
 */
#include "SetoranResellerUnit.h"

#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "Query.h"
#include "ReportEngine.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Kandira {

namespace {

// Makes a caption whose buddy is the given input, so a mnemonic in the caption text, if there is
// one, moves focus to that input.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Amounts are never below zero: the inputs take digits and separators only.
void wholeAmounts(MoneyEdit *edit)
{
    // The pattern also matches the empty text, so a field may be cleared; the validator is
    // parented to the edit, which owns it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
}

// Computed figures are shown, not typed: read-only, and NoFocus keeps Tab and clicks from landing
// on them.
MoneyEdit *readOnlyAmount(MoneyEdit *edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// These are the names of the quantity columns of the two models; declareLines branches on which of
// the two it receives.
const QString Sold = QStringLiteral("stok_terjual");
const QString Returned = QStringLiteral("stok_retur");

} // namespace

TfrmSetoranReseller::TfrmSetoranReseller(QWidget *parent) : TfrmTransaksi(parent)
{
    setWindowTitle(QStringLiteral("Setoran Reseller"));
    // The queries exist before buildInputs, and RefreshForm later binds them to the lookup combos;
    // the :idjabatan parameter of qryKaryawan is set by positionChanged.
    qryJabatan = new Query(this);
    qryJabatan->setSql(QStringLiteral("select * from jabatan;"));
    qryKaryawan = new Query(this);
    // The NIK beside the name tells two employees of one name apart.
    qryKaryawan->setSql(QStringLiteral("select idkaryawan, nama, nik, concat(nama, ' - ', nik) as namanik "
                                       "from karyawan where idjabatan=:idjabatan order by nama, nik;"));
    qryKas = new Query(this);
    qryKas->setSql(QStringLiteral("select * from kas;"));
    // Both models must exist before buildInputs, which hands them to declareLines to set up their
    // columns and checks.
    m_sold = new DocumentLinesModel(this);
    m_retur = new DocumentLinesModel(this);
    // Every connection below needs widgets made here, m_komisi included, so buildInputs must run
    // first.
    buildInputs(Panel2);
    btnSimpan->setText(QStringLiteral("Save"));
    btnBatal->setText(QStringLiteral("Cancel"));
    connect(btnProses, &QPushButton::clicked, this, guarded([this] { proses(); }));
    connect(btnBersihkan, &QPushButton::clicked, this, guarded([this] { bersihkan(); }));
    connect(edtJabatan, &QComboBox::currentIndexChanged, this, guarded([this] { positionChanged(); }));
    // The commission base is the sum of the sold subtotals only; returns do not count. Example:
    // sold lines of 37500 and 12500 give a base of 50000, then the figures are shown again.
    connect(m_sold, &DocumentLinesModel::linesChanged, this, guarded([this] {
        m_komisi->setBase(m_sold->sum(QStringLiteral("subtotal")));
        showFigures();
    }));
    connect(m_komisi, &DiscountInputs::changed, this, guarded([this] { showFigures(); }));
    connect(edtTransport, &QLineEdit::textEdited, this, guarded([this] { showFigures(); }));
    connect(edtTotalBayar, &QLineEdit::textEdited, this, guarded([this] { showFigures(); }));
    // Each grid shows the logo for the expiry of its current row; grid and picture are copied into
    // the capture because structured bindings cannot be captured by name before C++20.
    for (auto [grid, picture] : {std::pair{DBAdvGrid1, imgExpired1}, std::pair{DBAdvGrid2, imgExpired2}}) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                guarded([this, grid = grid, picture = picture] { showLogo(grid, picture); }));
    }
}

void TfrmSetoranReseller::buildInputs(QWidget *panel)
{
    auto *column = new QVBoxLayout(panel);
    auto *heading = new QLabel(QStringLiteral("Transaksi Setoran Reseller"), panel);
    heading->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    column->addWidget(heading);

    m_header = new QGroupBox(panel);
    auto *head = new QGridLayout(m_header);
    edtTanggal = named(new DateEdit(m_header), "edtTanggal");
    edtJabatan = named(new DbLookupCombo(m_header), "edtJabatan");
    edtKaryawan = named(new DbLookupCombo(m_header), "edtKaryawan");
    btnProses = named(new QPushButton(QStringLiteral("Proses"), panel), "btnProses");
    btnBersihkan = named(new QPushButton(QStringLiteral("Bersihkan"), panel), "btnBersihkan");
    head->addWidget(caption(QStringLiteral("Tanggal"), edtTanggal, m_header), 0, 0);
    head->addWidget(edtTanggal, 0, 1);
    head->addWidget(caption(QStringLiteral("Jabatan"), edtJabatan, m_header), 1, 0);
    head->addWidget(edtJabatan, 1, 1);
    head->addWidget(caption(QStringLiteral("Karyawan"), edtKaryawan, m_header), 2, 0);
    head->addWidget(edtKaryawan, 2, 1);
    head->setColumnStretch(1, 1);
    auto *headRow = new QHBoxLayout;
    headRow->addWidget(m_header, 1);
    auto *headButtons = new QVBoxLayout;
    headButtons->addWidget(btnProses);
    headButtons->addWidget(btnBersihkan);
    headButtons->addStretch(1);
    headRow->addLayout(headButtons);
    column->addLayout(headRow);

    // Wraps a grid in a titled box with a fixed 90 by 90 framed picture beside it; picture is a
    // reference, so the member pointer passed in is set here.
    auto gridWithLogo = [&](const QString &title, LinesGrid *grid, QLabel *&picture, const char *pictureName) {
        auto *box = new QGroupBox(title, panel);
        auto *row = new QHBoxLayout(box);
        row->addWidget(grid, 1);
        auto *side = new QVBoxLayout;
        picture = named(new QLabel(box), pictureName);
        picture->setFixedSize(90, 90);
        picture->setFrameShape(QFrame::Box);
        picture->setAlignment(Qt::AlignCenter);
        side->addWidget(new QLabel(QStringLiteral("Simbol Expired date"), box));
        side->addWidget(picture);
        side->addStretch(1);
        row->addLayout(side);
        column->addWidget(box, 1);
    };
    // Both grids come from the same declareLines; only the quantity field, Sold or Returned, makes
    // them differ.
    DBAdvGrid1 = declareLines(m_sold, Sold, panel);
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    gridWithLogo(QStringLiteral("Setoran hasil penjualan Reseller"), DBAdvGrid1, imgExpired1, "imgExpired1");
    DBAdvGrid2 = declareLines(m_retur, Returned, panel);
    DBAdvGrid2->setObjectName(QStringLiteral("DBAdvGrid2"));
    gridWithLogo(QStringLiteral("Produk yang diretur"), DBAdvGrid2, imgExpired2, "imgExpired2");

    auto *pay = new QGroupBox(QStringLiteral("Total Pembayaran"), panel);
    auto *g = new QGridLayout(pay);
    edtAlokasiKas = named(new DbLookupCombo(pay), "edtAlokasiKas");
    // Total penjualan, total setoran and hutang bayar are read-only; showFigures writes them from
    // the draft's figures.
    edtTotalJual = named(readOnlyAmount(new MoneyEdit(pay)), "edtTotalJual");
    edtTotalJual->setColumn(QStringLiteral("reseller_setoran"), QStringLiteral("total_penjualan"));
    edtKomisiPersentase = named(new QLineEdit(pay), "edtKomisiPersentase");
    edtKomisiNominal = named(new MoneyEdit(pay), "edtKomisiNominal");
    wholeAmounts(edtKomisiNominal);
    edtKomisiNominal->setColumn(QStringLiteral("reseller_setoran"), QStringLiteral("komisi_nominal"));
    // m_komisi reads both commission fields; the constructor feeds it the sold subtotal as its
    // base and listens to its changed signal.
    m_komisi = new DiscountInputs(edtKomisiPersentase, edtKomisiNominal, nullptr, nullptr, this);
    edtTransport = named(new MoneyEdit(pay), "edtTransport");
    wholeAmounts(edtTransport);
    edtTransport->setColumn(QStringLiteral("reseller_setoran"), QStringLiteral("biaya_transport"));
    edtTotalSetoran = named(readOnlyAmount(new MoneyEdit(pay)), "edtTotalSetoran");
    edtTotalBayar = named(new MoneyEdit(pay), "edtTotalBayar");
    wholeAmounts(edtTotalBayar);
    edtTotalBayar->setColumn(QStringLiteral("reseller_setoran"), QStringLiteral("total_bayar"));
    edtHutangBayar = named(readOnlyAmount(new MoneyEdit(pay)), "edtHutangBayar");
    g->addWidget(caption(QStringLiteral("Alokasi Kas"), edtAlokasiKas, pay), 0, 0);
    g->addWidget(edtAlokasiKas, 0, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Total Penjualan"), edtTotalJual, pay), 1, 0);
    g->addWidget(edtTotalJual, 1, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Komisi (%)"), edtKomisiPersentase, pay), 2, 0);
    g->addWidget(edtKomisiPersentase, 2, 1);
    g->addWidget(edtKomisiNominal, 2, 2);
    // The amount has no caption of its own on screen; screen readers get one.
    edtKomisiNominal->setAccessibleName(QStringLiteral("Komisi (Rp)"));
    g->addWidget(caption(QStringLiteral("Biaya Transport"), edtTransport, pay), 3, 0);
    g->addWidget(edtTransport, 3, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Total Setoran"), edtTotalSetoran, pay), 4, 0);
    g->addWidget(edtTotalSetoran, 4, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Total Bayar"), edtTotalBayar, pay), 5, 0);
    g->addWidget(edtTotalBayar, 5, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Hutang Bayar"), edtHutangBayar, pay), 6, 0);
    g->addWidget(edtHutangBayar, 6, 1, 1, 2);
    column->addWidget(pay);

    // The tab order follows the work: header, buttons, the two grids, then the payment inputs; the
    // read-only totals take no focus and are left out.
    setTabOrder(edtTanggal, edtJabatan);
    setTabOrder(edtJabatan, edtKaryawan);
    setTabOrder(edtKaryawan, btnProses);
    setTabOrder(btnProses, btnBersihkan);
    setTabOrder(btnBersihkan, DBAdvGrid1);
    setTabOrder(DBAdvGrid1, DBAdvGrid2);
    setTabOrder(DBAdvGrid2, edtAlokasiKas);
    setTabOrder(edtAlokasiKas, edtKomisiPersentase);
    setTabOrder(edtKomisiPersentase, edtKomisiNominal);
    setTabOrder(edtKomisiNominal, edtTransport);
    setTabOrder(edtTransport, edtTotalBayar);
    setTabOrder(edtTotalBayar, btnSimpan);
    setTabOrder(btnSimpan, btnBatal);
    resize(900, 720);
}

LinesGrid *TfrmSetoranReseller::declareLines(DocumentLinesModel *model, const QString &quantityField, QWidget *parent)
{
    // The grids title their columns with the field names, "Expired" apart.
    auto field = [](const QString &name, int width, const QString &format = QString(), bool editable = false) {
        // A column is read-only unless editable is passed; only the quantity column of each grid
        // is typed into.
        return LineColumn{name, name, width, format, editable};
    };
    QList<LineColumn> columns{
        field(QStringLiteral("kodebarang"), 80),
        field(QStringLiteral("namabarang"), 170),
        {QStringLiteral("expired_tanggal"), QStringLiteral("Expired"), 85},
        field(QStringLiteral("hargajual"), 75, QStringLiteral(",0")),
    };
    // The sold grid also shows the held stock and what is left of it; the return grid shows only
    // the returned quantity.
    if (quantityField == Sold) {
        columns << field(QStringLiteral("stok_lama"), 65) << field(Sold, 80, QString(), true)
                << field(QStringLiteral("stok_sisa"), 65);
        model->setComputed(QStringLiteral("stok_sisa"), [](const DocumentLinesModel::Line &l) {
            // Example: stok_lama 10 and stok_terjual 3 give stok_sisa 7.
            return QVariant(l.value("stok_lama").toInt() - l.value(Sold).toInt());
        });
    } else {
        columns << field(Returned, 80, QString(), true);
    }
    columns << field(QStringLiteral("subtotal"), 90, QStringLiteral(",0"));
    model->setColumns(columns);
    // Lines are keyed by code, expiry date and price together, so one product held at two expiry
    // dates or two prices stays as two lines.
    model->setKeyFields({QStringLiteral("kodebarang"), QStringLiteral("expired_tanggal"), QStringLiteral("hargajual")});
    // Sold lines and returns are stored in different tables, chosen by the quantity field.
    model->setStoredIn(quantityField == Sold ? QStringLiteral("reseller_setoran_detail") : QStringLiteral("reseller_retur"));
    model->setComputed(QStringLiteral("subtotal"), [quantityField](const DocumentLinesModel::Line &l) {
        // The quantity is read as a whole number and the price as a double. Example: 3 sold at
        // 12500 give a subtotal of 37500; in the return grid the returned quantity is used
        // instead.
        return QVariant(l.value(quantityField).toInt() * l.value("hargajual").toDouble());
    });
    // Every typed quantity passes checkLine with the grid's own quantity field.
    model->setLineCheck([this, quantityField](DocumentLinesModel::Line &line, int) { checkLine(quantityField, line); });
    auto *grid = new LinesGrid(parent);
    grid->setLinesModel(model);
    return grid;
}

// One check for every typed quantity: within nothing and what the employee
// held when the goods were collected. The save checks it again under lock.
void TfrmSetoranReseller::checkLine(const QString &quantityField, DocumentLinesModel::Line &line)
{
    // A value that is not a number reads as 0 through toInt, and 0 passes both tests below.
    const int jumlah = line.value(quantityField).toInt();
    if (jumlah < 0)
        WarnAndAbort(QStringLiteral("Jumlah tidak boleh kurang dari 0!"));
    // Example: with stok_lama 5, typing 7 warns with the product, its expiry and the 5 held; 0
    // always passes, even when nothing is held.
    if (jumlah > 0 && jumlah > line.value("stok_lama").toInt())
        WarnAndAbort(ResellerStockShortageText(line.value("kodebarang").toString(),
                                               line.value("namabarang").toString(),
                                               line.value("expired_tanggal").toDateTime(),
                                               line.value("stok_lama").toInt()));
}

void TfrmSetoranReseller::RefreshForm()
{
    // Resets the form for a new deposit. m_logos and both pictures are cleared with the lines, so
    // no logo outlives its rows.
    edtTanggal->setDate(QDate::currentDate());
    m_sold->clear();
    m_retur->clear();
    m_logos.clear();
    imgExpired1->clear();
    imgExpired2->clear();
    edtJabatan->setLookup(qryJabatan, QStringLiteral("idjabatan"), QStringLiteral("jabatan"));
    // Called directly so the employee list is rebuilt for whatever position the lookup leaves
    // selected, whether or not setLookup signals a change.
    positionChanged();
    edtAlokasiKas->setLookup(qryKas, QStringLiteral("idkas"), QStringLiteral("kas"));
    // The first cash account is preselected when there is one; with none, the allocation stays
    // empty for the check in btnSimpanClick.
    if (edtAlokasiKas->count() > 0)
        edtAlokasiKas->setCurrentIndex(0);
    m_komisi->clear();
    // After clearing, the percent field shows the text for 0 percent rather than staying blank.
    edtKomisiPersentase->setText(DiscountInputs::percentText(0));
    edtTransport->clear();
    edtTotalBayar->clear();
    // The header opens and Proses is offered; Bersihkan is enabled only once lines are loaded.
    m_header->setEnabled(true);
    btnProses->setEnabled(true);
    btnBersihkan->setEnabled(false);
    // Shows the figures for the emptied draft, so the totals match no lines.
    showFigures();
}

void TfrmSetoranReseller::choose(int idjabatan, int idkaryawan)
{
    {
        // One reading of the employees, below, rather than one per signal.
        const QSignalBlocker quiet(edtJabatan);
        edtJabatan->setKeyValue(idjabatan > 0 ? QVariant(idjabatan) : QVariant());
    }
    // The employee key must be set after positionChanged, which loads the list and clears the
    // choice; set earlier, it would be erased. A key of 0 or less selects nothing.
    positionChanged();
    edtKaryawan->setKeyValue(idkaryawan > 0 ? QVariant(idkaryawan) : QVariant());
}

void TfrmSetoranReseller::positionChanged()
{
    const QVariant id = edtJabatan->keyValue();
    if (id.isNull()) {
        // No position, no employees: nothing to ask the server now, and an
        // empty list should the user open it.
        qryKaryawan->setParam(QStringLiteral("idjabatan"), 0);
        edtKaryawan->clear();
        return;
    }
    // The parameter is set before setLookup, so the list is read for the new position.
    qryKaryawan->setParam(QStringLiteral("idjabatan"), id);
    edtKaryawan->setLookup(qryKaryawan, QStringLiteral("idkaryawan"), QStringLiteral("namanik"));
    // After a position change no employee is chosen, so an employee of another position cannot
    // stay selected.
    edtKaryawan->setKeyValue(QVariant());
}

void TfrmSetoranReseller::proses()
{
    // RequireFilled receives whether the employee is missing; with one chosen, collect gathers the
    // goods for that employee and the date shown.
    const QVariant karyawan = edtKaryawan->keyValue();
    RequireFilled(edtKaryawan, QStringLiteral("Karyawan"), karyawan.isNull());
    const SetoranGoods goods = SetoranGoods::collect(karyawan.toInt(), edtTanggal->date());
    // Each model is emptied and refilled. The quantity column starts at the collected jumlah, and
    // stok_lama is the ceiling that checkLine keeps.
    auto fill = [](DocumentLinesModel *model, const QVector<SetoranLine> &lines, const QString &field) {
        model->clear();
        for (const SetoranLine &l : lines)
            model->addLine({{"kodebarang", l.kodebarang},
                            {"namabarang", l.namabarang},
                            {"expired_tanggal", l.expired_tanggal},
                            {"hargajual", l.hargajual},
                            {"stok_lama", l.stok_lama},
                            {field, l.jumlah}});
    };
    fill(m_sold, goods.terjual, Sold);
    fill(m_retur, goods.retur, Returned);
    // The logos come with the goods and are looked up by day of month in showLogo.
    m_logos = goods.logos;
    // Each non-empty grid starts on its first row, so showLogo below has a current row to show.
    for (LinesGrid *grid : {DBAdvGrid1, DBAdvGrid2}) {
        if (grid->linesModel()->count() > 0)
            grid->setCurrentIndex(grid->linesModel()->index(0, 0));
        // Typing only where there are lines.
        grid->setEditTriggers(grid->linesModel()->isEmpty() ? QAbstractItemView::NoEditTriggers
                                                            : QAbstractItemView::DoubleClicked
                                                                  | QAbstractItemView::EditKeyPressed
                                                                  | QAbstractItemView::AnyKeyPressed);
    }
    showLogo(DBAdvGrid1, imgExpired1);
    showLogo(DBAdvGrid2, imgExpired2);
    // The header is locked so the lines stay tied to this employee and date until Bersihkan or a
    // save.
    m_header->setEnabled(false);
    btnProses->setEnabled(false);
    btnBersihkan->setEnabled(true);
    (m_sold->isEmpty() ? static_cast<QWidget *>(edtAlokasiKas) : DBAdvGrid1)->setFocus();
}

void TfrmSetoranReseller::bersihkan()
{
    // Drops the loaded lines and unlocks the header but keeps the chosen position and employee.
    // Commission, transport and amount paid are left as they are, which is why a save clears the
    // amount paid itself.
    m_sold->clear();
    m_retur->clear();
    m_logos.clear();
    imgExpired1->clear();
    imgExpired2->clear();
    edtTanggal->setDate(QDate::currentDate());
    m_header->setEnabled(true);
    btnProses->setEnabled(true);
    btnBersihkan->setEnabled(false);
    showFigures();
}

void TfrmSetoranReseller::showLogo(LinesGrid *grid, QLabel *picture)
{
    // A grid with no current row gives row -1, which the range test turns away, so the picture is
    // cleared.
    const int row = grid->currentIndex().row();
    const LinesModel *model = grid->linesModel();
    QPixmap logo;
    if (row >= 0 && row < model->count())
        logo.loadFromData(m_logos.value(model->value(row, QStringLiteral("expired_tanggal")).toDateTime().date().day()));
    if (logo.isNull())
        picture->clear();
    else
        picture->setPixmap(logo.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QVector<SetoranLine> TfrmSetoranReseller::lines(const DocumentLinesModel *model) const
{
    // The quantity field is chosen by comparing the model with m_sold; any other model is read as
    // returns.
    const QString field = model == m_sold ? Sold : Returned;
    QVector<SetoranLine> out;
    for (const DocumentLinesModel::Line &l : model->lines()) {
        SetoranLine s;
        s.kodebarang = l.value("kodebarang").toString();
        s.namabarang = l.value("namabarang").toString();
        s.expired_tanggal = l.value("expired_tanggal").toDateTime();
        s.hargajual = l.value("hargajual").toDouble();
        s.stok_lama = l.value("stok_lama").toInt();
        // jumlah carries the typed quantity and stok_lama the held stock, so the save can check
        // them again.
        s.jumlah = l.value(field).toInt();
        out << s;
    }
    return out;
}

SetoranDraft TfrmSetoranReseller::draft() const
{
    SetoranDraft d;
    // An unset key converts to 0, so a draft can be built, and its figures shown, before an
    // employee or a cash account is chosen.
    d.header.idkaryawan = edtKaryawan->keyValue().toInt();
    d.header.tanggal = edtTanggal->date();
    d.header.idkas = edtAlokasiKas->keyValue().toInt();
    // The operator is taken from the logged-in user at the moment the draft is built.
    d.header.iduser = CurrentUser.iduser;
    d.header.komisi = m_komisi->discount();
    d.header.biaya_transport = edtTransport->value();
    d.header.total_bayar = edtTotalBayar->value();
    d.terjual = lines(m_sold);
    d.retur = lines(m_retur);
    return d;
}

// The settlement follows every change of the lines, the commission, the
// transport and the amount paid; the save computes it once more itself.
void TfrmSetoranReseller::showFigures()
{
    // No totals are kept in the form: each call rebuilds the draft from the widgets and takes its
    // figures.
    const SetoranFigures f = draft().figures();
    edtTotalJual->setValue(f.total_penjualan);
    edtTotalSetoran->setValue(f.total_setoran);
    edtHutangBayar->setValue(f.hutang_bayar);
}

void TfrmSetoranReseller::btnSimpanClick()
{
    // Both checks run before anything is stored, the employee first and then the cash allocation.
    RequireFilled(edtKaryawan, QStringLiteral("Karyawan"), edtKaryawan->keyValue().isNull());
    RequireFilled(edtAlokasiKas, QStringLiteral("Alokasi Kas"), edtAlokasiKas->keyValue().isNull());
    // SaveSetoran returns the new number, kept in m_saved for printNote and lastSaved.
    m_saved = SaveSetoran(draft());

    // Committed: the messages and the note hold no lock now.
    InformSavedAndOfferNote(m_saved, QStringLiteral("setoran"), [](const QString &no) { PrintNotaSetoran(no); });
    // The money of this deposit is not the next one's.
    edtTotalBayar->clear();
    // bersihkan empties the lines and unlocks the header but keeps the employee chosen.
    bersihkan();
    // The next deposit of the same employee is one key away; the employee
    // list is read again only when the user goes there.
    btnProses->setFocus();
}

void TfrmSetoranReseller::printNote(bool design)
{
    // The last deposit saved in this window comes first; otherwise the newest stored one, by date
    // and then by number.
    QString no = m_saved;
    if (no.isEmpty()) {
        const auto q = OpenQuery(QStringLiteral("select nonotasetoran from reseller_setoran "
                                                "order by tanggal desc, nonotasetoran desc limit 1"));
        // With no deposit stored, the number stays empty and PrintNotaSetoran returns without a
        // request.
        no = q->isEmpty() ? QString() : q->text(QStringLiteral("nonotasetoran"));
    }
    PrintNotaSetoran(no, design);
}

bool TfrmSetoranReseller::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    // Only Shift and Control are compared, so another modifier held with them, such as Alt, does
    // not stop the match.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const bool shiftCtrl = mods == (Qt::ShiftModifier | Qt::ControlModifier);
    if (shiftCtrl && (key->key() == Qt::Key_F12 || key->key() == Qt::Key_F11)) {
        // Ctrl+Shift+F12 opens the note in design mode, and Ctrl+Shift+F11 previews it.
        printNote(key->key() == Qt::Key_F12);
        return true;
    }
    const bool inGrid = focused == DBAdvGrid1 || focused == DBAdvGrid2;
    // The goods held are settled, not removed: Del does nothing here.
    if (inGrid && key->key() == Qt::Key_Delete)
        return true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Every key other than Enter, past the cases above, goes to the base form's handling.
    if (!enter)
        return TfrmTransaksi::formKeyDown(key, focused);
    // Enter moves through the payment inputs. Leaving a commission, transport or paid field
    // refreshes the figures first, so the totals are right before focus moves.
    if (focused == edtAlokasiKas || focused == edtTotalJual) {
        focusNext(true);
    } else if (focused == edtKomisiPersentase || focused == edtKomisiNominal) {
        showFigures();
        edtTransport->setFocus();
    } else if (focused == edtTransport) {
        showFigures();
        edtTotalBayar->setFocus();
    } else if (focused == edtTotalBayar) {
        showFigures();
        btnSimpan->setFocus();
    } else if (focused == btnSimpan) {
        // Enter on Save saves, and Enter on Proses loads the goods.
        save();
    } else if (focused == btnProses) {
        proses();
    } else if (focused == edtTanggal || focused == edtJabatan || focused == edtKaryawan) {
        focusNext(true);
    } else {
        // Returning false leaves Enter unhandled here.
        return false;
    }
    return true;
}

QString SaveSetoran(const SetoranDraft &draft)
{
    // Only the three refusals below are translated; the draft's own lines supply the product name
    // that the shortage error does not carry.
    try {
        return SetoranDocument::save(draft);
    } catch (const EResellerStockShortage &e) {
        // The server names the batch by its code; the user knows it by name too.
        QString nama;
        // The name comes from the last line with the code, sold lines first and then returns; with
        // no match it stays empty.
        for (const QVector<SetoranLine> *side : {&draft.terjual, &draft.retur})
            for (const SetoranLine &l : *side)
                if (l.kodebarang == e.kode())
                    nama = l.namabarang;
        WarnAndAbort(ResellerStockShortageText(e.kode(), nama, e.expired(), e.held()));
    } catch (const ESetoranRefused &e) {
        WarnAndAbort(e.text());
    } catch (const EDatabaseError &e) {
        RaiseDBError(e);
    }
}

void ShowSetoranReseller(int idjabatan, int idkaryawan)
{
    // One form per name is reused, so RefreshForm resets it before each showing.
    auto *form = findOrCreateForm<TfrmSetoranReseller>(QStringLiteral("frmSetoranReseller"));
    // An abort while refreshing or choosing is swallowed: the window still opens, with whatever
    // was set before the abort.
    try {
        form->RefreshForm();
        form->choose(idjabatan, idkaryawan);
    } catch (const EAbort &) {
    }
    form->exec();
}

bool PrintNotaSetoran(const QString &nonotasetoran, bool design)
{
    // An empty number returns false without running the report.
    if (nonotasetoran.isEmpty())
        return false;
    // One request; the engine warns "Cannot print, data not found!" for a deposit that is not there.
    return RunReport(QStringLiteral("NotaSetoran"), QStringLiteral("Nota"),
                     ReportData::fromSql(SetoranDocument::noteSql(nonotasetoran)),
                     design ? ReportMode::Design : ReportMode::Preview);
}

} // namespace Kandira
