#pragma once
// The application object. Every event passes through notify(), the last net
// under the edge of each user action (UserAction.h): an exception a handler
// let through is dealt with there the same way, and the program goes on.

#include "UserAction.h"

#include <QApplication>

namespace Kandira {

class KandiraApplication : public QApplication {
    Q_OBJECT
public:
    KandiraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace Kandira
