-- Kandira: one cashier row per user.
-- The sale window books a cashier's sales into that cashier's cash account,
-- found from the logged-in user; with two rows for one user the account
-- would depend on which row the server happens to return first.
--
-- Every statement here may run again after a failed attempt (DDL commits on
-- its own in MariaDB, so a script with DDL cannot be rolled back as a whole).

SET NAMES utf8mb4;

-- An older database may already hold two rows for one user: stop with a
-- message that names them instead of the bare duplicate-key error, and let
-- the shop decide which row stays.
DELIMITER //
BEGIN NOT ATOMIC
  DECLARE v_dups TEXT;
  DECLARE v_msg VARCHAR(500);
  SELECT GROUP_CONCAT(CONCAT('iduser ', d.iduser, ': idkasir ', d.ids) SEPARATOR '; ')
    INTO v_dups
    FROM (SELECT iduser, GROUP_CONCAT(idkasir ORDER BY idkasir) AS ids
            FROM kasir
           WHERE iduser IS NOT NULL
           GROUP BY iduser
          HAVING COUNT(*) > 1) d;
  IF v_dups IS NOT NULL THEN
    SET v_msg = LEFT(CONCAT('One user may have only one cashier row; keep one of each and run the upgrade again (',
                            v_dups, ')'), 500);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_msg;
  END IF;
END //
DELIMITER ;

ALTER TABLE kasir ADD UNIQUE KEY IF NOT EXISTS uq_kasir_user (iduser);
