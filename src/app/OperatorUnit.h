#pragma once
// "Daftar Operator": the operators with their employee and their
// "Super Admin" / "Aktif" ticks, and beside them the rights of the selected
// operator, ticked one by one or all at once.

#include "DaftarUnit.h"

#include <QCheckBox>

namespace Kandira {

class TfrmDataOperator : public TfrmDaftar {
    Q_OBJECT
public:
    explicit TfrmDataOperator(QWidget *parent = nullptr);

    DbGrid *DBAdvGrid2; // operators
    DbGrid *DBAdvGrid1; // rights of the selected operator
    DataSource *dsHakAkses;
    Query *qryHakAkses;
    QWidget *pnlDtl;
    QCheckBox *CheckBox1;
    QAction *_GantiPassword;
    QPushButton *btnGantiPassword;

    void openQueries();

protected:
    void _TambahExecute() override;
    void _UbahExecute() override;
    void _HapusExecute() override;

private:
    int selectedId() const;
    void followOperator();
    void operatorTicked(int row, const QString &field, bool checked);
    void rightTicked(int row, bool checked);
    void CheckBox1Click(bool checked);
    void _GantiPasswordExecute();
};

void ShowDataOperator();

} // namespace Kandira
