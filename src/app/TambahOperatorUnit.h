#pragma once
// "Tambah Operator": adds an operator (with a password and every right
// withheld) or edits one (never his password).

#include "UnboundMaster.h"

#include <QLabel>

namespace Kandira {

class TfrmTambahOperator : public TfrmTambahUnbound {
    Q_OBJECT
public:
    explicit TfrmTambahOperator(QWidget *parent = nullptr);

    QLineEdit *dbedtIdUser;
    QLineEdit *edtUsername;
    QLabel *lblPassword;
    QLineEdit *edtPassword;
    QLineEdit *edtNama;
    DbLookupCombo *dblkcbbKaryawan;
    Query *qryKaryawan;

    void setAddMode(bool addMode);
    // The operator saved by the last OK (0 before any).
    int savedId() const { return m_savedId; }

protected:
    void fillFrom(const Query *list) override;
    void btnOKClick() override;

private:
    bool m_addMode = true;
    int m_savedId = 0;
};

// Shows the dialog over the operator list; true when it ended with OK.
bool ShowTambahOperator(Query *list, bool addMode);

} // namespace Kandira
