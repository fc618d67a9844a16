#pragma once
// The password digest: MD5 of the text's 8-bit characters, 32 lowercase hex digits.

#include <QCryptographicHash>
#include <QString>

namespace Kandira {

class Md5Digest {
public:
    QString digestOfString(const QString &text) const
    {
        return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
    }
};

} // namespace Kandira
