#!/usr/bin/env bash
# Test fixture: a Firebird 3 server (Debian's firebird3.0-server) listening on the loopback
# address only, port 3050.
#   firebird-fixture.sh start <state-folder>   starts fbguard under the firebird user when
#                                               nothing listens on 127.0.0.1:3050
#   firebird-fixture.sh stop  <state-folder>   stops the fbguard that start started, nothing else
# The test user is made by the tests themselves (support/ServerDeTest), through SQL as SYSDBA.
# Without root and without a running server, start says why and succeeds, so the server
# tests can skip; under CI=true it fails instead.
set -uo pipefail
action=${1:?start or stop}
state=${2:?state folder}
CONF=/etc/firebird/3.0/firebird.conf
mkdir -p "$state"

unavailable() {
  echo "firebird-fixture: $1" >&2
  echo "$1" > "$state/unavailable"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 0
}

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "$action" in
start)
  rm -f "$state/unavailable" "$state/fbguard.pid"
  if ! listening; then
    [ "$(id -u)" -eq 0 ] || unavailable "no Firebird server listens on 127.0.0.1:3050 and only root may start one"
    [ -x /usr/sbin/fbguard ] || unavailable "/usr/sbin/fbguard is missing (firebird3.0-server)"
    [ -f "$CONF" ] || unavailable "$CONF is missing (firebird3.0-server)"
    # Never on the network: the server must bind to the loopback address only.
    grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*(localhost|127\.0\.0\.1)[[:space:]]*$' "$CONF" ||
      unavailable "$CONF does not set RemoteBindAddress = localhost; not starting a server that listens on the network"
    # The engine's shared lock folder: the server's user must be able to write it even when
    # an embedded engine of root made it first.
    mkdir -p /tmp/firebird && chown firebird:firebird /tmp/firebird && chmod 0770 /tmp/firebird
    # fbguard writes the server's pid as the firebird user: somewhere that user may write.
    mkdir -p /run/firebird3.0 && chown firebird:firebird /run/firebird3.0
    serverpid=$(mktemp -u /run/firebird3.0/lauridex-test.XXXXXX)
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$serverpid" \
      >"$state/fbguard.log" 2>&1 || unavailable "fbguard did not start (see $state/fbguard.log)"
    for _ in $(seq 1 100); do listening && break; sleep 0.1; done
    listening || unavailable "the server started by fbguard does not listen on 127.0.0.1:3050"
    # fbguard's pid file names the server it watches; the guardian itself is the fbguard
    # process started with our pid file.
    for _ in $(seq 1 50); do
      pid=$(pgrep -u firebird -f -- "fbguard .*-pidfile $serverpid" | head -n1)
      [ -n "$pid" ] && break
      sleep 0.1
    done
    [ -n "${pid:-}" ] || unavailable "the server listens, but its fbguard is not found to stop it later"
    echo "$pid" > "$state/fbguard.pid"
  fi
  echo "firebird-fixture: a server listens on 127.0.0.1:3050"
  ;;
stop)
  if [ -f "$state/fbguard.pid" ]; then
    pid=$(cat "$state/fbguard.pid")
    # fbguard stops the server it watches, then itself.
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 100); do listening || break; sleep 0.1; done
    rm -f "$state/fbguard.pid"
  fi
  ;;
esac
exit 0
