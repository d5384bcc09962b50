#!/usr/bin/env bash
# A thumbnail through Explorer's handler (kadromir-shell.dll, a new handler each time,
# created, initialised with the stream and asked for 128 pixels, as Explorer does) next
# to the Windows converter's `-s 128` as a program on the same picture, under wine:
# the medians of RUNS in milliseconds and the peak working sets.
# Usage: shell_thumbnail.sh SHELL_DLL SHELL_HOST CONVERTER SAMPLES_TOOL [RUNS]
set -euo pipefail
source "$(dirname "$0")/../../tests/windows/wine_paths.sh"
dll="$(realpath "$1")"
host="$(realpath "$2")"
converter="$(realpath "$3")"
samples="$(realpath "$4")"
runs="${5:-30}"
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$scratch"' EXIT
wineboot -i >/dev/null 2>&1
until_made "$scratch/pictures/rings.spr" \
    wine "$samples" "$(windows_path "$scratch/pictures")" >/dev/null 2>&1
cp "$dll" "$scratch/"
wine regsvr32 /s "$(windows_path "$scratch/kadromir-shell.dll")"
# Wine 8 does not merge the user's classes into the classes root: the merge by hand.
wine reg copy 'HKCU\Software\Classes' 'HKLM\Software\Classes' /s /f >/dev/null 2>&1
result="$(wine "$host" bench "$(windows_path "$scratch/pictures/rings.spr")" "$runs" \
    "$(windows_path "$converter")" 2>/dev/null | tr -d '\r')"
echo "a 128-pixel thumbnail of rings.spr under wine, median of $runs:"
echo "  $result"
