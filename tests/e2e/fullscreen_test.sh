#!/usr/bin/env bash
# Full screen, 3 and 4 and the wheel as a user sees them under a window manager, read
# back from the X server:
# - at 1920 x 1080, 1280 x 1024 and 1366 x 768, F11 gives a window the size of the
#   screen that shows the converter's picture at the largest whole multiple (every
#   picture pixel a square of that many screen pixels), in the middle within a pixel,
#   and the border colour on all the rest; Esc gives back the window as it was;
# - a double click both ways, a step, the pointer hidden after a still second and
#   back when it moves, a close in full screen storing the window from before;
# - 3 and 4 on a large screen, and 4 on a small one giving the multiple that fits;
#   the wheel stepping both ways.
# WINDOW_MANAGER twm follows none of the desktop conventions: the viewer covers the
# screen itself there. SCALE (a Qt scale factor) runs the first size alone, scaled.
# Usage: fullscreen_test.sh VIEWER CONVERTER SAMPLES_TOOL OUTPUT_DIR WINDOW_MANAGER [SCALE]
set -uo pipefail
converter="$2"
source "$(dirname "$0")/xsession.sh"
private_viewer "$1" "$4"
manager="$5"
scale="${6:-}"
cc -o "$work/pointer_probe" "$(dirname "$0")/pointer_probe.c" -lX11 -lXfixes &&
    cc -o "$work/close_window" "$(dirname "$0")/close_window.c" -lX11 ||
    { echo "FAILED: the test's X tools"; exit 1; }
CLOSE_WINDOW="$work/close_window"
three_pictures "$3"
"$converter" "$work/pictures/checker.spr" -o "$work/checker.png"
if [ -n "$scale" ]; then export QT_SCALE_FACTOR="$scale"; fi

covers_screen() { [ "$(client_geometry "$window")" = "0 0 $1 $2" ]; }
# The outer geometry on a manager that records frames, the client's on one that does not.
geometry() { if [ "$manager" = twm ]; then client_geometry "$window"; else outer_geometry "$window"; fi; }
geometry_is() { is_managed "$window" && [ "$(geometry)" = "$1" ]; }
pointer_is() { [ "$("$work/pointer_probe")" = "$1" ]; }

sizes=("1920x1080 1024" "1280x1024 1024" "1366x768 768")
[ -n "$scale" ] && sizes=("1920x1080 1024")
first=1
for entry in "${sizes[@]}"; do
    read -r size side <<<"$entry"
    width="${size%x*}" height="${size#*x}"
    echo "--- $size${scale:+ at scale $scale}"
    start_x_session "$size" "$manager" || exit 1
    printf '[Настройки]\nСохранять координаты главного окна=1\n' >"$config"
    start_viewer 'Кадромир : 2/3  checker.spr' "$work/pictures/checker.spr"
    xdotool windowmove "$window" 40 50
    wait_for_settled "$window"
    focus_viewer
    before="$(geometry)"
    xdotool key F11
    check "F11: the window covers the screen" wait_until 10 covers_screen "$width" "$height"
    check "the picture at ${side} pixels a side in the middle, the rest the border colour" \
        wait_until 5 full_screen_shows "$work/checker.png" "$width" "$height" "$side"
    xdotool key Escape
    check "Esc: the window as it was ($before)" wait_until 10 geometry_is "$before"
    if [ "$first" = 1 ] && [ -z "$scale" ]; then
        first=0
        read -r x y w h <<<"$(client_geometry "$window")"
        xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click --repeat 2 --delay 80 1
        check "a double click on the picture: full screen" wait_until 10 covers_screen "$width" "$height"
        xdotool key Right
        check "a step in full screen" wait_for_title 'Кадромир : 3/3  rings.spr'
        xdotool mousemove 900 500
        check "the pointer hides after a still second" wait_until 5 pointer_is hidden
        xdotool mousemove 910 510
        check "and shows again when it moves" wait_until 2 pointer_is shown
        xdotool click 5
        check "the wheel towards the user: the next picture" wait_for_title 'Кадромир : 1/3  bands.rmb'
        xdotool click 4
        check "away: the previous one" wait_for_title 'Кадромир : 3/3  rings.spr'
        xdotool mousemove 900 500 click --repeat 2 --delay 80 1
        check "a double click again: the window as it was" wait_until 10 geometry_is "$before"
        # The close in full screen stores the window from before.
        focus_viewer
        xdotool key F11
        wait_until 10 covers_screen "$width" "$height"
        close_viewer
        read -r left top outer_width outer_height <<<"$before"
        stored="$(grep -E '^(x|y|Ширина|Высота)=' "$config" | paste -sd ' ')"
        if [ "$manager" != twm ]; then
            check "a close in full screen stores the place from before (x=$left, y=$top; stored $stored)" \
                bash -c "grep -qx 'x=$left' '$config' && grep -qx 'y=$top' '$config'"
            check "and its size ($outer_width x $outer_height)" bash -c \
                "grep -qx 'Ширина=$outer_width' '$config' && grep -qx 'Высота=$((outer_height - 29))' '$config'"
        else
            # No record of the frame: the place stored is the client's or its frame's,
            # a frame's width or a title's height up and left of it.
            read -r x y <<<"$(sed -n 's/^x=//p; s/^y=//p' "$config" | paste -sd ' ')"
            check "a close in full screen stores the place from before (client at $left, $top; stored $stored)" \
                test "${x:-9999}" -le "$left" -a "${x:-0}" -ge $((left - 16)) \
                     -a "${y:-9999}" -le "$top" -a "${y:-0}" -ge $((top - 64))
        fi
    else
        close_viewer
    fi
    stop_x_session
done

# 3 and 4: centred on a screen they fit; on a small one, the largest multiple that fits.
if [ -z "$scale" ] && [ "$manager" != twm ]; then
    for entry in "2560x1600 3 884 1007" "2560x1600 4 1174 1299" "1366x768 4 594 715" \
                 "1366x768 3 594 715"; do
        read -r size key w h <<<"$entry"
        start_x_session "$size" "$manager" || exit 1
        rm -f "$config"
        start_viewer 'Кадромир : 2/3  checker.spr' "$work/pictures/checker.spr"
        xdotool key "$key"
        want="$(((${size%x*} - w) / 2)) $(((${size#*x} - h) / 2)) $w $h"
        check "$key on $size: $want" wait_until 10 outer_is "$window" $want
        close_viewer
        stop_x_session
    done
fi
finish
