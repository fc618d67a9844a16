#pragma once
// Exceptions of the program. A user action ends early in one of two ways:
// EAbort cancels it silently (the message box has already been shown), any
// other exception reaches the application's standard error box.

#include <QString>
#include <stdexcept>

namespace Kandira {

class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// A failure reported by the database server or the driver.
class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(int code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message) {}
    int errorCode() const { return m_code; }
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

// A plain failure with a text for the standard error box (see RaiseMessage).
class EMessage : public std::runtime_error {
public:
    explicit EMessage(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The text of any exception, as the standard error box shows it.
QString exceptionText(const std::exception &e);

} // namespace Kandira
