#!/usr/bin/env bash
# Builds the Kandira database, or brings an existing one up to date.
#
# Usage: db/apply.sh DEFAULTS_FILE DBNAME
#   DEFAULTS_FILE  mariadb option file with a [client] group: user, password,
#                  host=127.0.0.1, port, protocol=tcp (keep it mode 0600)
#   DBNAME         the database to build or upgrade
#
# The table schema_version lists the db/NN-*.sql scripts a database has had.
# Each run applies the scripts not listed there, in file-name order, as the
# program's own user (so the routines belong to that user and its backups
# include them), and lists each one as it succeeds; it stops at the first
# script that fails, and running it again goes on from there. A database
# built before the list existed (scripts 01 to 03) is recognised by its
# tables and counted as having had those three.
#
# Each script runs in one client session inside a transaction that also
# lists it: statements that MariaDB can roll back (rows) go in full or not at
# all. DDL commits on its own, so scripts that change tables or routines are
# written to run again safely (IF [NOT] EXISTS, CREATE OR REPLACE).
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
scripts=("$db_dir"/[0-9][0-9]*-*.sql)
shopt -u nullglob
if [ "${#scripts[@]}" -eq 0 ]; then
    echo "$0: no scripts found in $db_dir" >&2
    exit 1
fi

# --defaults-extra-file must come first on the command line.
client() { mariadb --defaults-extra-file="$defaults_file" "$@" "$dbname"; }
value() { client -N -B -e "$1"; }

table_exists() {
    value "SELECT COUNT(*) FROM information_schema.tables
            WHERE table_schema = DATABASE() AND table_name = '$1'"
}

if [ "$(table_exists schema_version)" = 0 ]; then
    built_before=$(table_exists barang)
    value "CREATE TABLE IF NOT EXISTS schema_version (
             script     VARCHAR(100) NOT NULL,
             applied_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
             PRIMARY KEY (script)
           ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci" >/dev/null
    if [ "$built_before" != 0 ]; then
        echo "recognised a database built before script versions were recorded: 01-03 count as applied"
        value "INSERT IGNORE INTO schema_version (script)
               VALUES ('01-schema.sql'), ('02-routines.sql'), ('03-seed.sql')" >/dev/null
    fi
fi

applied=$(value "SELECT script FROM schema_version")
count=0
for script in "${scripts[@]}"; do
    name=$(basename "$script")
    if grep -qxF -- "$name" <<<"$applied"; then
        continue
    fi
    # Names go into SQL below; the glob allows only plain file names, but say so.
    if [[ ! "$name" =~ ^[0-9A-Za-z._-]+$ ]]; then
        echo "$0: unusable script name: $name" >&2
        exit 1
    fi
    echo "applying $name"
    if ! { printf 'START TRANSACTION;\n'
           cat "$script"
           printf '\nDELIMITER ;\nINSERT INTO schema_version (script) VALUES ('"'"'%s'"'"');\nCOMMIT;\n' "$name"
         } | client; then
        echo "$0: failed while applying $name; later scripts were not run" >&2
        exit 1
    fi
    count=$((count + 1))
done

if [ "$count" -eq 0 ]; then
    echo "$dbname is up to date"
else
    echo "done: $count scripts applied to $dbname"
fi
