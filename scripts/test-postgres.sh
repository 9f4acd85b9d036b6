#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests of the server register: made with initdb in a
# temporary folder (as the postgres system user when run as root), listening only on a Unix
# socket in that folder, never on the network.
#   scripts/test-postgres.sh start          makes and starts a cluster; prints its folder
#   scripts/test-postgres.sh stop DIR       stops it and removes the folder
#   scripts/test-postgres.sh pause DIR      stops the server, keeping the cluster
#   scripts/test-postgres.sh resume DIR     starts it again
#   scripts/test-postgres.sh tcp DIR PORT   also listens on 127.0.0.1:PORT, TLS only, every role
#                                           with its password: for programs that cannot reach a
#                                           Unix socket (the Windows build under Wine)
# Tests reach it through TASVEL_TEST_SERVER_DIR=DIR: the socket is DIR/run, port 54329. Only
# the user who started it (and the postgres system user) may enter DIR and connect as the
# superuser "postgres", recognised by the system (peer) without a password; every other role
# shows its password.
# Without PostgreSQL's server programs the status is non-zero and those tests are skipped.
set -euo pipefail

port=54329

server_bin() {
    local initdb
    initdb=$(ls -d /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -n 1 || true)
    if [ -z "$initdb" ]; then
        initdb=$(command -v initdb || true)
    fi
    [ -n "$initdb" ] || return 1
    dirname "$initdb"
}

# Runs a command as the cluster's owner: the postgres system user under root (the server
# refuses to run as root), else the caller.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

start() {
    local bin dir
    if ! bin=$(server_bin); then
        echo "test-postgres: PostgreSQL's server programs are missing (package postgresql); the server register's tests will be skipped" >&2
        return 1
    fi
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
        echo "test-postgres: no postgres system user; the server register's tests will be skipped" >&2
        return 1
    fi
    local tester
    tester=$(id -un)
    # mktemp makes the folder the caller's own, mode 0700; under root it becomes the server's,
    # still closed to everyone else (root enters any folder).
    dir=$(mktemp -d /tmp/tasvel-pg.XXXXXX)
    mkdir -m 700 "$dir/run"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir" "$dir/run"
    fi
    as_owner "$bin/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=peer --auth-host=reject >"$dir/initdb.log" 2>&1
    # The superuser is whoever started the cluster (or the postgres system user), as the system
    # itself vouches for them; every other role shows its password, from its password file, as
    # a desk does.
    cat >"$dir/data/pg_hba.conf" <<EOF
local all postgres peer map=testers
local all all scram-sha-256
EOF
    cat >"$dir/data/pg_ident.conf" <<EOF
testers $tester postgres
testers postgres postgres
EOF
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/run'
port = $port
max_connections = 60
EOF
    resume "$dir"
    echo "$dir"
}

resume() {
    local bin
    bin=$(server_bin)
    as_owner "$bin/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 60 start >/dev/null
}

pause() {
    local bin
    bin=$(server_bin)
    as_owner "$bin/pg_ctl" -D "$1/data" -m fast -w -t 60 stop >/dev/null
}

stop() {
    local dir="$1"
    case "$dir" in /tmp/tasvel-pg.*) ;; *) echo "test-postgres: not a test cluster: $dir" >&2; return 1 ;; esac
    [ -d "$dir" ] || return 0
    pause "$dir" 2>/dev/null || true
    rm -rf "$dir"
}

# Opens the cluster to 127.0.0.1:PORT as a server across a network is opened: TLS with a
# certificate of a throwaway authority naming "localhost", and a password for every role. The
# superuser gets a random password; DIR/tcp holds what a client needs, readable only by the
# caller: root.crt (the authority) and pgpass.conf (the superuser's line).
tcp() {
    local dir="$1" tcp_port="$2" tcp_dir="$1/tcp" password
    mkdir -m 700 "$tcp_dir"
    (
        cd "$tcp_dir"
        openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=tasvel test authority" \
            -keyout ca.key -out root.crt 2>/dev/null
        openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
            -keyout server.key -out server.csr 2>/dev/null
        printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >san.ext
        openssl x509 -req -in server.csr -CA root.crt -CAkey ca.key -CAcreateserial -days 2 \
            -extfile san.ext -out server.crt 2>/dev/null
        rm -f ca.key server.csr san.ext root.srl
    )
    cp "$tcp_dir/server.crt" "$tcp_dir/server.key" "$dir/data/"
    rm -f "$tcp_dir/server.key"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir/data/server.crt" "$dir/data/server.key"
    fi
    chmod 600 "$dir/data/server.key"
    password=$(openssl rand -hex 16)
    as_owner psql -h "$dir/run" -p "$port" -U postgres -d postgres -q \
        -c "ALTER ROLE postgres PASSWORD '$password'" >/dev/null
    printf 'localhost:%s:*:postgres:%s\n127.0.0.1:%s:*:postgres:%s\n' \
        "$tcp_port" "$password" "$tcp_port" "$password" >"$tcp_dir/pgpass.conf"
    chmod 600 "$tcp_dir/pgpass.conf"
    echo "hostssl all all 127.0.0.1/32 scram-sha-256" >>"$dir/data/pg_hba.conf"
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
EOF
    sed -i "s/^port = $port\$/port = $tcp_port/" "$dir/data/postgresql.conf"
    pause "$dir"
    resume "$dir"
}

case "${1:-}" in
start) start ;;
stop | pause | resume)
    [ -n "${2:-}" ] || { echo "usage: $0 $1 DIR" >&2; exit 2; }
    "$1" "$2"
    ;;
tcp)
    [ -n "${2:-}" ] && [ -n "${3:-}" ] || { echo "usage: $0 tcp DIR PORT" >&2; exit 2; }
    tcp "$2" "$3"
    ;;
*)
    echo "usage: $0 start | stop DIR | pause DIR | resume DIR | tcp DIR PORT" >&2
    exit 2
    ;;
esac
