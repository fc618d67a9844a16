#!/usr/bin/env bash
# The till's round trips and times: builds kasir_bench, starts a private
# database server with the general log on (durable settings, unlike the
# test server), builds a fresh database from db/, drives the real till
# window offscreen through sales of 1, 10 and 50 lines and prints the table
# of requests, statements and milliseconds per action. With "reseller" it
# does the same for the reseller goods-out note (reseller_bench), with
# "setoran" for the reseller deposit (setoran_bench), "stock" for the
# intake, stock count and purchase windows (stock_bench).
#
#   bench/run-kasir.sh [kasir|reseller|setoran|stock]
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

bench="${1:-kasir}"
case "$bench" in kasir|reseller|setoran|stock) ;; *) die "usage: bench/run-kasir.sh [kasir|reseller|setoran|stock]" ;; esac

ensure_packages
cmake -S "$KANDIRA_ROOT" -B "$KANDIRA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$KANDIRA_BUILD" --target "${bench}_bench" -j2 >/dev/null

dir="$KANDIRA_BUILD/benchdb-$bench"
"$KANDIRA_ROOT/scripts/dbserver.sh" stop "$dir" 2>/dev/null || true
rm -rf "$dir"; mkdir -p "$dir"
port=""
for p in $(seq 24410 24500); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { port=$p; break; }
done
[ -n "$port" ] || die "no free port between 24410 and 24500"
"$KANDIRA_ROOT/scripts/dbserver.sh" start "$dir" "$port"
trap '"$KANDIRA_ROOT/scripts/dbserver.sh" stop "$dir" >/dev/null 2>&1 || true' EXIT

pw="$(random_password 24)"
"$KANDIRA_ROOT/scripts/dbserver.sh" admin "$dir" <<SQL
CREATE DATABASE kandira_bench;
CREATE USER 'kandira_bench'@'127.0.0.1' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON kandira_bench.* TO 'kandira_bench'@'127.0.0.1';
GRANT SELECT ON mysql.general_log TO 'kandira_bench'@'127.0.0.1';
SET GLOBAL log_output = 'TABLE';
SET GLOBAL general_log = 1;
SQL
umask 077
cat >"$dir/client.cnf" <<CNF
[client]
user=kandira_bench
password=$pw
host=127.0.0.1
port=$port
protocol=tcp
CNF
"$KANDIRA_ROOT/db/apply.sh" "$dir/client.cnf" kandira_bench >/dev/null
say "database server $(mariadb --version | sed 's/,.*//'), general log on"
XDG_RUNTIME_DIR="$KANDIRA_BUILD/xdg" QT_QPA_PLATFORM=offscreen \
    "$KANDIRA_BUILD/bin/${bench}_bench" "$dir/client.cnf" kandira_bench
