#pragma once
// Calls a server routine by name with its parameters by position. Output
// parameters are read through session variables, because the MySQL driver
// cannot return bound OUT parameters; a routine that returns rows is opened
// like a query.

#include "Query.h"

namespace Kandira {

class StoredProc : public Query {
    Q_OBJECT
public:
    explicit StoredProc(QObject *parent = nullptr);

    void setStoredProcName(const QString &name);
    QString storedProcName() const { return m_name; }
    // Clears the parameter values too, like closing the component before a new call.
    void closeProc();
    void setParamValue(int index, const QVariant &value);
    QVariant paramValue(int index) const { return m_values.value(index); }

    // One request: output presets, the call and the read-back of the outputs.
    void execProc();
    void openProc();

    // Parameter kinds are read from the server once per routine and run; a
    // database script that changes a routine's signature calls this.
    static void forgetParameterKinds();

private:
    struct Param {
        QString mode; // IN, OUT, INOUT
    };
    QVector<Param> parameters();
    QString callStatement(QVector<Param> &params, QStringList &outVariables, QStringList &presets);
    void readOutputs(const QVector<Param> &params, const QVector<QVariant> &outputs);

    QString m_name;
    QVector<QVariant> m_values;
};

} // namespace Kandira
