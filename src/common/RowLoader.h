#pragma once
// Reading a long list's rows away from the windows: one thread of the
// program reads them over a connection of its own (opened like the shared
// one: same settings, session modes and servers to fail over to) and hands
// them over in chunks. The window side takes a chunk, shows it, and only
// then lets the reader go on, so whatever the user did meanwhile (a key, a
// scroll, a click) is served between two chunks.

#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace Kandira {

class Query;

using Rows = QVector<QVector<QVariant>>;

// One statement's rows on their way from the reader to a dataset.
class RowLoad {
public:
    RowLoad(Query *target, const QString &sql);

    // Window side.
    // Stops the reading; nothing more reaches the dataset.
    void abandon();
    // Takes the rows read so far: how many chunks they were, the columns
    // the first time they are known, and whether the reading has ended.
    Rows take(QStringList *names, QVector<int> *types, int *chunks, bool *read);
    // Lets the reader read `chunks` more ahead.
    void allow(int chunks);
    // Lets the reader read on without waiting and returns when it has ended.
    void waitUntilRead();
    // The reading ended without every row: the window reads them itself.
    bool failed();
    QPointer<Query> target() const { return m_target; }

    // Reader side.
    const QString sql;
    const QString connectionName; // the connection to copy
    const QString connectionKey;  // what that connection is opened on
    bool isAbandoned() const { return m_abandoned; }
    void setColumns(const QStringList &names, const QVector<int> &types);
    // False when the load was abandoned meanwhile.
    bool hand(Rows &&chunk);
    void finish(bool failed);

private:
    QPointer<Query> m_target; // read on the window side only
    std::atomic<bool> m_abandoned{false};
    QMutex m_lock;
    QWaitCondition m_changed;
    int m_credits = 2; // chunks the reader may read ahead of the window
    QVector<Rows> m_ready;
    QStringList m_names;
    QVector<int> m_types;
    bool m_columnsTaken = false;
    bool m_read = false;
    bool m_failed = false;
};

// Rows of one chunk.
constexpr int RowLoadChunk = 2000;

// Queues `load` for the reader thread (started on first use, stopped when
// the application ends). The dataset hears of new chunks through
// Query::takeLoadedRows on its own thread.
void startRowLoad(const std::shared_ptr<RowLoad> &load);

// Frees `rows` on the reader thread: dropping a hundred thousand rows takes
// the window as long as showing a good part of them.
void discardRows(Rows &&rows);

// Waits until the reader thread has nothing left to do (tests, shutdown).
void waitForRowLoads();

} // namespace Kandira
