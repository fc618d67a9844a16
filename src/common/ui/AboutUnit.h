#pragma once
// "Tentang Program": the About dialog.

#include "DialogUnit.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace Kandira {

class TfrmAbout : public TfrmDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QLabel *lblJudul;
    QLabel *imgLogo;
    QPlainTextEdit *mmoKeterangan;

protected:
    void btnOKClick() override { accept(); }
};

// Opens the About dialog modally.
void ShowAbout();

} // namespace Kandira
