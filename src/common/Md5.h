#pragma once
// The password digest: MD5 of the password's bytes, 32 lowercase hex digits.

#include <QCryptographicHash>
#include <QString>

namespace Kandira {

class Md5Digest {
public:
    // A password whose characters all fit Latin-1 is digested over its
    // Latin-1 bytes, as the digests stored by earlier versions were; any
    // other over its UTF-8 bytes, so that no character is lost to '?'.
    QString digestOfString(const QString &text) const
    {
        const QByteArray latin1 = text.toLatin1();
        const bool fitsLatin1 = QString::fromLatin1(latin1) == text;
        const QByteArray bytes = fitsLatin1 ? latin1 : text.toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
};

} // namespace Kandira
