#pragma once
// "Tambah Logo Expired": the picture of each day of the month that marks
// goods expiring on that day.

#include "TambahUnit.h"

#include <QLabel>
#include <QSpinBox>

namespace Kandira {

class TfrmTambahLogoExpired : public TfrmTambah {
    Q_OBJECT
public:
    explicit TfrmTambahLogoExpired(QWidget *parent = nullptr);

    Query *qryLogo;
    DataSource *dsLogo;
    DbGrid *dbgLogo;
    QLabel *imgLogo;
    QSpinBox *edttanggal;
    QPushButton *BtnTambah;
    QPushButton *BtnHapus;

protected:
    void BtnTambahClick();
    void BtnHapusClick();

private:
    void showLogo();
};

void ShowTambahLogoExpired();

// Pictures larger than this are refused (a logo is a small picture).
constexpr qint64 MaxLogoBytes = 1024 * 1024;

// The picture of a day, or empty bytes when it has none; one statement.
QByteArray ReadExpiryLogo(int tanggal);

} // namespace Kandira
