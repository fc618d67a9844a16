#!/usr/bin/env bash
# The throwaway database server of one test run (started and stopped by CTest).
#
#   testdb.sh start DIR   fresh server on a free port; writes DIR/client.cnf (0600)
#                         for the test account, which may create databases named kt_*
#   testdb.sh stop DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cmd="${1:-}"; dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || die "usage: testdb.sh start|stop DIR"
here="$(dirname "${BASH_SOURCE[0]}")"

# Several test runs may share one build folder at a time: the server is
# counted in and out under a lock, and only the last run out stops it.
mkdir -p "$(dirname "$dir")"
exec 9>"$dir.lock"
flock 9
users_file="$dir.users"
users="$(cat "$users_file" 2>/dev/null || echo 0)"
running() { mariadb-admin --no-defaults -S "$dir/mysqld.sock" -u"$(id -un)" ping >/dev/null 2>&1; }

case "$cmd" in
start)
    if running && [ -f "$dir/client.cnf" ]; then
        echo $((users + 1)) >"$users_file"
        say "test database server already running; joining it"
        exit 0
    fi
    "$here/dbserver.sh" stop "$dir" 9>&- || true
    rm -rf "$dir"; mkdir -p "$dir"
    port="$(free_port 24310 24400)"
    "$here/dbserver.sh" start "$dir" "$port" --fast 9>&-
    create_test_account "$dir" 127.0.0.1 "$port" 9>&-
    echo 1 >"$users_file"
    say "test database server on 127.0.0.1:$port"
    ;;
stop)
    users=$((users > 0 ? users - 1 : 0))
    echo "$users" >"$users_file"
    [ "$users" -eq 0 ] && "$here/dbserver.sh" stop "$dir" 9>&-
    exit 0
    ;;
*) die "unknown command $cmd" ;;
esac
