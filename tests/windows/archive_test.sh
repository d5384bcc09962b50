#!/usr/bin/env bash
# A zip archive with the Windows form under wine, in Xvfb with openbox: opened from the
# command line as a folder, its first picture shown with the entry's path in the title,
# Right through a folder inside it, the picture's pixels those of the converter's PNG of
# the same picture, the overview of its pictures, Del refused with a note; a file named
# .zip that is no archive says so in the title. In a folder: an SCR named in capitals
# shows in the colours of its .pal, named in capitals or not; a wheel's thirds of a notch
# step once three have come, never before.
# Usage: archive_test.sh VIEWER CONVERTER SAMPLES_TOOL WINDOW_PROBE OUTPUT_DIR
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
start_x_session 1280x1024 || exit 1
on_windows() { wine "$@" | tr -d '\r'; }

app="$scratch/app"
mkdir -p "$app" "$scratch/zipped/sub"
cp "$viewer" "$app/kadromir.exe"
until_made "$scratch/samples/rings.spr" \
    on_windows "$samples" "$(windows_path "$scratch/samples")" >/dev/null 2>>"$out/wine.txt"
cp "$scratch/samples/rings.spr" "$scratch/samples/bands.rmb" "$scratch/zipped/"
cp "$scratch/samples/waves.scr" "$scratch/zipped/sub/"
cp "$scratch/samples/waves.pal" "$scratch/zipped/sub/WAVES.PAL"
(cd "$scratch/zipped" && python3 -c 'import sys, zipfile
with zipfile.ZipFile("../pics.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[1:]: z.write(name)' rings.spr bands.rmb sub/waves.scr sub/WAVES.PAL)
until_made "$scratch/waves.png" on_windows "$converter" \
    "$(windows_path "$scratch/samples/waves.scr")" -o "$(windows_path "$scratch/waves.png")" \
    2>>"$out/wine.txt"

launch() { # ARGUMENT
    (cd "$app" && exec wine kadromir.exe "$1") >>"$out/wine.txt" 2>&1 &
    pid=$!
}
drawing_area() { on_windows "$probe" "$(xdotool getwindowname "$window")" 2>/dev/null | sed -n 's/^drawing //p'; }
# Whether the drawing area shows the converter's PNG: each picture pixel read back in
# the middle of its block.
shows_picture() { # PNG
    local left top width height
    read -r left top width height <<<"$(drawing_area)"
    [ -n "${height:-}" ] || return 1
    import -window root "$out/shot.png"
    convert "$out/shot.png" -crop "${width}x${height}+${left}+${top}" +repage -sample '256x256!' \
        "$out/picture.png"
    [ "$(compare -metric AE "$out/picture.png" "$1" null: 2>&1)" = 0 ]
}

launch "$(windows_path "$scratch/pics.zip")"
window="$(wait_for_window 'Кадромир : 1/3  bands.rmb')"
check "the archive opens at its first picture" test -n "$window"
[ -n "$window" ] || finish
xdotool windowactivate --sync "$window"
xdotool key Right
check "Right: the next" wait_for_title 'Кадромир : 2/3  rings.spr' 10
xdotool key Right
check "Right: an entry in a folder of the archive" wait_for_title 'Кадромир : 3/3  sub/waves.scr' 10
xdotool key 1
check "its pixels, in the colours of the .PAL beside it in the archive" \
    wait_until 10 shows_picture "$scratch/waves.png"
xdotool key Delete
status_says() { on_windows "$probe" "$(xdotool getwindowname "$window")" 2>/dev/null | grep -q "^status .*в архиве не изменить"; }
check "Del: the status line says an archive's entry cannot be changed" wait_until 10 status_says
check "and the archive is as it was" test -f "$scratch/pics.zip"
xdotool key Return
check "the overview of the archive's pictures: the title follows its selection" \
    wait_for_title 'Кадромир : 3/3  sub/waves.scr' 10
xdotool key Home
check "Home: the first" wait_for_title 'Кадромир : 1/3  bands.rmb' 10
wmctrl -i -c "$window"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null

mkdir "$scratch/caps"
cp "$scratch/samples/rings.spr" "$scratch/caps/a.spr"
cp "$scratch/samples/waves.scr" "$scratch/caps/GAME.SCR"
cp "$scratch/samples/waves.pal" "$scratch/caps/GAME.PAL"
cp "$scratch/samples/waves.scr" "$scratch/caps/LEVEL.SCR"
cp "$scratch/samples/waves.pal" "$scratch/caps/level.pal"
launch "$(windows_path "$scratch/caps/GAME.SCR")"
window="$(wait_for_window 'Кадромир : 2/3  GAME.SCR')"
check "GAME.SCR opens" test -n "$window"
if [ -n "$window" ]; then
    xdotool windowactivate --sync "$window"
    xdotool key 1
    check "GAME.SCR in the colours of GAME.PAL" wait_until 10 shows_picture "$scratch/waves.png"
    xdotool key Right
    check "Right: LEVEL.SCR" wait_for_title 'Кадромир : 3/3  LEVEL.SCR' 10
    check "LEVEL.SCR in the colours of level.pal" wait_until 10 shows_picture "$scratch/waves.png"
    # A fine wheel's thirds of a notch, towards the user: the next picture once three
    # have come.
    title="$(xdotool getwindowname "$window")"
    for third in 1 2; do
        on_windows "$probe" --wheel -40 "$title"
    done
    sleep 1
    check "two thirds of a notch: no step" test "$(xdotool getwindowname "$window")" = "$title"
    on_windows "$probe" --wheel -40 "$title"
    check "the third: the next picture" wait_for_title 'Кадромир : 1/3  a.spr' 10
    title="$(xdotool getwindowname "$window")"
    on_windows "$probe" --wheel 120 "$title"
    check "a whole notch away: the one before" wait_for_title 'Кадромир : 3/3  LEVEL.SCR' 10
    wmctrl -i -c "$window"
fi
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null

printf 'not an archive' >"$scratch/fake.zip"
launch "$(windows_path "$scratch/fake.zip")"
window="$(wait_for_window 'Кадромир  fake.zip - Это не ZIP-архив!')"
check "a .zip that is no archive: its reason in the title" test -n "$window"
[ -n "$window" ] && wmctrl -i -c "$window"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null
finish
