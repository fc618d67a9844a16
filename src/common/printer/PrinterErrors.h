#pragma once
// How a transport's failure is worded, to follow the printer's name
// ("tidak menjawab ..."): shared by the transports in the program and by
// those in the network and serial module (PortTransports.cpp).

#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>

namespace Kandira {

inline QString NoAnswerError(int timeoutMs)
{
    return QStringLiteral("tidak menjawab dalam %1 detik (mati, kertas habis atau kabel lepas?)")
        .arg(QString::number(timeoutMs / 1000.0, 'g', 3));
}

// Why a device file could not be opened, from the system's error number.
inline QString DeviceOpenError(const QString &path, int error)
{
    switch (error) {
    case EACCES:
    case EPERM: {
        const QString group = QFileInfo(path).group().isEmpty() ? QStringLiteral("lp") : QFileInfo(path).group();
        return QStringLiteral("tidak boleh dibuka oleh pengguna ini: masukkan pengguna ke grup \"%1\" "
                              "(sudo adduser NAMA %1), lalu keluar dan masuk lagi")
            .arg(group);
    }
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("tidak ditemukan (printer mati atau kabel USB lepas?)");
    default:
        break;
    }
    return QStringLiteral("tidak dapat dibuka: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace Kandira
