/*
 * Raw material search on the TfrmCari base. search builds MaterialSearchSql for the column the
 * label names and hands it to openResult. Enter on a row triggers rowChosen, which passes that row
 * to onChosen. ShowCariBahan keeps the row in a local optional and passes it to the opener only
 * after the modal exec returns.
 */
#include "CariBahanUnit.h"

#include <optional>

namespace Kandira {

TfrmCariBahan::TfrmCariBahan(const QString &keywordLabel, QWidget *parent) : TfrmCari(parent)
{
    setObjectName(QStringLiteral("frmCariBahan"));
    setWindowTitle(QStringLiteral("Cari Bahan"));
    resize(560, 320);
    lblCari->setText(keywordLabel);
    lblCari->setBuddy(edtCari);
    // The rack's name tells apart the rows of a material kept in several racks.
    dbgCari->setColumns({{QStringLiteral("kodebarangmentah"), QString(), 100},
                         {QStringLiteral("namabarang"), QString(), 180},
                         {QStringLiteral("hargabeli"), QString(), 80, QStringLiteral(",0")},
                         {QStringLiteral("stok"), QString(), 50, QStringLiteral(",0")},
                         {QStringLiteral("rak"), QString(), 90}});
}

void TfrmCariBahan::search()
{
    // Any label other than exactly "Kode Bahan" searches by name.
    const SearchColumn column = lblCari->text() == QLatin1String("Kode Bahan") ? SearchColumn::Code : SearchColumn::Name;
    // Asks for one row more than SearchRowLimit, so openResult can tell that the result was cut.
    openResult(MaterialSearchSql(column, edtCari->text(), SearchRowLimit + 1), SearchRowLimit);
}

void TfrmCariBahan::rowChosen()
{
    if (onChosen)
        onChosen(MaterialRowAt(*qryCari, qryCari->recNo()));
}

void ShowCariBahan(MaterialAcceptor *opener, const QString &keywordLabel, const QString &keyword)
{
    // Stays empty if the window closes without Enter on a row, and then the opener is not called.
    std::optional<ChosenMaterial> chosen;
    auto *f = new TfrmCariBahan(keywordLabel);
    f->onChosen = [&chosen](const ChosenMaterial &m) { chosen = m; };
    f->execWithKeyword(keyword);
    // A null opener drops the chosen row.
    if (chosen && opener)
        opener->AcceptChosenMaterial(*chosen);
}

} // namespace Kandira
