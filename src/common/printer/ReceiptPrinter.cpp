/*
 * Loads and stores the workstation's receipt printer as keys of the [printer] section of an
 * IniFile, and keeps the one current copy that the rest of the program reads. Kinds and cut modes
 * are written as short lower-case keys and read back case-insensitively. Any unknown key falls
 * back to the system printer or to a partial cut. read() starts from a default-constructed
 * printer, so each key missing from the file keeps the struct's default.
 */
#include "ReceiptPrinter.h"

#include "IniFile.h"

namespace Kandira {

namespace {
const QString kSection = QStringLiteral("printer");

struct KindName {
    ReceiptPrinter::Kind kind;
    const char *key;
};
// kindKey() and kindFromKey() both walk this one table, so a key added here is written and read
// alike.
const KindName kKinds[] = {
    {ReceiptPrinter::Kind::System, "system"},   {ReceiptPrinter::Kind::Network, "network"},
    {ReceiptPrinter::Kind::UsbDevice, "usb"},   {ReceiptPrinter::Kind::Serial, "serial"},
    {ReceiptPrinter::Kind::CupsQueue, "queue"},
};

QString cutKey(EscPos::Cut cut)
{
    switch (cut) {
    case EscPos::Cut::None: return QStringLiteral("none");
    case EscPos::Cut::Full: return QStringLiteral("full");
    case EscPos::Cut::Partial: break;
    }
    // Partial, and any value outside the enum, is written as "partial".
    return QStringLiteral("partial");
}

EscPos::Cut cutFromKey(const QString &key)
{
    if (key.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return EscPos::Cut::None;
    if (key.compare(QLatin1String("full"), Qt::CaseInsensitive) == 0)
        return EscPos::Cut::Full;
    // Any other text, including the empty string of a missing key, reads as a partial cut.
    return EscPos::Cut::Partial;
}

ReceiptPrinter &current()
{
    // Created on first use and shared by workstationPrinter() and setWorkstationPrinter(); it
    // holds the struct's defaults until a printer is set.
    static ReceiptPrinter printer;
    return printer;
}
} // namespace

QString ReceiptPrinter::kindKey(Kind kind)
{
    for (const KindName &k : kKinds)
        if (k.kind == kind)
            return QLatin1String(k.key);
    return QStringLiteral("system");
}

ReceiptPrinter::Kind ReceiptPrinter::kindFromKey(const QString &key)
{
    for (const KindName &k : kKinds)
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return k.kind;
    // An unknown or empty key selects the system printer.
    return Kind::System;
}

QString ReceiptPrinter::displayName() const
{
    switch (kind) {
    case Kind::Network: return QStringLiteral("%1:%2").arg(host, QString::number(port));
    case Kind::UsbDevice: return device;
    case Kind::Serial: return QStringLiteral("%1 (%2 baud)").arg(device, QString::number(baudRate));
    case Kind::CupsQueue: return QStringLiteral("\"%1\"").arg(queue);
    case Kind::System: break;
    }
    return QStringLiteral("sistem");
}

int ReceiptPrinter::transferTimeoutMs(int bytes) const
{
    // Only a serial line with a positive rate is stretched; every other kind gets the configured
    // time-out unchanged.
    if (kind != Kind::Serial || baudRate <= 0)
        return timeoutMs;
    // Ten bits a byte on the line, and half as much again for the printer's pauses.
    const qint64 lineMs = qint64(bytes) * 10 * 1000 / baudRate;
    // Example: 48000 bytes at 9600 baud take 50000 ms on the line, giving 5000 + 75000 = 80000 ms.
    // The result is capped at ten minutes.
    return int(qMin<qint64>(timeoutMs + lineMs * 3 / 2, 10 * 60 * 1000));
}

ReceiptPrinter ReceiptPrinter::read(const IniFile &ini)
{
    ReceiptPrinter p;
    // The default handed over is the key of the struct's own default kind, "system".
    p.kind = kindFromKey(ini.readString(kSection, QStringLiteral("kind"), kindKey(p.kind)));
    p.host = ini.readString(kSection, QStringLiteral("host"));
    p.port = ini.readInteger(kSection, QStringLiteral("port"), p.port);
    p.device = ini.readString(kSection, QStringLiteral("device"), p.device);
    p.baudRate = ini.readInteger(kSection, QStringLiteral("baud"), p.baudRate);
    p.queue = ini.readString(kSection, QStringLiteral("queue"));
    // Only 58 selects the 384-dot width; 80 and any other number select 576.
    p.paperDots = ini.readInteger(kSection, QStringLiteral("paper"), 80) == 58 ? 384 : 576;
    p.cut = cutFromKey(ini.readString(kSection, QStringLiteral("cut")));
    // Only 5 selects pin 5; any other number selects pin 2.
    p.drawerPin = ini.readInteger(kSection, QStringLiteral("drawerpin"), 2) == 5 ? EscPos::DrawerPin::Pin5
                                                                               : EscPos::DrawerPin::Pin2;
    p.pulseOnMs = ini.readInteger(kSection, QStringLiteral("pulseon"), p.pulseOnMs);
    p.pulseOffMs = ini.readInteger(kSection, QStringLiteral("pulseoff"), p.pulseOffMs);
    // Raised to at least 500 ms, whatever the file holds.
    p.timeoutMs = qMax(500, ini.readInteger(kSection, QStringLiteral("timeout"), p.timeoutMs));
    return p;
}

void ReceiptPrinter::write(IniFile &ini) const
{
    ini.writeString(kSection, QStringLiteral("kind"), kindKey(kind));
    ini.writeString(kSection, QStringLiteral("host"), host);
    ini.writeString(kSection, QStringLiteral("port"), QString::number(port));
    ini.writeString(kSection, QStringLiteral("device"), device);
    ini.writeString(kSection, QStringLiteral("baud"), QString::number(baudRate));
    ini.writeString(kSection, QStringLiteral("queue"), queue);
    // Mirrors read(): 384 dots is written as 58, and every other width as 80.
    ini.writeString(kSection, QStringLiteral("paper"), paperDots == 384 ? QStringLiteral("58") : QStringLiteral("80"));
    ini.writeString(kSection, QStringLiteral("cut"), cutKey(cut));
    ini.writeString(kSection, QStringLiteral("drawerpin"), QString::number(int(drawerPin)));
    ini.writeString(kSection, QStringLiteral("pulseon"), QString::number(pulseOnMs));
    ini.writeString(kSection, QStringLiteral("pulseoff"), QString::number(pulseOffMs));
    ini.writeString(kSection, QStringLiteral("timeout"), QString::number(timeoutMs));
}

const ReceiptPrinter &workstationPrinter() { return current(); }
void setWorkstationPrinter(const ReceiptPrinter &printer) { current() = printer; }

} // namespace Kandira
