#!/usr/bin/env bash
# The Windows form's figures under wine, in a virtual X server (no window manager), read
# back from the screen as the Linux probes read them, each next to a bare Win32 program
# of the bench's own that does only the same (bare_viewer: the same window parts, a
# picture painted, the next one on Right), the two alternating run by run:
# - start to the picture on screen (medians of RUNS);
# - key to the next picture on screen (300 presses of Right: p50, p99, longest);
# - the peak memory of each, and the sizes of both programs.
# The wine server is kept running between the runs, as Windows keeps its own.
# Usage: desktop.sh VIEWER BARE_VIEWER CONVERTER SAMPLES FIRST_PAINT KEY_LATENCY [RUNS]
set -euo pipefail
viewer="$(realpath "$1")"
bare="$(realpath "$2")"
converter="$(realpath "$3")"
samples="$(realpath "$4")"
first_paint="$(realpath "$5")"
key_latency="$(realpath "$6")"
runs="${7:-9}"
source "$(dirname "$0")/../../tests/e2e/xsession.sh"
source "$(dirname "$0")/../../tests/windows/wine_paths.sh"
place="$(mktemp -d)"
export WINEPREFIX="$place/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1; stop_x_session; rm -rf "$place"' EXIT
start_x_session 1280x1024 none
wineboot -i >/dev/null 2>&1
wineserver -k
wineserver -w
wineserver -p
"$samples" "$place/samples" >/dev/null
mkdir "$place/pictures" "$place/app"
cp "$place/samples/rings.spr" "$place/pictures/p0.spr"
cp "$place/samples/checker.spr" "$place/pictures/p1.spr"
cp "$viewer" "$place/app/kadromir.exe"
for name in rings checker; do
    "$converter" "$place/samples/$name.spr" -o "$place/$name.png"
    convert "$place/$name.png" -type TrueColor "BMP3:$place/$name.bmp"
done
# A colour of each picture that the other, the windows' parts and black lack.
first="$(convert "$place/rings.png" -format '%[hex:p{60,128}]' info: | cut -c1-6)"
second="$(convert "$place/checker.png" -format '%[hex:p{128,128}]' info: | cut -c1-6)"
viewer_command=(wine "$place/app/kadromir.exe" "$(windows_path "$place/pictures/p0.spr")")
bare_command=(wine "$bare" "$(windows_path "$place/rings.bmp")" "$(windows_path "$place/checker.bmp")")

median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }
# Warm the page cache and wine's own caches for both.
"$first_paint" "$first" "${viewer_command[@]}" >/dev/null
"$first_paint" "$first" "${bare_command[@]}" >/dev/null
ours=() floor=() ours_kb=() floor_kb=()
for _ in $(seq "$runs"); do
    read -r ms kb <<<"$("$first_paint" "$first" "${viewer_command[@]}")"
    ours+=("$ms") ours_kb+=("$kb")
    read -r ms kb <<<"$("$first_paint" "$first" "${bare_command[@]}")"
    floor+=("$ms") floor_kb+=("$kb")
done
o="$(printf '%s\n' "${ours[@]}" | median)"
f="$(printf '%s\n' "${floor[@]}" | median)"
awk -v o="$o" -v f="$f" -v r="$runs" 'BEGIN {
    printf "Windows form under wine, start to picture: %s ms; bare Win32 program %s ms (medians of %s); ratio %.2f (target 1.10)\n", o, f, r, o / f }'
read -r p50 p99 longest viewer_peak <<<"$("$key_latency" 300 "$first" "$second" "${viewer_command[@]}")"
read -r bp50 bp99 blongest bare_peak <<<"$("$key_latency" 300 "$first" "$second" "${bare_command[@]}")"
awk -v a="$p50" -v b="$p99" -v c="$longest" -v d="$bp50" -v e="$bp99" -v f="$blongest" 'BEGIN {
    printf "key to picture: p50 %s ms, p99 %s ms, longest %s ms; bare program p50 %s ms, p99 %s ms, longest %s ms; p50 ratio %.2f (target 1.10)\n", a, b, c, d, e, f, a / d }'
awk -v o="$viewer_peak" -v f="$bare_peak" 'BEGIN {
    printf "peak memory (the wine process): %.1f MB; bare program %.1f MB\n", o / 1024, f / 1024 }'
awk -v o="$(stat -c %s "$viewer")" -v f="$(stat -c %s "$bare")" 'BEGIN {
    printf "size: kadromir.exe %.2f MB (target 2.00); bare program %.2f MB\n", o / 1048576, f / 1048576 }'
