#!/usr/bin/env bash
# Sorting out a folder with the Windows form under wine, in Xvfb with openbox, from the
# keyboard: Del sends the picture to the Recycle Bin (wine's is the desktop's trash, here
# the test's own) with an SCR's .PAL, Ctrl+Z brings both back byte for byte with their
# times and empties the bin again; F2 renames (the stem selected, the extension kept),
# a taken name is refused with a message and changes nothing; F7 into a folder typed in
# the folder dialog, and its undo. Under a Russian ANSI code page,
# from a folder whose name is Cyrillic.
# Usage: culling_test.sh VIEWER SAMPLES_TOOL OUTPUT_DIR
set -uo pipefail
viewer="$(realpath "$1")"
samples="$(realpath "$2")"
mkdir -p "$3"
out="$(realpath "$3")"
source "$(dirname "$0")/../e2e/xsession.sh"
source "$(dirname "$0")/wine_paths.sh"
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's Recycle Bin is the desktop's trash: the test's own.
export XDG_DATA_HOME="$scratch/data"
mkdir "$XDG_DATA_HOME"
trash="$XDG_DATA_HOME/Trash"
trap 'wineserver -k >/dev/null 2>&1; stop_x_session; rm -rf "$scratch"' EXIT
start_x_session 1280x1024 || exit 1
export LOCPATH="$scratch/locales"
mkdir "$LOCPATH"
windows_locale=ru_RU.UTF-8
localedef -i ru_RU -f UTF-8 "$LOCPATH/$windows_locale" 2>>"$out/localedef.txt"
on_windows() { LC_ALL="$windows_locale" wine "$@" | tr -d '\r'; }

app="$scratch/Кадромир"
pictures="$scratch/картинки"
# Typed into the dialog: Latin letters, which the test's X server types into wine reliably.
keep="$scratch/keep"
mkdir -p "$app" "$keep"
cp "$viewer" "$app/kadromir.exe"
until_made "$scratch/samples/rings.spr" \
    on_windows "$samples" "$(windows_path "$scratch/samples")" >/dev/null 2>>"$out/wine.txt"
mv "$scratch/samples" "$pictures"
mv "$pictures/waves.pal" "$pictures/WAVES.PAL"
touch -d '2001-02-03 04:05:06' "$pictures"/*
mkdir "$scratch/before"
cp -p "$pictures"/* "$scratch/before/"

as_before() { # NAME
    cmp -s "$pictures/$1" "$scratch/before/$1" &&
        [ "$(stat -c %Y "$pictures/$1")" = "$(stat -c %Y "$scratch/before/$1")" ]
}
trash_empty() { [ -z "$(ls -A "$trash/files" 2>/dev/null)" ] && [ -z "$(ls -A "$trash/info" 2>/dev/null)" ]; }
# A window of that exact title other than the viewer's: a dialog or message box.
dialog_titled() { # TITLE
    local id
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -v "^$window\$" | tail -n 1)"
    [ -n "$id" ] && echo "$id"
}
wait_for_dialog() { # TITLE -> prints its id
    for _ in $(seq 150); do
        dialog_titled "$1" && return 0
        sleep 0.1
    done
    return 1
}
no_dialog() { ! dialog_titled "$1" >/dev/null; }

(cd "$app" && LC_ALL="$windows_locale" exec wine kadromir.exe "$(windows_path "$pictures/waves.scr")") \
    >>"$out/wine.txt" 2>&1 &
pid=$!
window="$(wait_for_window 'Кадромир : 5/5  waves.scr')"
check "the viewer shows waves.scr" test -n "$window"
[ -n "$window" ] || finish
xdotool windowactivate --sync "$window"

xdotool key Delete
check "Del shows the picture before the last one" wait_for_title 'Кадромир : 4/4  rings.spr' 10
check "the Recycle Bin holds the SCR and its .PAL, with their records" \
    test -f "$trash/files/waves.scr" -a -f "$trash/files/WAVES.PAL" -a \
    -f "$trash/info/waves.scr.trashinfo" -a -f "$trash/info/WAVES.PAL.trashinfo"
check "the folder holds neither" test ! -e "$pictures/waves.scr" -a ! -e "$pictures/WAVES.PAL"
xdotool key ctrl+z
check "Ctrl+Z brings it back and shows it" wait_for_title 'Кадромир : 5/5  waves.scr' 10
both_back() { as_before waves.scr && as_before WAVES.PAL; }
check "both byte for byte, with their times" both_back
check "the Recycle Bin is empty again" trash_empty

# F2: typing replaces the stem and keeps the extension.
xdotool key F2
check "F2 opens the rename dialog" wait_for_dialog 'Переименовать' >/dev/null
xdotool type --delay 40 level
xdotool key Return
check "the title shows the new name" wait_for_title 'Кадромир : 4/5  level.scr' 10
check "the .PAL is renamed along" test -f "$pictures/level.scr" -a -f "$pictures/level.PAL"
check "the dialog is gone" wait_until 5 no_dialog 'Переименовать'
# A name taken (in any letter case, as Windows ignores it): refused, nothing changed.
xdotool key F2
wait_for_dialog 'Переименовать' >/dev/null
xdotool type --delay 40 DIAGONAL
xdotool key Return
boxes() { [ "$(xdotool search --onlyvisible --name '^Переименовать$' 2>/dev/null | wc -l)" -ge 2 ]; }
check "F2 to DIAGONAL.scr beside diagonal.scr: refused with a message" wait_until 10 boxes
import -window root "$out/taken.png"
xdotool key Return
sleep 0.5
xdotool key Escape
check "the dialog closes" wait_until 10 no_dialog 'Переименовать'
check "nothing changed" test -f "$pictures/level.scr" -a -f "$pictures/diagonal.scr"
xdotool windowactivate --sync "$window"
xdotool key ctrl+z
check "Ctrl+Z renames it back" wait_for_title 'Кадромир : 5/5  waves.scr' 10
check "its .PAL too" test -f "$pictures/WAVES.PAL" -a ! -e "$pictures/level.PAL"

# F7 into a folder typed in the folder dialog, and back.
xdotool key F7
folder_dialog="$(wait_for_dialog 'Переместить в папку')"
check "F7 opens the folder dialog" test -n "$folder_dialog"
import -window root "$out/folder-dialog.png"
xdotool type --delay 30 "$(windows_path "$keep")"
xdotool key Return
check "F7 moves waves.scr and its .PAL into the folder typed" \
    wait_until 10 test -f "$keep/waves.scr" -a -f "$keep/WAVES.PAL"
check "the folder lists four" wait_for_title 'Кадромир : 4/4  rings.spr' 10
xdotool windowactivate --sync "$window"
xdotool key ctrl+z
check "Ctrl+Z moves it back" wait_for_title 'Кадромир : 5/5  waves.scr' 10
check "as it was" both_back

wmctrl -i -c "$window"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null
finish
