#!/usr/bin/env bash
# Sorting out a folder with the real viewer, from the keyboard, as an ordinary user:
# Del of an RMB and of an SCR with its .PAL, each back byte for byte (and with its time)
# after Ctrl+Z with the trash empty again; F2 to a new name, to a taken one, to an empty
# one; F7 and F8 into a folder typed in the dialog, and their undo; three tiles marked
# in the overview, one Del and one Ctrl+Z; a read-only folder, where Del says why and
# changes nothing.
# Usage: culling_test.sh VIEWER SAMPLES_TOOL OUTPUT_DIR
set -uo pipefail
source "$(dirname "$0")/xsession.sh"
private_viewer "$1" "$3"
sample_pictures "$2"
pictures="$work/pictures"
# A side file in capitals, as old disks have them.
mv "$pictures/waves.pal" "$pictures/WAVES.PAL"
# Old times, which the way back from the trash keeps.
touch -d '2001-02-03 04:05:06' "$pictures"/*
mkdir "$work/keep" "$work/before"
cp -p "$pictures"/* "$work/before/"
trash="$work/home/.local/share/Trash"
start_x_session 1280x1024 || exit 1

# Whether the file is as it was at the start, bytes and time.
as_before() { # NAME
    cmp -s "$pictures/$1" "$work/before/$1" &&
        [ "$(stat -c %Y "$pictures/$1")" = "$(stat -c %Y "$work/before/$1")" ]
}
trash_empty() { [ -z "$(ls -A "$trash/files" 2>/dev/null)" ] && [ -z "$(ls -A "$trash/info" 2>/dev/null)" ]; }
# A window of that exact title other than the viewer's: a dialog or message box.
dialog_titled() { # TITLE
    local id
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -v "^$window\$" | tail -n 1)"
    [ -n "$id" ] && echo "$id"
}
wait_for_dialog() { # TITLE -> prints its id
    for _ in $(seq 100); do
        dialog_titled "$1" && return 0
        sleep 0.1
    done
    return 1
}
no_dialog() { ! dialog_titled "$1" >/dev/null; }

start_viewer 'Кадромир : 1/5  bands.rmb' "$pictures/bands.rmb"

xdotool key Delete
check "Del sends bands.rmb to the trash and shows the next picture" \
    wait_for_title 'Кадромир : 1/4  checker.spr'
check "the trash holds it and its record, which names where it was" \
    grep -qx "Path=$pictures/bands.rmb" "$trash/info/bands.rmb.trashinfo"
check "the file in the trash is the picture" cmp -s "$trash/files/bands.rmb" "$work/before/bands.rmb"
xdotool key ctrl+z
check "Ctrl+Z brings it back and shows it" wait_for_title 'Кадромир : 1/5  bands.rmb'
check "byte for byte, with its time" as_before bands.rmb
check "the trash is empty again" trash_empty

xdotool key Left
check "Left wraps to waves.scr" wait_for_title 'Кадромир : 5/5  waves.scr'
xdotool key Delete
check "Del of the last picture shows the one before it" wait_for_title 'Кадромир : 4/4  rings.spr'
check "its .PAL went with it" test ! -e "$pictures/WAVES.PAL" -a -f "$trash/files/WAVES.PAL"
xdotool key ctrl+z
check "Ctrl+Z brings the SCR back" wait_for_title 'Кадромир : 5/5  waves.scr'
both_back() { as_before waves.scr && as_before WAVES.PAL; }
check "and its .PAL, both as they were" both_back
check "the trash is empty again" trash_empty

# F2: the stem is selected, typing replaces it and keeps the extension.
xdotool key F2
rename="$(wait_for_dialog 'Переименовать')"
check "F2 opens the rename dialog" test -n "$rename"
xdotool type --delay 30 level
xdotool key Return
check "the title shows the new name at once" wait_for_title 'Кадромир : 4/5  level.scr'
check "the .PAL is renamed along, its extension's case kept" \
    test -f "$pictures/level.scr" -a -f "$pictures/level.PAL" -a ! -e "$pictures/WAVES.PAL"
check "the dialog is gone" wait_until 5 no_dialog 'Переименовать'

# A taken name and an empty one: refused with a message, nothing changed.
for typed in diagonal BackSpace; do
    xdotool key F2
    wait_for_dialog 'Переименовать' >/dev/null
    if [ "$typed" = BackSpace ]; then xdotool key BackSpace; else xdotool type --delay 30 "$typed"; fi
    xdotool key Return
    boxes() { [ "$(xdotool search --onlyvisible --name '^Переименовать$' 2>/dev/null | wc -l)" -ge 2 ]; }
    check "F2 to ${typed/BackSpace/an empty name}: refused with a message" wait_until 5 boxes
    xdotool key Return
    sleep 0.3
    xdotool key Escape
    check "the dialog closes, the name unchanged" wait_until 5 no_dialog 'Переименовать'
    check "the title keeps the name" wait_for_title 'Кадромир : 4/5  level.scr'
done
check "nothing changed in the folder" test -f "$pictures/level.scr" -a -f "$pictures/diagonal.scr"
xdotool key ctrl+z
check "Ctrl+Z renames it back" wait_for_title 'Кадромир : 5/5  waves.scr'
check "its .PAL too" test -f "$pictures/WAVES.PAL" -a ! -e "$pictures/level.PAL"

# F7 and F8 into a folder typed in the system's folder dialog.
for key in F7 F8; do
    title='Переместить в папку'
    [ "$key" = F8 ] && title='Копировать в папку'
    xdotool key Home 2>/dev/null
    xdotool key "$key"
    folder_dialog="$(wait_for_dialog "$title")"
    check "$key opens the folder dialog \"$title\"" test -n "$folder_dialog"
    xdotool type --delay 20 "$work/keep"
    xdotool key Return
    check "$key puts waves.scr and its .PAL into the folder typed" \
        wait_until 5 test -f "$work/keep/waves.scr" -a -f "$work/keep/WAVES.PAL"
    if [ "$key" = F7 ]; then
        check "F7 moves it: the folder lists 4 pictures" wait_for_title 'Кадромир : 4/4  rings.spr'
    else
        check "F8 copies it: it stays" test -f "$pictures/waves.scr" -a -f "$pictures/WAVES.PAL"
    fi
    xdotool key ctrl+z
    check "Ctrl+Z takes the $key back" wait_until 5 test ! -e "$work/keep/waves.scr"
    check "waves.scr is where it was" wait_for_title 'Кадромир : 5/5  waves.scr'
    check "as it was" as_before waves.scr
done

# Three tiles marked in the overview go as one command and come back as one.
xdotool key Return
xdotool key Home shift+Right shift+Right
xdotool key Delete
three_gone() { [ ! -e "$pictures/bands.rmb" ] && [ ! -e "$pictures/checker.spr" ] && [ ! -e "$pictures/diagonal.scr" ]; }
check "Del takes the three marked pictures to the trash" wait_until 5 three_gone
check "the others stay" test -f "$pictures/rings.spr" -a -f "$pictures/waves.scr"
check "the selection goes to the next tile" wait_for_title 'Кадромир : 1/2  rings.spr'
xdotool key ctrl+z
three_back() { as_before bands.rmb && as_before checker.spr && as_before diagonal.scr; }
check "one Ctrl+Z brings all three back as they were" wait_until 5 three_back
check "the trash is empty again" trash_empty
check "the overview lists five again" wait_for_title 'Кадромир : 1/5  bands.rmb'
xdotool key Escape

# A read-only folder: Del says what and why, and nothing changes.
chmod 555 "$pictures"
xdotool key Delete
box="$(wait_for_dialog 'Кадромир')"
check "Del in a read-only folder says why" test -n "$box"
import -window root "$out/read-only.png"
xdotool key Return
check "the message closes" wait_until 5 no_dialog 'Кадромир'
chmod 755 "$pictures"
check "the picture stays, as it was" as_before bands.rmb
check "and the trash has nothing" trash_empty
check "the title is unchanged" wait_for_title 'Кадромир : 1/5  bands.rmb'

close_viewer
finish
