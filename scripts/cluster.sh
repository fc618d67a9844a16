#!/usr/bin/env bash
# A local three-node MariaDB Galera cluster for trying and for tests: each
# node a private server (scripts/dbserver.sh) in DIR/nodeN, listening on
# 127.0.0.N, all on the same ports; a node that joins copies its data from
# another with mariadb-backup.
#
#   cluster.sh start [DIR]      start the three nodes (a new cluster when none runs); writes DIR/client.cnf
#                               for the test account and DIR/servers (the program's server= list)
#   cluster.sh stop [DIR]       shut every node down
#   cluster.sh status [DIR]     one line per node: state, members seen, ready
#   cluster.sh kill N [DIR]     SIGKILL node N
#   cluster.sh isolate N [DIR]  cut node N off from the others (it keeps answering, not ready);
#                               returns once the node refuses work
#   cluster.sh rejoin N [DIR]   bring node N back: an isolated node reconnects, a killed one is
#                               started from its recovered position and catches up
#
# DIR defaults to build/cluster. Settings tuned for a quick test: a node that
# stops answering is given up after two seconds (a shop keeps the defaults).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cmd="${1:-}"
case "$cmd" in
kill|isolate|rejoin) node="${2:-}"; dir="${3:-}" ;;
*) node=""; dir="${2:-}" ;;
esac
[ -n "$cmd" ] || die "usage: cluster.sh start|stop|status [DIR] | kill|isolate|rejoin N [DIR]"
dir="${dir:-$KANDIRA_BUILD/cluster}"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
dbserver="$KANDIRA_ROOT/scripts/dbserver.sh"
osuser="$(id -un)"
nodes=(1 2 3)

node_dir() { echo "$dir/node$1"; }
running() { mariadb-admin --no-defaults -S "$(node_dir "$1")/mysqld.sock" -u"$osuser" ping >/dev/null 2>&1; }
admin() { local n="$1"; shift; "$dbserver" admin "$(node_dir "$n")" -N -B "$@"; }
status_of() { admin "$1" -e "SHOW GLOBAL STATUS LIKE '$2'" 2>/dev/null | cut -f2; }

# The base port: the server's port; the cluster traffic, incremental and
# full state transfer use the three above it.
base_port() {
    local p
    if [ ! -f "$dir/port" ]; then
        for p in $(seq 24500 10 24590); do
            port_free "$p" && port_free $((p + 1)) && { echo "$p" >"$dir/port"; break; }
        done
    fi
    [ -f "$dir/port" ] || die "no free ports between 24500 and 24600"
    cat "$dir/port"
}

provider_options() {
    local n="$1" port
    port="$(base_port)"
    echo "gmcast.listen_addr=tcp://127.0.0.$n:$((port + 1));ist.recv_addr=127.0.0.$n:$((port + 2));gcache.size=128M;evs.keepalive_period=PT0.5S;evs.inactive_check_period=PT0.5S;evs.suspect_timeout=PT2S;evs.inactive_timeout=PT4S;evs.install_timeout=PT4S"
}

galera_options() {
    local n="$1" port members=()
    port="$(base_port)"
    for m in "${nodes[@]}"; do members+=("127.0.0.$m:$((port + 1))"); done
    local IFS=,
    # The program's own account creates the routines and triggers (db/apply.sh).
    echo "--bind-address=127.0.0.$n --binlog-format=ROW --innodb-autoinc-lock-mode=2 --log-bin-trust-function-creators=1"
    echo "--wsrep-on=ON --wsrep-provider=/usr/lib/galera/libgalera_smm.so --wsrep-cluster-name=kandira"
    echo "--wsrep-cluster-address=gcomm://${members[*]} --wsrep-node-address=127.0.0.$n --wsrep-node-name=node$n"
    echo "--wsrep-sst-method=mariabackup --wsrep-sst-auth=$osuser: --wsrep-sst-receive-address=127.0.0.$n:$((port + 3))"
}

# An option file of the node's own: the state-transfer scripts read the
# system's /etc/mysql settings (logging to syslog) unless the server names
# one. The test speed-ups live here, where mariadb-backup reads them too.
node_defaults() {
    local file
    file="$(node_dir "$1")/my.cnf"
    mkdir -p "$(node_dir "$1")"
    printf '[mysqld]\ninnodb_flush_log_at_trx_commit=0\ninnodb_doublewrite=0\ninnodb_buffer_pool_size=128M\n[sst]\n' >"$file"
    echo "$file"
}

# Starts node $1 with the extra mariadbd options that follow.
start_node() {
    local n="$1"; shift
    local opts
    read -r -d '' -a opts < <(galera_options "$n"; printf '\0') || true
    KANDIRA_DB_DEFAULTS="$(node_defaults "$n")" KANDIRA_DB_START_TENTHS=1200 "$dbserver" start "$(node_dir "$n")" "$(base_port)" -- \
        "${opts[@]}" --wsrep-provider-options="$(provider_options "$n")" "$@"
}

wait_synced() {
    local n="$1"
    for _ in $(seq 1 600); do
        [ "$(status_of "$n" wsrep_local_state_comment)" = Synced ] && [ "$(status_of "$n" wsrep_ready)" = ON ] && return 0
        sleep 0.1
    done
    die "node $n did not reach Synced"
}

# The position a killed node's data stands at, from a recovery run.
recovered_position() {
    local n="$1" d server opts
    d="$(node_dir "$n")"
    server="$(command -v mariadbd || echo /usr/sbin/mariadbd)"
    read -r -d '' -a opts < <(galera_options "$n"; printf '\0') || true
    "$server" --defaults-file="$(node_defaults "$n")" --user="$osuser" --datadir="$d/data" --socket="$d/recover.sock" \
        --pid-file="$d/recover.pid" --skip-networking --skip-log-bin --log-error="$d/recover.log" \
        "${opts[@]}" --wsrep-recover >/dev/null 2>&1 || true
    sed -n 's/.*WSREP: Recovered position: *//p' "$d/recover.log" | tail -n 1
}

case "$cmd" in
start)
    first=1
    for n in "${nodes[@]}"; do running "$n" && first=0; done
    for n in "${nodes[@]}"; do
        running "$n" && continue
        if [ "$first" = 1 ]; then
            # Nobody is up: a new cluster, started by this node. (A stopped
            # trial cluster is not brought back: starting afresh is as quick.)
            rm -rf "$dir"/node? "$dir/client.cnf" "$dir/port"
            start_node "$n" --wsrep-new-cluster
            first=0
        else
            start_node "$n"
        fi
        wait_synced "$n"
    done
    if [ ! -f "$dir/client.cnf" ]; then
        create_test_account "$(node_dir 1)" '127.0.0.%' "$(base_port)"
        mv "$(node_dir 1)/client.cnf" "$dir/client.cnf"
    fi
    echo "127.0.0.1,127.0.0.2,127.0.0.3" >"$dir/servers"
    say "cluster on 127.0.0.1-3 port $(base_port)"
    ;;
stop)
    for n in 3 2 1; do "$dbserver" stop "$(node_dir "$n")" || true; done
    ;;
status)
    for n in "${nodes[@]}"; do
        if running "$n"; then
            printf 'node %s: %s, %s members, ready %s\n' "$n" "$(status_of "$n" wsrep_local_state_comment)" \
                "$(status_of "$n" wsrep_cluster_size)" "$(status_of "$n" wsrep_ready)"
        else
            printf 'node %s: down\n' "$n"
        fi
    done
    ;;
kill)
    [ -n "$node" ] || die "kill needs a node number"
    kill -9 "$(cat "$(node_dir "$node")/mysqld.pid")"
    while running "$node"; do sleep 0.05; done
    ;;
isolate)
    [ -n "$node" ] || die "isolate needs a node number"
    admin "$node" -e "SET GLOBAL wsrep_provider_options='gmcast.isolate=1'"
    # Done once the node itself knows it is alone: it then refuses work (1047).
    for _ in $(seq 1 300); do
        [ "$(status_of "$node" wsrep_ready)" = OFF ] && exit 0
        sleep 0.1
    done
    die "node $node still takes work"
    ;;
rejoin)
    [ -n "$node" ] || die "rejoin needs a node number"
    if running "$node"; then
        admin "$node" -e "SET GLOBAL wsrep_provider_options='gmcast.isolate=0'"
    else
        position="$(recovered_position "$node")"
        [ -n "$position" ] || die "node $node: no position recovered (see $(node_dir "$node")/recover.log)"
        start_node "$node" --wsrep-start-position="$position"
    fi
    wait_synced "$node"
    ;;
*) die "unknown command $cmd" ;;
esac
