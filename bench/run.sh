#!/usr/bin/env bash
# The goods and materials benchmark: builds a private database server with
# 100 000 products in 3 racks each and 20 000 raw materials, then times the
# lists and searches through the program's own windows and counts their
# requests in the server's general log, beside the bare mariadb client.
#
#   bench/run.sh [REPEATS]       (default 5 timed runs per action)
#
# The server lives in build/benchdb-goods and is stopped afterwards; the filled
# database is kept there, so a second run skips the filling.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

repeats="${1:-5}"
dir="$KANDIRA_BUILD/benchdb-goods"
db=kandira_bench
cnf="$dir/bench.cnf"

ensure_packages
cmake -S "$KANDIRA_ROOT" -B "$KANDIRA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$KANDIRA_BUILD" --target kandira_bench -j2 >/dev/null

port=""
for p in $(seq 24410 24500); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { port=$p; break; }
done
[ -n "$port" ] || die "no free port between 24410 and 24500"
"$KANDIRA_ROOT/scripts/dbserver.sh" start "$dir" "$port" --fast
trap '"$KANDIRA_ROOT/scripts/dbserver.sh" stop "$dir"' EXIT
admin() { "$KANDIRA_ROOT/scripts/dbserver.sh" admin "$dir" "$@"; }

if [ ! -f "$cnf" ]; then
    pw="$(random_password 24)"
    admin <<SQL
CREATE USER IF NOT EXISTS 'kandira_bench'@'127.0.0.1' IDENTIFIED BY '$pw';
ALTER USER 'kandira_bench'@'127.0.0.1' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON \`$db\`.* TO 'kandira_bench'@'127.0.0.1';
SQL
    (umask 077; printf '[client]\nuser=kandira_bench\npassword=%s\nhost=127.0.0.1\nport=%s\nprotocol=tcp\n' "$pw" "$port" >"$cnf")
fi
sed -i "s/^port=.*/port=$port/" "$cnf"

if [ -z "$(admin -N -e "SHOW DATABASES LIKE '$db'")" ]; then
    say "building and filling $db (100 000 products x 3 racks, 20 000 materials)"
    admin -e "CREATE DATABASE \`$db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
    "$KANDIRA_ROOT/db/apply.sh" "$cnf" "$db" >/dev/null
    mariadb --defaults-extra-file="$cnf" "$db" <<'SQL'
INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Toko'), (2, 'Gudang');
INSERT INTO rak (idrak, idgudang, nama) VALUES (1, 1, 'Depan'), (2, 1, 'Kasir'), (3, 2, 'Belakang');
INSERT INTO kategori_barang (idkategoribarang, kodekategoribarang, kategoribarang)
  SELECT seq, CONCAT('K', seq), CONCAT('Kategori ', seq) FROM seq_1_to_20;
INSERT INTO barang (kodebarang, namabarang, spesifikasi, satuan, idkategoribarang, hargajual, hargabeli,
                    stokmin, keterangan, barangserial, aktif)
  SELECT CONCAT('BRG', LPAD(seq, 6, '0')),
         CONCAT(ELT(1 + seq % 5, 'Roti', 'Kue', 'Donat', 'Bolu', 'Tart'), ' ', seq),
         CONCAT('Spesifikasi ', seq % 100), 'pcs', 1 + seq % 20, 1000 + (seq % 50) * 500, 600, 5, '', 1,
         IF(seq % 25 = 0, 0, 1)
    FROM seq_1_to_100000;
INSERT INTO barang_stok (kodebarang, idrak, stok)
  SELECT b.kodebarang, r.idrak, (CRC32(b.kodebarang) + r.idrak) % 40 FROM barang b CROSS JOIN rak r;
INSERT INTO barang_mentah (kodebarangmentah, namabarang, spesifikasi, satuan, hargabeli, stokmin, keterangan, aktif)
  SELECT CONCAT('BHN', LPAD(seq, 5, '0')),
         CONCAT(ELT(1 + seq % 4, 'Tepung', 'Gula', 'Mentega', 'Telur'), ' ', seq),
         '', 'kg', 10000 + (seq % 30) * 250, 10, '', 1
    FROM seq_1_to_20000;
INSERT INTO barang_mentah_stok (kodebarangmentah, idrak, stok)
  SELECT m.kodebarangmentah, r.idrak, CRC32(m.kodebarangmentah) % 90 FROM barang_mentah m
    JOIN rak r ON r.idrak IN (1, 3);
INSERT INTO kas (idkas, kas) VALUES (1, 'Kas Toko');
INSERT INTO `user` (iduser, uname) VALUES (1, 'kasir1');
INSERT INTO kasir (idkasir, namakasir, iduser, idkas) VALUES (1, 'Kasir 1', 1, 1);
INSERT INTO kasir_rak_detail (idkasir, idrak, status) VALUES (1, 1, 1), (1, 2, 1), (1, 3, 0);
ANALYZE TABLE barang, barang_stok, barang_mentah, barang_mentah_stok, kasir_rak_detail;
SQL
else
    "$KANDIRA_ROOT/db/apply.sh" "$cnf" "$db" >/dev/null
fi

admin -e "SET GLOBAL log_output = 'TABLE'; TRUNCATE TABLE mysql.general_log; SET GLOBAL general_log = 1;"
say "measuring ($repeats runs per action; times are medians)"
USER="$(id -un)" "$KANDIRA_BUILD/bin/kandira_bench" "$cnf" "$db" "$dir/mysqld.sock" "$repeats"
admin -e "SET GLOBAL general_log = 0; TRUNCATE TABLE mysql.general_log;"
