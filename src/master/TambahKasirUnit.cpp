/*
 * Builds the dialog that makes a user a cashier. It has a name input, two fixed-choice lookups for
 * the cash account and the user, and a warning that one user may reach only one account.
 * ShowTambahKasir records the mode and hands a new dialog to ShowUnboundDialog, which reports any
 * failure while preparing. Saving requires the name and both keys and goes through saveRow, which
 * checks that an edited row still exists and turns a duplicate-key error into the data-exists
 * message.
 */
#include "TambahKasirUnit.h"

#include "FormHelpers.h"

#include <QLabel>

namespace Kandira {

namespace {
bool addModeKasir = true; // the mode of the dialog that is open
}

TfrmTambahKasir::TfrmTambahKasir(QWidget *parent) : TfrmTambahUnbound(parent)
{
    setObjectName(QStringLiteral("frmTambahKasir"));
    setWindowTitle(QStringLiteral("Tambah Kasir"));
    qryKas = newLookupQuery(QStringLiteral("qryKas"), QStringLiteral("select * from kas;"));
    qryUser = newLookupQuery(QStringLiteral("qryUser"), QStringLiteral("select * from `user`"));
    edtNamaKasir = addEdit(QStringLiteral("edtNamaKasir"), QStringLiteral("Nama Kasir"), 50);
    cbbKas = addLookup(QStringLiteral("cbbKas"), QStringLiteral("Alokasi Kas"), qryKas, QStringLiteral("idkas"),
                       QStringLiteral("kas"));
    // Not editable, so an account can only be picked from the lookup's rows, never typed.
    cbbKas->setEditable(false);
    cbbUser = addLookup(QStringLiteral("cbbUser"), QStringLiteral("Nama User/Operator"), qryUser,
                        QStringLiteral("iduser"), QStringLiteral("uname"));
    cbbUser->setEditable(false);
    lblPeringatan = new QLabel(
        QStringLiteral("Peringatan : Satu User / Operator hanya diperbolehkan mengakses satu Kas."), pnlData);
    lblPeringatan->setObjectName(QStringLiteral("lblPeringatan"));
    lblPeringatan->setWordWrap(true);
    form->addRow(lblPeringatan);
}

void TfrmTambahKasir::fillFrom(const Query *list)
{
    // An edit opened on a closed list or with no current row starts with both lookups cleared;
    // saveRow then finds no key and refuses the edit.
    if (!list->isOpen() || list->recNo() < 0) {
        cbbKas->setKeyValue(QVariant());
        cbbUser->setKeyValue(QVariant());
        return;
    }
    edtNamaKasir->setText(list->text(QStringLiteral("namakasir")));
    // By the keys the row holds: names of accounts (and users) may repeat.
    cbbKas->setKeyValue(list->value(QStringLiteral("idkas")));
    cbbUser->setKeyValue(list->value(QStringLiteral("iduser")));
}

void TfrmTambahKasir::btnOKClick()
{
    RequireText(edtNamaKasir, QStringLiteral("Nama Kasir"));
    RequireFilled(cbbKas, QStringLiteral("Alokasi kas"), cbbKas->keyValue().isNull());
    RequireFilled(cbbUser, QStringLiteral("Nama User/Operator"), cbbUser->keyValue().isNull());
    saveRow(addModeKasir, QStringLiteral("kasir"),
            {QStringLiteral("namakasir"), QStringLiteral("idkas"), QStringLiteral("iduser")},
            {edtNamaKasir->text(), cbbKas->keyValue().toString(), cbbUser->keyValue().toString()},
            QStringLiteral("idkasir"));
}

void ShowTambahKasir(Query *list, bool addMode)
{
    addModeKasir = addMode;
    ShowUnboundDialog(new TfrmTambahKasir, list, addMode, true);
}

} // namespace Kandira
