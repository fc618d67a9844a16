#pragma once
// TForm: the root of every window of the program but the main one. A
// top-level dialog that frees itself when closed, centres itself on the main
// window, and sees every key press before the focused control (formKeyDown).

#include <QApplication>
#include <QDialog>

#include <memory>

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QVBoxLayout;

namespace Kandira {

class ScannerBurst;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;
    // The window has its place already; showing it does not centre it.
    void markPlaced() { m_placed = true; }

protected:
    // Return true when the key is handled; the focused control then never sees it.
    virtual bool formKeyDown(QKeyEvent *key, QWidget *focused);
    // A raised panel filling the window above its button row.
    QFrame *addWorkPanel(const QString &name);
    // The 41-pixel row along the bottom; `panel` receives it, buttons go right.
    QHBoxLayout *addButtonRow(QWidget *&panel, const QString &name);

    // Moves the focus on to the next control in tab order, now or once the
    // current key has been handled.
    void focusNext(bool queued);

    // From now on a barcode scanner's burst of keys, whatever has the focus,
    // reaches scannedCode() instead of the focused input (see ScannerBurst).
    void listenForScanner();
    virtual void scannedCode(const QString &code);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *columnLayout();

    bool m_placed = false;
    bool m_sizeFixed = false;
    std::unique_ptr<ScannerBurst> m_scanner;
};

// The open window of the given object name and class, or nullptr.
template <class T>
T *findForm(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName)
            if (T *t = dynamic_cast<T *>(w))
                return t;
    return nullptr;
}

// Show procedure helper: the open window of that name, or a new one.
template <class T>
T *findOrCreateForm(const QString &objectName)
{
    if (T *existing = findForm<T>(objectName))
        return existing;
    T *created = new T;
    created->setObjectName(objectName);
    return created;
}

} // namespace Kandira
