#!/usr/bin/env bash
# A private MariaDB server for the tests: its own data folder, a unix socket and a
# loopback port, a DRUV database loaded from the fixtures, and a user with a
# password and SELECT rights only. Never touches a system-wide server.
#   server.sh start STATE_FILE FIXTURES_DIR
#   server.sh stop STATE_FILE
#   server.sh restart STATE_FILE   (the same server again: its data, port and users)
# STATE_FILE receives the connection values as shell assignments (mode 600).
set -euo pipefail

usage() {
    echo "usage: $0 start STATE_FILE FIXTURES_DIR | stop STATE_FILE | restart STATE_FILE" >&2
    exit 2
}

command=${1:-}
case "$command" in
    start) [ $# -eq 3 ] || usage ;;
    stop | restart) [ $# -eq 2 ] || usage ;;
    *) usage ;;
esac
state_file=$2

# Ends the server process, and leaves its data.
end_server() {
    if [ -n "${MARIADB_PID:-}" ] && kill -0 "$MARIADB_PID" 2>/dev/null; then
        # A test may have left it stopped (SIGSTOP): it must run to shut down.
        kill -CONT "$MARIADB_PID" 2>/dev/null || true
        kill "$MARIADB_PID" 2>/dev/null || true
        for _ in $(seq 1 100); do
            kill -0 "$MARIADB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$MARIADB_PID" 2>/dev/null || true
    fi
}

stop() {
    [ -f "$state_file" ] || return 0
    # shellcheck disable=SC1090
    . "$state_file"
    end_server
    [ -n "${MARIADB_DIR:-}" ] && rm -rf "$MARIADB_DIR"
    rm -f "$state_file"
}

free_port() {
    local port
    for port in $(seq $((30000 + RANDOM % 20000)) 50999); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

# The server on folder $1 and port $2, in the background.
run_server() {
    local as_user=()
    [ "$(id -u)" = 0 ] && as_user=(--user=root)
    mariadbd --no-defaults --datadir="$1/data" --tmpdir="$1/tmp" "${as_user[@]}" --socket="$1/s.sock" \
        --port="$2" --bind-address=127.0.0.1 --pid-file="$1/mariadbd.pid" \
        --log-error="$1/error.log" --skip-log-bin --innodb-buffer-pool-size=256M \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci >"$1/mariadbd.out" 2>&1 &
}

# Until the server on folder $1, process $2, answers on its socket.
await_server() {
    for _ in $(seq 1 300); do
        [ -S "$1/s.sock" ] && mariadb --no-defaults --socket="$1/s.sock" -uroot -e 'select 1' >/dev/null 2>&1 && return 0
        kill -0 "$2" 2>/dev/null || { cat "$1/error.log" >&2; stop; exit 1; }
        sleep 0.1
    done
}

restart() {
    # shellcheck disable=SC1090
    . "$state_file"
    end_server
    run_server "$MARIADB_DIR" "$MARIADB_PORT"
    local pid=$!
    sed -i "s/^MARIADB_PID=.*/MARIADB_PID=$pid/" "$state_file"
    await_server "$MARIADB_DIR" "$pid"
}

start() {
    local fixtures=$3
    stop
    # A short path: unix socket names are limited to about 100 bytes.
    local dir
    dir=$(mktemp -d /tmp/fixora-mariadb.XXXXXX)
    # Known to stop from here on, so a start that fails half-way leaves nothing behind.
    (umask 077; echo "MARIADB_DIR=$dir" >"$state_file")
    trap stop ERR
    local port
    port=$(free_port)
    local password admin_password
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    admin_password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    local as_user=()
    [ "$(id -u)" = 0 ] && as_user=(--user=root)

    # Temporary tables in a folder of its own: two servers set up at the same moment (the
    # tests start two) must not meet in /tmp.
    mkdir "$dir/tmp"
    mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" "${as_user[@]}" \
        --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 ||
        { cat "$dir/install.log" >&2; stop; exit 1; }
    run_server "$dir" "$port"
    local pid=$!
    umask 077
    cat >"$state_file" <<STATE
MARIADB_PID=$pid
MARIADB_DIR=$dir
MARIADB_SOCKET=$dir/s.sock
MARIADB_HOST=127.0.0.1
MARIADB_PORT=$port
MARIADB_USER=druv_reader
MARIADB_PASSWORD=$password
MARIADB_ADMIN_USER=fixora_admin
MARIADB_ADMIN_PASSWORD=$admin_password
MARIADB_DATABASE=druv_fixture
STATE
    await_server "$dir" "$pid"
    mariadb --no-defaults --socket="$dir/s.sock" -uroot <<SQL
CREATE DATABASE druv_fixture CHARACTER SET utf8mb4;
CREATE USER 'druv_reader'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER 'druv_reader'@'localhost' IDENTIFIED BY '$password';
GRANT SELECT ON *.* TO 'druv_reader'@'127.0.0.1';
GRANT SELECT ON *.* TO 'druv_reader'@'localhost';
CREATE USER 'fixora_admin'@'localhost' IDENTIFIED BY '$admin_password';
CREATE USER 'fixora_admin'@'127.0.0.1' IDENTIFIED BY '$admin_password';
GRANT ALL ON *.* TO 'fixora_admin'@'localhost' WITH GRANT OPTION;
GRANT ALL ON *.* TO 'fixora_admin'@'127.0.0.1' WITH GRANT OPTION;
SQL
    { echo "SET sql_mode='STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES';"; cat "$fixtures/druv_schema.sql" "$fixtures/druv_fixture.sql"; } |
        mariadb --no-defaults --socket="$dir/s.sock" -uroot --default-character-set=utf8mb4 druv_fixture
}

case "$command" in
    start) start "$@" ;;
    stop) stop ;;
    restart) restart ;;
esac
