#!/usr/bin/env bash
# The Windows setup program and the portable zip: made from the build,
# installed silently under Wine into a prefix of its own, for all users and
# then for the current user alone; the installed command writing the site
# the fixtures hold, the installed editor driven on a virtual display, and
# the uninstaller leaving neither a file, the Start menu entry nor its
# registry entry behind.
#   check_windows_setup.sh BUILD_DIR SOURCE_DIR QT_PREFIX DEPS_PREFIX VERSION [LINUX_CLI]
# With the Linux build's mondora-cli, every quiz among the fixtures must make
# the same site byte for byte on both.
source "$(dirname "$0")/common.sh"
build="$1" source_dir="$2" qt="$3" deps="$4" version="$5" linux_cli="${6:-}"
command -v makensis >/dev/null || fail "makensis is missing (scripts/install-deps windows installs nsis)"
command -v wine >/dev/null || fail "wine is missing (scripts/install-deps windows installs it)"

"$source_dir/scripts/windows/package" "$build" "$qt" "$deps" "$version" "$work/out" >"$work/package.log" 2>&1 ||
    { cat "$work/package.log" >&2; fail "packaging"; }
setup="$work/out/mondora-$version-setup.exe"
portable="$work/out/mondora-$version-windows.zip"
[ -f "$setup" ] || fail "no $setup"
python3 -c 'import sys, zipfile; names = zipfile.ZipFile(sys.argv[1]).namelist(); sys.exit(not any(n.endswith("bin/mondora.exe") for n in names))' \
    "$portable" || fail "the portable zip holds no bin/mondora.exe"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all
unset WINEPATH
wine "$setup" /S || fail "the silent setup ended with $?"
wineserver -w
installed="$(find "$WINEPREFIX/drive_c" -type d -name "Mondora Dided" -path "*Program*" | head -n 1)"
[ -n "$installed" ] || fail "nothing was installed"
for f in bin/mondora.exe bin/mondora-cli.exe bin/Qt6Widgets.dll bin/platforms/qwindows.dll \
    lib/mondora/mondora-workbook.dll share/mondora/ct1.gif share/mondora/help/KMOA.html bin/translations/qtbase_ja.qm; do
    [ -f "$installed/$f" ] || fail "the installation lacks $f"
done
[ -n "$(find "$WINEPREFIX/drive_c" -name 'Mondora Dided.lnk')" ] || fail "no Start menu entry"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\MondoraDided'
{ wine reg query "HKLM\\$key" || wine reg query "HKCU\\$key"; } >"$work/reg" 2>/dev/null ||
    fail "not in Windows' list of installed programs"
grep -q "DisplayVersion.*$version" "$work/reg" || fail "the installed version is not recorded: $(cat "$work/reg")"

# The program runs from where it was installed, with nothing but what it carries.
program="$(winepath -w "$installed/bin/mondora-cli.exe")"
wine "$program" site "$(winepath -w "$source_dir/tests/fixtures/data-js/three-questions/data.js")" \
    "$(winepath -w "$work/site")" >/dev/null || fail "the installed mondora-cli.exe could not write a site"
for page in index.html main.html score.html Quiz.html end.html; do
    cmp -s "$work/site/$page" "$source_dir/tests/fixtures/site/expected/$page" || fail "$page differs from the Linux build's"
done
cmp -s "$work/site/data.js" "$source_dir/tests/fixtures/data-js/three-questions/data.js" || fail "data.js differs"
if [ -x "$linux_cli" ]; then
    for fixture in "$source_dir"/tests/fixtures/data-js/*/data.js; do
        name="$(basename "$(dirname "$fixture")")"
        if "$linux_cli" site "$fixture" "$work/linux/$name" >/dev/null 2>&1; then linux=0; else linux=$?; fi
        if wine "$program" site "$(winepath -w "$fixture")" "$(winepath -w "$work/windows/$name")" >/dev/null 2>&1; then
            windows=0
        else
            windows=$?
        fi
        [ "$linux" = "$windows" ] || fail "$name: the site command ended with $windows on Windows, $linux on Linux"
        [ ! -d "$work/linux/$name" ] || diff -r "$work/linux/$name" "$work/windows/$name" >"$work/diff" 2>&1 ||
            fail "$name: the Windows site differs from the Linux one: $(head -n 3 "$work/diff")"
    done
else
    echo "no Linux mondora-cli was given: the sites of the other fixtures are not compared" >&2
fi

# The editor from the Start menu entry, on a virtual display: its main
# window, the first step and a message box over it, photographed for a
# person to look at in the build folder.
python3 - "$(find "$WINEPREFIX/drive_c" -name 'Mondora Dided.lnk' | head -n 1)" <<'PY' || fail "the Start menu entry does not start bin\mondora.exe"
import sys
link = open(sys.argv[1], 'rb').read()
sys.exit(not any(n.encode(e) in link for n in ('bin\\mondora.exe', 'bin/mondora.exe') for e in ('ascii', 'utf-16-le')))
PY
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display"
sleep 1
window() { timeout 60 xdotool search --sync --name "$1" | head -n 1 || true; }
screenshot() { xwd -root -silent >"$work/screen.xwd" && python3 "$source_dir/tests/packaging/xwd_to_png.py" "$work/screen.xwd" "$1" "${@:2}"; }
click() { # WINDOW X Y, inside the window
    local X Y WINDOW WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# Started as the Start menu starts it: through the entry itself.
wine start /unix "$(find "$WINEPREFIX/drive_c" -name 'Mondora Dided.lnk' | head -n 1)" >"$work/editor.log" 2>&1 &
menu="$(window '^Mondora Dided$')"
[ -n "$menu" ] || fail "the editor showed no main window: $(cat "$work/editor.log")"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$menu")"
drawn="$(screenshot "$build/windows-editor-menu.png" "$X" "$Y" "$WIDTH" "$HEIGHT")"
[ "$drawn" -gt 8 ] || fail "the main window drew $drawn colours: nothing of its menu"
click "$menu" 140 57
first="$(window '^ｸｲｽﾞ制作ｳｲｻﾞｰﾄﾞ \(1\)　-問題作成-$')"
[ -n "$first" ] || fail "ｸｲｽﾞ作成ｳｲｻﾞｰﾄﾞ did not open the first step"
sleep 1
click "$first" 324 20
timeout 30 bash -c 'until [ "$(xdotool search --name "^Mondora Dided\$" | wc -l)" -ge 2 ]; do sleep 0.5; done' ||
    fail "問題の削除 with no questions showed no message box"
sleep 2
screenshot "$build/windows-editor-message.png"
wineserver -k || true
kill $xvfb 2>/dev/null || true
wait $xvfb 2>/dev/null || true

wine "$installed/uninstall.exe" /S || fail "the silent uninstall ended with $?"
wineserver -w
sleep 2
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -n 3 | tr '\n' ' ')"
[ -z "$(find "$WINEPREFIX/drive_c" -name 'Mondora Dided.lnk')" ] || fail "the Start menu entry stayed"
if wine reg query "HKLM\\$key" >/dev/null 2>&1 || wine reg query "HKCU\\$key" >/dev/null 2>&1; then
    fail "the registry entry stayed"
fi
# For the current user alone, as a teacher without administrator rights
# installs: into the user's programs folder, recorded in the user's part of
# the registry, and gone again after the uninstaller.
wine "$setup" /S /CurrentUser || fail "the silent setup for the current user ended with $?"
wineserver -w
mine="$(find "$WINEPREFIX/drive_c/users" -type d -name "Mondora Dided" -path "*AppData/Local/Programs/*" | head -n 1)"
[ -n "$mine" ] && [ -f "$mine/bin/mondora.exe" ] || fail "nothing was installed into the user's programs folder"
[ -z "$(find "$WINEPREFIX/drive_c" -path "*Program Files*" -name "mondora.exe")" ] || fail "a setup for the current user wrote into Program Files"
wine reg query "HKCU\\$key" 2>/dev/null | grep -q "DisplayVersion.*$version" || fail "not in the user's list of installed programs"
if wine reg query "HKLM\\$key" >/dev/null 2>&1; then fail "a setup for the current user was recorded for all users"; fi
[ -n "$(find "$WINEPREFIX/drive_c/users" -name 'Mondora Dided.lnk')" ] || fail "no Start menu entry of the user's"
wine "$(winepath -w "$mine/bin/mondora-cli.exe")" --version | grep -q "^mondora-cli $version" ||
    fail "the user's mondora-cli.exe does not run"
wine "$mine/uninstall.exe" /S || fail "the silent uninstall for the current user ended with $?"
wineserver -w
sleep 2
[ ! -e "$mine" ] || fail "the uninstaller left $(find "$mine" | head -n 3 | tr '\n' ' ')"
[ -z "$(find "$WINEPREFIX/drive_c" -name 'Mondora Dided.lnk')" ] || fail "the user's Start menu entry stayed"
if wine reg query "HKCU\\$key" >/dev/null 2>&1; then fail "the user's registry entry stayed"; fi
echo "the setup program installs for all users and for the current user, runs and uninstalls silently; the portable zip holds the program"
