#pragma once
// Helpers for the master-list tests: driving a list's modal add/edit dialog,
// typing into its inputs, and reading rows back.

#include "DaftarUnit.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "TambahUnit.h"
#include "TestSupport.h"

#include <QPointer>

#include <memory>

namespace Kandira::Test {

// Clicks `button` and runs `steps` in the modal dialog it opens; a dialog
// still open afterwards is cancelled, so a failed step never blocks the test.
inline bool inDialog(QAbstractButton *button, const std::function<void(TfrmTambah *)> &steps)
{
    bool opened = false;
    onNextModal([&](QWidget *w) {
        opened = true;
        QPointer<QWidget> dialog(w);
        steps(qobject_cast<TfrmTambah *>(w));
        if (dialog && dialog->isVisible())
            static_cast<QDialog *>(w)->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return opened && !QTest::currentTestFailed();
}

inline QWidget *input(QWidget *dialog, const QString &name)
{
    QWidget *w = dialog->findChild<QWidget *>(name);
    if (!w)
        qFatal("no input %s", qPrintable(name));
    return w;
}

// Replaces the text of an input as a user does: select all, type.
inline void retype(QWidget *w, const QString &text)
{
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
}

// The text the grid shows in `field` on its current row.
inline QString gridText(TfrmDaftar *list, const QString &field)
{
    if (!waitForRows(list->qryDaftar))
        return QStringLiteral("<rows did not come>");
    const QList<GridColumn> columns = list->dbgDaftar->queryModel()->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            return list->dbgDaftar->queryModel()->index(list->dbgDaftar->currentIndex().row(), c).data().toString();
    return QStringLiteral("<no column %1>").arg(field);
}

} // namespace Kandira::Test
