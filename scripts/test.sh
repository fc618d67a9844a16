#!/usr/bin/env bash
# Runs the whole test suite: installs what is missing, builds, and lets CTest
# start a throwaway database server for the run.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ensure_packages
build_project
cd "$KANDIRA_BUILD"
# A test spends about a third of its time waiting on the database server, so
# one test more than there are cores keeps them busy.
ctest --output-on-failure -j"$(( $(nproc) + 1 ))" "$@"
