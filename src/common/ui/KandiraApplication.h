#pragma once
// The application object. Every event passes through notify(): a silent
// abort (EAbort) ends the user's action without a word, any other exception
// is shown in the standard error box, and the program goes on.

#include <QApplication>

namespace Kandira {

class KandiraApplication : public QApplication {
    Q_OBJECT
public:
    KandiraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The standard error box for an exception that no window handled.
void showStandardError(const std::exception &e);

} // namespace Kandira
