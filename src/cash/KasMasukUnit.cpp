/*
 * Builds and runs the entry window for one cash receipt. The constructor lays out the inputs,
 * prepare() fills them for add or edit mode, and btnSimpanClick() checks them, copies them into a
 * KasMasukDoc and passes it to KasMasuk::add or KasMasuk::edit. prepare() keeps the receipt as
 * read, so an edit can hand over both the old and the new document. After a save, add mode empties
 * the form for the next receipt and edit mode closes it.
 */
#include "KasMasukUnit.h"

#include "CurrentUser.h"
#include "FormHelpers.h"

namespace Kandira {

TfrmTransKasMasuk::TfrmTransKasMasuk(QWidget *parent) : TfrmTransaksi(parent)
{
    setWindowTitle(QStringLiteral("Transaksi Kas Masuk"));
    resize(480, 380);
    QFormLayout *form = addInputGroup(this, QStringLiteral("Input Transaksi"), QStringLiteral("Input Transaksi Kas Masuk"));
    // Sets the object name and returns the same pointer with the type it was given, so each widget
    // is created, named and assigned in one line.
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    edtTanggal = named(new DateEdit, "edtTanggal");
    edtNoRef = named(new QLineEdit, "edtNoRef");
    edtNoRef->setMaxLength(20);
    edtTerimaDari = named(new QLineEdit, "edtTerimaDari");
    edtTerimaDari->setMaxLength(50);
    edtUntukPembayaran = named(new QLineEdit, "edtUntukPembayaran");
    edtUntukPembayaran->setMaxLength(50);
    // The account picker builds its own combo and row widget. edtKas keeps the combo so the checks
    // and the label buddy can refer to it directly.
    kas = new KasLookup(this, QStringLiteral("edtKas"));
    edtKas = kas->combo;
    edtJumlahNominal = named(new MoneyEdit, "edtJumlahNominal");
    edtJumlahNominal->setColumn(QStringLiteral("pemasukan"), QStringLiteral("jumlahnominal"));
    Memo1 = named(new QPlainTextEdit, "Memo1");
    form->addRow(QStringLiteral("Tanggal :"), edtTanggal);
    form->addRow(QStringLiteral("No. Referensi :"), edtNoRef);
    form->addRow(QStringLiteral("Terima Dari :"), edtTerimaDari);
    form->addRow(QStringLiteral("Untuk Pembayaran :"), edtUntukPembayaran);
    form->addRow(QStringLiteral("Alokasi Kas :"), kas->row());
    // The form row holds the picker's container widget, not the combo, so the label's buddy is
    // pointed at the combo to let the label's shortcut reach the input.
    qobject_cast<QLabel *>(form->labelForField(kas->row()))->setBuddy(edtKas);
    form->addRow(QStringLiteral("Jumlah Nominal :"), edtJumlahNominal);
    form->addRow(QStringLiteral("Catatan :"), Memo1);
}

void TfrmTransKasMasuk::reset()
{
    // The accounts are read again before the choice is cleared, so accounts added since the form
    // last opened are offered.
    kas->reload();
    edtTanggal->setDate(QDate::currentDate());
    edtNoRef->clear();
    edtTerimaDari->clear();
    edtUntukPembayaran->clear();
    kas->clear();
    edtJumlahNominal->setValue(0);
    Memo1->clear();
}

void TfrmTransKasMasuk::prepare(bool addMode, const KasMasukDoc &asRead)
{
    // reset() runs in both modes so nothing from a previous receipt survives. In add mode, the
    // cleared form with today's date is the whole preparation.
    reset();
    m_addMode = addMode;
    // This is stored even in add mode, where it is an empty document, because btnSimpanClick()
    // builds the new document on top of it.
    m_asRead = asRead;
    if (addMode)
        return;
    edtTanggal->setDate(asRead.tanggal);
    edtNoRef->setText(asRead.noreferensi);
    edtTerimaDari->setText(asRead.terimadari);
    edtUntukPembayaran->setText(asRead.untukpembayaran);
    kas->select(asRead.idkas);
    edtJumlahNominal->setValue(asRead.jumlahnominal);
    Memo1->setPlainText(asRead.catatan);
}

void TfrmTransKasMasuk::btnSimpanClick()
{
    RequireText(edtTerimaDari, QStringLiteral("Terima dari"));
    RequireText(edtUntukPembayaran, QStringLiteral("Untuk pembayaran"));
    RequireFilled(edtKas, QStringLiteral("Alokasi Kas"), kas->idkas() <= 0);
    RequireFilled(edtJumlahNominal, QStringLiteral("Jumlah Nominal"), edtJumlahNominal->value() <= 0);

    // Starting from the document as read keeps any field the form does not set.
    KasMasukDoc doc = m_asRead;
    doc.tanggal = edtTanggal->date();
    doc.noreferensi = edtNoRef->text();
    doc.terimadari = edtTerimaDari->text();
    doc.untukpembayaran = edtUntukPembayaran->text();
    doc.idkas = kas->idkas();
    doc.jumlahnominal = edtJumlahNominal->value();
    doc.catatan = Memo1->toPlainText();
    // The operator who saves stamps the document, replacing the iduser that was read.
    doc.iduser = CurrentUser.iduser;
    // The lambda captures doc and m_addMode by reference. An edit passes the receipt as read
    // beside the new one.
    saveAndConfirm([&] {
        if (m_addMode)
            KasMasuk::add(doc);
        else
            KasMasuk::edit(m_asRead, doc);
    });
    // An edit is done once saved: the form closes, so a second Save cannot
    // reverse the old receipt again.
    if (m_addMode)
        reset();
    else
        accept();
}

void ShowTransKasMasuk(bool addMode, const KasMasukDoc &asRead)
{
    ShowCashEntry<TfrmTransKasMasuk>(QStringLiteral("frmTransKasMasuk"), addMode, asRead);
}

} // namespace Kandira
