#!/usr/bin/env bash
# Sale saves per second and the share of transactions run again (retry
# rate), one server against a local three-node cluster, 1 and 8 tills each
# on a rack and account of its own; on the cluster also with every node on
# the one counter row of a kind (the numbering before numbering per node),
# and with all tills on one rack and account.
#
#   bench/run-cluster.sh [SALES_PER_TILL]     (default 200)
#
# Builds bench_cluster, starts a private server (build/benchdb-cluster) and
# the cluster (build/cluster, scripts/cluster.sh), stops both afterwards.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

sales="${1:-200}"
cmake -S "$KANDIRA_ROOT" -B "$KANDIRA_BUILD" >/dev/null
cmake --build "$KANDIRA_BUILD" -j2 --target bench_cluster >/dev/null
single="$KANDIRA_BUILD/benchdb-cluster"
cluster="$KANDIRA_BUILD/cluster"
"$KANDIRA_ROOT/scripts/testdb.sh" start "$single" >/dev/null
"$KANDIRA_ROOT/scripts/cluster.sh" start "$cluster" >/dev/null
trap '"$KANDIRA_ROOT/scripts/testdb.sh" stop "$single"; "$KANDIRA_ROOT/scripts/cluster.sh" stop "$cluster"' EXIT

bench() { QT_QPA_PLATFORM=offscreen KANDIRA_TEST_SERVER_DIR="$1" "$KANDIRA_BUILD/bin/bench_cluster" --sales "$sales" "${@:2}"; }
for tills in 1 8; do bench "$single" --tills "$tills"; done
for tills in 1 8; do bench "$cluster" --tills "$tills"; done
bench "$cluster" --tills 8 --one-counter
# Every till on the same rack and drawer account: those rows conflict too.
bench "$single" --tills 8 --shared
bench "$cluster" --tills 8 --shared
bench "$cluster" --tills 8 --shared --one-counter
