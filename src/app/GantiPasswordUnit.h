#pragma once
// "Ganti Password": an operator's new password, given the old one.

#include "TambahUnit.h"

#include <QLabel>
#include <QLineEdit>

namespace Kandira {

class TfrmGantiPassword : public TfrmTambah {
    Q_OBJECT
public:
    explicit TfrmGantiPassword(QWidget *parent = nullptr);

    QLabel *lblIdUser;
    QLabel *lblUname;
    QLineEdit *edtPasswordLama;
    QLineEdit *edtPasswordBaru1;
    QLineEdit *edtPasswordBaru2;
    Query *qryUpdatePassword;

    void load(int iduser);

protected:
    void btnOKClick() override;
};

void ShowGantiPassword(int iduser);

} // namespace Kandira
