#pragma once
// A Windows-style initialisation file, read and written byte for byte as the
// Windows program does: 8-bit characters, CRLF line ends, sections and keys
// matched without regard to case, values trimmed. Other lines survive a write.

#include <QString>
#include <QStringList>

namespace Kandira {

class IniFile {
public:
    explicit IniFile(const QString &path);

    bool exists() const;
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    // True when `value`, written, reads back exactly: 8-bit characters only,
    // no line break, no blank at either end, not enclosed in quotes.
    static bool keepsValue(const QString &value);
    // Writes the file, readable and writable by its owner only, creating its
    // folder when needed. The machine's shared setting.ini is written as the
    // user's own copy instead (AppPaths::settingsSaveFile).
    bool save() const;

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};

// The password's form in setting.ini: each 8-bit character complemented.
QString InvertChars(const QString &text);

} // namespace Kandira
