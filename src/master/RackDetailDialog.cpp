/*
 * Builds and drives the rack dialog shared by the owner-specific dialogs. The constructor lays out
 * the owner's particulars, a lookup over every rack joined to its warehouse, and a grid on the
 * owner list's rack query. Add inserts an owner/rack row with the setup's extra columns and leaves
 * duplicate refusal to the table's key. Delete removes the grid's current row, requiring zero
 * stock when the setup asks for it. Both refresh the shared rack query so the grid shows the new
 * state.
 */
#include "RackDetailDialog.h"

#include "ProgramIcons.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "LokasiUnit.h"
#include "SqlBatch.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace Kandira {

const QString MsgRackHasStock = QStringLiteral("Lokasi Rak tidak boleh dihapus karena Stok tidak 0(Nol)");

TfrmTambahDetailRak::TfrmTambahDetailRak(const RackDetailSetup &setup, Query *racks, QWidget *parent)
    : TfrmTambah(parent), m_setup(setup), m_racks(racks)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    resize(453, 360);
    // Add and Delete write to the database straight away, so there is nothing left for a Save
    // button to do.
    btnOK->setVisible(false);

    auto *column = new QVBoxLayout(pnlData);
    auto *info = new QFormLayout;
    for (const auto &p : setup.particulars) {
        auto *value = new QLabel(p.second, pnlData);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addRow(p.first, value);
    }
    column->addLayout(info);

    qryRakList = new Query(this);
    qryRakList->setObjectName(QStringLiteral("qryRakList"));
    // The shop or warehouse beside the rack's name tells alike-named racks apart.
    qryRakList->setSql(QStringLiteral("select a.*, b.asalgudang, concat(a.nama, ' - ', b.asalgudang) as rakgudang"
                                      " from rak a, gudang b where a.idgudang=b.idgudang order by a.idrak"));
    cbbRak = new DbLookupCombo(pnlData);
    cbbRak->setObjectName(QStringLiteral("cbbRak"));
    cbbRak->setEditable(false);
    btnRak = new QPushButton(ProgramIcon(QStringLiteral("view-list-details"), this), QString(), pnlData);
    btnRak->setObjectName(QStringLiteral("btn1"));
    btnRak->setAccessibleName(QStringLiteral("Daftar Rak"));
    btnRak->setAutoDefault(false);
    // The lookup is reloaded after the rack list returns, so that racks added there can be picked.
    connect(btnRak, &QPushButton::clicked, this, guarded([this] {
        ShowDataLokasi();
        cbbRak->reload();
    }));
    BtnTambah = new QPushButton(QStringLiteral("Add"), pnlData);
    BtnTambah->setObjectName(QStringLiteral("BtnTambah"));
    BtnTambah->setAutoDefault(false);
    BtnHapus = new QPushButton(QStringLiteral("Delete"), pnlData);
    BtnHapus->setObjectName(QStringLiteral("BtnHapus"));
    BtnHapus->setAutoDefault(false);
    auto *caption = new QLabel(QStringLiteral("Rak Penyimpanan"), pnlData);
    caption->setBuddy(cbbRak);
    auto *pick = new QHBoxLayout;
    pick->addWidget(caption);
    pick->addWidget(cbbRak, 1);
    pick->addWidget(btnRak);
    pick->addWidget(BtnTambah);
    pick->addWidget(BtnHapus);
    column->addLayout(pick);

    dsRak = new DataSource(this);
    dsRak->setDataSet(racks);
    dbgRak = new DbGrid(pnlData);
    dbgRak->setObjectName(QStringLiteral("dbgRak"));
    dbgRak->setDataSource(dsRak);
    dbgRak->setColumns(setup.rackColumns);
    column->addWidget(dbgRak, 1);

    connect(BtnTambah, &QPushButton::clicked, this, guarded(this, &TfrmTambahDetailRak::BtnTambahClick));
    connect(BtnHapus, &QPushButton::clicked, this, guarded(this, &TfrmTambahDetailRak::BtnHapusClick));
    cbbRak->setLookup(qryRakList, QStringLiteral("idrak"), QStringLiteral("rakgudang"));
}

void TfrmTambahDetailRak::BtnTambahClick()
{
    const QVariant idrak = cbbRak->keyValue();
    // A null key means no rack was picked, and that is the empty test passed to RequireFilled.
    RequireFilled(cbbRak, QStringLiteral("Lokasi Rak"), idrak.isNull());
    // Fields and values pair by position: owner column, idrak, then the setup's extras, so
    // extraFields and extraValues must be the same length. For a material this gives
    // kodebarangmentah, idrak, stok = code, rack id, "0".
    QStringList fields{m_setup.ownerField, QStringLiteral("idrak")};
    QStringList values{m_setup.ownerKey, idrak.toString()};
    fields << m_setup.extraFields;
    values << m_setup.extraValues;
    // The key refuses a rack the owner has already, also one added a moment
    // ago on another workstation; no separate look first.
    try {
        QString sql;
        InsertRecord(m_setup.table, fields, values, true, sql);
    } catch (const EDatabaseError &e) {
        // 1062 is MySQL's duplicate-entry error and 1451 its foreign-key refusal. Any other error
        // is shown with its code text.
        switch (e.errorCode()) {
        case 1062: WarnAndAbort(m_setup.duplicateText);
        case 1451: WarnAndAbort(MsgDataUsed);
        default: WarnAndAbort(ErrorCodeText(e, QStringLiteral("an error occurred:")));
        }
    }
    // m_racks is a QPointer, so it is null once the owner list's query is destroyed, and then
    // there is nothing to refresh.
    if (m_racks)
        m_racks->refresh();
}

void TfrmTambahDetailRak::BtnHapusClick()
{
    // A closed query or a negative recNo means no current row, so there is nothing to delete.
    if (!m_racks || !m_racks->isOpen() || m_racks->recNo() < 0)
        return;
    const QString idrak = m_racks->text(QStringLiteral("idrak"));
    // This first check works on the stock the grid shows, and refuses before any statement is
    // sent.
    if (m_setup.stockGuarded && m_racks->value(QStringLiteral("stokrak")).toDouble() != 0)
        WarnAndAbort(MsgRackHasStock);
    // The stock shown may be old: the statement itself only removes a row
    // whose stock is still 0.
    QString sql = QStringLiteral("delete from `%1` where `%2` = %3 and idrak = %4")
                      .arg(m_setup.table, m_setup.ownerField, QuotedStr(m_setup.ownerKey), QuotedStr(idrak));
    // For a material the statement filters on kodebarangmentah and idrak, and this clause adds
    // stok = 0 to them.
    if (m_setup.stockGuarded)
        sql += QStringLiteral(" and stok = 0");
    int removed = 0;
    try {
        // rowsAffected of the one statement tells whether a row actually went.
        removed = SqlBatch().add(sql).exec().value(0).rowsAffected;
    } catch (const EDatabaseError &e) {
        // The grid is refreshed first, so it matches the database when the warning is shown.
        m_racks->refresh();
        WarnAndAbort(e.errorCode() == 1451 ? MsgDataUsed : ErrorCodeText(e, QStringLiteral("an error occurred:")));
    }
    m_racks->refresh();
    // Under the guard, zero removed rows are reported as stock still held, after the refresh has
    // loaded the current figures.
    if (m_setup.stockGuarded && removed == 0)
        WarnAndAbort(MsgRackHasStock);
}

} // namespace Kandira
