# Sourced by the server benches: a throwaway PostgreSQL cluster (scripts/test-postgres.sh) on a
# Unix socket, stopped and removed when the script exits, whatever way it ends.
#   here=<repository> . bench/server/cluster.sh
#   start_cluster; make_database NAME; conninfo="$(cluster_conninfo NAME)"
cluster=""

stop_cluster() {
    if [ -n "$cluster" ]; then
        "$here/scripts/test-postgres.sh" stop "$cluster" || true
        cluster=""
    fi
}

start_cluster() {
    trap stop_cluster EXIT
    trap 'exit 130' INT TERM
    cluster="$("$here/scripts/test-postgres.sh" start)"
}

# The connection string of database NAME on the cluster, as its superuser.
cluster_conninfo() {
    echo "host=$cluster/run port=54329 user=postgres dbname=$1"
}

run_psql() {
    psql -X -q -v ON_ERROR_STOP=1 "$@"
}

make_database() {
    run_psql "$(cluster_conninfo postgres)" -c "CREATE DATABASE $1" >/dev/null
}
