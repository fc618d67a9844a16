#pragma once
// Kill harness: child processes save documents of one kind after another
// through the library's save path, each is killed (SIGKILL) at a random
// moment, and afterwards the database must hold every document whole or not
// at all, every number once, and every save the child saw committed.
//
// A document kind takes part through one registration (see the files in
// kinds/): fixtures, one save, and the checks of what its documents moved.

#include <QString>
#include <QStringList>

#include <functional>

namespace Kandira::Kill {

struct DocumentKind {
    QString name;          // as the report and --kinds name it
    QString numberKey;     // the sp_kode key of its numbers
    QString headerTable;   // where its documents are
    QString numberColumn;  // their number
    // Parent, once, on the shared connection: the rows the saves need
    // (accounts, goods, racks, stock).
    std::function<void()> setUp;
    // Child: stores document `i` through the library (one transaction).
    std::function<void(int i)> saveOne;
    // Parent, after the kills: one text per inconsistency found between the
    // stored documents and the balances, stock and lines they moved.
    std::function<QStringList()> check;
};

// Registers a kind; used by a static object in each kind's file.
struct Registration {
    explicit Registration(DocumentKind kind);
};

const QList<DocumentKind> &kinds();

// Helpers for the kinds' fixtures and checks, on the shared connection.
QVariant scalarOf(const QString &sql);
void run(const QString &sql);
// The text for a failed comparison of two amounts, or "" when equal to the cent.
QString compareAmount(const QString &what, double stored, double expected);

} // namespace Kandira::Kill
