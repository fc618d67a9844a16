#!/usr/bin/env bash
# Creates the Kandira tables, routines and fixed rows in an empty database.
#
# Usage: db/apply.sh DEFAULTS_FILE DBNAME
#   DEFAULTS_FILE  mariadb option file with a [client] group: user, password,
#                  host=127.0.0.1, port, protocol=tcp (keep it mode 0600)
#   DBNAME         the (empty) database to fill
#
# Runs db/NN-*.sql in file-name order as the program's own user, so the
# routines belong to that user and its backups include them. Stops at the
# first script that fails.
set -euo pipefail
export LC_COLLATE=C   # plain byte order for the script names

if [ "$#" -ne 2 ]; then
    echo "usage: $0 DEFAULTS_FILE DBNAME" >&2
    exit 2
fi

defaults_file=$1
dbname=$2

if [ ! -r "$defaults_file" ]; then
    echo "$0: cannot read defaults file: $defaults_file" >&2
    exit 2
fi

db_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

shopt -s nullglob
scripts=("$db_dir"/[0-9][0-9]-*.sql)
shopt -u nullglob
if [ "${#scripts[@]}" -eq 0 ]; then
    echo "$0: no scripts found in $db_dir" >&2
    exit 1
fi

for script in "${scripts[@]}"; do
    echo "applying $(basename "$script")"
    # --defaults-extra-file must come first on the command line.
    if ! mariadb --defaults-extra-file="$defaults_file" "$dbname" < "$script"; then
        echo "$0: failed while applying $(basename "$script"); later scripts were not run" >&2
        exit 1
    fi
done

echo "done: ${#scripts[@]} scripts applied to $dbname"
