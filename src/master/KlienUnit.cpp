/*
 * Builds the customer list over the pelanggan table, keyed by idPelanggan, on the plain master
 * base. A fixed-width read-only panel beside the grid shows eight fields of the current row. The
 * panel is bound to the same data source as the grid, so it follows the selection without any code
 * of its own. Each showing switches back to the list tab.
 */
#include "KlienUnit.h"

#include "TambahKlienUnit.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QTabBar>

namespace Kandira {

TfrmDataKlien::TfrmDataKlien(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataKlien"),
                      QStringLiteral("Daftar Pelanggan"),
                      QStringLiteral("select * from pelanggan"),
                      QStringLiteral("pelanggan"),
                      QStringLiteral("idPelanggan"),
                      {{QStringLiteral("nama"), QStringLiteral("Name"), 150},
                       {QStringLiteral("alamat"), QStringLiteral("Address"), 180},
                       {QStringLiteral("telp"), QStringLiteral("Telp/HP"), 100}},
                      ShowTambahKlien},
                     parent)
{
    pgcDaftar->setTabText(0, QStringLiteral("Customer"));
    // The tab bar is shown so the renamed "Customer" tab is visible.
    pgcDaftar->tabBar()->setVisible(true);
    dbgDaftar->setContextMenuPolicy(Qt::NoContextMenu);
    // Clicking a column title does not sort this grid.
    setTitleClickSorts(false);

    pnlDetail = new QFrame(tsDaftar);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    pnlDetail->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlDetail->setFixedWidth(230);
    auto *form = new QFormLayout(pnlDetail);
    const QList<std::pair<QString, QString>> shown = {
        {QStringLiteral("noktp"), QStringLiteral("ID Number")}, {QStringLiteral("nama"), QStringLiteral("Name")},
        {QStringLiteral("alamat"), QStringLiteral("Address")},  {QStringLiteral("telp"), QStringLiteral("Telp")},
        {QStringLiteral("jnskelamin"), QStringLiteral("Sex")},  {QStringLiteral("pekerjaan"), QStringLiteral("Jobs")},
        {QStringLiteral("maxpiutang"), QStringLiteral("Max Credit")},
        {QStringLiteral("saldopiutang"), QStringLiteral("Balance Credit")}};
    for (const auto &[field, caption] : shown) {
        QWidget *control;
        // The address gets a 48-pixel memo, and every other field a one-line edit; both are
        // read-only.
        if (field == QLatin1String("alamat")) {
            auto *memo = new DbMemo(pnlDetail);
            memo->setReadOnly(true);
            memo->setFixedHeight(48);
            // Binding to dsDaftar ties the control to the grid's current row.
            memo->bind(dsDaftar, field);
            control = memo;
        } else {
            auto *edit = new DbEdit(pnlDetail);
            edit->setReadOnly(true);
            edit->bind(dsDaftar, field);
            control = edit;
        }
        // Names follow "dbt" plus the field, as in "dbtnoktp" for noktp.
        control->setObjectName(QStringLiteral("dbt") + field);
        form->addRow(caption, control);
    }
    // The page lays the panel out beside the grid rather than under it.
    auto *page = static_cast<QBoxLayout *>(tsDaftar->layout());
    page->setDirection(QBoxLayout::LeftToRight);
    page->addWidget(pnlDetail);
}

void TfrmDataKlien::showEvent(QShowEvent *event)
{
    // The list tab is selected before the base showEvent runs, so each showing starts on it.
    pgcDaftar->setCurrentWidget(tsDaftar);
    TfrmDataMaster::showEvent(event);
}

// Opens the list under the object name the constructor gives the form.
void ShowDataKlien() { ShowMasterList<TfrmDataKlien>(QStringLiteral("frmDataKlien")); }

} // namespace Kandira
