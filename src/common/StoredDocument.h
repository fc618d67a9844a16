#pragma once
// The edit or delete of a stored document (cash vouchers, goods-out notes,
// deposits), without widgets. What is undone is what is STORED, never what a
// window remembers: in one transaction, retried whole on deadlock or lock
// wait timeout, the stored rows are read under a lock, checked against what
// the window read, reversed, and written anew or deleted. A document that is
// gone, or no longer as the window read it, changes nothing and is refused
// with the kind's own text.
//
// Where the check runs depends on where the figures to compare are:
//  - revise(): the stored header comes back to the program (one request),
//    which compares it with what the window read and builds the reversal
//    from the stored values (a second request);
//  - reviseOnServer(): the locks, a check that raises an error number and
//    the reversal go as one request; the error numbers become refusals.

#include "Errors.h"
#include "SqlBatch.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Kandira {

class StoredDocument {
public:
    // The document whose header row in `table` holds `key` in `keyField`.
    // `refuseGone` throws the kind's refusal of a document that is gone or
    // no longer as read; it must not return.
    StoredDocument(const QString &table, const QString &keyField, const QString &key,
                   std::function<void()> refuseGone);

    const QString &key() const { return m_key; }
    // The key as a literal for the document's statements.
    QString keyLiteral() const;

    // The header's `fields`, read plainly or locked FOR UPDATE.
    QString selectStatement(const QStringList &fields) const;
    QString lockStatement(const QStringList &fields) const;
    // The header's `fields` locked into session variables (left NULL when
    // the document is gone), for a check and reversal on the server.
    QString lockIntoStatement(const QStringList &fields, const QStringList &variables) const;

    // The stored header's `fields` (no rows when there is no such document).
    BatchResult read(const QStringList &fields) const;

    // Locks the stored header's `fields`; a document that is gone is
    // refused, otherwise `reverse` gets the stored row, refuses it when it
    // is not what the window read, and returns the statements that reverse
    // and rewrite it, which then run as one request.
    void revise(const QStringList &fields,
                const std::function<QStringList(const BatchResult &stored)> &reverse) const;

    // The same for a document kind whose stored rows are compared by typed
    // value: `fromRow` turns the locked row into a document, which must equal
    // `asRead`; `reverse` builds the statements from the stored one.
    template <class Doc, class FromRow, class Reverse>
    void revise(const QStringList &fields, const Doc &asRead, FromRow fromRow, Reverse reverse) const
    {
        revise(fields, [&](const BatchResult &stored) {
            const Doc current = fromRow(stored);
            if (current != asRead)
                refuseGone();
            return QStringList(reverse(current));
        });
    }

    // Runs `statements` (locks, a check raising error numbers, the reversal)
    // as one request. `refusal` sees a failure first and throws the kind's
    // refusal for its own error numbers; any other error goes on as it is.
    void reviseOnServer(const QStringList &statements,
                        const std::function<void(const EDatabaseError &)> &refusal) const;

    [[noreturn]] void refuseGone() const;

private:
    void refuseEmptyKey() const;

    QString m_table;
    QString m_keyField;
    QString m_key;
    std::function<void()> m_refuseGone;
};

} // namespace Kandira
