#!/usr/bin/env bash
# Installs into a temporary DESTDIR and uses the installed programs there, then
# again from a copy of the installed tree moved elsewhere: the programs must
# find their timer images and help book wherever the tree lies.
source "$(dirname "$0")/common.sh"
build="$1"
source_dir="$2"

DESTDIR="$work/destdir" cmake --install "$build" --prefix /usr >/dev/null
root="$work/destdir/usr"

# Nothing but the two programs goes into bin.
found_bin="$(cd "$root/bin" && ls | sort | tr '\n' ' ')"
[ "$found_bin" = "mondora mondora-cli " ] || fail "bin holds: $found_bin"
for f in share/mondora/ct1.gif share/mondora/ct2.gif share/mondora/help/KMOA.html; do
    [ -f "$root/$f" ] || fail "missing $f"
done

try_tree() {
    local tree="$1"
    printf 'q1,a\r\nq2,b,c\r\n' >"$work/questions.csv"
    "$tree/bin/mondora-cli" import "$work/questions.csv" -o "$work/data.js" --overwrite >/dev/null
    rm -rf "$work/site"
    "$tree/bin/mondora-cli" site "$work/data.js" "$work/site" >/dev/null
    cmp -s "$work/site/ct1.gif" "$source_dir/assets/ct1.gif" || fail "ct1.gif not copied from $tree"
    cmp -s "$work/site/ct2.gif" "$source_dir/assets/ct2.gif" || fail "ct2.gif not copied from $tree"
    local said
    # Options that open no window need no display.
    said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/bin/mondora" --check-files 2>&1)" ||
        fail "mondora --check-files in $tree: $said"
    grep -q "$tree/share/mondora/help/KMOA.html" <<<"$said" || fail "help book not found in $tree: $said"
    [ "$("$tree/bin/mondora" --version)" = "mondora 1.00" ] || fail "mondora --version"
    # Neither needs a display: no window opens.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/bin/mondora" --help | grep -q -- "--check-files" ||
        fail "mondora --help"
    local code=0
    said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/bin/mondora" --bogus 2>&1)" || code=$?
    [ "$code" = 2 ] || fail "mondora --bogus ended with $code: $said"
    grep -q "不明な引数です: --bogus" <<<"$said" || fail "mondora --bogus: $said"
    grep -q "使い方: mondora" <<<"$said" || fail "mondora --bogus gives no usage: $said"
    [ "$("$tree/bin/mondora-cli" --version)" = "mondora-cli 1.00" ] || fail "mondora-cli --version"
    try_preview "$tree"
    try_archives "$tree"
}

# Workbooks and packages come from modules the program loads from its tree.
try_archives() {
    local tree="$1" said
    said="$("$tree/bin/mondora-cli" export "$work/data.js" -o "$work/q.xlsx" --overwrite 2>&1)" ||
        fail "mondora-cli export to a workbook in $tree: $said"
    said="$("$tree/bin/mondora-cli" import "$work/q.xlsx" -o "$work/again.js" --overwrite 2>&1)" ||
        fail "mondora-cli import of a workbook in $tree: $said"
    cmp -s "$work/data.js" "$work/again.js" || fail "a workbook read back in $tree differs"
    said="$("$tree/bin/mondora-cli" scorm "$work/data.js" "$work/q.zip" --overwrite 2>&1)" ||
        fail "mondora-cli scorm in $tree: $said"
    python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)' "$work/q.zip" ||
        fail "the package written in $tree is no zip"
    said="$("$tree/bin/mondora-cli" sheet "$work/data.js" "$work/q.pdf" --answers --overwrite 2>&1)" ||
        fail "mondora-cli sheet in $tree: $said"
    [ "$(head -c 5 "$work/q.pdf")" = "%PDF-" ] || fail "the worksheet written in $tree is no PDF"
}

# The preview server is a module the program loads from the tree it lies in.
try_preview() {
    local tree="$1" said="$work/serve.out" url=""
    "$tree/bin/mondora-cli" serve "$work/site" >"$said" 2>&1 &
    local server=$!
    for _ in $(seq 50); do
        url="$(head -n 1 "$said")"
        [[ "$url" == http://* ]] && break
        sleep 0.1
    done
    local page
    page="$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).status)' "$url" 2>&1)"
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null || true
    [ "$page" = 200 ] || fail "mondora-cli serve in $tree: $(cat "$said") $page"
}

try_tree "$root"
mkdir -p "$work/elsewhere"
mv "$root" "$work/elsewhere/usr"
try_tree "$work/elsewhere/usr"

# Without its module a preview is refused, naming where the module was looked for.
rm "$work/elsewhere/usr/lib/mondora/mondora-preview.so"
said="$("$work/elsewhere/usr/bin/mondora-cli" serve "$work/site" 2>&1)" && fail "a missing preview module went unnoticed"
grep -q "$work/elsewhere/usr/lib/mondora/mondora-preview.so" <<<"$said" || fail "the module's place is not named: $said"
# So are a workbook and a package without theirs, and nothing is written.
rm "$work/elsewhere/usr/lib/mondora/mondora-workbook.so" "$work/elsewhere/usr/lib/mondora/mondora-zip.so"
said="$("$work/elsewhere/usr/bin/mondora-cli" import "$work/q.xlsx" -o "$work/none.js" 2>&1)" &&
    fail "a missing workbook module went unnoticed"
grep -q "$work/elsewhere/usr/lib/mondora/mondora-workbook.so" <<<"$said" || fail "the workbook module is not named: $said"
said="$("$work/elsewhere/usr/bin/mondora-cli" scorm "$work/data.js" "$work/none.zip" 2>&1)" &&
    fail "a missing zip module went unnoticed"
grep -q "$work/elsewhere/usr/lib/mondora/mondora-zip.so" <<<"$said" || fail "the zip module is not named: $said"
# And a worksheet without the program that prints it.
rm "$work/elsewhere/usr/lib/mondora/mondora-sheet"
said="$("$work/elsewhere/usr/bin/mondora-cli" sheet "$work/data.js" "$work/none.pdf" 2>&1)" &&
    fail "a missing printing program went unnoticed"
grep -q "$work/elsewhere/usr/lib/mondora/mondora-sheet" <<<"$said" || fail "the printing program is not named: $said"
[ ! -e "$work/none.js" ] && [ ! -e "$work/none.zip" ] && [ ! -e "$work/none.pdf" ] ||
    fail "a file was written without its module"

# With neither place holding the images, the program says where it looked.
rm "$work/elsewhere/usr/share/mondora/ct1.gif"
said="$(QT_QPA_PLATFORM=offscreen "$work/elsewhere/usr/bin/mondora" --check-files 2>&1)" && fail "a missing image went unnoticed"
grep -q "$work/elsewhere/usr/bin/ct1.gif" <<<"$said" || fail "the place beside the program is not named: $said"
grep -q "$work/elsewhere/usr/share/mondora/ct1.gif" <<<"$said" || fail "the share folder is not named: $said"
echo "installed tree works in place and moved"
