#!/usr/bin/env bash
# The Windows programs as Windows sees them: the editor a program of the
# desktop, the command a console program, both with the icon and the
# version their properties show.
source "$(dirname "$0")/common.sh"
bin="$1"
version="$2"
for program in mondora mondora-cli; do
    exe="$bin/$program.exe"
    [ -f "$exe" ] || fail "$exe is missing"
    headers="$(x86_64-w64-mingw32-objdump -p "$exe")"
    resources="$(x86_64-w64-mingw32-windres -i "$exe" -O rc)"
    case "$program" in
    mondora) grep -q "Subsystem.*(Windows GUI)" <<<"$headers" || fail "$program.exe opens a console window" ;;
    *) grep -q "Subsystem.*(Windows CUI)" <<<"$headers" || fail "$program.exe is not a console program" ;;
    esac
    grep -q "RT_GROUP_ICON" <<<"$resources" || fail "$program.exe has no icon"
    grep -q "VALUE \"ProductName\", \"Mondora Dided\"" <<<"$resources" || fail "$program.exe names no product"
    grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$resources" || fail "$program.exe shows no version $version"
    grep -q "VALUE \"OriginalFilename\", \"$program.exe\"" <<<"$resources" || fail "$program.exe gives another file name"
done
echo "the Windows programs carry their kind, icon and version"
