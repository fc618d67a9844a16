#pragma once
// "Setting Printer": this workstation's receipt printer, kept in setting.ini
// beside the connection settings. The system printer prints through the
// preview; the others take ESC/POS over the network, the USB device, a
// serial line or a raw print queue, and open the cash drawer.

#include "ReceiptPrinter.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace Kandira {

class TfrmSettingPrinter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettingPrinter(QWidget *parent = nullptr);

    QComboBox *cbbJenis;
    QLineEdit *edtHost;
    QSpinBox *spnPort;
    QLineEdit *edtPerangkat;
    QComboBox *cbbBaud;
    QLineEdit *edtAntrian;
    QComboBox *cbbKertas;
    QComboBox *cbbPotong;
    QComboBox *cbbPinLaci;
    QSpinBox *spnPulsaNyala;
    QSpinBox *spnPulsaJeda;
    QPushButton *btnTestPrint;
    QPushButton *btnTestDrawer;
    QPushButton *btnSimpan;
    QPushButton *btnBatal;

    void showPrinter(const ReceiptPrinter &printer);
    // The printer as the inputs describe it.
    ReceiptPrinter printer() const;

    void save();
    void testPrint();
    void testDrawer();

private:
    void enableInputs();
    // The thermal printer the inputs describe, or a warning for the system printer.
    ReceiptPrinter thermalPrinter() const;
};

void ShowSettingPrinter();

} // namespace Kandira
