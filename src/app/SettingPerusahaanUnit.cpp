/*
 * Edits the single row of table perusahaan through bound edits, and lets the user pick a JPEG
 * logo. The logo is scaled and shown at once but kept only in m_logo until Save. prepare opens the
 * query, stands on the first row or appends one, and shows any logo already on disk. A click or
 * the space key on the logo label goes through eventFilter to dbimgpathlogoClick. btnOKClick
 * writes the logo through a QSaveFile, posts the row, and only then commits the file.
 * ShowSettingPerusahaan reuses one form and calls prepare only when the form is hidden, so an open
 * form keeps its unsaved edits.
 */
#include "SettingPerusahaanUnit.h"

#include "AppPaths.h"
#include "DMUnit.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace Kandira {

namespace {
// Side in pixels of the square logo label, and the length of the longer side of a stored logo;
// both the label size and scaledLogoSize read it.
constexpr int kLogoSide = 145;
}

TfrmSettingPerusahaan::TfrmSettingPerusahaan(QWidget *parent) : TfrmTambah(parent)
{
    setWindowTitle(QStringLiteral("Setting Perusahaan"));
    resize(481, 407);
    qryPerusahaan = new Query(this);
    qryPerusahaan->setObjectName(QStringLiteral("qryPerusahaan"));
    qryPerusahaan->setSql(QStringLiteral("select * from perusahaan"));
    // The update table and key column tell the query which table and row its changes go back to:
    // perusahaan, matched by idperusahaan.
    qryPerusahaan->setUpdateTable(QStringLiteral("perusahaan"), QStringLiteral("idperusahaan"));
    dsTambah->setDataSet(qryPerusahaan);

    edtnama = addEdit(QStringLiteral("edtnama"), QStringLiteral("nama"), QStringLiteral("Company Name"), 50);
    edtdirektur = addEdit(QStringLiteral("edtdirektur"), QStringLiteral("direktur"), QStringLiteral("President of the Company"), 50);
    edtalamat = addEdit(QStringLiteral("edtalamat"), QStringLiteral("alamat"), QStringLiteral("Address"), 200);
    edtkota = addEdit(QStringLiteral("edtkota"), QStringLiteral("kota"), QStringLiteral("City"), 20);
    edtprovinsi = addEdit(QStringLiteral("edtprovinsi"), QStringLiteral("provinsi"), QStringLiteral("Province"), 20);
    edtnegara = addEdit(QStringLiteral("edtnegara"), QStringLiteral("negara"), QStringLiteral("State"), 20);
    edttelp = addEdit(QStringLiteral("edttelp"), QStringLiteral("telp"), QStringLiteral("Telp"), 20);
    edtfax = addEdit(QStringLiteral("edtfax"), QStringLiteral("fax"), QStringLiteral("Fax"), 20);

    // The logo sits in a framed box with a hint under it, added as one form row whose label has
    // img1 as buddy.
    auto *frame = new QFrame(pnlData);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *frameLayout = new QVBoxLayout(frame);
    img1 = new QLabel(frame);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setFixedSize(kLogoSide, kLogoSide);
    img1->setAlignment(Qt::AlignCenter);
    img1->setCursor(Qt::PointingHandCursor);
    img1->setToolTip(QStringLiteral("Click for change picture"));
    // StrongFocus lets the label take keyboard focus, so the space key handled in eventFilter can
    // open the picture chooser without a mouse.
    img1->setFocusPolicy(Qt::StrongFocus);
    img1->setAccessibleName(QStringLiteral("Logo"));
    img1->installEventFilter(this);
    frameLayout->addWidget(img1, 0, Qt::AlignCenter);
    frameLayout->addWidget(new QLabel(QStringLiteral("Click for change picture"), frame), 0, Qt::AlignCenter);
    auto *logoLabel = new QLabel(QStringLiteral("Logo"), pnlData);
    logoLabel->setBuddy(img1);
    // The cast assumes the base form gave pnlData a QFormLayout, since addRow is called on it
    // directly.
    static_cast<QFormLayout *>(pnlData->layout())->addRow(logoLabel, frame);
}

QString TfrmSettingPerusahaan::logoPath()
{
    // The folder comes from DM when the data module exists and from AppPaths when DM is null. The
    // same relative name is stored in the pathlogo column on save.
    return QDir(DM ? DM->dataFolder() : AppPaths::dataFolder()).filePath(QStringLiteral("images/logo.jpg"));
}

QSize TfrmSettingPerusahaan::scaledLogoSize(const QSize &original)
{
    // The factor is taken from the longer side, so that side becomes 145. For example, 600x400
    // gives a factor of 145/600, so 145 x 96.67, rounded to 145 x 97. For 290x145 the factor is
    // 0.5 and the height 72.5 rounds to 72. Callers must reject zero sides first, as
    // dbimgpathlogoClick does.
    const double factor = original.width() < original.height() ? double(kLogoSide) / original.height()
                                                                : double(kLogoSide) / original.width();
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return QSize(int(std::nearbyint(original.width() * factor)), int(std::nearbyint(original.height() * factor)));
}

void TfrmSettingPerusahaan::prepare()
{
    // After these steps the query is always in insert or edit state on one row, so the bound edits
    // can be typed into at once.
    qryPerusahaan->open();
    // Only the first row is ever shown or changed.
    if (qryPerusahaan->isEmpty())
        qryPerusahaan->append();
    else {
        qryPerusahaan->first();
        qryPerusahaan->edit();
    }
    // Drops a logo picked during an earlier opening that was never saved, so the next Save does
    // not write it.
    m_logo = QImage();
    // When no logo file can be read the image is null, and the label keeps whatever pixmap it
    // already had.
    QImage existing(logoPath());
    if (!existing.isNull())
        showPicture(existing);
}

void TfrmSettingPerusahaan::showPicture(const QImage &image)
{
    // The image is fitted into the label's 145x145 box with its aspect ratio kept, both for the
    // stored file and for a fresh pick.
    img1->setPixmap(QPixmap::fromImage(image.scaled(img1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool TfrmSettingPerusahaan::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release or the space key on img1 opens the chooser. Returning true
    // consumes the event; every other event goes on to the base filter.
    if (watched == img1) {
        const bool click = event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        const bool key = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space);
        if (click || key) {
            runUserAction([this] { dbimgpathlogoClick(); });
            return true;
        }
    }
    return TfrmTambah::eventFilter(watched, event);
}

void TfrmSettingPerusahaan::dbimgpathlogoClick()
{
    const QString file = prompt().chooseOpenFile(
        QStringLiteral("Logo"),
        QStringLiteral("All graphics (*.jpeg *.jpg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    if (file.isEmpty())
        return;
    // The picture is checked now, not after the company row is stored.
    QImageReader reader(file, "jpeg");
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        WarnAndAbort(QStringLiteral("%1 is not a JPEG picture that can be read (%2).").arg(file, reader.errorString()));
    const QSize size = scaledLogoSize(picture.size());
    // The picture is drawn smoothly onto an opaque white RGB32 image of the computed size, which
    // JPEG saving takes without an alpha channel. Because the size keeps the aspect ratio, the
    // drawing fills the whole rectangle.
    QImage scaled(size, QImage::Format_RGB32);
    scaled.fill(Qt::white);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    painter.end();
    // Only memory changes here; logo.jpg on disk stays as it is until btnOKClick commits.
    m_logo = scaled;
    showPicture(m_logo);
}

void TfrmSettingPerusahaan::btnOKClick()
{
    // The new logo is written completely beside the old one first; it
    // replaces the old one only once the company row is stored.
    std::unique_ptr<QSaveFile> logo;
    // A file is written only when a new logo was chosen during this opening.
    if (!m_logo.isNull()) {
        const QString path = logoPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        logo = std::make_unique<QSaveFile>(path);
        // QSaveFile writes into a temporary file beside logo.jpg at JPEG quality 90. If opening or
        // encoding fails, the action aborts before the company row is touched.
        if (!logo->open(QIODevice::WriteOnly) || !m_logo.save(logo.get(), "JPEG", 90))
            WarnAndAbort(QStringLiteral("The logo could not be written to %1: %2").arg(path, logo->errorString()));
    }
    ensureEditing();
    // The relative path is stored on every save, even when no new logo was chosen.
    qryPerusahaan->setValue(QStringLiteral("pathlogo"), QStringLiteral("images/logo.jpg"));
    try {
        qryPerusahaan->post();
    } catch (const EDatabaseError &e) {
        // On a failed post the temporary file is discarded, so the previous logo.jpg stays, and
        // the database error is passed on.
        if (logo)
            logo->cancelWriting();
        RaiseDBError(e);
    }
    // commit puts the new file in place of logo.jpg. The row is already posted at this point, so a
    // failure here is reported as a half-finished save.
    if (logo && !logo->commit())
        WarnAndAbort(QStringLiteral("The company data is saved, but the logo could not be put in place: %1")
                         .arg(logo->errorString()));
    prompt().message(MsgIcon::Information, QStringLiteral("Data telah tersimpan."), MsgButtons::Ok);
    accept();
}

void ShowSettingPerusahaan()
{
    // The form is found by its object name, or created, so only one instance exists.
    auto *f = findOrCreateForm<TfrmSettingPerusahaan>(QStringLiteral("frmSettingPerusahaan"));
    // prepare runs only when the form is hidden; an open form is just raised, keeping what the
    // user typed.
    if (!f->isVisible())
        f->prepare();
    f->show();
    f->raise();
    f->activateWindow();
}

} // namespace Kandira
