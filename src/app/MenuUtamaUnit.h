#pragma once
// The main window: "Aplikasi Kandira - Main Menu".

#include <QMainWindow>

namespace Kandira {

class TfrmMenuUtama : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMenuUtama(QWidget *parent = nullptr);
};

} // namespace Kandira
