#!/usr/bin/env bash
# Start-up benchmark: time to the logged-out main window and resident memory,
# the program beside a minimal Qt 6 window, in one run.
#
#   bench/startup.sh [rounds]     (default 20)
#
# Builds, starts a throwaway database server (build/benchdb) with a fresh
# database for the program to connect to, and runs both programs on a virtual
# X screen (xvfb-run), as on a shop's machine, not on the offscreen platform.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

rounds="${1:-20}"
ensure_packages
build_project kandira_startup_probe minimal_qt_window startup_bench report_templates >/dev/null
bench="$KANDIRA_BUILD/bench"
dbdir="$KANDIRA_BUILD/benchdb"

"$KANDIRA_ROOT/scripts/testdb.sh" start "$dbdir"
trap '"$KANDIRA_ROOT/scripts/testdb.sh" stop "$dbdir"' EXIT
cnf="$dbdir/client.cnf"
value() { sed -n "s/^$1=//p" "$cnf"; }
mariadb --defaults-extra-file="$cnf" -e 'DROP DATABASE IF EXISTS kt_bench; CREATE DATABASE kt_bench'
"$KANDIRA_ROOT/db/apply.sh" "$cnf" kt_bench >/dev/null

(umask 077
 { printf '[database]\r\n'
   printf 'server=%s\r\n' "$(value host)"
   printf 'username=%s\r\n' "$(value user)"
   printf 'password='; KANDIRA_PW="$(value password)" perl -e 'print join "", map { chr(255 - ord) } split //, $ENV{KANDIRA_PW}'; printf '\r\n'
   printf 'databasename=kt_bench\r\n'
   printf 'port=%s\r\n' "$(value port)"
 } >"$bench/setting.ini")

xdg="$KANDIRA_BUILD/xdg"; mkdir -p "$xdg"; chmod 700 "$xdg"
XDG_RUNTIME_DIR="$xdg" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1366x768x24" "$bench/startup_bench" "$rounds"
