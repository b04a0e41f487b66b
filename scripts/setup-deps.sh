#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running need, when missing; with "test", also
# those the tests need. Needs root, or sudo for a normal user.
#
#   bash scripts/setup-deps.sh          # build and run the program
#   bash scripts/setup-deps.sh test     # ... and run every test
set -euo pipefail

PACKAGES=(
    # the compiler and the build tools
    cmake ninja-build g++ pkg-config
    # Qt 6 (widgets, printing, SVG pictures), and its Italian translation, which the program
    # folder carries beside the executable
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-translations-l10n
    # lrelease, which compiles the program's own Italian texts for the toolkit's dialogs
    qt6-l10n-tools
    # the .xlsx workbook of the exports, and zlib, with which the program reads it back to check it
    libxlsxwriter-dev zlib1g-dev
    # fonts with the measures of those the screens and printouts name (Arial, Courier New...)
    fonts-liberation2 fonts-dejavu-core
    # the packages (cpack): the library dependencies of the .deb are found by dpkg-shlibdeps,
    # which needs `file`; gzip compresses the manual page and the changelog
    dpkg-dev file gzip
)
if [ "${1:-}" = test ]; then
    PACKAGES+=(
        # PDF text and page checks of the printouts; a private print server with a PDF queue
        poppler-utils cups cups-filters
        # the end-to-end tests: an X server, a window manager, synthetic input, the accessibility
        # bus through which they find the controls on screen, and screenshots of failures
        xvfb xauth openbox xdotool x11-utils imagemagick dbus at-spi2-core python3-pyatspi
        # the packages: the checkers of the menu entry, of the AppStream metainfo and of the .deb
        # against Debian's policy, a clean Debian root to install the .deb into
        desktop-file-utils appstream lintian man-db debootstrap
        # the formatting check against the project's .clang-format
        clang-format
        # LibreOffice, headless, reads the exported .xlsx back
        libreoffice-calc-nogui
        # the Italian locale the end-to-end tests run the program under, as a reception's desktop
        # does (numbers written into files must not follow it)
        locales
    )
fi

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# The tests' it_IT.UTF-8, generated once.
needLocale=false
if [ "${1:-}" = test ] && ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then
    needLocale=true
fi
[ ${#missing[@]} -eq 0 ] && ! $needLocale && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Root or sudo is needed to install: ${missing[*]} (or to generate it_IT.UTF-8)" >&2; exit 1; }
    SUDO=sudo
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if $needLocale; then
    $SUDO sed -i 's/^# *it_IT.UTF-8/it_IT.UTF-8/' /etc/locale.gen
    $SUDO locale-gen
fi
