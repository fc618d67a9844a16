-- Kandira: tables, keys and the cash-account triggers.
-- Applied once, with the mariadb client, into an empty database by the
-- program's own database user.
--
-- Conventions:
--   * money, prices and percentages are DECIMAL(19,4);
--   * document numbers (from sp_kode) are VARCHAR(20) keys of their headers;
--   * detail tables and user_hakakses are filled by positional
--     INSERT ... SELECT without a column list, so their columns and their
--     order must stay exactly as written here (no extra id columns);
--   * references to master rows are RESTRICT, so deleting a master row that
--     is still in use fails with error 1451; rows that only exist as part of
--     their parent (detail lines, a user's rights, a cashier's racks, a
--     product's rack rows) go with their parent (CASCADE).

SET NAMES utf8mb4;

-- Temporary tables that the program creates without naming a character set
-- take the database default, and so do routine parameters: make it the same
-- as the tables'.
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Reference and master tables
-- ---------------------------------------------------------------------------

CREATE TABLE kategori_barang (
  idkategoribarang   INT NOT NULL AUTO_INCREMENT,
  kategoribarang     VARCHAR(50),
  kodekategoribarang VARCHAR(10) NOT NULL,
  PRIMARY KEY (idkategoribarang),
  UNIQUE KEY uq_kategori_barang_kode (kodekategoribarang)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE gudang (
  idgudang   INT NOT NULL AUTO_INCREMENT,
  asalgudang VARCHAR(20),
  PRIMARY KEY (idgudang)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE rak (
  idrak      INT NOT NULL AUTO_INCREMENT,
  idgudang   INT,
  nama       VARCHAR(20),
  keterangan VARCHAR(50),
  PRIMARY KEY (idrak),
  CONSTRAINT fk_rak_gudang FOREIGN KEY (idgudang)
    REFERENCES gudang (idgudang) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE departement (
  iddepartement   INT NOT NULL AUTO_INCREMENT,
  namadepartement VARCHAR(50),
  PRIMARY KEY (iddepartement)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE jabatan (
  idjabatan     INT NOT NULL AUTO_INCREMENT,
  jabatan       VARCHAR(50),
  iddepartement INT,
  PRIMARY KEY (idjabatan),
  CONSTRAINT fk_jabatan_departement FOREIGN KEY (iddepartement)
    REFERENCES departement (iddepartement) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE karyawan (
  idkaryawan INT NOT NULL AUTO_INCREMENT,
  nik        VARCHAR(20) NOT NULL,
  nama       VARCHAR(40),
  noktp      VARCHAR(20),
  alamat     VARCHAR(60),
  notelp     VARCHAR(20),
  jnskelamin VARCHAR(9),
  idjabatan  INT,
  PRIMARY KEY (idkaryawan),
  UNIQUE KEY uq_karyawan_nik (nik),
  CONSTRAINT fk_karyawan_jabatan FOREIGN KEY (idjabatan)
    REFERENCES jabatan (idjabatan) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE pelanggan (
  idpelanggan  INT NOT NULL AUTO_INCREMENT,
  noktp        VARCHAR(20) NOT NULL,
  nama         VARCHAR(50),
  jnskelamin   VARCHAR(9),
  alamat       VARCHAR(60),
  telp         VARCHAR(20),
  pekerjaan    VARCHAR(50),
  maxpiutang   DECIMAL(19,4),
  saldopiutang DECIMAL(19,4),
  PRIMARY KEY (idpelanggan),
  UNIQUE KEY uq_pelanggan_noktp (noktp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE supplier (
  idsupplier        INT NOT NULL AUTO_INCREMENT,
  nama              VARCHAR(50),
  penanggungjawab   VARCHAR(30),
  alamat            VARCHAR(200),
  telp              VARCHAR(20),
  fax               VARCHAR(20),
  tgl_awaltransaksi DATETIME,
  maxpiutang        BIGINT,
  saldopiutang      BIGINT,
  PRIMARY KEY (idsupplier)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE biaya (
  idbiaya INT NOT NULL AUTO_INCREMENT,
  biaya   VARCHAR(50),
  PRIMARY KEY (idbiaya)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- saldo is kept by the triggers below and by sp_update_saldo_kas only.
CREATE TABLE kas (
  idkas     INT NOT NULL AUTO_INCREMENT,
  kas       VARCHAR(50),
  saldoawal DECIMAL(19,4) NOT NULL DEFAULT 0,
  saldo     DECIMAL(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (idkas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE termin (
  idtermin INT NOT NULL AUTO_INCREMENT,
  termin   VARCHAR(20),
  hari     INT,
  bulan    INT,
  tahun    INT,
  PRIMARY KEY (idtermin)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE perusahaan (
  idperusahaan INT NOT NULL AUTO_INCREMENT,
  nama         VARCHAR(50),
  direktur     VARCHAR(50),
  alamat       VARCHAR(200),
  kota         VARCHAR(20),
  provinsi     VARCHAR(20),
  negara       VARCHAR(20),
  telp         VARCHAR(20),
  fax          VARCHAR(20),
  pathlogo     VARCHAR(200),
  PRIMARY KEY (idperusahaan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Goods and raw materials
-- ---------------------------------------------------------------------------

CREATE TABLE barang (
  kodebarang       VARCHAR(20) NOT NULL,
  namabarang       VARCHAR(50),
  spesifikasi      VARCHAR(50),
  satuan           VARCHAR(20),
  idkategoribarang INT,
  hargajual        DECIMAL(19,4),
  hargabeli        DECIMAL(19,4),
  stokmin          INT,
  keterangan       VARCHAR(50),
  barangserial     INT DEFAULT 0,
  garansi          DATETIME,
  expireddate      DATETIME,
  aktif            INT DEFAULT 1,
  PRIMARY KEY (kodebarang),
  CONSTRAINT fk_barang_kategori FOREIGN KEY (idkategoribarang)
    REFERENCES kategori_barang (idkategoribarang) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Rack rows belong to their product: deleting a product takes its rack rows
-- with it. A product can only have stock through documents (intake, sale,
-- adjustment, reseller notes) whose lines refer to it and block the delete,
-- so no stock is lost this way; the goods list can then delete a product
-- that was never used without removing its racks one by one first.
-- A rack that still carries rack rows cannot be deleted (RESTRICT).
CREATE TABLE barang_stok (
  kodebarang VARCHAR(20) NOT NULL,
  idrak      INT NOT NULL,
  stok       INT NOT NULL DEFAULT 0,
  PRIMARY KEY (kodebarang, idrak),
  KEY ix_barang_stok_rak (idrak),
  CONSTRAINT fk_barang_stok_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_barang_stok_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One picture per day of the month (1..31).
CREATE TABLE expired_logo (
  tanggal INT NOT NULL,
  logo    LONGBLOB,
  PRIMARY KEY (tanggal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE barang_mentah (
  kodebarangmentah VARCHAR(20) NOT NULL,
  namabarang       VARCHAR(50),
  spesifikasi      VARCHAR(50),
  satuan           VARCHAR(20),
  hargabeli        DECIMAL(19,4),
  stokmin          INT,
  keterangan       VARCHAR(50),
  aktif            INT DEFAULT 1,
  PRIMARY KEY (kodebarangmentah)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Same rule as barang_stok: purchases refer to the material and block its
-- deletion, so only rack rows of an unused material are deleted with it.
CREATE TABLE barang_mentah_stok (
  kodebarangmentah VARCHAR(20) NOT NULL,
  idrak            INT NOT NULL,
  stok             INT NOT NULL DEFAULT 0,
  PRIMARY KEY (kodebarangmentah, idrak),
  KEY ix_barang_mentah_stok_rak (idrak),
  CONSTRAINT fk_barang_mentah_stok_bahan FOREIGN KEY (kodebarangmentah)
    REFERENCES barang_mentah (kodebarangmentah) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_barang_mentah_stok_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Fixed reasons offered by the stock adjustment. The adjustment lines keep
-- the reason as text, so they do not refer to this table.
CREATE TABLE penyesuaian_keterangan (
  keterangan VARCHAR(50) NOT NULL,
  PRIMARY KEY (keterangan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Users, rights and cashiers
-- ---------------------------------------------------------------------------

CREATE TABLE `user` (
  iduser     INT NOT NULL AUTO_INCREMENT,
  uname      VARCHAR(50) NOT NULL,
  pwd        VARCHAR(50),
  nama       VARCHAR(40),
  superadmin SMALLINT DEFAULT 0,
  aktif      INT DEFAULT 1,
  idkaryawan INT,
  PRIMARY KEY (iduser),
  UNIQUE KEY uq_user_uname (uname),
  CONSTRAINT fk_user_karyawan FOREIGN KEY (idkaryawan)
    REFERENCES karyawan (idkaryawan) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE user_mainmenu (
  idmenu   INT NOT NULL AUTO_INCREMENT,
  menuname VARCHAR(50) NOT NULL,
  caption  VARCHAR(50),
  PRIMARY KEY (idmenu),
  UNIQUE KEY uq_user_mainmenu_menuname (menuname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Filled positionally (iduser, idmenu, status). A user's rights go with the
-- user; a menu item that users hold rights on cannot be deleted.
CREATE TABLE user_hakakses (
  iduser INT NOT NULL,
  idmenu INT NOT NULL,
  status SMALLINT DEFAULT 0,
  PRIMARY KEY (iduser, idmenu),
  KEY ix_user_hakakses_menu (idmenu),
  CONSTRAINT fk_user_hakakses_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_user_hakakses_menu FOREIGN KEY (idmenu)
    REFERENCES user_mainmenu (idmenu) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE kasir (
  idkasir   INT NOT NULL AUTO_INCREMENT,
  namakasir VARCHAR(50),
  iduser    INT,
  idkas     INT,
  PRIMARY KEY (idkasir),
  CONSTRAINT fk_kasir_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_kasir_kas FOREIGN KEY (idkas)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The racks a cashier may sell from go with the cashier.
CREATE TABLE kasir_rak_detail (
  idkasir INT NOT NULL,
  idrak   INT NOT NULL,
  status  INT DEFAULT 1,
  PRIMARY KEY (idkasir, idrak),
  KEY ix_kasir_rak_detail_rak (idrak),
  CONSTRAINT fk_kasir_rak_detail_kasir FOREIGN KEY (idkasir)
    REFERENCES kasir (idkasir) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_kasir_rak_detail_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Cash
-- ---------------------------------------------------------------------------

CREATE TABLE pemasukan (
  nokwitansi      VARCHAR(20) NOT NULL,
  tanggal         DATE,
  noreferensi     VARCHAR(20),
  terimadari      VARCHAR(50),
  untukpembayaran VARCHAR(50),
  idkas           INT,
  jumlahnominal   DECIMAL(19,4),
  catatan         TEXT,
  iduser          INT,
  PRIMARY KEY (nokwitansi),
  KEY ix_pemasukan_tanggal (tanggal),
  CONSTRAINT fk_pemasukan_kas FOREIGN KEY (idkas)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_pemasukan_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE pengeluaran (
  nobukti       VARCHAR(20) NOT NULL,
  nonota        VARCHAR(20),
  tanggal       DATE,
  namatransaksi VARCHAR(50),
  idbiaya       INT,
  idkas         INT,
  iduser        INT,
  catatan       VARCHAR(100),
  jumlahbiaya   DECIMAL(19,4),
  PRIMARY KEY (nobukti),
  KEY ix_pengeluaran_tanggal (tanggal),
  CONSTRAINT fk_pengeluaran_biaya FOREIGN KEY (idbiaya)
    REFERENCES biaya (idbiaya) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_pengeluaran_kas FOREIGN KEY (idkas)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_pengeluaran_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE pengeluaran_detail (
  nobukti       VARCHAR(20) NOT NULL,
  nomor_item    INT NOT NULL,
  nama_item     VARCHAR(50),
  jumlah        DECIMAL(19,4),
  harga         DECIMAL(19,4),
  discount_item DECIMAL(19,4),
  PRIMARY KEY (nobukti, nomor_item),
  CONSTRAINT fk_pengeluaran_detail_header FOREIGN KEY (nobukti)
    REFERENCES pengeluaran (nobukti) ON DELETE CASCADE ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE mutasi_kas (
  nonota        VARCHAR(20) NOT NULL,
  tanggal       DATETIME,
  namatransaksi VARCHAR(50),
  idkas_sumber  INT,
  idkas_tujuan  INT,
  jumlahnominal DECIMAL(19,4),
  iduser        INT,
  PRIMARY KEY (nonota),
  KEY ix_mutasi_kas_tanggal (tanggal),
  CONSTRAINT fk_mutasi_kas_sumber FOREIGN KEY (idkas_sumber)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_mutasi_kas_tujuan FOREIGN KEY (idkas_tujuan)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_mutasi_kas_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Rows are created by sp_update_piutang_karyawan the first time it touches
-- an employee.
CREATE TABLE rek_piutang_karyawan (
  idkaryawan    INT NOT NULL,
  saldo_awal    DECIMAL(19,4) NOT NULL DEFAULT 0,
  saldo_piutang DECIMAL(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (idkaryawan),
  CONSTRAINT fk_rek_piutang_karyawan FOREIGN KEY (idkaryawan)
    REFERENCES karyawan (idkaryawan) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE angsuran_karyawan (
  noangsuran    VARCHAR(20) NOT NULL,
  idkaryawan    INT,
  tanggal       DATETIME,
  nominal_bayar DECIMAL(19,4),
  keterangan    VARCHAR(50),
  idkas         INT,
  iduser        INT,
  PRIMARY KEY (noangsuran),
  KEY ix_angsuran_karyawan_tanggal (tanggal),
  CONSTRAINT fk_angsuran_karyawan_karyawan FOREIGN KEY (idkaryawan)
    REFERENCES karyawan (idkaryawan) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_angsuran_karyawan_kas FOREIGN KEY (idkas)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_angsuran_karyawan_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Sales, intake, adjustment and purchase
-- ---------------------------------------------------------------------------

CREATE TABLE penjualan (
  nonotajual              VARCHAR(20) NOT NULL,
  tanggal                 DATETIME,
  iduser                  INT,
  idkas                   INT,
  idpelanggan             INT,
  idtermin                INT,
  jumlahtotal             DECIMAL(19,4),
  jumlahbayar             DECIMAL(19,4),
  jumlahkembali           DECIMAL(19,4),
  discountnota_persentase DECIMAL(19,4),
  discountnota_nominal    DECIMAL(19,4),
  jatuhtempo              DATE,
  statuslunas             INT,
  total_bersih            DECIMAL(19,4),
  PRIMARY KEY (nonotajual),
  KEY ix_penjualan_tanggal (tanggal),
  CONSTRAINT fk_penjualan_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_penjualan_kas FOREIGN KEY (idkas)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_penjualan_pelanggan FOREIGN KEY (idpelanggan)
    REFERENCES pelanggan (idpelanggan) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_penjualan_termin FOREIGN KEY (idtermin)
    REFERENCES termin (idtermin) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Key matches the entry table's key (kodebarang, idrak) under the sale.
CREATE TABLE penjualan_detail (
  nonotajual              VARCHAR(20) NOT NULL,
  kodebarang              VARCHAR(20) NOT NULL,
  jumlahitem              INT,
  hargajual               DECIMAL(19,4),
  discountitem_persentase DECIMAL(19,4),
  discountitem_nominal    DECIMAL(19,4),
  idrak                   INT NOT NULL,
  PRIMARY KEY (nonotajual, kodebarang, idrak),
  KEY ix_penjualan_detail_barang (kodebarang),
  KEY ix_penjualan_detail_rak (idrak),
  CONSTRAINT fk_penjualan_detail_header FOREIGN KEY (nonotajual)
    REFERENCES penjualan (nonotajual) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_penjualan_detail_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_penjualan_detail_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE produk_masuk (
  noprodukjadi VARCHAR(20) NOT NULL,
  tanggal      DATETIME,
  iduser       INT,
  PRIMARY KEY (noprodukjadi),
  KEY ix_produk_masuk_tanggal (tanggal),
  CONSTRAINT fk_produk_masuk_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE produk_masuk_detail (
  noprodukjadi       VARCHAR(20) NOT NULL,
  kodebarang         VARCHAR(20) NOT NULL,
  idrak              INT NOT NULL,
  jumlah             INT,
  hargajual          DECIMAL(19,4),
  hargapokok         DECIMAL(19,4),
  jumlahhari_expired INT,
  tanggal_expired    DATETIME,
  PRIMARY KEY (noprodukjadi, kodebarang, idrak),
  KEY ix_produk_masuk_detail_barang (kodebarang),
  KEY ix_produk_masuk_detail_rak (idrak),
  CONSTRAINT fk_produk_masuk_detail_header FOREIGN KEY (noprodukjadi)
    REFERENCES produk_masuk (noprodukjadi) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_produk_masuk_detail_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_produk_masuk_detail_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE penyesuaian (
  nopenyesuaian VARCHAR(20) NOT NULL,
  tanggal       DATETIME,
  iduser        INT,
  PRIMARY KEY (nopenyesuaian),
  KEY ix_penyesuaian_tanggal (tanggal),
  CONSTRAINT fk_penyesuaian_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE penyesuaian_detail (
  nopenyesuaian VARCHAR(20) NOT NULL,
  kodebarang    VARCHAR(20) NOT NULL,
  stoklama      INT,
  stokbaru      INT,
  idrak         INT NOT NULL,
  keterangan    VARCHAR(50),
  catatan       TEXT,
  PRIMARY KEY (nopenyesuaian, kodebarang, idrak),
  KEY ix_penyesuaian_detail_barang (kodebarang),
  KEY ix_penyesuaian_detail_rak (idrak),
  CONSTRAINT fk_penyesuaian_detail_header FOREIGN KEY (nopenyesuaian)
    REFERENCES penyesuaian (nopenyesuaian) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_penyesuaian_detail_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_penyesuaian_detail_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE pembelian (
  nofaktur   VARCHAR(20) NOT NULL,
  tanggal    DATE,
  nobukti    VARCHAR(30),
  iduser     INT,
  catatan    VARCHAR(200),
  total      DECIMAL(19,4),
  idkas      INT,
  idsupplier INT,
  PRIMARY KEY (nofaktur),
  KEY ix_pembelian_tanggal (tanggal),
  CONSTRAINT fk_pembelian_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_pembelian_kas FOREIGN KEY (idkas)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_pembelian_supplier FOREIGN KEY (idsupplier)
    REFERENCES supplier (idsupplier) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE pembelian_detail (
  nofaktur         VARCHAR(20) NOT NULL,
  kodebarangmentah VARCHAR(20) NOT NULL,
  idrak            INT NOT NULL,
  jumlah           INT,
  hargabeli        DECIMAL(19,4),
  PRIMARY KEY (nofaktur, kodebarangmentah, idrak),
  KEY ix_pembelian_detail_bahan (kodebarangmentah),
  KEY ix_pembelian_detail_rak (idrak),
  CONSTRAINT fk_pembelian_detail_header FOREIGN KEY (nofaktur)
    REFERENCES pembelian (nofaktur) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_pembelian_detail_bahan FOREIGN KEY (kodebarangmentah)
    REFERENCES barang_mentah (kodebarangmentah) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_pembelian_detail_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Resellers
-- ---------------------------------------------------------------------------

CREATE TABLE reseller (
  nonotareseller VARCHAR(20) NOT NULL,
  tanggal        DATETIME,
  idkaryawan     INT,
  total          DECIMAL(19,4),
  iduser         INT,
  PRIMARY KEY (nonotareseller),
  KEY ix_reseller_karyawan_tanggal (idkaryawan, tanggal),
  CONSTRAINT fk_reseller_karyawan FOREIGN KEY (idkaryawan)
    REFERENCES karyawan (idkaryawan) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Key matches the entry table's key (kodebarang, idrak, expired_tanggal).
CREATE TABLE reseller_detail (
  nonotareseller        VARCHAR(20) NOT NULL,
  kodebarang            VARCHAR(20) NOT NULL,
  idrak                 INT NOT NULL,
  jumlah                INT,
  hargajual             DECIMAL(19,4),
  diskonitem_persentase DECIMAL(19,4),
  diskonitem_nominal    DECIMAL(19,4),
  expired_jumlahhari    INT,
  expired_tanggal       DATETIME NOT NULL,
  PRIMARY KEY (nonotareseller, kodebarang, idrak, expired_tanggal),
  KEY ix_reseller_detail_barang (kodebarang),
  KEY ix_reseller_detail_rak (idrak),
  CONSTRAINT fk_reseller_detail_header FOREIGN KEY (nonotareseller)
    REFERENCES reseller (nonotareseller) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_detail_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_detail_rak FOREIGN KEY (idrak)
    REFERENCES rak (idrak) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Goods held by each reseller employee, one row per batch (product, expiry
-- date, price). Written by the stock routines only.
CREATE TABLE reseller_stok (
  idkaryawan      INT NOT NULL,
  kodebarang      VARCHAR(20) NOT NULL,
  expired_tanggal DATETIME NOT NULL,
  hargajual       DECIMAL(19,4) NOT NULL,
  stok            INT NOT NULL DEFAULT 0,
  PRIMARY KEY (idkaryawan, kodebarang, expired_tanggal, hargajual),
  KEY ix_reseller_stok_barang (kodebarang),
  CONSTRAINT fk_reseller_stok_karyawan FOREIGN KEY (idkaryawan)
    REFERENCES karyawan (idkaryawan) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_stok_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE reseller_setoran (
  nonotasetoran     VARCHAR(20) NOT NULL,
  idkaryawan        INT,
  tanggal           DATETIME,
  total_penjualan   DECIMAL(19,4),
  komisi_persentase DECIMAL(19,4),
  komisi_nominal    DECIMAL(19,4),
  total_setoran     DECIMAL(19,4),
  biaya_transport   DECIMAL(19,4),
  total_bayar       DECIMAL(19,4),
  hutang_bayar      DECIMAL(19,4),
  idkas             INT,
  iduser            INT,
  PRIMARY KEY (nonotasetoran),
  KEY ix_reseller_setoran_karyawan_tanggal (idkaryawan, tanggal),
  CONSTRAINT fk_reseller_setoran_karyawan FOREIGN KEY (idkaryawan)
    REFERENCES karyawan (idkaryawan) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_setoran_kas FOREIGN KEY (idkas)
    REFERENCES kas (idkas) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_setoran_user FOREIGN KEY (iduser)
    REFERENCES `user` (iduser) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE reseller_setoran_detail (
  nonotasetoran   VARCHAR(20) NOT NULL,
  kodebarang      VARCHAR(20) NOT NULL,
  expired_tanggal DATETIME NOT NULL,
  hargajual       DECIMAL(19,4) NOT NULL,
  stok_terjual    INT,
  PRIMARY KEY (nonotasetoran, kodebarang, expired_tanggal, hargajual),
  KEY ix_reseller_setoran_detail_barang (kodebarang),
  CONSTRAINT fk_reseller_setoran_detail_header FOREIGN KEY (nonotasetoran)
    REFERENCES reseller_setoran (nonotasetoran) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_setoran_detail_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE reseller_retur (
  nonotasetoran   VARCHAR(20) NOT NULL,
  kodebarang      VARCHAR(20) NOT NULL,
  expired_tanggal DATETIME NOT NULL,
  hargajual       DECIMAL(19,4) NOT NULL,
  stok_retur      INT,
  PRIMARY KEY (nonotasetoran, kodebarang, expired_tanggal, hargajual),
  KEY ix_reseller_retur_barang (kodebarang),
  CONSTRAINT fk_reseller_retur_header FOREIGN KEY (nonotasetoran)
    REFERENCES reseller_setoran (nonotasetoran) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_reseller_retur_barang FOREIGN KEY (kodebarang)
    REFERENCES barang (kodebarang) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Document numbering (used by sp_kode only)
-- ---------------------------------------------------------------------------

-- One counter per kind of document; nomor is the last number issued.
CREATE TABLE nomor_dokumen (
  kunci  VARCHAR(30) NOT NULL,
  prefix CHAR(2) NOT NULL,
  nomor  INT NOT NULL DEFAULT 0,
  PRIMARY KEY (kunci)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO nomor_dokumen (kunci, prefix, nomor) VALUES
  ('penjualan',        'JL', 0),
  ('produk_masuk',     'PM', 0),
  ('penyesuaian',      'PY', 0),
  ('pembelian',        'PB', 0),
  ('reseller',         'RE', 0),
  ('reseller_setoran', 'RS', 0),
  ('pemasukan',        'KM', 0),
  ('pengeluaran',      'KK', 0),
  ('mutasi_kas',       'MK', 0),
  ('angsuran',         'AK', 0);

-- ---------------------------------------------------------------------------
-- Cash-account balance
-- ---------------------------------------------------------------------------

-- A new account's balance starts at its opening balance, whatever the
-- program sends for saldo.
CREATE TRIGGER trg_kas_bi BEFORE INSERT ON kas FOR EACH ROW
  SET NEW.saldo = IFNULL(NEW.saldoawal, 0);

-- Correcting the opening balance moves the current balance by the same
-- difference. Computed from OLD.saldo, not from the saldo the statement
-- sends, so movements booked since the form read the row are kept.
-- Updates that leave saldoawal alone (sp_update_saldo_kas) pass unchanged;
-- the program must therefore never send saldo itself.
CREATE TRIGGER trg_kas_bu BEFORE UPDATE ON kas FOR EACH ROW
  SET NEW.saldo = IF(IFNULL(NEW.saldoawal, 0) <> IFNULL(OLD.saldoawal, 0),
                     OLD.saldo + IFNULL(NEW.saldoawal, 0) - IFNULL(OLD.saldoawal, 0),
                     NEW.saldo);
