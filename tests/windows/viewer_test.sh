#!/usr/bin/env bash
# The viewer as a Windows program, under wine in Xvfb with openbox, driven by xdotool
# and read back from the X server (and, for the drawing area's place, from the Windows
# side with window_probe): the title; the picture's pixels on a screenshot against the
# converter's PNG; steps and the wrap-around; 1, 2 and C; the folder overview (its tiles
# against the converter's thumbnails, a move, type-ahead, the keypad's Enter, a double
# click); the settings file beside the
# program in Windows-1251 after the close; a restart at the stored place. All of it
# under a Western (1252) and a Russian (1251) ANSI code page, from a folder whose name
# is Cyrillic.
# Wine draws no caption or border of its own (openbox frames the window), so what is
# judged is the client area, the drawing area and the picture. Then the copy (the
# clipboard's PNG and bitmap, read by another program), Save as PNG through the save
# dialog, a picture opened through the open dialog, the settings dialog (the keyboard's
# walk through it, its default button, its place; a box ticked, a value typed, an arrow
# clicked, Alt and a letter, Enter for Применить, the file) and the slide show it starts.
# The keyboard alone on the main window: Shift+F10 and the Menu key, Alt and a letter,
# and the drawing area's name for a screen reader.
# Last a drop: a real XDND drop from a small X client of the test (xdnd_drop.c), of a
# picture with a Cyrillic name in a Cyrillic folder elsewhere.
# Usage: viewer_test.sh VIEWER CONVERTER SAMPLES_TOOL WINDOW_PROBE OUTPUT_DIR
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
# The server first started with the display: without one it keeps a 1024 x 768 screen.
start_x_session 1280x1024 || exit 1
cc -o "$scratch/xdnd_drop" "$(dirname "$0")/xdnd_drop.c" -lX11 || { echo "FAILED: xdnd_drop"; exit 1; }
export LOCPATH="$scratch/locales"
mkdir "$LOCPATH"
for windows_locale in en_US.UTF-8 ru_RU.UTF-8; do
    localedef -i "${windows_locale%.*}" -f UTF-8 "$LOCPATH/$windows_locale" 2>>"$out/localedef.txt"
done

# A Windows program's output in text mode ends its lines with CR LF.
on_windows() { LC_ALL="$windows_locale" wine "$@" | tr -d '\r'; }
# "left top width height" of the drawing area on the screen.
drawing_area() { on_windows "$probe" "$(xdotool getwindowname "$window")" 2>/dev/null | sed -n 's/^drawing //p'; }
# Waits until the drawing area reads the same twice in a row, 100 ms apart.
settled_drawing_area() {
    local last="" now
    for _ in $(seq 50); do
        now="$(drawing_area)"
        [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
        last="$now"
        sleep 0.1
    done
    return 1
}
# Whether the drawing area on the screen shows the picture of PNG: each of its pixels
# stretched over the area, read back at the middle of its block.
shows_picture() { # PNG SHOT_NAME
    local left top width height
    read -r left top width height <<<"$(settled_drawing_area)"
    [ -n "${height:-}" ] || return 1
    import -window root "$out/$2.png"
    convert "$out/$2.png" -crop "${width}x${height}+${left}+${top}" +repage -sample '256x256!' \
        "$out/$2-picture.png"
    [ "$(compare -metric AE "$out/$2-picture.png" "$1" null: 2>&1)" = 0 ]
}
# A file URI, every byte but the slashes escaped.
file_uri() { # PATH
    printf 'file://'
    printf '%s' "$1" | xxd -p -c1 | while read -r byte; do
        if [ "$byte" = 2f ]; then printf /; else printf '%%%s' "$byte"; fi
    done
}
# Drops the file on the middle of the window, as a file manager does.
drop_on_window() { # PATH
    local x y w h
    read -r x y w h <<<"$(client_geometry "$window")"
    "$scratch/xdnd_drop" "$window" "$((x + w / 2))" "$((y + h / 2))" "$(file_uri "$1")"
}
# Four bytes, little-endian.
le32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
    $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"; }
# A packed device-independent bitmap (a 16-colour one) as a .bmp file.
dib_to_bmp() { # DIB BMP
    local size
    size="$(stat -c %s "$1")"
    { printf BM; le32 $((14 + size)); le32 0; le32 $((14 + 40 + 16 * 4)); cat "$1"; } >"$2"
}
# Waits for a window that was not on screen before (BEFORE: the ids then); prints it.
new_window() { # BEFORE
    for _ in $(seq 100); do
        local id
        id="$(comm -13 <(sort <<<"$1") <(xdotool search --onlyvisible --name . 2>/dev/null | sort) | head -n 1)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# Waits up to 8 s for the window's title to change; prints the new one.
next_title() {
    local before now
    before="$(xdotool getwindowname "$window")"
    for _ in $(seq 160); do
        now="$(xdotool getwindowname "$window" 2>/dev/null)"
        [ -n "$now" ] && [ "$now" != "$before" ] && { echo "$now"; return 0; }
        sleep 0.05
    done
    return 1
}
launch() { # [ARGUMENT...]
    (cd "$app" && LC_ALL="$windows_locale" exec wine kadromir.exe "$@") >>"$out/wine.txt" 2>&1 &
    pid=$!
}
# Starts the viewer and waits for its window of that title, into `window`. Now and
# then a program wine starts never shows its window: the windows on the screen are
# named, and the viewer is started once more.
viewer_window() { # TITLE ARGUMENT...
    local title="$1"
    shift
    for attempt in 1 2; do
        launch "$@"
        window="$(wait_for_window "$title")"
        if [ -n "$window" ]; then
            return 0
        fi
        {
            echo "  start $attempt: no window \"$title\"; the windows on the screen:"
            xdotool search --name . getwindowname %@ 2>/dev/null | sed 's/^/    /'
        } >&2
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    return 1
}
close_window() {
    wmctrl -i -c "$window"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    # One that does not end in 10 s is ended, and its status says so.
    kill -9 "$pid" 2>/dev/null
    wait "$pid"
}
# Whether the window's client part (menu bar, client area and status line) has its
# middle within a few pixels of the screen's middle.
centred() {
    local x y w h
    read -r x y w h <<<"$(client_geometry "$window")"
    local dx=$((x + w / 2 - 640)) dy=$((y + h / 2 - 512))
    [ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 24 ]
}

for windows_locale in en_US.UTF-8 ru_RU.UTF-8; do
    echo "--- $windows_locale"
    place="$scratch/$windows_locale"
    app="$place/Кадромир"
    pictures="$place/картинки"
    mkdir -p "$app"
    cp "$viewer" "$app/kadromir.exe"
    # The sample tool takes ASCII names only; the folder gets its Cyrillic name after.
    until_made "$place/samples/rings.spr" \
        on_windows "$samples" "$(windows_path "$place/samples")" >/dev/null 2>>"$out/wine.txt"
    mv "$place/samples" "$pictures"
    until_made "$place/rings.png" on_windows "$converter" "$(windows_path "$pictures/rings.spr")" \
        -o "$(windows_path "$place/rings.png")" 2>>"$out/wine.txt"

    viewer_window 'Кадромир : 4/5  rings.spr' "$(windows_path "$pictures/rings.spr")"
    check "it starts with the picture: the title in UTF-8" test -n "$window"
    [ -n "$window" ] || continue
    xdotool windowactivate --sync "$window"
    xdotool key 1
    check "1: the picture's pixels, each in its place" wait_until 5 shows_picture "$place/rings.png" one
    read -r _ _ one_width _ <<<"$(settled_drawing_area)"
    xdotool key 2
    wait_until 5 bash -c '[ "$(xwininfo -id '"$window"' | sed -n "s/^ *Width: *//p")" -gt 400 ]'
    read -r _ _ two_width _ <<<"$(settled_drawing_area)"
    check "2: the drawing area twice as wide, less the frame ($one_width, then $two_width)" \
        test "$two_width" -ge $((2 * one_width - 16)) -a "$two_width" -le $((2 * one_width + 16))
    check "2: the picture's pixels" shows_picture "$place/rings.png" two
    xdotool key c
    check "C: the window in the middle of the screen" wait_until 5 centred

    xdotool key Right
    check "Right: the next picture" wait_for_title 'Кадромир : 5/5  waves.scr'
    xdotool key Right
    check "Right after the last: the first" wait_for_title 'Кадромир : 1/5  bands.rmb'
    xdotool key Left
    check "Left before the first: the last" wait_for_title 'Кадромир : 5/5  waves.scr'
    xdotool key BackSpace
    check "Backspace: the one before" wait_for_title 'Кадромир : 4/5  rings.spr'

    # The keyboard alone: the drawing area's name for a screen reader; Shift+F10 and the
    # Menu key open the picture's menu at its top-left corner with its first item
    # selected (Enter then saves); Alt and В drop "Вид" down.
    probe_says() { on_windows "$probe" "$(xdotool getwindowname "$window")" 2>/dev/null | grep -qx "$1"; }
    no_popup() { ! on_windows "$probe" "$(xdotool getwindowname "$window")" 2>/dev/null | grep -q '^popup '; }
    check "the drawing area's accessible name: the picture and its place" \
        wait_until 5 probe_says 'accessible rings.spr, 4 из 5'
    read -r area_left area_top _ <<<"$(drawing_area)"
    for keys in shift+F10 Menu; do
        xdotool key "$keys"
        check "$keys: the picture's menu at its top-left corner" \
            wait_until 5 probe_says "popup $area_left $area_top"
        xdotool key Return
        save="$(wait_for_window 'Сохранить как PNG')"
        check "$keys, Enter: its first item, \"Сохранить как PNG…\", was selected" test -n "$save"
        [ -n "$save" ] && xdotool key --window "$save" Escape
        wait_until 5 bash -c "! xdotool search --name '^Сохранить как PNG\$' >/dev/null"
        xdotool windowactivate --sync "$window"
    done
    # Once the save dialog has let the window go, the keyboard's focus too: a key before
    # that goes to the dialog, or to its control as it goes, and is lost.
    takes_keys() { probe_says 'active 1' && probe_says 'focus 1'; }
    # The probe is a wine program: on a busy machine it may start too late to find the
    # window and then hands it nothing, as its exit code says; it is asked again then
    # (a letter handed twice would go to the menu it opened).
    alt_letter() { # LETTER TITLE
        on_windows "$probe" --alt "$1" "$2" >/dev/null 2>&1
    }
    wait_until 30 takes_keys
    wait_until 15 alt_letter в "$(xdotool getwindowname "$window")"
    check "Alt+В: the menu \"Вид\" drops down" wait_until 20 probe_says "popup .*"
    xdotool key Escape Escape
    wait_until 5 no_popup
    # Alt and О: the About box, its button with a letter of its own; Enter closes it.
    main_title="$(xdotool getwindowname "$window")"
    wait_until 30 takes_keys
    wait_until 15 alt_letter о "$main_title"
    about_letter() { on_windows "$probe" --message "$main_title" 2>/dev/null | grep -q '^caption [0-9]* [OО]$'; }
    check "Alt+О: the About box, its button's first letter marked" wait_until 15 about_letter
    xdotool key Return
    about_gone() { ! on_windows "$probe" --message "$main_title" >/dev/null 2>&1; }
    check "Enter closes it" wait_until 5 about_gone
    xdotool windowactivate --sync "$window"
    xdotool key Right
    check "after a step the drawing area's name follows" \
        wait_until 5 probe_says 'accessible waves.scr, 5 из 5'
    xdotool key Left
    wait_for_title 'Кадромир : 4/5  rings.spr' >/dev/null

    # The folder overview: Enter; each tile on the screen is the converter's 128-pixel
    # thumbnail of its picture (cells 144 x 164 with 8 between them); Right, then Enter
    # opens the selected picture.
    names=(bands.rmb checker.spr diagonal.scr rings.spr waves.scr)
    for name in "${names[@]}"; do
        until_made "$place/${name%.*}-128.png" on_windows "$converter" -s 128 \
            "$(windows_path "$pictures/$name")" -o "$(windows_path "$place/${name%.*}-128.png")" \
            2>>"$out/wine.txt"
    done
    overview_shown() { # the overview's ground fills much of the drawing area
        local left top width height count
        read -r left top width height <<<"$(drawing_area)"
        [ -n "${height:-}" ] || return 1
        import -window root "$out/overview-$windows_locale.png"
        convert "$out/overview-$windows_locale.png" -crop "${width}x${height}+${left}+${top}" +repage \
            "$out/overview-area.png"
        count="$(convert "$out/overview-area.png" -format %c histogram:info:- | awk '/#202020/ { print $1 + 0 }')"
        [ "${count:-0}" -gt 10000 ]
    }
    tiles_match() {
        overview_shown || return 1
        local width n x y
        width="$(identify -format %w "$out/overview-area.png")"
        local columns=$(((width - 8) / 152))
        for n in 0 1 2 3 4; do
            x=$((16 + (n % columns) * 152))
            y=$((16 + (n / columns) * 172))
            convert "$out/overview-area.png" -crop "128x128+$x+$y" +repage "$out/tile.png"
            [ "$(compare -metric AE "$out/tile.png" "$place/${names[$n]%.*}-128.png" null: 2>&1)" = 0 ] ||
                return 1
        done
    }
    xdotool key Return
    check "Enter: the folder overview" wait_until 5 overview_shown
    check "each tile is its picture's thumbnail, pixel for pixel" wait_until 10 tiles_match
    xdotool key Right
    check "Right moves the selection; the title follows" wait_for_title 'Кадромир : 5/5  waves.scr'
    xdotool key Return
    overview_gone() { ! overview_shown; }
    check "Enter opens the selected picture in place of the overview" wait_until 5 overview_gone
    # The keypad's Enter does what Enter does; letters typed there select by name
    # (characters, not keys); a real double click on a tile opens it (the window must
    # take double clicks for that).
    xdotool key KP_Enter
    check "the keypad's Enter: the overview" wait_until 5 overview_shown
    xdotool type ch
    check "typed letters select a name" wait_for_title 'Кадромир : 2/5  checker.spr'
    xdotool key KP_Enter
    check "the keypad's Enter opens the selected picture" wait_until 5 overview_gone
    xdotool key KP_Enter Home
    check "the overview again, Home" wait_for_title 'Кадромир : 1/5  bands.rmb'
    # The middle of the tile of rings.spr, the fourth.
    read -r area_left area_top area_width _ <<<"$(drawing_area)"
    columns=$(((area_width - 8) / 152))
    xdotool mousemove "$((area_left + 8 + (3 % columns) * 152 + 72))" \
        "$((area_top + 8 + (3 / columns) * 172 + 82))" click --repeat 2 --delay 80 1
    check "a double click on a tile opens its picture" wait_until 5 overview_gone
    check "rings.spr" wait_for_title 'Кадромир : 4/5  rings.spr'

    # The copy: the clipboard holds the converter's PNG, and a bitmap of the same pixels.
    # C's command takes C alone: Shift+C and Ctrl+C leave the window where it is.
    xdotool windowmove --sync "$window" 120 90
    wait_for_settled "$window"
    before="$(client_geometry "$window")"
    xdotool key shift+c ctrl+c
    check "Ctrl+C: the PNG and the bitmap on the clipboard" wait_until 5 \
        on_windows "$probe" --clipboard "$(windows_path "$place/clip.png")" "$(windows_path "$place/clip.dib")"
    check "Shift+C and Ctrl+C do not centre the window" test "$(client_geometry "$window")" = "$before"
    check "the clipboard's PNG is the converter's" cmp -s "$place/clip.png" "$place/rings.png"
    dib_to_bmp "$place/clip.dib" "$place/clip.bmp"
    check "its bitmap has the picture's pixels" \
        test "$(compare -metric AE "$place/clip.bmp" "$place/rings.png" null: 2>&1)" = 0

    # Save as PNG: the dialog offers the picture's name; a full path typed over it.
    xdotool key ctrl+s
    save="$(wait_for_window 'Сохранить как PNG')"
    check "Ctrl+S: the save dialog" test -n "$save"
    if [ -n "$save" ]; then
        xdotool windowactivate --sync "$save" key End shift+Home
        xdotool type "$(windows_path "$place/saved.png")"
        xdotool key Return
        check "the saved PNG is the converter's" wait_until 5 cmp -s "$place/saved.png" "$place/rings.png"
    fi
    xdotool windowactivate --sync "$window"

    # O: the open dialog, a path typed into it (in ASCII: xdotool cannot type Cyrillic
    # into wine).
    cp -r "$pictures" "$place/opened"
    before="$(xdotool search --onlyvisible --name . 2>/dev/null)"
    xdotool key o
    opener="$(new_window "$before")"
    check "O: the open dialog" test -n "$opener"
    if [ -n "$opener" ]; then
        xdotool windowactivate --sync "$opener" key End shift+Home
        xdotool type "$(windows_path "$place/opened/diagonal.scr")"
        xdotool key Return
        check "the picture chosen there opens, in its folder's list" \
            wait_for_title 'Кадромир : 3/5  diagonal.scr'
        # A dialog left open would hold the window.
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$opener" &&
            xdotool key --window "$opener" Escape
    fi
    xdotool windowactivate --sync "$window"

    # The settings dialog: ticked boxes, a value typed into the refresh field, the slide
    # interval raised with its up arrow, Применить.
    # "Настройки" is the third menu of the bar, after "Вид" and "Правка".
    xdotool key F10 Right Right Return
    dialog="$(wait_for_window 'Настройки')"
    check "the settings dialog from its menu item" test -n "$dialog"
    # The dialog sets its width once it is framed: the controls are read once it has.
    wait_for_settled "$dialog"
    controls=""
    for _ in $(seq 20); do
        now="$(on_windows "$probe" --controls Настройки 2>/dev/null)"
        [ -n "$now" ] && [ "$now" = "$controls" ] && break
        controls="$now"
        sleep 0.2
    done
    echo "$controls" >"$out/controls-$windows_locale.txt"
    # The keyboard's walk through it, by the system's own next tab item, against the
    # controls' reading order by their rectangles; the default button; its place.
    keyboard="$(on_windows "$probe" --keyboard Настройки 2>/dev/null)"
    echo "$keyboard" >"$out/keyboard-$windows_locale.txt"
    walked="$(sed -n 's/^tab //p' <<<"$keyboard")"
    check "Tab visits every enabled control in reading order, then the first again" \
        test -n "$walked" -a "$(head -n -1 <<<"$walked")" = "$(sed -n 's/^reading //p' <<<"$keyboard")" \
        -a "$(head -n 1 <<<"$walked")" = "$(tail -n 1 <<<"$walked")"
    check "the keyboard starts at the first box" \
        test "$(sed -n 's/^focus //p' <<<"$keyboard")" = "$(head -n 1 <<<"$walked")"
    check "the default button, which Enter presses, is Применить" \
        grep -qx 'default [0-9]* Применить' <<<"$keyboard"
    centre() { read -r x y w h <<<"$(outer_geometry "$1")"; echo "$((x + w / 2)) $((y + h / 2))"; }
    read -r dialog_x dialog_y <<<"$(centre "$dialog")"
    read -r main_x main_y <<<"$(centre "$window")"
    check "the dialog opens centred on the main window ($dialog_x $dialog_y, $main_x $main_y)" \
        test "$(( (dialog_x - main_x) ** 2 + (dialog_y - main_y) ** 2 ))" -le 8
    check "each box and button has its letter, each once" \
        test "$(grep -c '^caption [0-9]* .' <<<"$controls")" = 11 -a \
        "$(grep '^caption ' <<<"$controls" | awk '{ print $3 }' | tr '[:lower:]' '[:upper:]' | sort -u | wc -l)" = 11
    # Clicks the middle of the first control whose line matches PATTERN.
    click_control() { # PATTERN [DX]
        local x y w h
        read -r _ x y w h _ <<<"$(grep -m 1 -- "$1" <<<"$controls")"
        [ -n "${h:-}" ] || return 1
        xdotool mousemove "$((x + ${2:-w / 2}))" "$((y + h / 4))" click 1
    }
    xdotool windowactivate --sync "$dialog"
    click_control 'Button .* Показ слайдов' 8
    click_control 'Button .* Автообновление пути файлов' 8
    # The refresh field is the second edit field, the slide interval's arrows the
    # up-down control right of the first.
    read -r _ rx ry rw rh _ <<<"$(grep 'Edit ' <<<"$controls" | sed -n 2p)"
    xdotool mousemove "$((rx + rw / 2))" "$((ry + rh / 2))" click 1
    xdotool key End shift+Home
    xdotool type 12
    read -r _ sx _ sw _ _ <<<"$(grep 'Edit ' <<<"$controls" | sed -n 1p)"
    arrows="$(grep 'msctls_updown32' <<<"$controls" | awk -v right="$((sx + sw))" '$2 == right')"
    read -r _ ax ay aw ah _ <<<"$arrows"
    for _ in 1 2; do
        xdotool mousemove "$((ax + aw / 2))" "$((ay + ah / 4))" click 1
        sleep 0.2
    done
    # Alt and С ticks the first box; then Enter presses Применить.
    wait_until 15 alt_letter с Настройки
    import -window root "$out/dialog-$windows_locale.png"
    xdotool key Return
    config="$app/Кадромир.кфг"
    settings_say() { iconv -f WINDOWS-1251 -t UTF-8 "$config" | tr -d '\r' | grep -qx "$1"; }
    check "Enter, Применить: the slide show in the file" wait_until 5 settings_say 'Показ слайдов=1'
    check "Alt+С ticked the first box" settings_say 'Сохранять координаты главного окна=1'
    check "the dialog stays open after Enter" xdotool search --name '^Настройки$'
    check "the interval raised twice from 1" settings_say 'Интервал слайдов=3'
    check "the refresh interval as typed" settings_say 'Интервал автообновления пути файлов=12'
    xdotool key Escape
    check "Esc closes the dialog" wait_until 5 bash -c "! xdotool search --name '^Настройки\$' >/dev/null"
    first="$(next_title)"
    second="$(next_title)"
    check "the slide show steps on its own ($first, then $second)" test -n "$first" -a -n "$second"

    close_window
    check "a close ends the program with status 0" test "$?" -eq 0
    check "the settings file beside the program" test -f "$config"
    check "written in Windows-1251 with CRLF, as the first form writes it" \
        test "$(head -c 13 "$config" | xxd -p)" = "5bcde0f1f2f0eee9eae85d0d0a"

    # The stored place comes back: the settings keep it, as the user set them.
    printf '[Настройки]\r\nСохранять координаты главного окна=1\r\n' |
        iconv -f UTF-8 -t WINDOWS-1251 >"$config"
    viewer_window 'Кадромир : 2/5  checker.spr' "$(windows_path "$pictures/checker.spr")"
    xdotool windowactivate --sync "$window"
    xdotool windowmove --sync "$window" 200 150
    wait_for_settled "$window"
    before="$(client_geometry "$window")"
    close_window
    check "the close stores the place (x=, y= in the file)" \
        bash -c "iconv -f WINDOWS-1251 -t UTF-8 '$config' | grep -q '^x=' && iconv -f WINDOWS-1251 -t UTF-8 '$config' | grep -q '^y='"
    viewer_window 'Кадромир : 2/5  checker.spr' "$(windows_path "$pictures/checker.spr")"
    wait_for_settled "$window"
    after="$(client_geometry "$window")"
    check "a restart at the stored place and size ($before, then $after)" test "$before" = "$after"
    # A drop from elsewhere: the dropped picture, in its own folder's list.
    mkdir "$place/сброшенные"
    cp "$pictures/checker.spr" "$place/сброшенные/Ёлка.spr"
    cp "$pictures/bands.rmb" "$place/сброшенные/b.rmb"
    check "an XDND drop is taken" drop_on_window "$place/сброшенные/Ёлка.spr"
    check "and opens the dropped picture, its Cyrillic name whole" wait_for_title 'Кадромир : 2/2  Ёлка.spr'
    close_window
    cp "$config" "$out/settings-$windows_locale.txt"
    wineserver -k >/dev/null 2>&1
    wineserver -w
done
finish
