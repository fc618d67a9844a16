#!/usr/bin/env bash
# Runs the benchmarks against a throwaway database server of their own:
#   scripts/bench.sh               every benchmark
#   scripts/bench.sh --keep DIR    and keep what they write (the report PDFs) in DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ensure_packages
# The benchmarks this script runs (the cluster, goods, till and start-up ones
# have scripts of their own in bench/).
benchmarks=(bench_report bench_laporan_kasmasuk bench_home bench_receipt bench_export)
build_project "${benchmarks[@]}" report_templates
dir="$KANDIRA_BUILD/benchdb"
"$KANDIRA_ROOT/scripts/testdb.sh" start "$dir"
trap '"$KANDIRA_ROOT/scripts/testdb.sh" stop "$dir"' EXIT
export KANDIRA_TEST_SERVER_DIR="$dir" QT_QPA_PLATFORM=offscreen
mkdir -p "$KANDIRA_BUILD/xdg" && chmod 700 "$KANDIRA_BUILD/xdg"
export XDG_RUNTIME_DIR="$KANDIRA_BUILD/xdg"
for b in "${benchmarks[@]}"; do
    say "$b"
    "$KANDIRA_BUILD/bin/$b" "$@"
done
