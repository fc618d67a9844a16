#pragma once
// What the cash windows share: the list of a period's documents (dates,
// "Tampilkan", "Bersihkan", Add / Edit / Delete that re-read the list), an
// account lookup with its balance beside it, and the entry window's
// labelled rows.

#include "DaftarUnit.h"
#include "DataControls.h"
#include "TransaksiUnit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include <functional>

namespace Kandira {

struct PeriodListSetup {
    QString objectName;
    QString caption;
    QString periodCaption; // the date group's title
    // The list statement, one request with its names joined in; the period
    // comes in as :xtglawal and :xtglakhir (yyyy-mm-dd).
    QString sql;
    QString keyField;
    QList<GridColumn> columns;
};

class TfrmDataKasPeriode : public TfrmDaftar {
    Q_OBJECT
public:
    TfrmDataKasPeriode(const PeriodListSetup &setup, QWidget *parent = nullptr);

    QGroupBox *grpPeriode;
    DateEdit *xtglawal;
    DateEdit *xtglakhir;
    QPushButton *btnTampilkan;
    QPushButton *btnBersihkan;

    // Shows the documents of the period (or reads them again).
    void Tampilkan();
    // Both dates to today; the list empties.
    void Bersihkan();

protected:
    // Opens the member's entry window modally; in edit mode over the list's current row.
    virtual void showEntry(bool addMode) = 0;
    // Deletes the list's current document (core class, one transaction).
    virtual void removeCurrent() = 0;
    // The list changed: members re-read what follows its current row.
    virtual void listChanged() {}

    void _TambahExecute() override;
    void _UbahExecute() override;
    void _HapusExecute() override;

    // Places a widget between the date group and the list.
    QVBoxLayout *mainLayout() const;

private:
    void reread();
};

// The show procedure of a period list: reuse or create the window and show
// it modally, empty until "Tampilkan".
template <class List>
void ShowPeriodList(const QString &objectName)
{
    List *f = findOrCreateForm<List>(objectName);
    if (!f->isVisible())
        f->exec();
}

// The show procedure of an entry window: prepared for a new document or over
// the document as the list read it, then shown modally. A window that cannot
// be prepared (the document is gone, say) closes and the error goes on.
template <class Form, class Doc>
void ShowCashEntry(const QString &objectName, bool addMode, const Doc &asRead)
{
    Form *f = findOrCreateForm<Form>(objectName);
    try {
        f->prepare(addMode, asRead);
    } catch (const std::exception &) {
        f->close();
        throw;
    }
    f->exec();
}

// An account lookup over "select * from kas;" whose balance shows in
// `saldoLabel` while an account is chosen.
class KasLookup : public QObject {
    Q_OBJECT
public:
    // `redWhenNotPositive`: the balance turns red at 0 and below.
    KasLookup(QWidget *owner, const QString &name, bool redWhenNotPositive = false);

    DbLookupCombo *combo;
    QLabel *saldoLabel;
    Query *query;

    QWidget *row() const { return m_row; }
    int idkas() const { return combo->keyValue().toInt(); }
    void clear();
    void select(int idkas);
    void reload();

private:
    void showSaldo();

    QWidget *m_row;
    bool m_red;
};

// The entry window's inputs: a group titled `groupCaption` (on a page
// titled `pageCaption` when it is not empty) filling the working panel,
// with one labelled row per input.
QFormLayout *addInputGroup(TfrmTransaksi *form, const QString &pageCaption, const QString &groupCaption);

// Runs a core save: a refusal of the data warns and ends the action, and
// only a committed save shows MsgSaved.
void saveAndConfirm(const std::function<void()> &save);

} // namespace Kandira
