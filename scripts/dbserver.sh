#!/usr/bin/env bash
# Controls a private MariaDB server: its own data folder, socket and port,
# listening on 127.0.0.1 only, started without the system's /etc/mysql settings.
#
#   dbserver.sh start DIR PORT [--fast] [-- OPTION...]
#                                         create (first time) and start; no-op when running;
#                                         OPTIONs go to mariadbd after the usual ones
#   dbserver.sh stop DIR                  shut down
#   dbserver.sh admin DIR [mariadb args]  run the client as the server's administrator (socket)
#
# --fast trades crash safety for speed; the test server uses it, the shop's never.
# KANDIRA_DB_DEFAULTS names an option file the server (and the tools it starts
# itself) read instead of none.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cmd="${1:-}"; dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || die "usage: dbserver.sh start|stop|admin DIR ..."
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
sock="$dir/mysqld.sock"
osuser="$(id -un)"

admin() { mariadb --no-defaults -S "$sock" -u"$osuser" "$@"; }

running() { mariadb-admin --no-defaults -S "$sock" -u"$osuser" ping >/dev/null 2>&1; }

case "$cmd" in
start)
    port="${3:-}"; [ -n "$port" ] || die "start needs a port"
    extra=()
    [ "${4:-}" = "--fast" ] && extra=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-buffer-pool-size=256M)
    shift 3; [ "${1:-}" = "--fast" ] && shift
    [ "${1:-}" = "--" ] && { shift; extra+=("$@"); }
    if running; then exit 0; fi
    if [ ! -d "$dir/data/mysql" ]; then
        say "creating database server files in $dir/data"
        mariadb-install-db --no-defaults --user="$osuser" --datadir="$dir/data" \
            --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 \
            || { cat "$dir/install.log" >&2; die "mariadb-install-db failed"; }
    fi
    # mariadbd lives in /usr/sbin, which is not on a normal user's PATH.
    server="$(command -v mariadbd || echo /usr/sbin/mariadbd)"
    defaults=(--no-defaults)
    [ -n "${KANDIRA_DB_DEFAULTS:-}" ] && defaults=(--defaults-file="$KANDIRA_DB_DEFAULTS")
    # Temporary tables go to the server's own folder: servers of parallel test
    # runs sharing /tmp have been seen to trip over each other's files there.
    mkdir -p "$dir/tmp"
    "$server" "${defaults[@]}" --user="$osuser" --datadir="$dir/data" --socket="$sock" \
        --pid-file="$dir/mysqld.pid" --port="$port" --bind-address=127.0.0.1 --tmpdir="$dir/tmp" \
        --skip-name-resolve --skip-log-bin --log-error="$dir/error.log" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        "${extra[@]}" >/dev/null 2>&1 &
    disown || true
    # A cluster node that first copies its data from another waits longer.
    for _ in $(seq 1 "${KANDIRA_DB_START_TENTHS:-100}"); do running && exit 0; sleep 0.1; done
    tail -n 20 "$dir/error.log" >&2 || true
    die "the database server did not start (port $port in use?)"
    ;;
stop)
    if running; then mariadb-admin --no-defaults -S "$sock" -u"$osuser" shutdown; fi
    ;;
admin)
    shift 2
    admin "$@"
    ;;
*) die "unknown command $cmd" ;;
esac
