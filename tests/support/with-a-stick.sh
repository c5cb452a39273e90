#!/usr/bin/env bash
# Runs a Windows test program under Wine with a drive letter given to an
# empty folder, as Windows gives one to a USB stick; MONDORA_TEST_STICK
# names the drive. (Wine keeps its drives as links in the prefix; the
# program's own DefineDosDevice does not reach them.)
#   with-a-stick.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
prefix="${WINEPREFIX:-$HOME/.wine}"
[ -d "$prefix/dosdevices" ] || wineboot -i >/dev/null 2>&1
stick="$(mktemp -d)"
link="$prefix/dosdevices/s:"
trap 'rm -f "$link"; rm -rf "$stick"' EXIT
ln -sfn "$stick" "$link"
MONDORA_TEST_STICK=S: wine "$@"
