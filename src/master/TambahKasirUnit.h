#pragma once
// "Tambah Kasir": makes a user a cashier selling into one cash account.

#include "UnboundMaster.h"

#include <QLabel>

namespace Kandira {

class TfrmTambahKasir : public TfrmTambahUnbound {
    Q_OBJECT
public:
    explicit TfrmTambahKasir(QWidget *parent = nullptr);

    Query *qryKas;
    Query *qryUser;
    QLineEdit *edtNamaKasir;
    DbLookupCombo *cbbKas;
    DbLookupCombo *cbbUser;
    QLabel *lblPeringatan;

protected:
    void fillFrom(const Query *list) override;
    void btnOKClick() override;
};

void ShowTambahKasir(Query *list, bool addMode);

} // namespace Kandira
