-- Kandira: fixed rows the program needs from the start.
-- No users here: the first operator is created when the database is set up.

SET NAMES utf8mb4;

-- Rights items. menuname is the name of the main window's action that the
-- right switches on; caption is what the rights grid shows.
INSERT INTO user_mainmenu (idmenu, menuname, caption) VALUES
  ( 1, 'act_GantiPassword',     'File - Change Password'),
  ( 2, 'act_Operator',          'File - Operator'),
  ( 3, 'act_UserKasir',         'File - User Kasir'),
  ( 4, 'act_Karyawan',          'File - Karyawan'),
  ( 5, 'act_Pelanggan',         'Master - Pelanggan'),
  ( 6, 'act_Supplier',          'Master - Supplier'),
  ( 7, 'act_Rak',               'Master - Rak'),
  ( 8, 'act_Gudang',            'Master - Toko/Gudang'),
  ( 9, 'act_Jabatan',           'Master - Jabatan'),
  (10, 'act_Departement',       'Master - Departemen'),
  (11, 'act_TypeBarang',        'Master - Kategori'),
  (12, 'act_Biaya',             'Master - Biaya'),
  (13, 'act_Kas',               'Master - Kas'),
  (14, 'act_Termin',            'Master - Termin'),
  (15, 'act_StokBarang',        'Produk - Daftar Produk'),
  (16, 'act_StokBahanBaku',     'Produk - Daftar Bahan'),
  (17, 'act_PenyesuaianStok',   'Produk - Penyesuaian Stok'),
  (18, 'act_ProdukMasuk',       'Produk - Produk Masuk'),
  (19, 'act_PembelianBahan',    'Produk - Pembelian Bahan'),
  (20, 'act_KasKeluar',         'Transaksi - Kas Keluar'),
  (21, 'act_KasMasuk',          'Transaksi - Kas Masuk'),
  (22, 'act_MutasiKas',         'Transaksi - Mutasi Kas'),
  (23, 'act_Angsuran',          'Transaksi - Angsuran'),
  (24, 'act_KasirToko',         'Transaksi - Kasir Toko'),
  (25, 'act_Reseller',          'Transaksi - Reseller'),
  (26, 'act_LapKasirToko',      'Laporan - Kasir Toko'),
  (27, 'act_LapReseller',       'Laporan - Reseller'),
  (28, 'act_LapKasKeluar',      'Laporan - Kas Keluar'),
  (29, 'act_LapKasMasuk',       'Laporan - Kas Masuk'),
  (30, 'act_LapTotalTransaksi', 'Laporan - Total Transaksi'),
  (31, 'act_SettingPerusahaan', 'Setting - Setting Company');

-- Reasons offered by the stock adjustment.
INSERT INTO penyesuaian_keterangan (keterangan) VALUES
  ('Barang Rusak'),
  ('Barang Hilang'),
  ('Kadaluarsa'),
  ('Selisih Perhitungan'),
  ('Koreksi Input');
