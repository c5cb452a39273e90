#!/usr/bin/env bash
# Builds the Debian package and checks it as Debian's own tools do: its files,
# its control fields, lintian, the menu entry, the AppStream data and the
# manual pages.
source "$(dirname "$0")/common.sh"
build="$1"
app_id="$2"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack"
}
deb="$(ls "$work"/out/mondora_1.00_*.deb)"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$work/files"
for f in /usr/bin/mondora /usr/bin/mondora-cli /usr/lib/mondora/mondora-preview.so \
    /usr/lib/mondora/mondora-workbook.so /usr/lib/mondora/mondora-zip.so /usr/lib/mondora/mondora-sheet \
    /usr/share/mondora/ct1.gif /usr/share/mondora/ct2.gif /usr/share/mondora/help/KMOA.html \
    "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
    /usr/share/man/man1/mondora.1.gz /usr/share/man/man1/mondora-cli.1.gz \
    /usr/share/bash-completion/completions/mondora-cli \
    /usr/share/doc/mondora/copyright /usr/share/doc/mondora/changelog.gz; do
    grep -qx "$f" "$work/files" || fail "the package lacks $f"
done
for size in 16 24 32 48 64 128 256; do
    grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" "$work/files" || fail "no ${size}px icon"
done
if grep -q '^/usr/bin/.*\.gif$\|^/usr/bin/help' "$work/files"; then fail "data files in /usr/bin"; fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = mondora ] || fail "Package"
[ "$(field Version)" = 1.00 ] || fail "Version"
[ "$(field Section)" = education ] || fail "Section"
[ -n "$(field Maintainer)" ] || fail "Maintainer"
[ -n "$(field Homepage)" ] || fail "Homepage"
depends="$(field Depends)"
for d in qt6-translations-l10n libqt6widgets6 libqt6core6; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
if grep -qi 'chromium\|nodejs' <<<"$depends"; then fail "Depends pulls in a browser: $depends"; fi

lintian --fail-on error --suppress-tags running-with-root-privileges "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
desktop-file-validate "$work/tree/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/tree/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

for page in mondora mondora-cli; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$work/tree/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man $page warns: $warnings"
done
echo "package checked: $deb"
