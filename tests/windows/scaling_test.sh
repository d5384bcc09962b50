#!/usr/bin/env bash
# The Windows form on scaled displays: under wine at 96, 120, 144 and 192 DPI (the
# user's LogPixels, in the test's own prefix), in Xvfb with openbox. Read from the
# Windows side (window_probe), in device pixels:
# - 1 and 2 give the window their logical sizes times the scale (to the pixel its place
#   rounds to);
# - the drawing area is exactly the layout rule of the logical client area, times the
#   scale; against the 96-DPI area times the scale it differs by no more than the
#   system's own parts (frame, menu bar, status line) do, which the system does not
#   scale exactly;
# - the menu bar on one line, every toolbar button and the status text whole, the
#   toolbar's images 16 pixels a side times the scale (also after a move to 200 %);
# - the settings dialog's controls apart from one another, each caption whole in its
#   control, each number field showing its largest number whole;
# - a move to a monitor of another scale (WM_DPICHANGED) keeps what 1 gave, at the
#   new scale;
# - at 150 % the folder overview's 128-pixel tiles are the converter's 192-pixel
#   thumbnails, a sample a device pixel;
# - at 96 and 144 DPI, F11 gives the monitor's rectangle without frame, menu bar, toolbar
#   or status line, the picture at the largest whole multiple of 256 device pixels in
#   the middle and its border colour round it; a step there; Esc gives the window
#   back with all its parts; 3 and 4 as far as the work area allows; the wheel steps.
# Screenshots of each scale are left in OUTPUT_DIR.
# Usage: scaling_test.sh VIEWER CONVERTER SAMPLES_TOOL WINDOW_PROBE OUTPUT_DIR
set -uo pipefail
viewer="$(realpath "$1")"
converter="$(realpath "$2")"
samples="$(realpath "$3")"
probe="$(realpath "$4")"
mkdir -p "$5"
out="$(realpath "$5")"
source "$(dirname "$0")/../e2e/xsession.sh"
source "$(dirname "$0")/wine_paths.sh"
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1; stop_x_session; rm -rf "$scratch"' EXIT
# Room for the settings dialog at 200 %: 1280 x 800 logical pixels.
start_x_session 2560x1600 || exit 1
app="$scratch/app"
mkdir -p "$app"
cp "$viewer" "$app/kadromir.exe"
until_made "$scratch/pictures/rings.spr" \
    wine "$samples" "$(windows_path "$scratch/pictures")" >/dev/null 2>>"$out/wine.txt"
title='Кадромир : 4/5  rings.spr'
until_made "$scratch/rings.png" wine "$converter" "$(windows_path "$scratch/pictures/rings.spr")" \
    -o "$(windows_path "$scratch/rings.png")" 2>>"$out/wine.txt"

# The probe's line KEY, without the key.
# On a busy machine a wine program now and then starts too late to find the window, or
# not at all: the probe is asked again until it answers.
probed() { # KEY
    local said
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        said="$(wine "$probe" "$title" 2>/dev/null | tr -d '\r' | sed -n "s/^$1 //p")"
        [ -n "$said" ] && break
        sleep 0.5
    done
    echo "$said"
}
# The first toolbar button's caption on screen is its text in the message font at the
# window's scale (a pixel either way for rounding).
label_scaled() { # -> whether so at $dpi
    local said shown_w shown_h want_w want_h
    said="$(probed label)"
    read -r shown_w shown_h _ <<<"$said"
    read -r want_w want_h <<<"$(grep -o " $dpi:[0-9]*x[0-9]*" <<<"$said" | sed 's/.*://; s/x/ /')"
    [ -n "$want_h" ] && [ "$want_h" -gt 0 ] && within "$shown_w" "$want_w" 1 && within "$shown_h" "$want_h" 1
}
# Logical pixels to device pixels at DPI and back, rounded as the viewer rounds.
device() { echo $(((2 * $1 * dpi + 96) / 192)); }
logical() { echo $(((2 * $1 * 96 + dpi) / (2 * dpi))); }
# The layout rule on a logical client area W x H: "left top width height".
layout_rule() { # W H
    local w=$1 h=$2 a b width height
    a=$(((h - 32) / 16))
    b=$((w / 16))
    height=$((h - 32 - 2 * a))
    width=$((w - b - (w - 32) / 19))
    echo "$((b - 2 * (width / 256))) $((a + 33)) $width $height"
}
# The rule's area in device pixels, by its edges.
device_area() { # LEFT TOP WIDTH HEIGHT
    local left top
    left="$(device "$1")"
    top="$(device "$2")"
    echo "$left $top $(($(device $(($1 + $3))) - left)) $(($(device $(($2 + $4))) - top))"
}
# Waits until the probe reads the same twice in a row.
settled() {
    local last="" now
    for _ in $(seq 50); do
        now="$(wine "$probe" "$title" 2>/dev/null | tr -d '\r')"
        [ -n "$now" ] && [ "$now" = "$last" ] && return 0
        last="$now"
        sleep 0.2
    done
    return 1
}
within() { # A B TOLERANCE
    local difference=$(($1 - $2))
    [ "${difference#-}" -le "$3" ]
}
# Whether no two rectangles ("LEFT TOP WIDTH HEIGHT" a line) overlap.
apart() { # RECTANGLES
    awk '{ l[NR] = $1; t[NR] = $2; r[NR] = $1 + $3; b[NR] = $2 + $4 }
         END { for (i = 1; i <= NR; i++) for (j = i + 1; j <= NR; j++)
                 if (l[i] < r[j] && l[j] < r[i] && t[i] < b[j] && t[j] < b[i]) {
                     print "  overlap: " i " and " j > "/dev/stderr"; bad = 1 }
               exit bad }' <<<"$1"
}

outer_is() { [ "$(probed outer)" = "$1" ]; }
# The window's outer size within a pixel of SIZE logical pixels times the scale.
outer_size_near() { # "WIDTH HEIGHT"
    local width height want_width want_height
    read -r _ _ width height <<<"$(probed outer)"
    read -r want_width want_height <<<"$1"
    [ -n "$width" ] && within "$width" "$(device "$want_width")" 1 &&
        within "$height" "$(device "$want_height")" 1
}

# Full screen on the 2560 x 1600 monitor, and 3, 4 and the wheel at this scale.
full_screen_checks() {
    xdotool key 2
    settled
    local before
    before="$(probed outer)"
    # "Вид", its fifth item.
    xdotool key F10 Return Down Down Down Down Return
    check "\"Во весь экран\" at $dpi DPI: the monitor's rectangle" wait_until 10 outer_is "0 0 2560 1600"
    xdotool key F11
    check "F11: the window as it was ($before)" wait_until 10 outer_is "$before"
    xdotool key F11
    check "F11 again: the monitor's rectangle" wait_until 10 outer_is "0 0 2560 1600"
    check "no frame, menu bar, status line or toolbar ($(probed chrome))" \
        test "$(probed chrome)" = "0 0 0 0"
    check "the picture at 6 x 256 device pixels in the middle, its border colour round it" \
        wait_until 10 full_screen_shows "$scratch/rings.png" 2560 1600 1536
    cp "$out/shot.png" "$out/full-screen-$dpi-dpi.png"
    xdotool key Right
    check "a step in full screen" wait_for_title 'Кадромир : 5/5  waves.scr'
    xdotool key Left
    wait_for_title "$title"
    xdotool key Escape
    check "Esc: the window as it was ($before)" wait_until 10 outer_is "$before"
    check "with its frame, menu bar, status line and toolbar" test "$(probed chrome)" = "1 1 1 1"
    # 1174 x 1299 logical pixels do not fit 1600 device pixels at 150 %: 4 gives 3's size.
    local four="1174 1299"
    [ "$dpi" = 144 ] && four="884 1007"
    xdotool key 3
    check "3: the window for three times the picture" wait_until 10 outer_size_near "884 1007"
    xdotool key 4
    check "4: the largest multiple up to four that fits ($four)" wait_until 10 outer_size_near "$four"
    xdotool key 1
    wait_until 10 outer_size_near "304 423"
    read -r x y w h <<<"$(probed drawing)"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 5
    check "the wheel towards the user: the next picture" wait_for_title 'Кадромир : 5/5  waves.scr'
    xdotool click 4
    check "away: the one before" wait_for_title "$title"
}

# A screenshot of the viewer's window once the X server shows it at its new width.
shoot() { # FILE WIDTH
    wait_until 5 bash -c "[ \"\$(xwininfo -id $window | sed -n 's/^ *Width: *//p')\" = $2 ]"
    wait_for_settled "$window"
    local x y w h
    read -r x y w h <<<"$(client_geometry "$window")"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1"
}

declare -A area96 nonclient96
for dpi in 96 120 144 192; do
    echo "--- $dpi DPI"
    wineserver -k >/dev/null 2>&1
    wineserver -w
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
    (cd "$app" && exec wine kadromir.exe "$(windows_path "$scratch/pictures/rings.spr")") \
        >>"$out/wine.txt" 2>&1 &
    pid=$!
    window="$(wait_for_window "$title")"
    check "the viewer starts" test -n "$window"
    [ -n "$window" ] || continue
    xdotool windowactivate --sync "$window"
    check "drawn at $dpi DPI" test "$(probed dpi)" = "$dpi"
    # The toolbar's own images grow with the text: 16 pixels a side at 100 %.
    images=$((16 * dpi / 96))
    check "the toolbar's images $images pixels a side ($(probed images))" \
        test "$(probed images)" = "$images"
    check "and its captions in the scale's font ($(probed label))" label_scaled
    for key in 1 2; do
        if [ "$key" = 1 ]; then size="304 423"; else size="594 715"; fi
        xdotool key "$key"
        settled
        read -r _ _ outer_width outer_height <<<"$(probed outer)"
        read -r want_width want_height <<<"$size"
        # By its edges: a pixel either way as its place rounds at 125 %.
        check "$key: the window $want_width x $want_height logical pixels, $outer_width x $outer_height" \
            bash -c "$(declare -f within); within $outer_width $(device "$want_width") 1 &&
                     within $outer_height $(device "$want_height") 1"
        read -r client_width client_height <<<"$(probed client)"
        read -r status_height status_width status_text _ <<<"$(probed status)"
        area="$(probed area)"
        expected="$(device_area $(layout_rule "$(logical "$client_width")" \
            "$(logical $((client_height - status_height)))"))"
        check "$key: the drawing area is the layout rule's, times the scale ($area)" \
            test "$area" = "$expected"
        # What the system's parts (frame, menu bar, status line) take of the window.
        nonclient="$((outer_width - client_width)) $((outer_height - client_height + status_height))"
        if [ "$dpi" = 96 ]; then
            area96[$key]="$area"
            nonclient96[$key]="$nonclient"
        else
            # They take more or less than at 96 DPI times the scale; the area differs by that.
            read -r _ _ width height <<<"$area"
            read -r _ _ width96 height96 <<<"${area96[$key]}"
            read -r across down <<<"$nonclient"
            read -r across96 down96 <<<"${nonclient96[$key]}"
            slack_x=$(($(device "$across96") - across))
            slack_y=$(($(device "$down96") - down))
            slack_x=$((${slack_x#-} + 2)) slack_y=$((${slack_y#-} + 2))
            check "$key: the area is the 96-DPI one times the scale ($width x $height, $width96 x $height96 at 96 DPI; the system's parts differ by $((slack_x - 2)) x $((slack_y - 2)))" \
                bash -c "$(declare -f within); within $width $(device "$width96") $slack_x &&
                         within $height $(device "$height96") $slack_y"
        fi
        read -r menu_height one_line <<<"$(probed menubar)"
        check "$key: the menu bar on one line ($menu_height, one line $one_line)" \
            test "$menu_height" -le $((one_line + 2))
        read -r toolbar_width rights <<<"$(probed toolbar)"
        last="${rights##* }"
        check "$key: every toolbar button whole (the last ends at $last of $toolbar_width)" \
            test -n "$last" -a "${last:-0}" -le "$toolbar_width"
        check "$key: the status text whole ($status_text of $status_width)" \
            test "$status_text" -gt 0 -a "$status_text" -le $((status_width - 4))
        shoot "$out/viewer-$dpi-dpi-$key.png" "$client_width"
    done

    if [ "$dpi" = 96 ] || [ "$dpi" = 144 ]; then
        full_screen_checks
        xdotool key 1
        settled
    fi

    # The settings dialog, each number field holding its largest number.
    # "Настройки" is the third menu of the bar, after "Вид" and "Правка".
    xdotool key F10 Right Right Return
    dialog="$(wait_for_window 'Настройки')"
    check "the settings dialog" test -n "$dialog"
    if [ -n "$dialog" ]; then
        wait_for_settled "$dialog"
        xdotool windowactivate --sync "$dialog"
        controls="$(wine "$probe" --controls Настройки 2>/dev/null | tr -d '\r')"
        read -r _ sx sy sw sh _ <<<"$(grep '^Edit ' <<<"$controls" | sed -n 1p)"
        read -r _ rx ry rw rh _ <<<"$(grep '^Edit ' <<<"$controls" | sed -n 2p)"
        xdotool mousemove "$((sx + sw / 2))" "$((sy + sh / 2))" click 1 key Up Up Up Up
        xdotool mousemove "$((rx + rw / 2))" "$((ry + rh / 2))" click 1 key End shift+Home
        xdotool type 30
        wait_until 5 bash -c "wine '$probe' --controls Настройки 2>/dev/null | tr -d '\r' |
            grep -q '^Edit .* 30$'"
        controls="$(wine "$probe" --controls Настройки 2>/dev/null | tr -d '\r')"
        echo "$controls" >"$out/controls-$dpi-dpi.txt"
        check "the dialog's controls lie apart" \
            apart "$(grep -v '^text \|^caption ' <<<"$controls" | awk '{ print $2, $3, $4, $5 }')"
        while read -r width needed; do
            check "a caption whole in its control (it needs $needed of $width)" \
                test "$needed" -le "$width"
        done < <(awk '/^Button / { width = $4 } /^caption / { print width, $2 }' <<<"$controls")
        fields="$(grep -A1 '^Edit ' <<<"$controls" | grep -v '^--')"
        check "the slide field shows 4 and the refresh field 30" \
            test "$(grep '^Edit ' <<<"$fields" | awk '{ print $6 }' | tr '\n' ' ')" = "4 30 "
        while read -r _ first text_width inner left_margin right_margin; do
            check "a number field shows its number whole ($text_width pixels from $first in $inner, margins $left_margin and $right_margin)" \
                test "$first" -ge "$left_margin" -a $((first + text_width)) -le $((inner - right_margin))
        done < <(grep '^text ' <<<"$fields")
        read -r x y w h <<<"$(client_geometry "$dialog")"
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/settings-$dpi-dpi.png"
        xdotool key Escape
        wait_until 5 bash -c "! xdotool search --name '^Настройки\$' >/dev/null"
    fi

    if [ "$dpi" = 144 ]; then
        # The overview: each tile where its logical cell lies (cells of 144 x 164, 8
        # apart, the picture 8 in), the thumbnail at the tile's device size.
        xdotool windowactivate --sync "$window" key 2 Return
        tiles_match() {
            local left top width columns n x y
            read -r left top width _ <<<"$(wine "$probe" "$title" 2>/dev/null | tr -d '\r' |
                sed -n 's/^drawing //p')"
            [ -n "$width" ] || return 1
            import -window root "$out/overview-144-dpi.png"
            local origin
            origin="$(logical "$top")"
            columns=$((($(logical "$width") - 8) / 152))
            for n in 0 1 2 3 4; do
                x=$((left + $(device $((16 + (n % columns) * 152)))))
                y=$((top + $(device $((origin + 16 + (n / columns) * 172))) - $(device "$origin")))
                convert "$out/overview-144-dpi.png" -crop "192x192+$x+$y" +repage "$scratch/tile.png"
                [ "$(compare -metric AE "$scratch/tile.png" "$scratch/${names[$n]%.*}-192.png" null: 2>&1)" = 0 ] ||
                    return 1
            done
        }
        names=(bands.rmb checker.spr diagonal.scr rings.spr waves.scr)
        for name in "${names[@]}"; do
            until_made "$scratch/${name%.*}-192.png" wine "$converter" -s 192 \
                "$(windows_path "$scratch/pictures/$name")" \
                -o "$(windows_path "$scratch/${name%.*}-192.png")" 2>>"$out/wine.txt"
        done
        check "the overview's tiles are the pictures at 192 device pixels, pixel for pixel" \
            wait_until 10 tiles_match
        # The pointer comes in device pixels: a click on the middle of a tile selects that
        # tile, a double click opens its picture, as at 100 %.
        tile_middle() { # N -> X Y on the screen
            local left top width columns
            read -r left top width _ <<<"$(wine "$probe" "$(xdotool getwindowname "$window")" \
                2>/dev/null | tr -d '\r' | sed -n 's/^drawing //p')"
            columns=$((($(logical "$width") - 8) / 152))
            echo $((left + $(device $((16 + ($1 % columns) * 152 + 64))))) \
                $((top + $(device $((16 + ($1 / columns) * 172 + 64)))))
        }
        title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
        read -r x y <<<"$(tile_middle 1)"
        xdotool mousemove "$x" "$y" click 1
        check "a click on the second tile selects it" \
            wait_until 5 title_is 'Кадромир : 2/5  checker.spr'
        read -r x y <<<"$(tile_middle 4)"
        xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
        check "a double click on the fifth opens its picture" \
            wait_until 5 title_is 'Кадромир : 5/5  waves.scr'
        xdotool mousemove 0 0 key Right
        check "in the picture's own view (Right wraps round to the first)" \
            wait_until 5 title_is 'Кадромир : 1/5  bands.rmb'
        xdotool key Left Left
        wait_until 5 title_is "$title"

        # To a monitor of 200 %: the window grows by 4/3, and what 1 gave is laid out again
        # in logical pixels at the new scale. (Wine draws the menu bar and the frame at
        # its one scale still: the client area is a little larger than on Windows.)
        xdotool windowactivate --sync "$window" key 1
        settled
        wine "$probe" --dpi 192 "$title" 2>/dev/null
        settled
        dpi=192
        # The window's rectangle scaled by the system (a pixel of rounding).
        read -r _ _ outer_width outer_height <<<"$(probed outer)"
        check "the move to 200 %: the window is 1's at the new scale ($outer_width x $outer_height)" \
            bash -c "$(declare -f within); within $outer_width $(device 304) 1 &&
                     within $outer_height $(device 423) 1"
        read -r client_width client_height <<<"$(probed client)"
        read -r status_height status_width status_text _ <<<"$(probed status)"
        area="$(probed area)"
        expected="$(device_area $(layout_rule "$(logical "$client_width")" \
            "$(logical $((client_height - status_height)))"))"
        check "and the drawing area the layout rule's at 200 % ($area)" test "$area" = "$expected"
        check "the status line in the new scale's font, whole ($status_height high, $status_text of $status_width)" \
            test "$status_height" -gt 28 -a "$status_text" -le $((status_width - 4))
        check "the toolbar's images at the new scale's size ($(probed images))" \
            test "$(probed images)" = 32
        check "and its captions in the new scale's font ($(probed label))" label_scaled
        shoot "$out/viewer-moved-to-192-dpi.png" "$client_width"
        dpi=144
    fi
    wmctrl -i -c "$window"
    wait_until 10 bash -c "! kill -0 $pid 2>/dev/null"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
finish
