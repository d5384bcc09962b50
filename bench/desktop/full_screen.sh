#!/usr/bin/env bash
# Full screen as a user sees it under Xvfb and openbox at 1920 x 1080 and
# 3840 x 2160, in folders of 1,000 pictures (two in turn), the Linux form or the Windows
# form under wine:
# - a step (Right, at a person's pace) next to a floor measured in the same run: a bare
#   program that on each key shows a precomputed screen-sized image (the same picture at
#   the same multiple on its border) with one shared-memory put on X, one StretchDIBits
#   on Windows; both read back by the same probe from a strip through the picture; and
#   how many steps showed a frame of neither picture on the way;
# - the overview's first screen in full screen (Enter to the tiles whole);
# - at 3840 x 2160, the peak memory in full screen next to the window's.
# On Linux, where kadromir_qt_full_screen sits beside the bare program, a plain Qt window
# showing the same precomputed screens is timed too: what the toolkit's own path costs.
# SIZES (e.g. SIZES=1920x1080) takes fewer screen sizes.
# Usage: full_screen.sh linux|windows VIEWER BARE_FULL_SCREEN|BARE_VIEWER CONVERTER SAMPLES KEY_LATENCY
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
trap 'if [ "$form" = windows ]; then wineserver -k >/dev/null 2>&1 || true; fi; stop_x_session; rm -rf "$place"' EXIT
if [ "$form" = windows ]; then wine_prefix_in "$place"; fi
mkdir "$place/samples"
"$samples" "$place/samples" >/dev/null
F11=ffc8

# A column of both pictures and a colour of each there that the other lacks there, the
# borders' too (the probe's strip crosses the border above and below the picture).
pick_column() { # A.png B.png -> COLUMN A_RGB B_RGB
    local colours_a colours_b only_a only_b column
    for column in $(seq 8 8 248); do
        colours_a="$(convert "$1" -crop "1x256+$column+0" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u)"
        colours_b="$(convert "$2" -crop "1x256+$column+0" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u)"
        local borders
        borders="$(printf '#%s\n#%s\n' "$(border_rgb_of "$1")" "$(border_rgb_of "$2")" | sort -u)"
        only_a="$(comm -23 <(echo "$colours_a") <(sort -u <<<"$colours_b"$'\n'"$borders") | head -1)"
        only_b="$(comm -13 <(sort -u <<<"$colours_a"$'\n'"$borders") <(echo "$colours_b") | head -1)"
        if [ -n "$only_a" ] && [ -n "$only_b" ]; then
            echo "$column ${only_a#\#} ${only_b#\#}"
            return 0
        fi
    done
    return 1
}

# A folder of 1,000 pictures, the two in turn (an SCR with its .pal).
make_folder() { # DIR A B
    mkdir -p "$1"
    local i name
    for i in $(seq 0 999); do
        if ((i % 2)); then name="$3"; else name="$2"; fi
        ln "$place/samples/$name" "$(printf '%s/p%04d.%s' "$1" "$i" "${name##*.}")"
        if [ -f "$place/samples/${name%.*}.pal" ]; then
            ln "$place/samples/${name%.*}.pal" "$(printf '%s/p%04d.pal' "$1" "$i")"
        fi
    done
}

# Two pairs: rings and waves, of different borders (the whole screen changes), and
# checker and diagonal, of the same border (only the picture's square changes).
pairs=("rings.spr waves.scr" "checker.spr diagonal.scr")
if [ "$form" = windows ]; then
    cp "$viewer" "$place/kadromir.exe"
    image=BMP3 ending=bmp
else
    cp "$viewer" "$place/kadromir"
    image=BGRA ending=bgra
fi
qt_bare="$(dirname "$bare")/kadromir_qt_full_screen"
for size in ${SIZES:-1920x1080 3840x2160}; do
    width="${size%x*}" height="${size#*x}"
    multiple=$((height / 256))
    side=$((multiple * 256))
    left=$(((width - side) / 2))
    start_x_session "$size" openbox
    if [ "$form" = windows ]; then wineserver -p; fi
    for pair in "${pairs[@]}"; do
        read -r a b <<<"$pair"
        folder="$place/${a%.*}-${b%.*}"
        [ -d "$folder" ] || make_folder "$folder" "$a" "$b"
        for name in "$a" "$b"; do
            "$converter" "$place/samples/$name" -o "$place/${name%.*}.png"
            convert "$place/${name%.*}.png" -sample "${side}x${side}" \
                -background "#$(border_rgb_of "$place/${name%.*}.png")" -gravity center \
                -extent "$size" -depth 8 -type TrueColor "$image:$place/${name%.*}.$ending"
        done
        read -r column first second <<<"$(pick_column "$place/${a%.*}.png" "$place/${b%.*}.png")"
        strip=$((left + column * multiple))
        start="$folder/p0000.${a##*.}"
        if [ "$form" = windows ]; then
            viewer_command=(wine "$place/kadromir.exe" "$(windows_path "$start")")
            bare_command=(wine "$bare" --full-screen "$(windows_path "$place/${a%.*}.bmp")" "$(windows_path "$place/${b%.*}.bmp")")
        else
            viewer_command=("$place/kadromir" "$start")
            bare_command=("$bare" "$place/${a%.*}.bgra" "$place/${b%.*}.bgra")
        fi
        rm -f "$place/Кадромир.кфг"
        if [ "$form" = linux ] && [ -x "$qt_bare" ]; then
            read -r q50 q99 _ <<<"$("$key_latency" --strip "$strip" "$steps" "$first" "$second" \
                "$qt_bare" "$place/${a%.*}.bgra" "$place/${b%.*}.bgra")"
            echo "$form, $size, $a and $b: a plain Qt window's step p50 $q50 ms, p99 $q99 ms"
        fi
        read -r fp50 fp99 flongest _ <<<"$("$key_latency" --strip "$strip" "$steps" "$first" "$second" \
            "${bare_command[@]}")"
        result="$("$key_latency" --enter "$F11" --strip "$strip" "$steps" "$first" "$second" \
            "${viewer_command[@]}")"
        read -r p50 p99 longest full_kb <<<"$result"
        between="$(sed -n 's/^between //p' <<<"$result")"
        awk -v s="$form, $size, $a and $b" -v a="$p50" -v b="$p99" -v c="$longest" -v d="$fp50" \
            -v e="$fp99" -v f="$flongest" -v n="$between" -v k="$steps" 'BEGIN {
            printf "%s full screen, key to picture: p50 %s ms, p99 %s ms, longest %s ms; floor p50 %s ms, p99 %s ms, longest %s ms; p50 ratio %.2f (target 1.50); steps showing a frame of neither picture: %d of %d (target 0)\n", s, a, b, c, d, e, f, a / d, n, k }'
        [ "$pair" = "${pairs[0]}" ] || continue
        read -r enter _ _ _ _ _ <<<"$("$overview_probe" --enter "$F11" 1 "$first" "${viewer_command[@]}")"
        awk -v s="$form, $size" -v e="$enter" -v d="$fp50" 'BEGIN {
            printf "%s full screen, Enter to the overview'"'"'s first screen whole: %s ms (%.1f times the floor'"'"'s step)\n", s, e, e / d }'
        if [ "$size" = 3840x2160 ]; then
            read -r _ _ _ window_kb <<<"$("$key_latency" 20 "$first" "$second" "${viewer_command[@]}")"
            awk -v s="$form" -v f="$full_kb" -v w="$window_kb" 'BEGIN {
                printf "%s, peak memory at 3840 x 2160: full screen %.1f MB, in the window %.1f MB; +%.1f MB (target +40)\n", s, f / 1024, w / 1024, (f - w) / 1024 }'
        fi
    done
    if [ "$form" = windows ]; then wineserver -k >/dev/null 2>&1 || true; fi
    stop_x_session
done
