#!/usr/bin/env bash
# The folder overview of 10,000 distinct pictures (every file its own content) in full
# screen under Xvfb and openbox, at 1920 x 1080 with 128- and 64-pixel tiles and at
# 3840 x 2160 with 64- and 128-pixel tiles, the Linux form or the Windows form under
# wine: Enter and End, each to the first change shown and to the screen whole (medians);
# the same on the older folder of 10,000 hard links to three files beside it (the file
# cache and the decoder see three pictures there); next to a floor measured in the same
# run: as many
# tiles as would cover the whole screen with no gaps decoded on both cores, plus one put
# of the whole screen (a bare program's key to a screen-sized image: one shared-memory
# put on X, one StretchDIBits on Windows); and the peak memory with the overview open
# above the viewer's own on one picture in the same window; and Down held (30 presses a
# second, 200 rows), press to frame. The Windows form's decoding floor is the Windows
# build of the same loop, under wine as the form itself runs. On Linux, nsxiv's
# thumbnails (-t, full screen) of the same pictures as PNG beside it, with an empty cache
# of its own: its first screen (from its start: it makes and keeps a thumbnail of every
# picture first), G to its last screen, once more after g, and its peak memory.
# SETTINGS (e.g. SETTINGS=1920x1080:128) takes fewer screens and tile sides.
# Usage: overview_screens.sh linux|windows VIEWER BARE_FULL_SCREEN|BARE_VIEWER CONVERTER SAMPLES
#        DISTINCT_PICTURES KEY_LATENCY OVERVIEW_SCREEN_PROBE OVERVIEW_PROBE
#        OVERVIEW_DECODE|OVERVIEW_DECODE.EXE [RUNS]
set -euo pipefail
form="$1"
viewer="$(realpath "$2")"
bare="$(realpath "$3")"
converter="$4"
samples="$5"
distinct="$6"
key_latency="$7"
probe="$8"
held="$9"
decode="${10}"
runs="${11:-5}"
source "$(dirname "$0")/../../tests/e2e/xsession.sh"
source "$(dirname "$0")/../../tests/windows/wine_paths.sh"
source "$(dirname "$0")/overview_folder.sh"
place="$(mktemp -d)"
trap 'if [ "$form" = windows ]; then wineserver -k >/dev/null 2>&1 || true; fi; stop_x_session; rm -rf "$place"' EXIT
if [ "$form" = windows ]; then wine_prefix_in "$place"; fi
mkdir "$place/samples"
"$samples" "$place/samples" >/dev/null
overview_folder "$place/samples" "$place/links"
mkdir "$place/distinct"
"$distinct" "$place/distinct"
# The first picture of each folder and a colour of it (the probe waits for it).
"$converter" "$place/samples/rings.spr" -o "$place/links.png"
"$converter" "$place/distinct/p00000.spr" -o "$place/distinct.png"
colour_of() { convert "$place/$1.png" -format '%[hex:p{128,128}]' info: | cut -c1-6; }
if [ "$form" = linux ]; then
    # The same pictures as PNG, for nsxiv.
    mkdir "$place/png"
    "$converter" "$place/distinct"/*.[sr][cpm][rb] -d "$place/png" >/dev/null
fi
if [ "$form" = windows ]; then
    cp "$viewer" "$place/kadromir.exe"
else
    cp "$viewer" "$place/kadromir"
fi
# The new files on the disk before timing: their writing back would run beside the runs.
sync
commands_for() { # FOLDER: sets viewer_command and decode_command
    local start="$place/$1/p00000.spr"
    if [ "$form" = windows ]; then
        viewer_command=(wine "$place/kadromir.exe" "$(windows_path "$start")")
        decode_command=(wine "$decode" "$(windows_path "$place/$1")")
    else
        viewer_command=("$place/kadromir" "$start")
        decode_command=("$decode" "$place/$1")
    fi
}
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

for setting in ${SETTINGS:-1920x1080:128 1920x1080:64 3840x2160:64 3840x2160:128}; do
    size="${setting%:*}" side="${setting#*:}"
    width="${size%x*}" height="${size#*x}"
    printf '[Настройки]\nМасштаб обзора=%s\n' "$side" >"$place/Кадромир.кфг"
    start_x_session "$size" openbox
    if [ "$form" = windows ]; then wineserver -p; fi
    # The put: a bare program's key to a screen-sized image of another colour.
    if [ "$form" = windows ]; then
        convert -size "$size" xc:'#336699' -type TrueColor "BMP3:$place/a.bmp"
        convert -size "$size" xc:'#996633' -type TrueColor "BMP3:$place/b.bmp"
        bare_command=(wine "$bare" --full-screen "$(windows_path "$place/a.bmp")" "$(windows_path "$place/b.bmp")")
    else
        convert -size "$size" xc:'#336699' -depth 8 "BGRA:$place/a.bgra"
        convert -size "$size" xc:'#996633' -depth 8 "BGRA:$place/b.bgra"
        bare_command=("$bare" "$place/a.bgra" "$place/b.bgra")
    fi
    read -r put _ <<<"$("$key_latency" --strip 100 40 336699 996633 "${bare_command[@]}")"
    tiles=$(((width * height + side * side - 1) / (side * side)))
    # The decoding floor measured beside each run (the machine's speed drifts), on the
    # folder's own files.
    for folder in distinct links; do
        commands_for "$folder"
        colour="$(colour_of "$folder")"
        decoding=() enter=() enter_first=() first=() end=() extra=()
        for _ in $(seq "$runs"); do
            read -r d _ _ <<<"$("${decode_command[@]}" 2 3 "$side" "$tiles" | tr -d '\r')"
            read -r e g f l own peak <<<"$("$probe" "$side" "$colour" "${viewer_command[@]}")"
            decoding+=("$d") enter+=("$e") enter_first+=("$g") first+=("$f") end+=("$l")
            extra+=("$(((peak - own) / 1024))")
        done
        d="$(printf '%s\n' "${decoding[@]}" | median)"
        e="$(printf '%s\n' "${enter[@]}" | median)"
        g="$(printf '%s\n' "${enter_first[@]}" | median)"
        f="$(printf '%s\n' "${first[@]}" | median)"
        l="$(printf '%s\n' "${end[@]}" | median)"
        m="$(printf '%s\n' "${extra[@]}" | median)"
        awk -v s="$form, $size, $side-pixel tiles, $folder" -v e="$e" -v g="$g" -v f="$f" -v l="$l" -v m="$m" \
            -v d="$d" -v p="$put" -v n="$tiles" -v r="$runs" -v t="$([ "$side" = 128 ] && echo 16 || echo 24)" 'BEGIN {
            floor = d + p
            printf "%s: Enter to the first change %s ms, to the screen whole %s ms; End to the first change %s ms, to the screen whole %s ms; floor %.1f ms (%d tiles decoded on both cores %.1f + one put %.1f); whole screens %.2f and %.2f of it (target 2.00); peak memory with the overview +%s MB over the picture'"'"'s (target +%s); medians of %d\n", s, g, e, f, l, floor, n, d, p, e / floor, l / floor, m, t, r }'
        [ "$folder" = distinct ] && distinct_end="$l"
    done
    commands_for distinct
    colour="$(colour_of distinct)"
    read -r _ a b c _ _ <<<"$("$held" --enter ffc8 200 "$colour" "${viewer_command[@]}")"
    echo "$form, $size, $side-pixel tiles: Down held, 200 rows: press to frame p50 $a ms, p99 $b ms, longest $c ms (target p99 16)"
    if [ "$form" = linux ] && command -v nsxiv >/dev/null; then
        # Its thumbnails are 128 pixels at first; - twice makes them 64.
        keys=47,67,47
        [ "$side" = 64 ] && keys=2d,2d,47,67,47
        rm -rf "$place/cache"
        result=($(XDG_CACHE_HOME="$place/cache" "$probe" --settle "$keys" nsxiv -t -f "$place/png/"))
        count=${#result[@]}
        cache="$(du -sm "$place/cache" | cut -f1)"
        awk -v s="$size" -v n="$side" -v f="${result[0]}" -v g="${result[count - 4]}" -v h="${result[count - 2]}" \
            -v k="${result[count - 1]}" -v l="$distinct_end" -v c="$cache" 'BEGIN {
            printf "nsxiv -t, %s, %s-pixel thumbnails: first screen %.0f ms from its start, G to its last screen %.1f ms, again after g %.1f ms; Кадромир'"'"'s End %.1f ms is %.2f of its first G; its peak memory %.1f MB; its cache %s MB\n", s, n, f, g, h, l, l / g, k / 1024, c }'
    fi
    if [ "$form" = windows ]; then wineserver -k >/dev/null 2>&1 || true; fi
    stop_x_session
done
