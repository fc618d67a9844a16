/*
 * Product search on the TfrmCari base, limited to the scope given at construction. search builds
 * GoodsSearchSql for the labelled column and m_scope, then hands it to openResult. rowChosen
 * passes the grid's current row to onChosen. ShowCariBarang keeps that row and gives it to the
 * opener only after the modal exec returns.
 */
#include "CariBarangUnit.h"

#include <optional>

namespace Kandira {

TfrmCariBarang::TfrmCariBarang(const QString &keywordLabel, const GoodsSearchScope &scope, QWidget *parent)
    : TfrmCari(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("frmCariBarang"));
    setWindowTitle(QStringLiteral("Cari Barang"));
    resize(640, 360);
    lblCari->setText(keywordLabel);
    lblCari->setBuddy(edtCari);
    dbgCari->setColumns({{QStringLiteral("kodebarang"), QString(), 90},
                         {QStringLiteral("namabarang"), QString(), 180},
                         {QStringLiteral("rak"), QString(), 90},
                         {QStringLiteral("stok"), QString(), 50, QStringLiteral(",0")},
                         {QStringLiteral("hargajual"), QString(), 80, QStringLiteral(",0")},
                         {QStringLiteral("kategoribarang"), QString(), 100}});
}

void TfrmCariBarang::search()
{
    // Any label other than exactly "Kode Barang" searches by name.
    const SearchColumn column = lblCari->text() == QLatin1String("Kode Barang") ? SearchColumn::Code : SearchColumn::Name;
    // The extra row beyond SearchRowLimit lets openResult report that the result was cut.
    openResult(GoodsSearchSql(column, edtCari->text(), m_scope, SearchRowLimit + 1), SearchRowLimit);
}

void TfrmCariBarang::rowChosen()
{
    if (onChosen)
        onChosen(GoodsRowAt(*qryCari, qryCari->recNo()));
}

void ShowCariBarang(GoodsAcceptor *opener, const QString &keywordLabel, const GoodsSearchScope &scope,
                    const QString &keyword)
{
    // Left empty when the window is closed without choosing, so AcceptChosenGoods is not called.
    std::optional<ChosenGoods> chosen;
    auto *f = new TfrmCariBarang(keywordLabel, scope);
    f->onChosen = [&chosen](const ChosenGoods &g) { chosen = g; };
    f->execWithKeyword(keyword);
    // With a null opener, the row is dropped.
    if (chosen && opener)
        opener->AcceptChosenGoods(*chosen);
}

} // namespace Kandira
