#pragma once
// "Daftar Produk": the finished goods with their total stock, searched by
// keyword, category and active flag, and the racks of the selected product.

#include "CatalogList.h"

namespace Kandira {

class TfrmDataBarang : public TfrmDataCatalog {
    Q_OBJECT
public:
    explicit TfrmDataBarang(QWidget *parent = nullptr);

    QPushButton *btnLogoExpired;
    QPushButton *btnKartuStok;
    QAction *_LogoExpired;
};

// The list of goods for `filter`: one statement, the total stock from a
// grouped subquery of the rack rows.
QString GoodsListSql(const CatalogFilter &filter);

void ShowDataBarang();

} // namespace Kandira
