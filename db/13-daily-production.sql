-- Kandira: the rights item of the daily production report, and the indexes
-- that the day's figures on the main window and that report read by date.
--
-- Running it again changes nothing: the indexes are created only when
-- missing, menu names are unique and a user's right on an item is one row.

SET NAMES utf8mb4;

-- Deposits of one day over every reseller (the day's reseller sales and
-- stale returns); the existing index leads with the employee.
CREATE INDEX IF NOT EXISTS ix_reseller_setoran_tanggal ON reseller_setoran (tanggal);
-- Goods whose expiry date is today or tomorrow.
CREATE INDEX IF NOT EXISTS ix_produk_masuk_detail_expired ON produk_masuk_detail (tanggal_expired);

INSERT IGNORE INTO user_mainmenu (menuname, caption) VALUES
  ('act_LapHarianProduksi', 'Laporan - Harian Produksi');

-- Granted to the administrators, withheld from everybody else until an
-- administrator ticks it; rights already present are left as they are.
INSERT IGNORE INTO user_hakakses (iduser, idmenu, status)
SELECT u.iduser, m.idmenu, IF(u.superadmin = 1, 1, 0)
  FROM `user` u
  JOIN user_mainmenu m ON m.menuname = 'act_LapHarianProduksi';
