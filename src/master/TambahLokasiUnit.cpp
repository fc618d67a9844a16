/*
 * Builds the rack dialog: a rack name, an origin-warehouse lookup whose button opens the warehouse
 * list, and a note. ShowTambahLokasi records the mode and passes a new dialog to
 * ShowUnboundDialog, which reports failures while preparing; in edit mode the inputs start from
 * the list's current row. Saving requires the name and the warehouse and writes one rak row
 * through writeRow, keyed by idrak.
 */
#include "TambahLokasiUnit.h"

#include "FormHelpers.h"
#include "GudangUnit.h"

namespace Kandira {

namespace {
// Read by btnOKClick; ShowTambahLokasi sets it just before the dialog runs, so it holds the mode
// of the most recent opening.
bool addModeLokasi = true; // the mode of the dialog that is open
}

TfrmTambahLokasi::TfrmTambahLokasi(QWidget *parent) : TfrmTambahUnbound(parent)
{
    setObjectName(QStringLiteral("frmTambahLokasi"));
    setWindowTitle(QStringLiteral("Tambah Rak"));
    qryDataGudang = newLookupQuery(QStringLiteral("qryDataGudang"), QStringLiteral("select * from gudang"));

    edtNama = addEdit(QStringLiteral("edtNama"), QStringLiteral("Shelf's Name"), 20);
    dblkcbbAsalGudang = addParentLookup(QStringLiteral("dblkcbbAsalGudang"), QStringLiteral("Origin Warehouse"),
                                        qryDataGudang, QStringLiteral("idgudang"), QStringLiteral("asalgudang"),
                                        ShowDataGudang);
    edtKeterangan = addEdit(QStringLiteral("edtKeterangan"), QStringLiteral("Keterangan"), 50);
}

void TfrmTambahLokasi::fillFrom(const Query *list)
{
    dblkcbbAsalGudang->setText(list->text(QStringLiteral("asalgudang")));
    edtNama->setText(list->text(QStringLiteral("nama")));
    edtKeterangan->setText(list->text(QStringLiteral("keterangan")));
}

void TfrmTambahLokasi::btnOKClick()
{
    RequireText(edtNama, QStringLiteral("Nama"));
    RequireText(dblkcbbAsalGudang, QStringLiteral("Asal Gudang"));
    writeRow(addModeLokasi, QStringLiteral("rak"),
             {QStringLiteral("idgudang"), QStringLiteral("nama"), QStringLiteral("keterangan")},
             {dblkcbbAsalGudang->keyValue().toString(), edtNama->text(), edtKeterangan->text()},
             QStringLiteral("idrak"));
}

void ShowTambahLokasi(Query *list, bool addMode)
{
    addModeLokasi = addMode;
    ShowUnboundDialog(new TfrmTambahLokasi, list, addMode, true);
}

} // namespace Kandira
