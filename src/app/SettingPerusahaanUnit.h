#pragma once
// "Setting Perusahaan": the company's own data (the one row of perusahaan)
// and its logo, images/logo.jpg beside the program, scaled to 145 pixels on
// its longer side. The report headers read both.

#include "TambahUnit.h"

#include <QImage>
#include <QLabel>

namespace Kandira {

class TfrmSettingPerusahaan : public TfrmTambah {
    Q_OBJECT
public:
    explicit TfrmSettingPerusahaan(QWidget *parent = nullptr);

    Query *qryPerusahaan;
    DbEdit *edtnama;
    DbEdit *edtdirektur;
    DbEdit *edtalamat;
    DbEdit *edtkota;
    DbEdit *edtprovinsi;
    DbEdit *edtnegara;
    DbEdit *edttelp;
    DbEdit *edtfax;
    QLabel *img1;

    void prepare();
    // Asks for a picture and shows it; nothing is stored before Save.
    void dbimgpathlogoClick();

    // The folder that holds images/logo.jpg: the program's own.
    static QString logoPath();
    // Width and height of a picture scaled to 145 pixels on its longer side
    // (on the width when both are equal), halves rounded to the even neighbour.
    static QSize scaledLogoSize(const QSize &original);

protected:
    void btnOKClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicture(const QImage &image);

    QImage m_logo; // chosen during this opening, already scaled
};

void ShowSettingPerusahaan();

} // namespace Kandira
