#!/usr/bin/env bash
# Test fixture: a CUPS scheduler with the PDF queue "LauridexPDF" (cups-pdf), whose files
# land in /var/spool/cups-pdf/lauridex, and "LauridexPDFMargini", the same with wide margins (listed after it).
#   cups-fixture.sh start <state-folder>   starts cupsd when none runs, adds the queue
#   cups-fixture.sh stop  <state-folder>   stops the cupsd that start started, nothing else
# Without root and without a running scheduler that has the queue, start says why and
# succeeds, so the printing tests can skip; under CI=true it fails instead.
set -uo pipefail
action=${1:?start or stop}
state=${2:?state folder}
QUEUE=LauridexPDF
QUEUE_MARGINS=LauridexPDFMargini
OUT=/var/spool/cups-pdf/lauridex
mkdir -p "$state"

unavailable() {
  echo "cups-fixture: $1" >&2
  echo "$1" > "$state/unavailable"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 0
}

scheduler_up() { LC_ALL=C lpstat -r 2>/dev/null | grep -q "is running"; }

case "$action" in
start)
  rm -f "$state/unavailable"
  command -v lpstat >/dev/null || unavailable "lpstat is missing (cups-client)"
  if ! scheduler_up; then
    [ "$(id -u)" -eq 0 ] || unavailable "no CUPS scheduler runs and only root may start one"
    command -v cupsd >/dev/null || unavailable "cupsd is missing (cups)"
    mkdir -p /run/cups
    setsid cupsd -f >"$state/cupsd.log" 2>&1 &
    echo $! > "$state/cupsd.pid"
    for _ in $(seq 1 100); do scheduler_up && break; sleep 0.1; done
    scheduler_up || unavailable "cupsd did not start (see $state/cupsd.log)"
  fi
  if ! LC_ALL=C lpstat -p "$QUEUE" >/dev/null 2>&1; then
    [ "$(id -u)" -eq 0 ] || unavailable "the queue $QUEUE is missing and only root may add it"
    [ -x /usr/lib/cups/backend/cups-pdf ] || unavailable "the cups-pdf backend is missing (printer-driver-cups-pdf)"
    ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_noopt/ {print $1; exit}')
    [ -n "$ppd" ] || unavailable "no CUPS-PDF driver is listed by lpinfo -m"
    lpadmin -p "$QUEUE" -v cups-pdf:/lauridex -E -m "$ppd" -o PageSize=A4 2>/dev/null ||
      unavailable "lpadmin could not add $QUEUE"
  fi
  # A second queue on the same backend whose driver declares 20 mm that the printer cannot
  # reach on every edge of A4, for the printable-area tests; its driver file is the first
  # queue's with only that changed.
  if [ "$(id -u)" -eq 0 ] && ! LC_ALL=C lpstat -p "$QUEUE_MARGINS" >/dev/null 2>&1; then
    sed -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "56.69 56.69 538.31 785.31"|' \
        -e 's|^\*NickName: .*|*NickName: "Lauridex test printer with 20 mm edges"|' \
        "/etc/cups/ppd/$QUEUE.ppd" > "$state/$QUEUE_MARGINS.ppd" &&
      lpadmin -p "$QUEUE_MARGINS" -v cups-pdf:/lauridex -E -P "$state/$QUEUE_MARGINS.ppd" 2>/dev/null ||
      echo "cups-fixture: could not add $QUEUE_MARGINS" >&2
  fi
  # cups-pdf reads a configuration named after the part of the device after cups-pdf:/.
  if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$OUT" && chmod 1777 "$OUT"
    printf 'Out %s\nAnonDirName %s\nLabel 0\n' "$OUT" "$OUT" > /etc/cups/cups-pdf-lauridex.conf
    for q in "$QUEUE" "$QUEUE_MARGINS"; do cupsenable "$q" 2>/dev/null; cupsaccept "$q" 2>/dev/null; done
  fi
  [ -d "$OUT" ] || unavailable "$OUT is missing"
  echo "cups-fixture: $QUEUE ready, files in $OUT"
  ;;
stop)
  if [ -f "$state/cupsd.pid" ]; then
    pid=$(cat "$state/cupsd.pid")
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$state/cupsd.pid"
  fi
  ;;
esac
exit 0
