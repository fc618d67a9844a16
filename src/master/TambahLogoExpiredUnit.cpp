/*
 * Keeps one JPEG picture per day of the month in expired_logo and lets the user add or delete
 * them. The grid lists only each day and whether it has a picture. When the current row changes,
 * showLogo fetches that day's bytes with ReadExpiryLogo. Adding checks the day is free, reads and
 * validates a chosen file, inserts it with bound values, then refreshes and moves to the new day;
 * deleting asks first. Each action writes to the database at once, so the OK button is hidden.
 */
#include "TambahLogoExpiredUnit.h"

#include "GlobalUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QBuffer>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace Kandira {

namespace {

// Prefers the server's own message and falls back to Qt's combined text when the server gave none;
// the native code string becomes the numeric error code.
[[noreturn]] void throwSqlError(const QSqlQuery &q)
{
    const QSqlError err = q.lastError();
    throw EDatabaseError(err.nativeErrorCode().toInt(), err.databaseText().isEmpty() ? err.text() : err.databaseText());
}

// The bytes of a chosen picture file, checked; warns and aborts when they are no JPEG picture or too large.
QByteArray readJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        WarnAndAbort(QStringLiteral("File tidak dapat dibaca: ") + path);
    // Checked before readAll, so an oversized file is never loaded; with 1024 * 1024 bytes the
    // message reads "paling besar 1024 KB".
    if (file.size() > MaxLogoBytes)
        WarnAndAbort(QStringLiteral("Gambar terlalu besar (paling besar %1 KB).").arg(MaxLogoBytes / 1024));
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader detects the format from the bytes, not the file name, so a renamed file of
    // another format is refused; canRead also rejects data it cannot read as an image.
    if (reader.format() != "jpeg" || !reader.canRead())
        WarnAndAbort(QStringLiteral("File bukan gambar JPEG."));
    return bytes;
}

} // namespace

QByteArray ReadExpiryLogo(int tanggal)
{
    QSqlQuery q(sharedConnection());
    q.prepare(QStringLiteral("select logo from expired_logo where tanggal = ?"));
    q.addBindValue(tanggal);
    if (!q.exec())
        throwSqlError(q);
    // No row and a row with a null logo both give empty bytes.
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

TfrmTambahLogoExpired::TfrmTambahLogoExpired(QWidget *parent) : TfrmTambah(parent)
{
    setObjectName(QStringLiteral("frmTambahLogoExpired"));
    setWindowTitle(QStringLiteral("Tambah Logo Expired"));
    resize(453, 340);
    btnOK->setVisible(false);

    qryLogo = new Query(this);
    qryLogo->setObjectName(QStringLiteral("qryLogo"));
    // The pictures themselves are read one at a time, for the selected day.
    qryLogo->setSql(QStringLiteral("select tanggal, if(logo is null, 'Tidak Ada', 'Ada') as status_logo"
                                   " from expired_logo order by tanggal"));
    qryLogo->setUpdateTable(QStringLiteral("expired_logo"), QStringLiteral("tanggal"), false);
    dsLogo = new DataSource(this);
    dsLogo->setDataSet(qryLogo);

    auto *column = new QVBoxLayout(pnlData);
    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Tanggal"), pnlData);
    edttanggal = new QSpinBox(pnlData);
    edttanggal->setObjectName(QStringLiteral("edttanggal"));
    edttanggal->setRange(1, 31);
    edttanggal->setValue(1);
    caption->setBuddy(edttanggal);
    BtnTambah = new QPushButton(QStringLiteral("Add"), pnlData);
    BtnTambah->setObjectName(QStringLiteral("BtnTambah"));
    // Focus alone does not make it the dialog's default button.
    BtnTambah->setAutoDefault(false);
    BtnHapus = new QPushButton(QStringLiteral("Delete"), pnlData);
    BtnHapus->setObjectName(QStringLiteral("BtnHapus"));
    BtnHapus->setAutoDefault(false);
    top->addWidget(caption);
    top->addWidget(edttanggal);
    top->addWidget(BtnTambah);
    top->addWidget(BtnHapus);
    top->addStretch();
    column->addLayout(top);

    auto *body = new QHBoxLayout;
    dbgLogo = new DbGrid(pnlData);
    dbgLogo->setObjectName(QStringLiteral("dbgLogo"));
    dbgLogo->setDataSource(dsLogo);
    dbgLogo->setColumns({{QStringLiteral("tanggal"), QString(), 60}, {QStringLiteral("status_logo"), QString(), 90}});
    imgLogo = new QLabel(pnlData);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setScaledContents(true);
    imgLogo->setFixedSize(160, 160);
    imgLogo->setFrameStyle(QFrame::Box);
    imgLogo->setAccessibleName(QStringLiteral("Logo"));
    body->addWidget(dbgLogo, 1);
    body->addWidget(imgLogo);
    column->addLayout(body, 1);

    connect(BtnTambah, &QPushButton::clicked, this, guarded(this, &TfrmTambahLogoExpired::BtnTambahClick));
    connect(BtnHapus, &QPushButton::clicked, this, guarded(this, &TfrmTambahLogoExpired::BtnHapusClick));
    // Each change of current row reloads the picture shown beside the grid.
    connect(qryLogo, &Query::currentChanged, this, guarded(this, &TfrmTambahLogoExpired::showLogo));
    qryLogo->open();
}

void TfrmTambahLogoExpired::showLogo()
{
    QPixmap picture;
    // Only a row marked 'Ada' is fetched, sparing a query for days without a picture; otherwise
    // the null pixmap clears the label.
    if (qryLogo->isOpen() && qryLogo->recNo() >= 0 && qryLogo->text(QStringLiteral("status_logo")) == QLatin1String("Ada"))
        picture.loadFromData(ReadExpiryLogo(qryLogo->value(QStringLiteral("tanggal")).toInt()));
    imgLogo->setPixmap(picture);
}

void TfrmTambahLogoExpired::BtnTambahClick()
{
    const int day = edttanggal->value();
    // Example: if day 5 already has a picture, the count is 1 and the action stops here before any
    // file is chosen.
    auto found = OpenQuery(QStringLiteral("select count(tanggal) from expired_logo where tanggal=") + QString::number(day));
    if (found->value(found->fieldNames().value(0)).toInt() != 0)
        WarnAndAbort(MsgDataExists);
    const QString path = prompt().chooseOpenFile(QStringLiteral("Logo Expired"), QStringLiteral("JPEG File (*.jpg *.jpeg)"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = readJpeg(path);
    // Bytes travel as a bound value: a text literal would not keep them intact.
    QSqlQuery q(sharedConnection());
    q.prepare(QStringLiteral("insert into expired_logo (tanggal, logo) values (?, ?)"));
    q.addBindValue(day);
    q.addBindValue(bytes);
    if (!q.exec()) {
        const QString code = q.lastError().nativeErrorCode();
        // A duplicate key can still arrive if the day was taken between the count and the insert;
        // 1062 gets the same data-exists message.
        if (code == QLatin1String("1062"))
            WarnAndAbort(MsgDataExists);
        WarnAndAbort(ErrorCodeText(EDatabaseError(code.toInt(), q.lastError().databaseText())));
    }
    qryLogo->refresh();
    // Finds the new day in the refreshed list and makes it current; showLogo is then called
    // directly, so the picture follows even if the current row did not move.
    for (int r = 0; r < qryLogo->rowCount(); ++r)
        if (qryLogo->valueAt(r, qryLogo->fieldIndex(QStringLiteral("tanggal"))).toInt() == day)
            qryLogo->setRecNo(r);
    showLogo();
}

void TfrmTambahLogoExpired::BtnHapusClick()
{
    if (!qryLogo->isOpen() || qryLogo->recNo() < 0)
        return;
    if (prompt().message(MsgIcon::Question, MsgConfirmDelete, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    try {
        QString sql;
        DeleteRecord(QStringLiteral("expired_logo"), {QStringLiteral("tanggal")}, {qryLogo->text(QStringLiteral("tanggal"))},
                     true, sql);
    } catch (const EDatabaseError &e) {
        // Error 1451 gets MsgDataUsed; any other database error is shown after the given opening
        // text.
        WarnAndAbort(e.errorCode() == 1451 ? MsgDataUsed : ErrorCodeText(e, QStringLiteral("an error occurred:")));
    }
    // Refresh comes first, so showLogo shows the picture of whichever row is current after the
    // deletion.
    qryLogo->refresh();
    showLogo();
}

void ShowTambahLogoExpired() { (new TfrmTambahLogoExpired)->exec(); }

} // namespace Kandira
