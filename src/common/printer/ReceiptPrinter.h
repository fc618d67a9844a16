#pragma once
// The workstation's receipt printer: each till has its own, so it is kept in
// setting.ini beside the connection settings (section [printer]), not in the
// database. The default is the system printer through the print preview.

#include "EscPos.h"

#include <QString>

namespace Kandira {

class IniFile;

struct ReceiptPrinter {
    enum class Kind { System, Network, UsbDevice, Serial, CupsQueue };

    Kind kind = Kind::System;
    QString host;                     // Network
    int port = 9100;                  // Network
    QString device = QStringLiteral("/dev/usb/lp0"); // UsbDevice, Serial
    int baudRate = 9600;              // Serial
    QString queue;                    // CupsQueue: a raw queue of the printing service
    int paperDots = 576;              // 576 on 80 mm paper, 384 on 58 mm
    EscPos::Cut cut = EscPos::Cut::Partial;
    EscPos::DrawerPin drawerPin = EscPos::DrawerPin::Pin2;
    int pulseOnMs = 50;
    int pulseOffMs = 500;
    int timeoutMs = 5000;             // a printer that takes longer is reported as not answering

    // True when receipts go out as ESC/POS bytes rather than through the preview.
    bool isThermal() const { return kind != Kind::System; }
    // How the printer is named in messages: "192.168.1.50:9100", "/dev/usb/lp0", ...
    QString displayName() const;
    // The time a whole transfer of `bytes` may take, a slow serial line included.
    int transferTimeoutMs(int bytes) const;

    static ReceiptPrinter read(const IniFile &ini);
    void write(IniFile &ini) const;

    static QString kindKey(Kind kind);
    static Kind kindFromKey(const QString &key);
};

// The printer of this workstation, as the frame read it from setting.ini.
const ReceiptPrinter &workstationPrinter();
void setWorkstationPrinter(const ReceiptPrinter &printer);

} // namespace Kandira
