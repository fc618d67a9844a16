#!/usr/bin/env bash
# Creates the first operator of a Kandira database, with every right, when
# the database has no operator yet; otherwise does nothing.
#
# Usage: db/first-operator.sh DEFAULTS_FILE DBNAME
#   (the same mariadb option file and database as db/apply.sh)
#
# No built-in password: on a terminal the user name and password are asked
# (an empty password has one generated); otherwise the operator is "admin"
# with a generated password. A generated password is shown once.
set -euo pipefail

if [ "$#" -ne 2 ]; then
    echo "usage: $0 DEFAULTS_FILE DBNAME" >&2
    exit 2
fi
defaults_file=$1
dbname=$2

sql() { mariadb --defaults-extra-file="$defaults_file" -N "$dbname" "$@"; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }
random_password() { tr -dc 'A-Za-z0-9' </dev/urandom | head -c "${1:-20}" || true; }

[ "$(sql -e 'SELECT COUNT(*) FROM `user`')" = "0" ] || exit 0

uname=admin
opw=""
if [ -t 0 ]; then
    read -r -p "First operator's user name [admin]: " answer
    [ -n "$answer" ] && uname="$answer"
    read -r -s -p "Password (empty: generate one): " opw; echo
    if [ -n "$opw" ]; then
        read -r -s -p "Password again: " again; echo
        [ "$opw" = "$again" ] || die "the passwords differ"
    fi
fi
[[ "$uname" =~ ^[A-Za-z0-9_.-]{1,50}$ ]] || die "user name may hold letters, digits, '.', '_' and '-' only"
generated=0
if [ -z "$opw" ]; then opw="$(random_password 12)"; generated=1; fi
# As the program digests it: over the password's Latin-1 bytes when every
# character has one, otherwise over its UTF-8 bytes as typed here.
if latin1="$(printf '%s' "$opw" | iconv -f UTF-8 -t ISO-8859-1 2>/dev/null)"; then
    digest="$(printf '%s' "$latin1" | md5sum | cut -d' ' -f1)"
else
    digest="$(printf '%s' "$opw" | md5sum | cut -d' ' -f1)"
fi
sql <<SQL
INSERT INTO \`user\` (uname, pwd, nama, superadmin, aktif) VALUES ('$uname', '$digest', 'Administrator', 1, 1);
INSERT INTO user_hakakses (iduser, idmenu, status) SELECT LAST_INSERT_ID(), idmenu, 1 FROM user_mainmenu;
SQL
if [ "$generated" = 1 ]; then
    printf '\n  First operator: %s\n  Password:       %s\n  (shown only this once: note it now)\n\n' "$uname" "$opw"
else
    printf "==> first operator '%s' created\n" "$uname"
fi
