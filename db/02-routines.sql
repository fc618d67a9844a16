-- Kandira: stored routines for numbering, balances, stock and the reseller
-- report. Run with the mariadb client as the program's own user (no DEFINER
-- clause, so a dump made by that user contains them). Safe to run again.
--
-- Every routine that takes a sign accepts exactly '+' (raise the balance or
-- stock the routine names) or '-' (lower it) and refuses anything else.

SET NAMES utf8mb4;

DROP PROCEDURE IF EXISTS sp_kode;
DROP PROCEDURE IF EXISTS sp_update_saldo_kas;
DROP PROCEDURE IF EXISTS sp_update_piutang_karyawan;
DROP PROCEDURE IF EXISTS sp_update_stok_jual;
DROP PROCEDURE IF EXISTS sp_update_stok_produk;
DROP PROCEDURE IF EXISTS sp_update_stok_beli;
DROP PROCEDURE IF EXISTS sp_update_stok_reseller;
DROP PROCEDURE IF EXISTS sp_update_stok_setoran;
DROP PROCEDURE IF EXISTS sp_lap_reseller;
DROP FUNCTION IF EXISTS fn_totalstok;
DROP FUNCTION IF EXISTS fn_stokperrak;
DROP FUNCTION IF EXISTS fn_totalstok_bahan;
DROP FUNCTION IF EXISTS fn_stokbahanperrak;

DELIMITER //

-- ---------------------------------------------------------------------------
-- Numbering
-- ---------------------------------------------------------------------------

-- Next document number for a kind of document, e.g. 'JL0000003'.
-- The UPDATE locks the counter row, so parallel callers on other connections
-- wait and each gets its own number; LAST_INSERT_ID(expr) hands the new value
-- back to this connection only.
CREATE PROCEDURE sp_kode(IN p_kunci VARCHAR(30), OUT p_kode VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE v_nomor BIGINT;
  DECLARE v_prefix CHAR(2);
  DECLARE v_pesan VARCHAR(128);

  SET p_kode = NULL;
  UPDATE nomor_dokumen
     SET nomor = LAST_INSERT_ID(nomor + 1)
   WHERE kunci = p_kunci;
  IF ROW_COUNT() = 0 THEN
    SET v_pesan = CONCAT('sp_kode: unknown document key ',
                         IFNULL(CONCAT('''', p_kunci, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  SET v_nomor = LAST_INSERT_ID();

  SELECT prefix INTO v_prefix FROM nomor_dokumen WHERE kunci = p_kunci;
  -- Seven digits; beyond 9999999 the number grows rather than being cut.
  SET p_kode = CONCAT(v_prefix, LPAD(v_nomor, GREATEST(7, CHAR_LENGTH(v_nomor)), '0'));
END //

-- ---------------------------------------------------------------------------
-- Balances
-- ---------------------------------------------------------------------------

-- Raises ('+') or lowers ('-') the balance of one cash account. A single
-- relative UPDATE, so concurrent bookings on the same account all count.
CREATE PROCEDURE sp_update_saldo_kas(IN p_idkas INT, IN p_jumlah DECIMAL(19,4),
                                     IN p_tanda VARCHAR(1))
MODIFIES SQL DATA
BEGIN
  DECLARE v_faktor INT;
  DECLARE v_pesan VARCHAR(128);

  SET v_faktor = CASE p_tanda WHEN '+' THEN 1 WHEN '-' THEN -1 ELSE 0 END;
  IF v_faktor = 0 THEN
    SET v_pesan = CONCAT('sp_update_saldo_kas: sign must be + or -, not ',
                         IFNULL(CONCAT('''', p_tanda, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF p_jumlah IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sp_update_saldo_kas: amount is empty';
  END IF;

  UPDATE kas SET saldo = saldo + v_faktor * p_jumlah WHERE idkas = p_idkas;
  -- ROW_COUNT() is also 0 when the amount is 0 (the row did not change), so
  -- only a missing account is an error.
  IF ROW_COUNT() = 0 AND NOT EXISTS (SELECT 1 FROM kas WHERE idkas = p_idkas) THEN
    SET v_pesan = CONCAT('sp_update_saldo_kas: no cash account with id ',
                         IFNULL(p_idkas, 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
END //

-- Raises ('+') or lowers ('-') what an employee owes. The receivable account
-- is opened (opening balance 0) the first time an employee is booked.
-- An unknown employee fails on the foreign key (1452).
CREATE PROCEDURE sp_update_piutang_karyawan(IN p_idkaryawan INT,
                                            IN p_jumlah DECIMAL(19,4),
                                            IN p_tanda VARCHAR(1))
MODIFIES SQL DATA
BEGIN
  DECLARE v_faktor INT;
  DECLARE v_pesan VARCHAR(128);

  SET v_faktor = CASE p_tanda WHEN '+' THEN 1 WHEN '-' THEN -1 ELSE 0 END;
  IF v_faktor = 0 THEN
    SET v_pesan = CONCAT('sp_update_piutang_karyawan: sign must be + or -, not ',
                         IFNULL(CONCAT('''', p_tanda, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;
  IF p_jumlah IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sp_update_piutang_karyawan: amount is empty';
  END IF;

  INSERT INTO rek_piutang_karyawan (idkaryawan, saldo_awal, saldo_piutang)
  VALUES (p_idkaryawan, 0, v_faktor * p_jumlah)
  ON DUPLICATE KEY UPDATE
    saldo_piutang = rek_piutang_karyawan.saldo_piutang + VALUES(saldo_piutang);
END //

-- ---------------------------------------------------------------------------
-- Stock
-- All updates are relative (stok = stok + change) and create a missing stock
-- row, so a document that uses a rack the product was never assigned to
-- still counts.
-- ---------------------------------------------------------------------------

-- Sale lines: '-' takes the goods off their racks, '+' puts them back.
CREATE PROCEDURE sp_update_stok_jual(IN p_nonotajual VARCHAR(20), IN p_tanda VARCHAR(1))
MODIFIES SQL DATA
BEGIN
  DECLARE v_faktor INT;
  DECLARE v_pesan VARCHAR(128);

  SET v_faktor = CASE p_tanda WHEN '+' THEN 1 WHEN '-' THEN -1 ELSE 0 END;
  IF v_faktor = 0 THEN
    SET v_pesan = CONCAT('sp_update_stok_jual: sign must be + or -, not ',
                         IFNULL(CONCAT('''', p_tanda, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  INSERT INTO barang_stok (kodebarang, idrak, stok)
  SELECT d.kodebarang, d.idrak, v_faktor * IFNULL(SUM(d.jumlahitem), 0)
    FROM penjualan_detail d
   WHERE d.nonotajual = p_nonotajual
   GROUP BY d.kodebarang, d.idrak
  ON DUPLICATE KEY UPDATE stok = barang_stok.stok + VALUES(stok);
END //

-- Intake of finished goods: '+' puts the lines on their racks, '-' undoes it.
CREATE PROCEDURE sp_update_stok_produk(IN p_noprodukjadi VARCHAR(20), IN p_tanda VARCHAR(1))
MODIFIES SQL DATA
BEGIN
  DECLARE v_faktor INT;
  DECLARE v_pesan VARCHAR(128);

  SET v_faktor = CASE p_tanda WHEN '+' THEN 1 WHEN '-' THEN -1 ELSE 0 END;
  IF v_faktor = 0 THEN
    SET v_pesan = CONCAT('sp_update_stok_produk: sign must be + or -, not ',
                         IFNULL(CONCAT('''', p_tanda, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  INSERT INTO barang_stok (kodebarang, idrak, stok)
  SELECT d.kodebarang, d.idrak, v_faktor * IFNULL(SUM(d.jumlah), 0)
    FROM produk_masuk_detail d
   WHERE d.noprodukjadi = p_noprodukjadi
   GROUP BY d.kodebarang, d.idrak
  ON DUPLICATE KEY UPDATE stok = barang_stok.stok + VALUES(stok);
END //

-- Raw-material purchase: '+' puts the lines on their racks, '-' undoes it.
CREATE PROCEDURE sp_update_stok_beli(IN p_nofaktur VARCHAR(20), IN p_tanda VARCHAR(1))
MODIFIES SQL DATA
BEGIN
  DECLARE v_faktor INT;
  DECLARE v_pesan VARCHAR(128);

  SET v_faktor = CASE p_tanda WHEN '+' THEN 1 WHEN '-' THEN -1 ELSE 0 END;
  IF v_faktor = 0 THEN
    SET v_pesan = CONCAT('sp_update_stok_beli: sign must be + or -, not ',
                         IFNULL(CONCAT('''', p_tanda, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  INSERT INTO barang_mentah_stok (kodebarangmentah, idrak, stok)
  SELECT d.kodebarangmentah, d.idrak, v_faktor * IFNULL(SUM(d.jumlah), 0)
    FROM pembelian_detail d
   WHERE d.nofaktur = p_nofaktur
   GROUP BY d.kodebarangmentah, d.idrak
  ON DUPLICATE KEY UPDATE stok = barang_mentah_stok.stok + VALUES(stok);
END //

-- Goods handed to a reseller: '+' moves the note's lines from their racks
-- into the employee's reseller stock (batch = product, expiry date, price),
-- '-' moves them back. Both tables change together or not at all: when the
-- caller has no transaction open, the routine runs in its own.
CREATE PROCEDURE sp_update_stok_reseller(IN p_nonotareseller VARCHAR(20), IN p_tanda VARCHAR(1))
MODIFIES SQL DATA
BEGIN
  DECLARE v_faktor INT;
  DECLARE v_pesan VARCHAR(128);
  DECLARE v_transaksi_sendiri BOOLEAN DEFAULT FALSE;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_transaksi_sendiri THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;

  SET v_faktor = CASE p_tanda WHEN '+' THEN 1 WHEN '-' THEN -1 ELSE 0 END;
  IF v_faktor = 0 THEN
    SET v_pesan = CONCAT('sp_update_stok_reseller: sign must be + or -, not ',
                         IFNULL(CONCAT('''', p_tanda, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  IF @@in_transaction = 0 THEN
    SET v_transaksi_sendiri = TRUE;
    START TRANSACTION;
  END IF;

  -- A line without a price joins the batch with price 0 (part of the key).
  INSERT INTO reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok)
  SELECT r.idkaryawan, d.kodebarang, d.expired_tanggal, IFNULL(d.hargajual, 0),
         v_faktor * IFNULL(SUM(d.jumlah), 0)
    FROM reseller r
    JOIN reseller_detail d ON d.nonotareseller = r.nonotareseller
   WHERE r.nonotareseller = p_nonotareseller
   GROUP BY r.idkaryawan, d.kodebarang, d.expired_tanggal, IFNULL(d.hargajual, 0)
  ON DUPLICATE KEY UPDATE stok = reseller_stok.stok + VALUES(stok);

  INSERT INTO barang_stok (kodebarang, idrak, stok)
  SELECT d.kodebarang, d.idrak, -v_faktor * IFNULL(SUM(d.jumlah), 0)
    FROM reseller_detail d
   WHERE d.nonotareseller = p_nonotareseller
   GROUP BY d.kodebarang, d.idrak
  ON DUPLICATE KEY UPDATE stok = barang_stok.stok + VALUES(stok);

  IF v_transaksi_sendiri THEN
    COMMIT;
  END IF;
END //

-- Reseller deposit: '-' takes the sold and the returned quantities of the
-- deposit out of the employee's reseller stock, '+' puts them back. Sold and
-- returned lines of the same batch are added up in one statement.
CREATE PROCEDURE sp_update_stok_setoran(IN p_nonotasetoran VARCHAR(20), IN p_tanda VARCHAR(1))
MODIFIES SQL DATA
BEGIN
  DECLARE v_faktor INT;
  DECLARE v_pesan VARCHAR(128);

  SET v_faktor = CASE p_tanda WHEN '+' THEN 1 WHEN '-' THEN -1 ELSE 0 END;
  IF v_faktor = 0 THEN
    SET v_pesan = CONCAT('sp_update_stok_setoran: sign must be + or -, not ',
                         IFNULL(CONCAT('''', p_tanda, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  INSERT INTO reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok)
  SELECT s.idkaryawan, m.kodebarang, m.expired_tanggal, m.hargajual,
         v_faktor * IFNULL(SUM(m.jumlah), 0)
    FROM reseller_setoran s
    JOIN (SELECT d.nonotasetoran, d.kodebarang, d.expired_tanggal, d.hargajual,
                 d.stok_terjual AS jumlah
            FROM reseller_setoran_detail d
           WHERE d.nonotasetoran = p_nonotasetoran
          UNION ALL
          SELECT t.nonotasetoran, t.kodebarang, t.expired_tanggal, t.hargajual,
                 t.stok_retur
            FROM reseller_retur t
           WHERE t.nonotasetoran = p_nonotasetoran) m
      ON m.nonotasetoran = s.nonotasetoran
   WHERE s.nonotasetoran = p_nonotasetoran
   GROUP BY s.idkaryawan, m.kodebarang, m.expired_tanggal, m.hargajual
  ON DUPLICATE KEY UPDATE stok = reseller_stok.stok + VALUES(stok);
END //

-- ---------------------------------------------------------------------------
-- Reseller report
-- ---------------------------------------------------------------------------

-- One employee, one day, one row per batch (product, expiry date, price):
--   keluar  - taken out that day (goods-out notes dated that day)
--   terjual - reported sold at deposits dated that day
--   retur   - returned at deposits dated that day
--   sisa    - still held at the end of that day: everything taken out up to
--             and including the day, less everything sold and returned up to
--             and including the day
-- and the same four as amounts (quantity x price). Batches with nothing to
-- show are left out.
CREATE PROCEDURE sp_lap_reseller(IN p_tanggal DATE, IN p_idkaryawan INT)
READS SQL DATA
BEGIN
  SELECT m.kodebarang,
         b.namabarang,
         b.satuan,
         m.expired_tanggal,
         m.hargajual,
         CAST(SUM(m.keluar)  AS SIGNED) AS keluar,
         CAST(SUM(m.terjual) AS SIGNED) AS terjual,
         CAST(SUM(m.retur)   AS SIGNED) AS retur,
         CAST(SUM(m.sisa)    AS SIGNED) AS sisa,
         CAST(SUM(m.keluar)  * m.hargajual AS DECIMAL(19,4)) AS nilai_keluar,
         CAST(SUM(m.terjual) * m.hargajual AS DECIMAL(19,4)) AS nilai_terjual,
         CAST(SUM(m.retur)   * m.hargajual AS DECIMAL(19,4)) AS nilai_retur,
         CAST(SUM(m.sisa)    * m.hargajual AS DECIMAL(19,4)) AS nilai_sisa
    FROM (
          -- taken out
          SELECT d.kodebarang, d.expired_tanggal, IFNULL(d.hargajual, 0) AS hargajual,
                 IF(DATE(r.tanggal) = p_tanggal, IFNULL(d.jumlah, 0), 0) AS keluar,
                 0 AS terjual,
                 0 AS retur,
                 IFNULL(d.jumlah, 0) AS sisa
            FROM reseller r
            JOIN reseller_detail d ON d.nonotareseller = r.nonotareseller
           WHERE r.idkaryawan = p_idkaryawan
             AND r.tanggal < p_tanggal + INTERVAL 1 DAY
          UNION ALL
          -- sold
          SELECT d.kodebarang, d.expired_tanggal, d.hargajual,
                 0,
                 IF(DATE(s.tanggal) = p_tanggal, IFNULL(d.stok_terjual, 0), 0),
                 0,
                 -IFNULL(d.stok_terjual, 0)
            FROM reseller_setoran s
            JOIN reseller_setoran_detail d ON d.nonotasetoran = s.nonotasetoran
           WHERE s.idkaryawan = p_idkaryawan
             AND s.tanggal < p_tanggal + INTERVAL 1 DAY
          UNION ALL
          -- returned
          SELECT t.kodebarang, t.expired_tanggal, t.hargajual,
                 0,
                 0,
                 IF(DATE(s.tanggal) = p_tanggal, IFNULL(t.stok_retur, 0), 0),
                 -IFNULL(t.stok_retur, 0)
            FROM reseller_setoran s
            JOIN reseller_retur t ON t.nonotasetoran = s.nonotasetoran
           WHERE s.idkaryawan = p_idkaryawan
             AND s.tanggal < p_tanggal + INTERVAL 1 DAY
         ) m
    JOIN barang b ON b.kodebarang = m.kodebarang
   GROUP BY m.kodebarang, m.expired_tanggal, m.hargajual, b.namabarang, b.satuan
  HAVING SUM(m.keluar) <> 0 OR SUM(m.terjual) <> 0
      OR SUM(m.retur) <> 0 OR SUM(m.sisa) <> 0
   ORDER BY b.namabarang, m.expired_tanggal, m.kodebarang, m.hargajual;
END //

-- ---------------------------------------------------------------------------
-- Stock figures used inside SELECTs
-- ---------------------------------------------------------------------------

-- Total stock of a product over all racks. Serial goods are counted like any
-- other; the flag is accepted because the goods list passes it.
CREATE FUNCTION fn_totalstok(p_kodebarang VARCHAR(20), p_barangserial INT)
RETURNS INT
NOT DETERMINISTIC
READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(s.stok), 0)
            FROM barang_stok s
           WHERE s.kodebarang = p_kodebarang);
END //

-- Stock of a product on one rack (0 when it has no row there).
CREATE FUNCTION fn_stokperrak(p_kodebarang VARCHAR(20), p_idrak INT, p_barangserial INT)
RETURNS INT
NOT DETERMINISTIC
READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(s.stok), 0)
            FROM barang_stok s
           WHERE s.kodebarang = p_kodebarang
             AND s.idrak = p_idrak);
END //

-- Total stock of a raw material over all racks.
CREATE FUNCTION fn_totalstok_bahan(p_kodebarangmentah VARCHAR(20))
RETURNS INT
NOT DETERMINISTIC
READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(s.stok), 0)
            FROM barang_mentah_stok s
           WHERE s.kodebarangmentah = p_kodebarangmentah);
END //

-- Stock of a raw material on one rack (0 when it has no row there).
CREATE FUNCTION fn_stokbahanperrak(p_kodebarangmentah VARCHAR(20), p_idrak INT)
RETURNS INT
NOT DETERMINISTIC
READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(s.stok), 0)
            FROM barang_mentah_stok s
           WHERE s.kodebarangmentah = p_kodebarangmentah
             AND s.idrak = p_idrak);
END //

DELIMITER ;
