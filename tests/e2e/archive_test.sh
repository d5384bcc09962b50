#!/usr/bin/env bash
# A zip archive in the real viewer, as an ordinary user under openbox: opened from the
# command line at its first picture, the title naming the entry's path and the status
# line the archive; Right through a folder inside it, the SCR there in the colours of
# the .PAL beside it (the converter's PNG of the same picture); the overview of the
# archive's pictures; F8 taking the picture out into a folder typed in the dialog; Del
# changing nothing; the recent file reopening the entry after a close; a file named
# .zip that is no archive, and one whose entry lies about its size, refused by name.
# Usage: archive_test.sh VIEWER CONVERTER SAMPLES_TOOL OUTPUT_DIR
set -uo pipefail
converter="$2"
source "$(dirname "$0")/xsession.sh"
private_viewer "$1" "$4"
sample_pictures "$3"
mkdir -p "$work/zipped/sub" "$work/out"
cp "$work/pictures/rings.spr" "$work/pictures/bands.rmb" "$work/zipped/"
cp "$work/pictures/waves.scr" "$work/zipped/sub/"
cp "$work/pictures/waves.pal" "$work/zipped/sub/WAVES.PAL"
(cd "$work/zipped" && python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[2:]: z.write(name)' "$work/pics.zip" rings.spr bands.rmb sub/waves.scr sub/WAVES.PAL)
"$converter" "$work/pictures/waves.scr" -o "$work/waves.png"
printf '[Настройки]\nЗапуск недавнего файла=1\nНедавний файл=\n' >"$config"
start_x_session 1280x1024 || exit 1

start_viewer 'Кадромир : 1/3  bands.rmb' "$work/pics.zip"
xdotool key Right Right
check "Right through the archive into its folder" wait_for_title 'Кадромир : 3/3  sub/waves.scr'
# The picture at its own size: every pixel the converter's PNG's, from the entry and the
# .PAL entry beside it.
xdotool key 1
# Every colour of the converter's PNG of the same picture is on the window.
histogram_matches() {
    import -window "$window" "$out/shot.png"
    local wanted shown
    wanted="$(convert "$work/waves.png" -format %c histogram:info:- |
        sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p' | sort -u)"
    shown="$(convert "$out/shot.png" -format %c histogram:info:- |
        sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p' | sort -u)"
    [ -z "$(comm -23 <(echo "$wanted") <(echo "$shown"))" ]
}
check "the SCR in the colours of its .PAL in the archive" wait_until 5 histogram_matches

xdotool key Delete
sleep 0.3
check "Del changes nothing in an archive" test -f "$work/pics.zip" -a "$(xdotool getwindowname "$window")" = 'Кадромир : 3/3  sub/waves.scr'

xdotool key F8
dialog=""
folder_dialog() { dialog="$(xdotool search --onlyvisible --name '^Копировать в папку$' 2>/dev/null | head -n 1)"; [ -n "$dialog" ]; }
check "F8 opens the folder dialog" wait_until 5 folder_dialog
xdotool type --delay 20 "$work/out"
xdotool key Return
check "F8 takes the SCR and its .PAL out of the archive" \
    wait_until 5 test -f "$work/out/waves.scr" -a -f "$work/out/WAVES.PAL"
check "byte for byte" cmp -s "$work/out/waves.scr" "$work/pictures/waves.scr"

xdotool key Return
overview() {
    import -window "$window" "$out/window.png"
    local count
    count="$(convert "$out/window.png" -format %c histogram:info:- | awk '/#202020/ { print $1 + 0 }')"
    [ "${count:-0}" -gt 10000 ]
}
check "Enter shows the overview of the archive" wait_until 5 overview
xdotool key Home
check "its selection moves through the archive's pictures" wait_for_title 'Кадромир : 1/3  bands.rmb'
xdotool key Right Return
check "Enter opens the selected one" wait_for_title 'Кадромир : 2/3  rings.spr'
close_viewer

start_viewer 'Кадромир : 2/3  rings.spr'
check "the recent file reopens the entry that was shown" test -n "$window"
close_viewer

printf 'no archive at all' >"$work/fake.zip"
start_viewer 'Кадромир  fake.zip - Это не ZIP-архив!' "$work/fake.zip"
close_viewer
python3 - "$work/liar.zip" "$work/pictures/rings.spr" <<'PYTHON'
import sys, zipfile
data = open(sys.argv[2], "rb").read()
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a.spr", data)
    z.writestr("b.spr", data)
raw = bytearray(open(sys.argv[1], "rb").read())
# The first entry's CRC in the central directory, wrong.
at = raw.rfind(b"PK\x01\x02", 0, raw.rfind(b"PK\x01\x02"))
raw[at + 16] ^= 0xFF
open(sys.argv[1], "wb").write(raw)
PYTHON
start_viewer 'Кадромир : 1/2  a.spr - Контрольная сумма записи не сходится!' "$work/liar.zip"
xdotool key Right
check "the next entry of a damaged archive shows" wait_for_title 'Кадромир : 2/2  b.spr'
close_viewer
finish
