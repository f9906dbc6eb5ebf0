#!/usr/bin/env bash
# A private Firebird server for the tests, on 127.0.0.1:<port>, with the
# suite's fixed account. Usage: firebird-test-server.sh start|stop <port> [folder]
# The server's root is the folder (default /tmp/qorva-firebird-<port>), its
# process id and log beside it (<folder>.pid, <folder>.log).
set -euo pipefail
ACTION="$1"
PORT="${2:-3051}"
ROOT_DIR="${3:-/tmp/qorva-firebird-$PORT}"
PIDFILE="$ROOT_DIR.pid"
LOGFILE="$ROOT_DIR.log"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

case "$ACTION" in
start)
  if [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null; then
    exit 0
  fi
  # Another server on the port would answer the wait below in its place.
  if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
    echo "A porta $PORT já está em uso por outro processo" >&2
    exit 1
  fi
  # A private root: the system's files, with a configuration that listens on
  # this port of the loopback address only (the account's password is fixed).
  # The server takes the address from its configuration only when no port is
  # given on its command line.
  SYSTEM_ROOT="$(ls -d /usr/lib/*/firebird/3.0 | head -n 1)"
  as_root rm -rf "$ROOT_DIR"
  mkdir -p "$ROOT_DIR"
  # Its own copy of the accounts database: a server holds its accounts file
  # open, so servers on other ports (or the system's) sharing one would keep
  # each other out ("Database already opened with engine instance").
  SECURITY="$ROOT_DIR/security3.fdb"
  as_root cp /var/lib/firebird/3.0/system/security3.fdb "$SECURITY"
  as_root chmod 0660 "$SECURITY"
  for f in "$SYSTEM_ROOT"/*; do
    case "$(basename "$f")" in
    firebird.conf) ;;
    # The character sets are found only in a real folder of the root.
    intl) cp -rL "$f" "$ROOT_DIR/intl" ;;
    *) ln -s "$f" "$ROOT_DIR/$(basename "$f")" ;;
    esac
  done
  {
    grep -v -E '^[[:space:]]*(RemoteBindAddress|RemoteServicePort)[[:space:]]*=' "$SYSTEM_ROOT/firebird.conf"
    printf '\nRemoteBindAddress = 127.0.0.1\nRemoteServicePort = %s\nSecurityDatabase = %s\n' "$PORT" "$SECURITY"
  } >"$ROOT_DIR/firebird.conf"
  printf "CREATE OR ALTER USER AYJPKCV5 PASSWORD 'wodn' USING PLUGIN Srp;\nCOMMIT;\n" |
    as_root env FIREBIRD="$ROOT_DIR" isql-fb -q -user SYSDBA "$SECURITY" >/dev/null
  # Runs as the invoking user so it can open the databases the tests create.
  as_root sh -c "FIREBIRD='$ROOT_DIR' /usr/sbin/firebird >'$LOGFILE' 2>&1 & echo \$! > '$PIDFILE'"
  for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then exit 0; fi
    sleep 0.1
  done
  echo "O servidor Firebird de teste não respondeu na porta $PORT" >&2
  exit 1
  ;;
stop)
  if [ -f "$PIDFILE" ]; then
    PID="$(cat "$PIDFILE")"
    as_root kill "$PID" 2>/dev/null || true
    # Gone before its root is removed and its port or files taken again.
    for _ in $(seq 1 100); do
      as_root kill -0 "$PID" 2>/dev/null || break
      sleep 0.1
    done
    # One that ignores the request (started with the signal blocked) is ended.
    if as_root kill -0 "$PID" 2>/dev/null; then
      as_root kill -9 "$PID" 2>/dev/null || true
    fi
    as_root rm -f "$PIDFILE"
  fi
  as_root rm -rf "$ROOT_DIR"
  ;;
esac
