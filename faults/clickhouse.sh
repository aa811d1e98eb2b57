# A throwaway ClickHouse for a script: its own ports, its data in a temporary folder, stopped
# by the script that started it. Source it, then `clickhouse_start DIR` sets CLICKHOUSE_PORT and
# CLICKHOUSE_PID; `clickhouse_stop` ends it.

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

clickhouse_start() {
    local dir=$1
    command -v clickhouse-server >/dev/null || { echo "clickhouse-server is not installed" >&2; return 1; }
    mkdir -p "$dir/data" "$dir/tmp" "$dir/user_files" "$dir/log"
    CLICKHOUSE_PORT=$(free_port)
    local tcp=$(free_port) inter=$(free_port)
    cp /etc/clickhouse-server/users.xml "$dir/users.xml"
    # The package's config with our folders and ports, listening on 127.0.0.1 only.
    sed -e "0,/<path>/s|<path>.*</path>|<path>$dir/data/</path>|" \
        -e "s|<tmp_path>.*</tmp_path>|<tmp_path>$dir/tmp/</tmp_path>|" \
        -e "s|<user_files_path>.*</user_files_path>|<user_files_path>$dir/user_files/</user_files_path>|" \
        -e "s|<log>.*</log>|<log>$dir/log/server.log</log>|" \
        -e "s|<errorlog>.*</errorlog>|<errorlog>$dir/log/error.log</errorlog>|" \
        -e "s|<http_port>.*</http_port>|<http_port>$CLICKHOUSE_PORT</http_port>|" \
        -e "s|<tcp_port>.*</tcp_port>|<tcp_port>$tcp</tcp_port>|" \
        -e "s|<interserver_http_port>.*</interserver_http_port>|<interserver_http_port>$inter</interserver_http_port>|" \
        -e "s|<users_config>.*</users_config>|<users_config>$dir/users.xml</users_config>|" \
        -e "s|<listen_host>::1</listen_host>||" \
        /etc/clickhouse-server/config.xml >"$dir/config.xml"
    clickhouse-server --config-file="$dir/config.xml" >"$dir/log/stdout.log" 2>&1 &
    CLICKHOUSE_PID=$!
    for _ in $(seq 1 100); do
        if curl -sf "http://127.0.0.1:$CLICKHOUSE_PORT/?query=SELECT%201" >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$CLICKHOUSE_PID" 2>/dev/null || break
        sleep 0.2
    done
    echo "ClickHouse did not start:" >&2
    tail -20 "$dir/log/stdout.log" "$dir/log/error.log" >&2 2>/dev/null
    return 1
}

clickhouse_stop() {
    [[ -n ${CLICKHOUSE_PID:-} ]] || return 0
    kill "$CLICKHOUSE_PID" 2>/dev/null || true
    for _ in $(seq 1 50); do
        kill -0 "$CLICKHOUSE_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$CLICKHOUSE_PID" 2>/dev/null || true
    wait "$CLICKHOUSE_PID" 2>/dev/null || true
    CLICKHOUSE_PID=
}
