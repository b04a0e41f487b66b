#!/usr/bin/env bash
# The install layouts, without building a package: the portable program folder of a plain
# `cmake --install`, installed twice over a data folder whose password was changed, and the .deb's
# tree (its component installed into a folder), checked by desktop-file-validate and
# appstreamcli; and that cpack refuses to make a .deb without dpkg-shlibdeps.
# Usage: layout.sh <build folder>
set -euo pipefail
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
listing() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' '); }
# An executable that looks for libraries in a folder of its own (RPATH or RUNPATH) would load one
# planted there by whoever can write into it: the installed executable has no run path at all.
no_run_path() { ! readelf -d "$1" | grep -E '\((RPATH|RUNPATH)\)'; }

# --- The portable program folder, installed over a data folder in use -------------------------
folder="$work/Ingressario"
cmake --install "$build" --prefix "$folder" >/dev/null
# Never the password file unins000.dll itself: a new folder unpacked over an old one would put the
# first-access password back over the one in use.
check "the program folder holds the program, the guide, the translation and the first-access file" \
    test "$(listing "$folder")" = "./Guida.pdf ./ingressario ./qtbase_it.qm ./unins000.iniziale "
check "the first-access password file is the program's" cmp -s "$folder/unins000.iniziale" \
    "$(dirname "$build")/app/unins000.dll"
check "the portable program has no run path" no_run_path "$folder/ingressario"
check "the portable folder carries no installed marker" test ! -e "$folder/ingressario.installato"
check "the installed program answers --version" \
    test "$("$folder/ingressario" --version)" = "Ingressario $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"

printf '[Accesso]\r\nPassword=changed\r\n' >"$folder/unins000.dll"
printf 'cards' >"$folder/Schedario_Pass.pro"
mkdir -p "$folder/Backup/2025-03-07" && printf 'copy' >"$folder/Backup/2025-03-07/Schedario_Pass.pro"
sums="$(cd "$folder" && sha256sum unins000.dll Schedario_Pass.pro Backup/2025-03-07/Schedario_Pass.pro)"
printf 'an older program' >"$folder/ingressario"
cmake --install "$build" --prefix "$folder" >/dev/null
check "a second install keeps the changed password and the data files" \
    test "$(cd "$folder" && sha256sum unins000.dll Schedario_Pass.pro Backup/2025-03-07/Schedario_Pass.pro)" = "$sums"
check "a second install replaces the program" "$folder/ingressario" --version

# --- The .deb's tree ----------------------------------------------------------------------------
tree="$work/deb"
DESTDIR="$tree" cmake --install "$build" --component deb --prefix / >/dev/null
app=it.cartavolante.ingressario
for f in opt/ingressario/ingressario opt/ingressario/Guida.pdf opt/ingressario/qtbase_it.qm \
    opt/ingressario/unins000.iniziale opt/ingressario/ingressario.installato etc/ingressario.conf \
    usr/share/applications/$app.desktop usr/share/icons/hicolor/scalable/apps/$app.svg \
    usr/share/metainfo/$app.metainfo.xml usr/share/doc/ingressario/INSTALLAZIONE.md \
    usr/share/doc/ingressario/copyright usr/share/doc/ingressario/changelog.gz usr/share/man/man1/ingressario.1.gz; do
    check "the .deb holds /$f" test -f "$tree/$f"
done
check "the .deb holds no password file" test ! -e "$tree/opt/ingressario/unins000.dll"
check "the packaged program has no run path" no_run_path "$tree/opt/ingressario/ingressario"
for size in 16 32 48 64 128 256; do
    check "the .deb holds the ${size}x$size PNG icon" \
        grep -qF "PNG image data, $size x $size," <<<"$(file "$tree/usr/share/icons/hicolor/${size}x$size/apps/$app.png")"
done
manual="$(zcat "$tree/usr/share/man/man1/ingressario.1.gz" 2>/dev/null || true)"
for section in NOME SINTESI DESCRIZIONE OPZIONI FILE "VEDERE ANCHE"; do
    check "the manual page has the section $section" grep -qx "\.SH \"\?$section\"\?" <<<"$manual"
done
check "the manual page reads without a warning" \
    test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$tree/usr/share/man/man1/ingressario.1.gz" 2>&1 >/dev/null)"
check "the changelog's newest entry is this version" \
    test "$(zcat "$tree/usr/share/doc/ingressario/changelog.gz" | head -1 | sed -n 's/^ingressario (\([^)]*\)).*/\1/p')" = \
    "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
check "the menu entry names the window class" grep -qx 'StartupWMClass=ingressario' "$tree/usr/share/applications/$app.desktop"
check "/usr/bin/ingressario leads to the program" test "$(readlink "$tree/usr/bin/ingressario")" = /opt/ingressario/ingressario
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$tree/usr/share/applications/$app.desktop"
check "appstreamcli accepts the metainfo, the menu entry and the icon" \
    appstreamcli validate-tree --no-net --pedantic "$tree"
check "the configuration file names no folder until IT does" \
    test -z "$(grep -E '^[[:space:]]*cartella[[:space:]]*=' "$tree/etc/ingressario.conf")"

# --- A .deb without dpkg-shlibdeps --------------------------------------------------------------
# Without it cpack would make a package that depends on libxlsxwriter alone. The tool is hidden in
# a mount namespace of its own (an overlay on /usr/bin whose whiteout removes it), which needs root.
hidden="$work/hidden"
mkdir -p "$hidden/up" "$hidden/work" "$hidden/packages"
if [ "$(id -u)" -eq 0 ] && mknod "$hidden/up/dpkg-shlibdeps" c 0 0 2>/dev/null &&
    unshare -m sh -c "mount -t overlay overlay -o lowerdir=/usr/bin,upperdir=$hidden/up,workdir=$hidden/work /usr/bin &&
        ! command -v dpkg-shlibdeps" >/dev/null 2>&1; then
    status=0
    (cd "$build" && unshare -m sh -c "mount -t overlay overlay -o lowerdir=/usr/bin,upperdir=$hidden/up,workdir=$hidden/work /usr/bin &&
        exec cpack -G DEB -B '$hidden/packages'") >"$hidden/cpack.log" 2>&1 || status=$?
    check "cpack without dpkg-shlibdeps fails" test "$status" -ne 0
    check "... saying what is missing" grep -qF "dpkg-shlibdeps (package dpkg-dev)" "$hidden/cpack.log"
    check "... and makes no .deb" test -z "$(find "$hidden/packages" -name '*.deb')"
else
    echo "skip: cpack without dpkg-shlibdeps (needs root and an overlay mount in a namespace of its own)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
