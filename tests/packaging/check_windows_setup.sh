#!/usr/bin/env bash
# The Windows setup program and the portable zip: made from the build,
# installed silently under Wine into a prefix of its own, the installed
# command writing the site the fixtures hold, and the uninstaller leaving
# neither a file, the Start menu entry nor its registry entry behind.
#   check_windows_setup.sh BUILD_DIR SOURCE_DIR QT_PREFIX DEPS_PREFIX VERSION
source "$(dirname "$0")/common.sh"
build="$1" source_dir="$2" qt="$3" deps="$4" version="$5"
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

wine "$installed/uninstall.exe" /S || fail "the silent uninstall ended with $?"
wineserver -w
sleep 2
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -n 3 | tr '\n' ' ')"
[ -z "$(find "$WINEPREFIX/drive_c" -name 'Mondora Dided.lnk')" ] || fail "the Start menu entry stayed"
if wine reg query "HKLM\\$key" >/dev/null 2>&1 || wine reg query "HKCU\\$key" >/dev/null 2>&1; then
    fail "the registry entry stayed"
fi
echo "the setup program installs, runs and uninstalls silently; the portable zip holds the program"
