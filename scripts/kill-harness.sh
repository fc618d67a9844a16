#!/usr/bin/env bash
# Kill harness: saves of every document kind killed (SIGKILL) at random
# moments, then the database checked: each document whole or absent, each
# number used once and none skipped, every committed save stored, balances
# and stock as the stored documents say.
#
#   scripts/kill-harness.sh [kills] [extra kill_harness options]   (default 240 kills)
#
# Builds, then runs against a throwaway database server (build/killdb).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

kills="${1:-240}"; shift || true
ensure_packages
build_project >/dev/null
dbdir="$KANDIRA_BUILD/killdb"
"$KANDIRA_ROOT/scripts/testdb.sh" start "$dbdir"
trap '"$KANDIRA_ROOT/scripts/testdb.sh" stop "$dbdir"' EXIT
KANDIRA_TEST_SERVER_DIR="$dbdir" QT_QPA_PLATFORM=offscreen \
    "$KANDIRA_BUILD/bin/kill_harness" run --kills "$kills" "$@"
