#!/usr/bin/env bash
# Runs a Qt Test program under Wine on a terminal of its own, its report
# read from a file: Wine gives a Windows program a console only when it
# starts on a terminal.   on-a-terminal.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
command="$(printf '%q ' wine "$@" -o "$(winepath -w "$report"),txt")"
script -qec "$command" /dev/null >/dev/null
status=$?
cat "$report"
exit $status
