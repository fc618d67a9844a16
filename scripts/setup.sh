#!/usr/bin/env bash
# One command from a fresh clone to a running program: installs what is
# missing, builds, starts the local database server (var/db, 127.0.0.1 only),
# builds the database from db/, creates the first operator, writes
# setting.ini beside the executable and starts the program.
#
#   scripts/setup.sh [--no-start]
# Environment: KANDIRA_DB_PORT (default 33306).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_program=1
[ "${1:-}" = "--no-start" ] && start_program=0

port="${KANDIRA_DB_PORT:-33306}"
dbdir="$KANDIRA_ROOT/var/db"
dbname=kandira
dbuser=kandira
cnf="$dbdir/kandira.cnf"          # the program user's client settings, 0600
bin="$KANDIRA_BUILD/bin"

ensure_packages
# Only the program and the templates it prints with; the tests are built by
# scripts/test.sh.
build_project kandira report_templates
"$KANDIRA_ROOT/scripts/dbserver.sh" start "$dbdir" "$port"
admin() { "$KANDIRA_ROOT/scripts/dbserver.sh" admin "$dbdir" "$@"; }

# The program's own database account; the database itself is built once.
if [ ! -f "$cnf" ]; then
    pw="$(random_password 24)"
    admin <<SQL
CREATE USER IF NOT EXISTS '$dbuser'@'127.0.0.1' IDENTIFIED BY '$pw';
ALTER USER '$dbuser'@'127.0.0.1' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON \`$dbname\`.* TO '$dbuser'@'127.0.0.1';
SQL
    (umask 077; printf '[client]\nuser=%s\npassword=%s\nhost=127.0.0.1\nport=%s\nprotocol=tcp\n' \
        "$dbuser" "$pw" "$port" >"$cnf")
fi
dbpw="$(sed -n 's/^password=//p' "$cnf")"
sed -i "s/^port=.*/port=$port/" "$cnf"

if [ -z "$(admin -N -e "SHOW DATABASES LIKE '$dbname'")" ]; then
    say "building database $dbname"
    admin -e "CREATE DATABASE \`$dbname\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
fi
# Applies only the db/ scripts this database has not had yet (all of them the
# first time), so an updated program finds its database up to date.
say "bringing database $dbname up to date"
"$KANDIRA_ROOT/db/apply.sh" "$cnf" "$dbname"

# The first operator, with every right, when the database has none.
"$KANDIRA_ROOT/db/first-operator.sh" "$cnf" "$dbname"

# setting.ini beside the executable, in the Windows program's format: CRLF
# lines and the password stored with every byte complemented.
say "writing $bin/setting.ini"
(umask 077
 { printf '[database]\r\n'
   printf 'server=127.0.0.1\r\n'
   printf 'username=%s\r\n' "$dbuser"
   printf 'password='; KANDIRA_PW="$dbpw" perl -e 'print join "", map { chr(255 - ord) } split //, $ENV{KANDIRA_PW}'; printf '\r\n'
   printf 'databasename=%s\r\n' "$dbname"
   printf 'port=%s\r\n' "$port"
 } >"$bin/setting.ini")

[ "$start_program" = 1 ] || exit 0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    say "starting Kandira"
    exec "$bin/kandira"
fi
say "no display found: starting Kandira on a virtual screen (xvfb-run)"
exec xvfb-run -a -s "-screen 0 1366x768x24" "$bin/kandira"
