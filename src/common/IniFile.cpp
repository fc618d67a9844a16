#include "IniFile.h"

#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Kandira {

namespace {
// Only spaces and tabs, as the Windows reader: QString::trimmed() would also
// eat U+0085 and U+00A0, which a complemented 'z' or '_' of a password are.
QString stripBlanks(const QString &text)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool isSectionLine(const QString &line) { return stripBlanks(line).startsWith(QLatin1Char('[')); }

QString sectionName(const QString &line)
{
    const QString t = stripBlanks(line);
    const int end = t.indexOf(QLatin1Char(']'));
    return stripBlanks(t.mid(1, end < 0 ? -1 : end - 1));
}

// Like the Windows reader: one pair of matching enclosing quotes is dropped.
QString unquote(const QString &value)
{
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromLatin1(f.readAll());
    m_lines = text.split(QLatin1Char('\n'));
    for (QString &line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

bool IniFile::exists() const { return QFileInfo::exists(m_path); }

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (isSectionLine(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i) {
        const int eq = m_lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && stripBlanks(m_lines[i].left(eq)).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def;
    const QString &line = m_lines[k];
    return unquote(stripBlanks(line.mid(line.indexOf(QLatin1Char('=')) + 1)));
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const QString text = readString(section, key);
    const int v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                           : text.toInt(&ok);
    return ok ? v : def;
}

bool IniFile::keepsValue(const QString &value)
{
    const bool eightBit = QString::fromLatin1(value.toLatin1()) == value;
    const bool oneLine = !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
    return eightBit && oneLine && stripBlanks(value) == value && unquote(value) == value;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[k] = line;
        return;
    }
    int end = s + 1;
    while (end < m_lines.size() && !isSectionLine(m_lines[end]))
        ++end;
    while (end > s + 1 && stripBlanks(m_lines[end - 1]).isEmpty())
        --end;
    m_lines.insert(end, line);
}

bool IniFile::save() const
{
    // Written beside the old file and put in its place only when complete,
    // so a full disk never leaves a half-written settings file.
    // The machine's shared settings are not the user's to change: a save
    // makes the user's own copy, which is read first from then on.
    const QString target = AppPaths::settingsSaveFile(m_path);
    // The user's settings folder does not exist before the first save.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile f(target);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    QByteArray bytes;
    for (const QString &line : m_lines)
        bytes += line.toLatin1() + "\r\n";
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// The settings file keeps 8-bit characters; complementing works on those.
QString InvertChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = QChar(static_cast<ushort>(255 - (c.unicode() & 0xFF)));
    return out;
}

} // namespace Kandira
