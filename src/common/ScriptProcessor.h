#pragma once
// Runs a script of several statements separated by ";" on the shared
// connection, one statement at a time, so an error names its statement.

#include <QString>
#include <QStringList>

namespace Kandira {

class ScriptProcessor {
public:
    void setScript(const QString &script) { m_script = script; }
    QString script() const { return m_script; }
    void execute();

    // The statements of a script: split at ";" outside literals and comments.
    static QStringList split(const QString &script);

private:
    QString m_script;
};

} // namespace Kandira
