#pragma once
// Barcode scanners that type like a keyboard: the characters of a code come
// within a few milliseconds of each other and end with Enter, far faster
// than anyone types. Such a burst is a scanned code whatever input has the
// focus: the keys reach that input as they come (a burst is known only at
// its Enter), and at the Enter the input gets its text back, so a code never
// ends up as a quantity or a price.

#include <QPointer>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace Kandira {

class ScannerBurst {
public:
    // Scanners send a character every 2 to 20 ms; typing by hand, even
    // fast, leaves more than 50 ms between keys.
    static constexpr qint64 kMaxGapMs = 30;
    static constexpr int kMinLength = 4;

    // The scanned code when `key` is the Enter that ends a burst (the Enter
    // is then the scanner's, not the input's); empty otherwise. Keys without
    // a time stamp never make a burst.
    QString feed(const QKeyEvent *key, QWidget *focused);
    // True while the input the burst typed into is being put back.
    bool restoring() const { return m_restoring; }

private:
    void begin(QWidget *focused);
    void putInputBack(QWidget *focused);
    void reset();

    QString m_code;
    qint64 m_last = -1;
    QPointer<QLineEdit> m_input;
    QString m_textBefore;
    int m_cursorBefore = 0;
    bool m_restoring = false;
};

} // namespace Kandira
