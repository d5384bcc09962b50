#!/usr/bin/env bash
# Full screen as a user sees it under Xvfb (no window manager) at 1920 x 1080 and
# 3840 x 2160, in a folder of 1,000 pictures (rings and waves in turn), the Linux form
# or the Windows form under wine:
# - a step (Right, at a person's pace) next to a floor measured in the same run: a bare
#   program that on each key shows a precomputed screen-sized image (the same picture at
#   the same multiple on its border) with one shared-memory put on X, one StretchDIBits
#   on Windows; both read back by the same probe from a strip through the picture; and
#   how many steps showed a frame of neither picture on the way;
# - the overview's first screen in full screen (Enter to the tiles whole);
# - at 3840 x 2160, the peak memory in full screen next to the window's.
# Usage: full_screen.sh linux|windows VIEWER BARE_FULL_SCREEN CONVERTER SAMPLES KEY_LATENCY
#        OVERVIEW_PROBE [STEPS]
set -euo pipefail
form="$1"
viewer="$(realpath "$2")"
bare="$(realpath "$3")"
converter="$4"
samples="$5"
key_latency="$6"
overview_probe="$7"
steps="${8:-200}"
source "$(dirname "$0")/../../tests/e2e/xsession.sh"
source "$(dirname "$0")/../../tests/windows/wine_paths.sh"
place="$(mktemp -d)"
trap 'if [ "$form" = windows ]; then wineserver -k >/dev/null 2>&1; fi; stop_x_session; rm -rf "$place"' EXIT
if [ "$form" = windows ]; then
    export WINEPREFIX="$place/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi
mkdir "$place/samples" "$place/pictures"
"$samples" "$place/samples" >/dev/null
"$converter" "$place/samples/rings.spr" -o "$place/rings.png"
"$converter" "$place/samples/waves.scr" -o "$place/waves.png"
for i in $(seq 0 999); do
    if ((i % 2)); then
        ln "$place/samples/waves.scr" "$(printf '%s/pictures/p%04d.scr' "$place" "$i")"
        ln "$place/samples/waves.pal" "$(printf '%s/pictures/p%04d.pal' "$place" "$i")"
    else
        ln "$place/samples/rings.spr" "$(printf '%s/pictures/p%04d.spr' "$place" "$i")"
    fi
done
if [ "$form" = windows ]; then
    cp "$viewer" "$place/kadromir.exe"
    viewer_command=(wine "$place/kadromir.exe" "$(windows_path "$place/pictures/p0000.spr")")
    bare_command=(wine "$bare" "$(windows_path "$place/rings.bmp")" "$(windows_path "$place/waves.bmp")")
    image=BMP3 ending=bmp
else
    cp "$viewer" "$place/kadromir"
    viewer_command=("$place/kadromir" "$place/pictures/p0000.spr")
    bare_command=("$bare" "$place/rings.bgra" "$place/waves.bgra")
    image=BGRA ending=bgra
fi
# Picture column 60 holds rings' red and waves' cyan, which the other lacks there.
column=60
colour_at() { convert "$1" -format "%[hex:p{$column,$2}]" info: | cut -c1-6; }
first="$(colour_at "$place/rings.png" 128)"
second="$(colour_at "$place/waves.png" 8)"
F11=ffc8

for size in 1920x1080 3840x2160; do
    width="${size%x*}" height="${size#*x}"
    multiple=$((height / 256))
    side=$((multiple * 256))
    left=$(((width - side) / 2))
    strip=$((left + column * multiple))
    for name in rings waves; do
        convert "$place/$name.png" -sample "${side}x${side}" -background "#$(border_rgb_of "$place/$name.png")" \
            -gravity center -extent "$size" -depth 8 -type TrueColor "$image:$place/$name.$ending"
    done
    rm -f "$place/Кадромир.кфг"
    start_x_session "$size" none
    if [ "$form" = windows ]; then wineserver -p; fi
    read -r fp50 fp99 flongest _ <<<"$("$key_latency" --strip "$strip" "$steps" "$first" "$second" \
        "${bare_command[@]}")"
    result="$("$key_latency" --enter "$F11" --strip "$strip" "$steps" "$first" "$second" \
        "${viewer_command[@]}")"
    read -r p50 p99 longest full_kb <<<"$result"
    between="$(sed -n 's/^between //p' <<<"$result")"
    awk -v s="$form, $size" -v a="$p50" -v b="$p99" -v c="$longest" -v d="$fp50" -v e="$fp99" -v f="$flongest" \
        -v n="$between" -v k="$steps" 'BEGIN {
        printf "%s full screen, key to picture: p50 %s ms, p99 %s ms, longest %s ms; floor p50 %s ms, p99 %s ms, longest %s ms; p50 ratio %.2f (target 1.50); steps showing a frame of neither picture: %d of %d (target 0)\n", s, a, b, c, d, e, f, a / d, n, k }'
    read -r enter _ _ _ _ _ <<<"$("$overview_probe" --enter "$F11" 1 "$first" "${viewer_command[@]}")"
    awk -v s="$form, $size" -v e="$enter" -v d="$fp50" 'BEGIN {
        printf "%s full screen, Enter to the overview'"'"'s first screen whole: %s ms (%.1f times the floor'"'"'s step)\n", s, e, e / d }'
    if [ "$size" = 3840x2160 ]; then
        read -r _ _ _ window_kb <<<"$("$key_latency" 20 "$first" "$second" "${viewer_command[@]}")"
        awk -v s="$form" -v f="$full_kb" -v w="$window_kb" 'BEGIN {
            printf "%s, peak memory at 3840 x 2160: full screen %.1f MB, in the window %.1f MB; +%.1f MB (target +40)\n", s, f / 1024, w / 1024, (f - w) / 1024 }'
    fi
    if [ "$form" = windows ]; then wineserver -k >/dev/null 2>&1 || true; fi
    stop_x_session
done
