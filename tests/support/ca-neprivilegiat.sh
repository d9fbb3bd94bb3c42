#!/bin/sh
# Runs a test program as an unprivileged user: file permissions do not bind root, so a
# test run as root (CI) runs its cases about files the program may not read or write this
# way. A user other than root runs the program as it is.
# The program and the files it copies from the build folder (LX_BIN_DIR) are staged in a
# folder of that user, since the build folder may be closed to others.
#   ca-neprivilegiat.sh <test program> <files from the build folder...> -- <test arguments...>
set -eu
program=$1; shift
fisiere=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do fisiere="$fisiere $1"; shift; done
[ $# -gt 0 ] && shift

if [ "$(id -u)" != 0 ]; then
    exec "$program" "$@"
fi

utilizator=nobody
grup=$(id -gn "$utilizator")
scena=$(mktemp -d)
trap 'rm -rf "$scena"' EXIT
mkdir "$scena/bin" "$scena/config"
cp "$program" "$scena/"
for f in $fisiere; do cp "${LX_BIN_DIR:?}/$f" "$scena/bin/"; done
chown -R "$utilizator:$grup" "$scena"
chmod 755 "$scena"

iesire=0
setpriv --reuid="$utilizator" --regid="$grup" --clear-groups \
    env HOME="$scena" XDG_CONFIG_HOME="$scena/config" TMPDIR="$scena" LX_BIN_DIR="$scena/bin" \
    "$scena/$(basename "$program")" "$@" >"$scena/iesire" 2>&1 || iesire=$?
cat "$scena/iesire"
# Here nothing may be skipped: the case exists to run as this user.
if grep -q '^SKIP' "$scena/iesire"; then
    echo "ca-neprivilegiat.sh: a test skipped although it ran as $utilizator" >&2
    exit 1
fi
exit $iesire
