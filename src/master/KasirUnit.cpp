/*
 * Builds the cashier list with a rack panel that follows the selected cashier. Ticking a rack's
 * "Akses" updates kasir_rak_detail at once and re-reads the racks. Deleting a cashier removes its
 * rack grants and its row in one transaction. "Detail Rak" opens a separate dialog for the current
 * cashier, and the header says that dialog also ticks through setAkses.
 */
#include "KasirUnit.h"

#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "SqlBatch.h"
#include "TambahKasirDetailRakUnit.h"
#include "TambahKasirUnit.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace Kandira {

TfrmDataKasir::TfrmDataKasir(QWidget *parent)
    : TfrmDataUnbound({QStringLiteral("frmDataKasir"),
                       QStringLiteral("Daftar Kasir"),
                       // Names of the cash account and the user come with the rows, in one statement.
                       QStringLiteral("select a.idkasir, a.namakasir, a.iduser, a.idkas, b.kas, c.uname as username"
                                      " from kasir a left join kas b on b.idkas = a.idkas"
                                      " left join `user` c on c.iduser = a.iduser order by a.idkasir"),
                       QStringLiteral("kasir"),
                       QStringLiteral("idkasir"),
                       {{QStringLiteral("idkasir"), QString(), 60},
                        {QStringLiteral("namakasir"), QString(), 160},
                        {QStringLiteral("kas"), QString(), 140},
                        {QStringLiteral("username"), QString(), 120},
                        {QStringLiteral("iduser"), QString(), 0, QString(), false},
                        {QStringLiteral("idkas"), QString(), 0, QString(), false}},
                       ShowTambahKasir,
                       true},
                      {QStringLiteral("idkasir")},
                      false,
                      parent)
{
    auto *page = static_cast<QVBoxLayout *>(tsDaftar->layout());
    // The grid is taken out of the page so it can sit in the splitter beside the rack panel.
    page->removeWidget(dbgDaftar);
    pnlRak = new QGroupBox(QStringLiteral("Akses Rak/Penyimpanan"), tsDaftar);
    pnlRak->setObjectName(QStringLiteral("pnlRak"));
    qryRak = new Query(this);
    qryRak->setObjectName(QStringLiteral("qryRak"));
    dsRak = new DataSource(this);
    dsRak->setDataSet(qryRak);
    dbgRak = new DbGrid(pnlRak);
    dbgRak->setObjectName(QStringLiteral("dbgRak"));
    dbgRak->setDataSource(dsRak);
    dbgRak->setColumns({{QStringLiteral("rak"), QStringLiteral("Nama Rak"), 140},
                        {QStringLiteral("status"), QStringLiteral("Akses"), 50, QString(), true, true}});
    auto *rackLayout = new QVBoxLayout(pnlRak);
    rackLayout->addWidget(dbgRak);
    auto *split = new QSplitter(Qt::Horizontal, tsDaftar);
    split->addWidget(dbgDaftar);
    split->addWidget(pnlRak);
    page->addWidget(split, 1);

    btnDetail = new QPushButton(QStringLiteral("Detail Rak"), pnlButton);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    btnDetail->setAutoDefault(false);
    auto *row = static_cast<QHBoxLayout *>(pnlButton->layout());
    // Inserted at count() - 1, the button lands before the last item of the button row.
    row->insertWidget(row->count() - 1, btnDetail);
    connect(btnDetail, &QPushButton::clicked, _Detail, &QAction::trigger);

    // Ticking "Akses" changes the grant in place.
    connect(dbgRak, &DbGrid::checkToggled, this,
            guarded([this](int row, const QString &, bool checked) { setAkses(row, checked); }));
    // Each change of the current cashier re-reads its racks.
    connect(qryDaftar, &Query::currentChanged, this, guarded([this] { refreshRacks(); }));
    // When the list closes, the racks close too, so no cashier's grants are left showing.
    connect(qryDaftar, &Query::closed, this, guarded([this] { qryRak->close(); }));
}

void TfrmDataKasir::refreshRacks()
{
    // With no current cashier the rack query is closed rather than opened with an empty parameter.
    if (currentKeyEmpty()) {
        qryRak->close();
        return;
    }
    qryRak->setSql(QStringLiteral("select a.idkasir, a.idrak, a.status, b.nama as rak"
                                  " from kasir_rak_detail a join rak b on b.idrak = a.idrak"
                                  " where a.idkasir = :idkasir order by a.idrak"));
    // The cashier is bound as the :idkasir parameter, not spliced into the text.
    qryRak->setParam(QStringLiteral("idkasir"), qryDaftar->text(QStringLiteral("idkasir")));
    qryRak->open();
}

void TfrmDataKasir::setAkses(int row, bool on)
{
    // Ignores a row outside the open rack query, such as a toggle arriving after the racks were
    // closed.
    if (!qryRak->isOpen() || row < 0 || row >= qryRak->rowCount())
        return;
    // Reads the cashier and rack of the given row, not of the current one, and quotes them with
    // QuotedStr for the statement.
    const auto key = [&](const QString &field) {
        return QuotedStr(qryRak->valueAt(row, qryRak->fieldIndex(field)).toString());
    };
    ExecSQL(QStringLiteral("update kasir_rak_detail set status = %1 where idkasir = %2 and idrak = %3")
                .arg(on ? QStringLiteral("1") : QStringLiteral("0"), key(QStringLiteral("idkasir")),
                     key(QStringLiteral("idrak"))));
    // Re-reads the racks after the update, so the tick shows what was stored.
    qryRak->refresh();
}

void DeleteKasir(int idkasir)
{
    // The grants go with the cashier, or neither goes.
    RunInTransaction([idkasir] {
        // The grants are deleted before the cashier row. If either statement fails, the
        // transaction leaves both as they were.
        SqlBatch()
            .add(QStringLiteral("delete from kasir_rak_detail where idkasir = %1").arg(idkasir))
            .add(QStringLiteral("delete from kasir where idkasir = %1").arg(idkasir))
            .exec();
    });
}

void TfrmDataKasir::_HapusExecute()
{
    if (currentKeyEmpty())
        return;
    // The id is read before the delete, because the lambda runs later and needs the cashier
    // selected now.
    const int idkasir = qryDaftar->value(QStringLiteral("idkasir")).toInt();
    standardDelete([this, idkasir] {
        DeleteKasir(idkasir);
        // The list is refreshed only after DeleteKasir returns.
        qryDaftar->refresh();
    }, QStringLiteral("an error occurred:"));
}

void TfrmDataKasir::_DetailExecute()
{
    if (currentKeyEmpty())
        return;
    // The dialog gets this form, which gives it the current cashier and setAkses.
    ShowTambahKasirDetailRak(this);
}

void ShowDataKasir() { ShowMasterList<TfrmDataKasir>(QStringLiteral("frmDataKasir")); }

} // namespace Kandira
