-- Document numbers without one hot counter row on a Galera cluster.
--
-- On a cluster every till contending for the one counter row of a kind makes
-- most commits fail certification (1213). There each node keeps a counter
-- row of its own and issues the numbers of its own residue: the node's
-- auto_increment_offset modulo auto_increment_increment, which Galera sets
-- per node (wsrep_auto_increment_control), as it does for AUTO_INCREMENT.
-- On a single server (increment 1) the kind's row in nomor_dokumen counts as
-- before, so numbers follow on without gaps.
--
-- A number always lies above every number any node has issued of that kind,
-- so a node that changes its offset when the cluster grows or shrinks never
-- goes back into numbers issued before. Should two nodes still issue the
-- same number at the moment the cluster changes, the document's primary key
-- refuses the second and its save is retried.

CREATE TABLE IF NOT EXISTS nomor_dokumen_simpul (
  kunci  VARCHAR(30) NOT NULL,
  simpul INT NOT NULL,          -- the issuing node's auto_increment_offset
  nomor  INT NOT NULL DEFAULT 0, -- the last number that node issued
  PRIMARY KEY (kunci, simpul)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A check over rows that its write does not touch (the administrators a
-- shop has left) writes its row here in the same transaction. On a cluster
-- a locking read is local to its node, so two nodes could each pass the
-- check; writing the same row makes one of them conflict and run again.
CREATE TABLE IF NOT EXISTS penjaga_tulis (
  nama  VARCHAR(40) NOT NULL,
  versi BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP PROCEDURE IF EXISTS sp_kode;

DELIMITER //

CREATE PROCEDURE sp_kode(IN p_kunci VARCHAR(30), OUT p_kode VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE v_langkah INT DEFAULT GREATEST(@@auto_increment_increment, 1);
  DECLARE v_simpul INT DEFAULT @@auto_increment_offset;
  DECLARE v_prefix CHAR(2);
  DECLARE v_terakhir BIGINT;
  DECLARE v_nomor BIGINT;
  DECLARE v_pesan VARCHAR(128);

  SET p_kode = NULL;
  SELECT prefix INTO v_prefix FROM nomor_dokumen WHERE kunci = p_kunci;
  IF v_prefix IS NULL THEN
    SET v_pesan = CONCAT('sp_kode: unknown document key ',
                         IFNULL(CONCAT('''', p_kunci, ''''), 'NULL'));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
  END IF;

  IF v_langkah = 1 THEN
    -- One server: the kind's row is locked by the UPDATE, callers queue on it.
    UPDATE nomor_dokumen
       SET nomor = LAST_INSERT_ID(GREATEST(nomor, IFNULL((SELECT MAX(s.nomor) FROM nomor_dokumen_simpul s
                                                           WHERE s.kunci = p_kunci), 0)) + 1)
     WHERE kunci = p_kunci;
    SET v_nomor = LAST_INSERT_ID();
  ELSE
    -- A cluster node: its own row, locked (tills on this node queue on it);
    -- the other rows only read, so no till waits on or conflicts with
    -- another node's numbering.
    SELECT nomor INTO v_terakhir FROM nomor_dokumen_simpul
     WHERE kunci = p_kunci AND simpul = v_simpul FOR UPDATE;
    IF v_terakhir IS NULL THEN
      -- The node's first number of the kind. Only then: an insert that finds
      -- the row takes a shared lock, and two tills upgrading theirs deadlock.
      INSERT INTO nomor_dokumen_simpul (kunci, simpul, nomor) VALUES (p_kunci, v_simpul, 0)
        ON DUPLICATE KEY UPDATE nomor = nomor;
      SELECT nomor INTO v_terakhir FROM nomor_dokumen_simpul
       WHERE kunci = p_kunci AND simpul = v_simpul FOR UPDATE;
    END IF;
    SELECT GREATEST(v_terakhir, d.nomor, IFNULL(MAX(s.nomor), 0)) INTO v_terakhir
      FROM nomor_dokumen d LEFT JOIN nomor_dokumen_simpul s ON s.kunci = d.kunci
     WHERE d.kunci = p_kunci
     GROUP BY d.nomor;
    -- The first number above it in this node's residue.
    SET v_nomor = v_terakhir + 1;
    SET v_nomor = v_nomor + MOD(MOD(v_simpul - v_nomor, v_langkah) + v_langkah, v_langkah);
    UPDATE nomor_dokumen_simpul SET nomor = v_nomor WHERE kunci = p_kunci AND simpul = v_simpul;
  END IF;

  -- Seven digits; beyond 9999999 the number grows rather than being cut.
  SET p_kode = CONCAT(v_prefix, LPAD(v_nomor, GREATEST(7, CHAR_LENGTH(v_nomor)), '0'));
END //

DELIMITER ;
