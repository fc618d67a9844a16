-- Kandira: rights items for the receipt printer's settings of a workstation
-- and for opening the cash drawer without a sale.
--
-- Rows only, so the whole script and its entry in schema_version commit
-- together. Running it again changes nothing: menu names are unique and a
-- user's right on an item is one row.

SET NAMES utf8mb4;

INSERT IGNORE INTO user_mainmenu (menuname, caption) VALUES
  ('act_SettingPrinter', 'Setting - Printer Nota'),
  ('act_BukaLaciKas',    'Kasir - Buka Laci Kas');

-- Granted to the administrators, withheld from everybody else until an
-- administrator ticks it, as for every new item.
INSERT IGNORE INTO user_hakakses (iduser, idmenu, status)
SELECT u.iduser, m.idmenu, IF(u.superadmin = 1, 1, 0)
  FROM `user` u
  JOIN user_mainmenu m ON m.menuname IN ('act_SettingPrinter', 'act_BukaLaciKas');
