-- Kandira: rights items for the eight reports of the "Laporan" page that
-- now have a report behind them (stock of products and of materials,
-- transfers, instalments, stock counts, intake, purchases, shifts).
--
-- Rows only, so the whole script and its entry in schema_version commit
-- together. Running it again changes nothing: menu names are unique and a
-- user's right on an item is one row.

SET NAMES utf8mb4;

INSERT IGNORE INTO user_mainmenu (menuname, caption) VALUES
  ('act_LapStokProduk',      'Laporan - Stok Produk'),
  ('act_LapStokBahan',       'Laporan - Stok Bahan'),
  ('act_LapMutasiKas',       'Laporan - Mutasi Kas'),
  ('act_LapAngsuran',        'Laporan - Angsuran'),
  ('act_LapPenyesuaianStok', 'Laporan - Penyesuaian Stok'),
  ('act_LapProdukMasuk',     'Laporan - Produk Masuk'),
  ('act_LapPembelianBahan',  'Laporan - Pembelian Bahan'),
  ('act_LapShiftToko',       'Laporan - Shift Toko');

-- Every existing operator gets a row for each new item, as the rights grid
-- expects: granted to the administrators (the first operator made by the
-- set-up is one), withheld from everybody else until an administrator
-- ticks it. Rights already present are left as they are.
INSERT IGNORE INTO user_hakakses (iduser, idmenu, status)
SELECT u.iduser, m.idmenu, IF(u.superadmin = 1, 1, 0)
  FROM `user` u
  JOIN user_mainmenu m
    ON m.menuname IN ('act_LapStokProduk', 'act_LapStokBahan', 'act_LapMutasiKas', 'act_LapAngsuran',
                      'act_LapPenyesuaianStok', 'act_LapProdukMasuk', 'act_LapPembelianBahan', 'act_LapShiftToko');
