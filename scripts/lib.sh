# Shared shell helpers for the project's scripts (sourced, not run).
set -euo pipefail

KANDIRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KANDIRA_BUILD="${KANDIRA_BUILD:-$KANDIRA_ROOT/build}"

# Debian packages the program, its build and its tests need.
KANDIRA_PACKAGES=(cmake g++ make qt6-base-dev libqt6sql6-mysql libgl-dev libmstch-dev
                  mariadb-server mariadb-client xvfb xauth xdotool
                  # spreadsheets
                  libxlsxwriter-dev unzip
                  # receipt printers: serial ports and the system's print queues
                  qt6-serialport-dev libcups2-dev
                  # the home page's charts (Debian's Charts CMake package wants the OpenGL
                  # widgets' one) and the icon set
                  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libqt6svg6
                  # a database cluster
                  galera-4 mariadb-backup galera-arbitrator-4
                  # the Debian package and its checks
                  dpkg-dev fakeroot file lintian desktop-file-utils appstream)

say() { printf '==> %s\n' "$*"; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs only what is missing, so a second run costs nothing.
ensure_packages() {
    local missing=() p
    for p in "${KANDIRA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_project [TARGET...]: builds the named targets, or everything (the
# program, the tests and their support) when none is named.
build_project() {
    say "building in $KANDIRA_BUILD"
    # A compiler cache, when the machine has one, makes rebuilds of an
    # unchanged tree (another checkout, a second build folder) nearly free.
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$KANDIRA_ROOT" -B "$KANDIRA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$KANDIRA_BUILD" -j"$(nproc)" "${targets[@]}"
}

# A random password of letters and digits (no quoting trouble in SQL or ini files).
random_password() {
    tr -dc 'A-Za-z0-9' </dev/urandom | head -c "${1:-20}" || true
}

# The first port from $1 to $2 that nothing listens on at 127.0.0.1.
# Private servers listen below 32768: the kernel hands out client ports from
# 32768 up, and a client socket still in TIME_WAIT on a chosen port makes the
# server's bind fail although nothing listens there.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() {
    local p
    for p in $(seq "$1" "$2"); do
        port_free "$p" && { echo "$p"; return; }
    done
    die "no free port between $1 and $2"
}

# The test account of the private server in $1, reached from the client
# addresses $2 (a host pattern), which may create databases named kt_*;
# writes $1/client.cnf (0600) for it, pointing at 127.0.0.1 port $3.
create_test_account() {
    local dir="$1" from="$2" port="$3" pw
    pw="$(random_password 24)"
    "$KANDIRA_ROOT/scripts/dbserver.sh" admin "$dir" <<SQL
CREATE USER 'kandira_test'@'$from' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON \`kt\\_%\`.* TO 'kandira_test'@'$from';
SQL
    (umask 077; cat >"$dir/client.cnf" <<CNF
[client]
user=kandira_test
password=$pw
host=127.0.0.1
port=$port
protocol=tcp
CNF
    )
}
