/*
 * Builds and runs the entry window for one transfer between two cash accounts. The constructor
 * lays out the inputs, prepare() fills them for add or edit mode, and btnSimpanClick() checks them
 * and passes a MutasiKasDoc to MutasiKas::add or MutasiKas::edit. The transfer number is only
 * shown, and only for an edit. It comes from the document as read, because the saved document
 * starts from m_asRead and nonota is never set from the form.
 */
#include "MutasiKasUnit.h"

#include "CurrentUser.h"
#include "FormHelpers.h"

namespace Kandira {

TfrmTransMutasiKas::TfrmTransMutasiKas(QWidget *parent) : TfrmTransaksi(parent)
{
    setWindowTitle(QStringLiteral("Transaksi Mutasi Kas"));
    resize(460, 290);
    // Kept as a member because reset() and prepare() hide and show the number row.
    m_form = addInputGroup(this, QString(), QStringLiteral("Input Transaksi Mutasi Kas"));
    edtNoNota = new QLineEdit;
    edtNoNota->setObjectName(QStringLiteral("edtNoNota"));
    edtNoNota->setReadOnly(true);
    edtTanggal = new DateEdit;
    edtTanggal->setObjectName(QStringLiteral("edtTanggal"));
    edtNamaTrans = new QLineEdit;
    edtNamaTrans->setObjectName(QStringLiteral("edtNamaTrans"));
    edtNamaTrans->setMaxLength(50);
    sumber = new KasLookup(this, QStringLiteral("edtKasSumber"));
    tujuan = new KasLookup(this, QStringLiteral("edtKasTujuan"));
    edtKasSumber = sumber->combo;
    edtKasTujuan = tujuan->combo;
    edtJumlahNominal = new MoneyEdit;
    edtJumlahNominal->setObjectName(QStringLiteral("edtJumlahNominal"));
    edtJumlahNominal->setColumn(QStringLiteral("mutasi_kas"), QStringLiteral("jumlahnominal"));
    m_form->addRow(QStringLiteral("No. Nota :"), edtNoNota);
    m_form->addRow(QStringLiteral("Tanggal :"), edtTanggal);
    m_form->addRow(QStringLiteral("Nama Transaksi :"), edtNamaTrans);
    m_form->addRow(QStringLiteral("Kas Sumber :"), sumber->row());
    qobject_cast<QLabel *>(m_form->labelForField(sumber->row()))->setBuddy(edtKasSumber);
    m_form->addRow(QStringLiteral("Kas Tujuan :"), tujuan->row());
    qobject_cast<QLabel *>(m_form->labelForField(tujuan->row()))->setBuddy(edtKasTujuan);
    m_form->addRow(QStringLiteral("Jumlah Nominal :"), edtJumlahNominal);
}

void TfrmTransMutasiKas::reset()
{
    // Add mode has no number to show. prepare() shows the row again only for an edit.
    m_form->setRowVisible(edtNoNota, false);
    edtNoNota->clear();
    edtTanggal->setDate(QDate::currentDate());
    edtNamaTrans->clear();
    // Both pickers are reloaded before being cleared, so newly added accounts appear in each.
    sumber->reload();
    tujuan->reload();
    sumber->clear();
    tujuan->clear();
    edtJumlahNominal->setValue(0);
}

void TfrmTransMutasiKas::prepare(bool addMode, const MutasiKasDoc &asRead)
{
    reset();
    m_addMode = addMode;
    m_asRead = asRead;
    if (addMode)
        return;
    m_form->setRowVisible(edtNoNota, true);
    edtNoNota->setText(asRead.nonota);
    edtTanggal->setDate(asRead.tanggal);
    edtNamaTrans->setText(asRead.namatransaksi);
    sumber->select(asRead.idkas_sumber);
    tujuan->select(asRead.idkas_tujuan);
    edtJumlahNominal->setValue(asRead.jumlahnominal);
}

void TfrmTransMutasiKas::btnSimpanClick()
{
    RequireText(edtNamaTrans, QStringLiteral("Nama Transaksi"));
    RequireFilled(edtKasSumber, QStringLiteral("Kas Sumber"), sumber->idkas() <= 0);
    RequireFilled(edtKasTujuan, QStringLiteral("Kas Tujuan"), tujuan->idkas() <= 0);
    RequireFilled(edtJumlahNominal, QStringLiteral("Jumlah Nominal"), edtJumlahNominal->value() <= 0);
    // This check runs after both ids were required to be above 0. For example, source 3 and target
    // 3 are refused, and the message is tied to the source combo.
    RequireFilled(edtKasSumber, QStringLiteral("Kas Sumber and Kas Tujuan must be different,"),
                  sumber->idkas() == tujuan->idkas());

    // Based on the transfer as read, so nonota and any other field the form does not set are
    // carried into the edit.
    MutasiKasDoc doc = m_asRead;
    doc.tanggal = edtTanggal->date();
    doc.namatransaksi = edtNamaTrans->text();
    doc.idkas_sumber = sumber->idkas();
    doc.idkas_tujuan = tujuan->idkas();
    doc.jumlahnominal = edtJumlahNominal->value();
    doc.iduser = CurrentUser.iduser;
    // The lambda captures doc and m_addMode by reference. An edit passes the transfer as read
    // beside the new one.
    saveAndConfirm([&] {
        if (m_addMode)
            MutasiKas::add(doc);
        else
            MutasiKas::edit(m_asRead, doc);
    });
    // A saved edit closes the form: the old transfer is reversed once only.
    if (m_addMode)
        reset();
    else
        accept();
}

void ShowTransMutasiKas(bool addMode, const MutasiKasDoc &asRead)
{
    ShowCashEntry<TfrmTransMutasiKas>(QStringLiteral("frmTransMutasiKas"), addMode, asRead);
}

} // namespace Kandira
