/*
 * A dialog that shows and edits this workstation's receipt printer. The constructor fills the
 * inputs from workstationPrinter through showPrinter. printer() reads them back into a
 * ReceiptPrinter that starts from the current workstation printer, so fields without an input keep
 * their values. enableInputs enables only the inputs the chosen kind uses. thermalPrinter also
 * requires the connection field that kind needs. save checks that the text values fit setting.ini,
 * writes the printer there, and updates the workstation printer only after the file is saved. The
 * test buttons send bytes straight to the printer as typed, without saving anything.
 */
#include "SettingPrinterUnit.h"

#include "DMUnit.h"
#include "FormHelpers.h"
#include "IniFile.h"
#include "Messages.h"
#include "PrintJob.h"
#include "ReceiptImage.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Kandira {

namespace {
using Kind = ReceiptPrinter::Kind;

// This list sets the combo's order. Each item stores its Kind as int data, so showPrinter and
// printer() find a kind through its data, never through its position.
const QList<QPair<Kind, QString>> kKinds = {
    {Kind::System, QStringLiteral("Printer sistem (pratinjau)")},
    {Kind::Network, QStringLiteral("Jaringan (ESC/POS)")},
    {Kind::UsbDevice, QStringLiteral("USB (ESC/POS)")},
    {Kind::Serial, QStringLiteral("Serial (ESC/POS)")},
    {Kind::CupsQueue, QStringLiteral("Antrian CUPS mentah (ESC/POS)")},
};

// QSpinBox clamps values outside low..high, so showPrinter cannot show an out-of-range port or
// pulse length.
QSpinBox *spinBox(QWidget *parent, const QString &name, int low, int high)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    return box;
}

QComboBox *choices(QWidget *parent, const QString &name, const QStringList &texts)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(texts);
    return combo;
}

QString settingsPath()
{
    // The settings path is the one the data module uses. Without DM it is the settings file name
    // in the executable's folder.
    return DM ? DM->settingsPath() : QDir(QCoreApplication::applicationDirPath()).filePath(TDM::settingsFileName());
}
} // namespace

TfrmSettingPrinter::TfrmSettingPrinter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettingPrinter"));
    setWindowTitle(QStringLiteral("Setting Printer"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);

    cbbJenis = new QComboBox(this);
    cbbJenis->setObjectName(QStringLiteral("cbbJenis"));
    for (const auto &kind : kKinds)
        cbbJenis->addItem(kind.second, int(kind.first));
    edtHost = new QLineEdit(this);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    spnPort = spinBox(this, QStringLiteral("spnPort"), 1, 65535);
    edtPerangkat = new QLineEdit(this);
    edtPerangkat->setObjectName(QStringLiteral("edtPerangkat"));
    // showPrinter selects a baud by its text. A stored rate that is not in this list leaves the
    // combo where it was, and saving then stores the rate shown.
    cbbBaud = choices(this, QStringLiteral("cbbBaud"), {"9600", "19200", "38400", "57600", "115200"});
    edtAntrian = new QLineEdit(this);
    edtAntrian->setObjectName(QStringLiteral("edtAntrian"));
    // Index 0 stands for 384 dots and index 1 for 576; showPrinter and printer() convert between
    // the two.
    cbbKertas = choices(this, QStringLiteral("cbbKertas"), {"58 mm (384 titik)", "80 mm (576 titik)"});
    // The index is cast straight to EscPos::Cut and back, so these three entries must stay in that
    // enum's order.
    cbbPotong = choices(this, QStringLiteral("cbbPotong"), {"Tidak ada", "Sebagian", "Penuh"});
    cbbPinLaci = choices(this, QStringLiteral("cbbPinLaci"), {"Pin 2", "Pin 5"});
    // Both pulse lengths are limited to 2..510 milliseconds.
    spnPulsaNyala = spinBox(this, QStringLiteral("spnPulsaNyala"), 2, 510);
    spnPulsaJeda = spinBox(this, QStringLiteral("spnPulsaJeda"), 2, 510);

    const QList<QPair<QString, QWidget *>> rows = {
        {QStringLiteral("&Jenis printer :"), cbbJenis},     {QStringLiteral("&Host :"), edtHost},
        {QStringLiteral("P&ort :"), spnPort},               {QStringLiteral("Pe&rangkat :"), edtPerangkat},
        {QStringLiteral("&Baud :"), cbbBaud},               {QStringLiteral("&Antrian :"), edtAntrian},
        {QStringLiteral("&Kertas :"), cbbKertas},           {QStringLiteral("Po&tong :"), cbbPotong},
        {QStringLiteral("Pin &laci :"), cbbPinLaci},        {QStringLiteral("Pulsa &nyala (ms) :"), spnPulsaNyala},
        {QStringLiteral("Pulsa &jeda (ms) :"), spnPulsaJeda},
    };
    // Each label gets its input as buddy, so the & mnemonic in its text moves focus to that input.
    for (const auto &row : rows) {
        auto *label = new QLabel(row.first, this);
        label->setBuddy(row.second);
        form->addRow(label, row.second);
    }

    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    // The buttons are not auto-default, so Enter in an input presses none of them. Each handler
    // runs through guarded.
    auto button = [&](const QString &name, const QString &text, void (TfrmSettingPrinter::*handler)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
        return b;
    };
    btnTestPrint = button(QStringLiteral("btnTestPrint"), QStringLiteral("Test print"), &TfrmSettingPrinter::testPrint);
    btnTestDrawer = button(QStringLiteral("btnTestDrawer"), QStringLiteral("Test drawer"), &TfrmSettingPrinter::testDrawer);
    buttons->addStretch();
    btnSimpan = button(QStringLiteral("btnSimpan"), QStringLiteral("Simpan"), &TfrmSettingPrinter::save);
    // Batal rejects directly and does not go through guarded.
    btnBatal = new QPushButton(QStringLiteral("Batal"), this);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    buttons->addWidget(btnBatal);
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of printer kind re-runs enableInputs, so only the fields that kind uses can be
    // typed into.
    connect(cbbJenis, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { enableInputs(); });
    showPrinter(workstationPrinter());
}

void TfrmSettingPrinter::showPrinter(const ReceiptPrinter &p)
{
    // findData returns -1 for a kind not in kKinds, and qMax turns that into the first entry, the
    // system printer.
    cbbJenis->setCurrentIndex(qMax(0, cbbJenis->findData(int(p.kind))));
    edtHost->setText(p.host);
    spnPort->setValue(p.port);
    edtPerangkat->setText(p.device);
    cbbBaud->setCurrentText(QString::number(p.baudRate));
    edtAntrian->setText(p.queue);
    // Any width other than 384 shows as 80 mm, so a save turns it into 576.
    cbbKertas->setCurrentIndex(p.paperDots == 384 ? 0 : 1);
    cbbPotong->setCurrentIndex(int(p.cut));
    // Only Pin5 selects the second entry; any other pin shows as pin 2.
    cbbPinLaci->setCurrentIndex(p.drawerPin == EscPos::DrawerPin::Pin5 ? 1 : 0);
    spnPulsaNyala->setValue(p.pulseOnMs);
    spnPulsaJeda->setValue(p.pulseOffMs);
    enableInputs();
}

ReceiptPrinter TfrmSettingPrinter::printer() const
{
    // The result starts from the saved workstation printer, so members with no input here come
    // through unchanged. Text fields are trimmed.
    ReceiptPrinter p = workstationPrinter();
    p.kind = Kind(cbbJenis->currentData().toInt());
    p.host = edtHost->text().trimmed();
    p.port = spnPort->value();
    p.device = edtPerangkat->text().trimmed();
    p.baudRate = cbbBaud->currentText().toInt();
    p.queue = edtAntrian->text().trimmed();
    p.paperDots = cbbKertas->currentIndex() == 0 ? 384 : 576;
    p.cut = EscPos::Cut(cbbPotong->currentIndex());
    p.drawerPin = cbbPinLaci->currentIndex() == 1 ? EscPos::DrawerPin::Pin5 : EscPos::DrawerPin::Pin2;
    p.pulseOnMs = spnPulsaNyala->value();
    p.pulseOffMs = spnPulsaJeda->value();
    return p;
}

void TfrmSettingPrinter::enableInputs()
{
    const Kind kind = Kind(cbbJenis->currentData().toInt());
    // Every kind except System counts as thermal. Paper, cut, drawer, pulses and both test buttons
    // apply only to thermal kinds.
    const bool thermal = kind != Kind::System;
    edtHost->setEnabled(kind == Kind::Network);
    spnPort->setEnabled(kind == Kind::Network);
    // USB and serial share the device field; only serial also uses the baud rate.
    edtPerangkat->setEnabled(kind == Kind::UsbDevice || kind == Kind::Serial);
    cbbBaud->setEnabled(kind == Kind::Serial);
    edtAntrian->setEnabled(kind == Kind::CupsQueue);
    for (QWidget *w : {static_cast<QWidget *>(cbbKertas), static_cast<QWidget *>(cbbPotong),
                       static_cast<QWidget *>(cbbPinLaci), static_cast<QWidget *>(spnPulsaNyala),
                       static_cast<QWidget *>(spnPulsaJeda), static_cast<QWidget *>(btnTestPrint),
                       static_cast<QWidget *>(btnTestDrawer)})
        w->setEnabled(thermal);
}

ReceiptPrinter TfrmSettingPrinter::thermalPrinter() const
{
    // For the chosen kind, the one text input it needs must not be blank. For example, Network
    // with an empty host stops at Host; USB or serial with an empty device stops at Perangkat.
    const ReceiptPrinter p = printer();
    struct Required {
        Kind kind;
        QLineEdit *input;
        const char *caption;
    };
    for (const Required &r : {Required{Kind::Network, edtHost, "Host"}, Required{Kind::UsbDevice, edtPerangkat, "Perangkat"},
                              Required{Kind::Serial, edtPerangkat, "Perangkat"}, Required{Kind::CupsQueue, edtAntrian, "Antrian"}})
        if (p.kind == r.kind)
            RequireFilled(r.input, QString::fromLatin1(r.caption), r.input->text().trimmed().isEmpty());
    return p;
}

void TfrmSettingPrinter::save()
{
    // Only thermal kinds get the required-field check; a system printer is saved as typed.
    const ReceiptPrinter p = printer().isThermal() ? thermalPrinter() : printer();
    // Empty values pass. A non-empty host, device or queue that setting.ini cannot keep aborts
    // before the file is opened.
    for (const QString &value : {p.host, p.device, p.queue})
        if (!IniFile::keepsValue(value) && !value.isEmpty())
            WarnAndAbort(QStringLiteral("\"%1\" holds characters that setting.ini can not keep; nothing was saved.").arg(value));
    // The workstation printer changes only after the settings file is saved, so a failed write
    // leaves the running printer as it was.
    IniFile ini(settingsPath());
    p.write(ini);
    if (!ini.save())
        WarnAndAbort(QStringLiteral("%1 can not be written; nothing was saved.").arg(settingsPath()));
    setWorkstationPrinter(p);
    prompt().message(MsgIcon::Information, MsgSaved, MsgButtons::Ok);
    accept();
}

void TfrmSettingPrinter::testPrint()
{
    // Tests use the printer as typed, unsaved, with the same required-field check as save.
    const ReceiptPrinter p = thermalPrinter();
    SendToReceiptPrinter(p, TestPageBytes(p));
}

void TfrmSettingPrinter::testDrawer()
{
    const ReceiptPrinter p = thermalPrinter();
    SendToReceiptPrinter(p, DrawerKickBytes(p));
}

void ShowSettingPrinter()
{
    // The dialog is modal, lives on the stack, and is destroyed when exec returns.
    TfrmSettingPrinter form;
    form.exec();
}

} // namespace Kandira
