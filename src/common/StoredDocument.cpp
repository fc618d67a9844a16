/*
 * Builds the key-bound SELECT and locking statements of one stored document and runs its two kinds
 * of edit inside RunInTransaction. revise() sends a locked read and passes the row to the caller's
 * reverse callback, then sends the statements that callback returns as a second request.
 * reviseOnServer() sends statements the caller built as one request. Both refuse an empty key
 * before any transaction starts, and every refusal goes through refuseGone().
 */
#include "StoredDocument.h"

#include "SqlText.h"

namespace Kandira {

namespace {

QString bq(const QString &name) { return QLatin1Char('`') + name + QLatin1Char('`'); }

// Backquotes each field and joins them with commas, so ["total", "date"] gives `total`,`date`.
QString columnList(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted << bq(f);
    return quoted.join(QLatin1Char(','));
}

} // namespace

StoredDocument::StoredDocument(const QString &table, const QString &keyField, const QString &key,
                               std::function<void()> refuseGone)
    : m_table(table), m_keyField(keyField), m_key(key), m_refuseGone(std::move(refuseGone))
{
}

QString StoredDocument::keyLiteral() const { return QuotedStr(m_key); }

QString StoredDocument::selectStatement(const QStringList &fields) const
{
    // With table "kas", key field "no", key "K1" and fields ["total"] this gives SELECT `total`
    // FROM `kas` WHERE `no`='K1'.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4").arg(columnList(fields), bq(m_table), bq(m_keyField), keyLiteral());
}

QString StoredDocument::lockStatement(const QStringList &fields) const
{
    return selectStatement(fields) + QStringLiteral(" FOR UPDATE");
}

QString StoredDocument::lockIntoStatement(const QStringList &fields, const QStringList &variables) const
{
    return QStringLiteral("SELECT %1 INTO %2 FROM %3 WHERE %4=%5 FOR UPDATE")
        .arg(columnList(fields), variables.join(QStringLiteral(", ")), bq(m_table), bq(m_keyField), keyLiteral());
}

BatchResult StoredDocument::read(const QStringList &fields) const
{
    SqlBatch read;
    read << selectStatement(fields);
    // Takes the batch's first result, or an empty default when exec returned none.
    return read.exec().value(0);
}

void StoredDocument::revise(const QStringList &fields,
                            const std::function<QStringList(const BatchResult &stored)> &reverse) const
{
    refuseEmptyKey();
    RunInTransaction([&] {
        SqlBatch lock;
        lock << lockStatement(fields);
        const BatchResult stored = lock.exec().value(0);
        if (stored.rows.isEmpty())
            refuseGone();
        SqlBatch write;
        for (const QString &s : reverse(stored))
            write << s;
        // Runs only when reverse returned without throwing, so a refusal from it leaves the lambda
        // before anything is written.
        write.exec();
    });
}

void StoredDocument::reviseOnServer(const QStringList &statements,
                                    const std::function<void(const EDatabaseError &)> &refusal) const
{
    refuseEmptyKey();
    RunInTransaction([&] {
        SqlBatch batch;
        for (const QString &s : statements)
            batch << s;
        try {
            batch.exec();
        } catch (const EDatabaseError &e) {
            refusal(e);
            // When refusal returns instead of throwing, the error is rethrown unchanged, so other
            // error numbers reach the caller as they were.
            throw;
        }
    });
}

void StoredDocument::refuseGone() const
{
    m_refuseGone();
    // Reached only if the kind's callback returns, and keeps the [[noreturn]] promise with a
    // generic refusal.
    throw EMessage(QStringLiteral("%1 %2 is no longer as it was read").arg(m_table, m_key));
}

void StoredDocument::refuseEmptyKey() const
{
    // A window with nothing chosen: there is nothing stored to change.
    if (m_key.trimmed().isEmpty())
        refuseGone();
}

} // namespace Kandira
