#pragma once
// "Daftar Bahan Baku": the raw materials with their total stock, searched
// by keyword and active flag, and the racks of the selected material.

#include "CatalogList.h"

namespace Kandira {

class TfrmDataBahan : public TfrmDataCatalog {
    Q_OBJECT
public:
    explicit TfrmDataBahan(QWidget *parent = nullptr);

    QPushButton *btnKartuStok;
    QAction *_KartuStok;
};

// The list of raw materials for `filter`: one statement.
QString MaterialListSql(const CatalogFilter &filter);

void ShowDataBahan();

} // namespace Kandira
