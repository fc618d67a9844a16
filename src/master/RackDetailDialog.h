#pragma once
// The dialogs that give a product, a raw material or a cashier its racks:
// the current row's particulars at the top, a rack lookup with a button to
// the rack list, Add and Delete, and the owner list's rack rows below. The
// Save button is hidden; the dialog closes with Cancel or Esc.

#include "TambahUnit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>

namespace Kandira {

struct RackDetailSetup {
    QString objectName;
    QString caption;
    QList<QPair<QString, QString>> particulars; // caption, value
    QString table;        // barang_stok, barang_mentah_stok, kasir_rak_detail
    QString ownerField;   // its key column of the owner
    QString ownerKey;     // the owner's key value
    QStringList extraFields; // written with a new row after owner and rack
    QStringList extraValues;
    // Rows may only go while their stock (`stok`) is 0.
    bool stockGuarded = false;
    // The warning for a rack the owner has already.
    QString duplicateText;
    QList<GridColumn> rackColumns;
};

class TfrmTambahDetailRak : public TfrmTambah {
    Q_OBJECT
public:
    // `racks` is the owner list's rack query: the dialog shows and refreshes it.
    TfrmTambahDetailRak(const RackDetailSetup &setup, Query *racks, QWidget *parent = nullptr);

    Query *qryRakList;
    DbLookupCombo *cbbRak;
    QPushButton *btnRak;
    QPushButton *BtnTambah;
    QPushButton *BtnHapus;
    DbGrid *dbgRak;
    DataSource *dsRak;

    // The owner list's rack rows that the dialog shows.
    Query *racks() const { return m_racks; }

protected:
    void BtnTambahClick();
    void BtnHapusClick();

private:
    RackDetailSetup m_setup;
    QPointer<Query> m_racks;
};

// The refusal for a rack row that still holds stock.
extern const QString MsgRackHasStock;

} // namespace Kandira
