#pragma once
// Several tills in one process, each a thread with a connection of its own,
// opened the program's way (ConnectDB over a list of servers, so a lost or
// cut-off server moves the till on to the next), saving documents through
// the library one after another. The cluster test and the cluster benchmark
// run on it.

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace Kandira::Kill {

// What one till saw.
struct TillResult {
    int acknowledged = 0; // saves that returned: committed
    int notSaved = 0;     // ended with the program's "not saved" / "server unreachable"
    int uncertain = 0;    // the COMMIT lost its answer: stored or not
    QStringList errors;   // anything else
    QSet<QString> servers; // where its saves committed
};

struct TillRun {
    QString database;
    QStringList servers; // till t starts on servers[t % n] and goes round from there
    int tills = 1;
    int documents = 1;   // per till
    // Saves document `i` of till `till` (one transaction, through the library).
    std::function<void(int till, int i)> saveOne;
    // Called before each document (may wait) and after it, on the till's thread.
    std::function<void()> beforeEach;
    std::function<void(int till, bool acknowledged)> afterEach;
};

// Runs the tills and waits for all of them; the wall time in `elapsedMs`.
QVector<TillResult> runTills(const TillRun &run, qint64 *elapsedMs = nullptr);

// Installs a message seam that several threads may use at once: message
// boxes are answered OK and remembered per thread; counts of the texts shown.
void installTillPrompt();
int promptsShown(const QString &text);

} // namespace Kandira::Kill
