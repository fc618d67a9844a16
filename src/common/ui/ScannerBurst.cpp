/*
 * Tells a scanner's burst from typing by the key time stamps. feed collects printable keys that
 * arrive at most kMaxGapMs apart. An Enter that ends a run of at least kMinLength characters
 * returns that run as the code. The first key of a run saves the focused text input with its text
 * and cursor, and at the Enter putInputBack restores them.
 */
#include "ScannerBurst.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace Kandira {

namespace {
// The text input behind a focused control: itself, an editable combo box's
// or a spin box's line.
QLineEdit *textInputOf(QWidget *w)
{
    if (!w)
        return nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit;
    // When the widget is not a line edit itself, its first direct child line edit is used; the
    // result is null when there is none.
    return w->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

bool insideItemView(QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}
} // namespace

QString ScannerBurst::feed(const QKeyEvent *key, QWidget *focused)
{
    const qint64 now = qint64(key->timestamp());
    if (now == 0) {
        reset();
        return {};
    }
    // A key continues the run only when there is a previous key, time has not gone backwards and
    // the gap is within kMaxGapMs: with the last key at 1000, a key at 1025 continues the run and
    // one at 1040 does not.
    const bool continues = m_last >= 0 && now >= m_last && now - m_last <= kMaxGapMs;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // An Enter after a short or broken run returns empty, so the Enter stays the input's own.
        const QString code = continues && m_code.size() >= kMinLength ? m_code : QString();
        if (!code.isEmpty())
            putInputBack(focused);
        reset();
        return code;
    }
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        reset();
        return {};
    }
    // A key after a gap starts a new run and saves the input it lands in.
    if (!continues)
        begin(focused);
    m_code += text;
    m_last = now;
    return {};
}

void ScannerBurst::begin(QWidget *focused)
{
    m_code.clear();
    m_input = textInputOf(focused);
    m_textBefore = m_input ? m_input->text() : QString();
    m_cursorBefore = m_input ? m_input->cursorPosition() : 0;
}

void ScannerBurst::putInputBack(QWidget *focused)
{
    if (m_input) {
        m_input->setText(m_textBefore);
        m_input->setCursorPosition(m_cursorBefore);
    }
    // A grid opens a cell editor at the first key: the burst went there,
    // so the edit is cancelled as Esc would.
    QLineEdit *now = textInputOf(focused);
    // Only a different line edit inside an item view is cancelled, and restoring() is true while
    // the Escape is delivered.
    if (now && now != m_input && insideItemView(now)) {
        m_restoring = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(now, &escape);
        m_restoring = false;
    }
}

void ScannerBurst::reset()
{
    m_code.clear();
    m_last = -1;
    m_input = nullptr;
}

} // namespace Kandira
