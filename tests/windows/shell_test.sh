#!/usr/bin/env bash
# The shell readers (kadromir-shell.dll) under wine, called as their hosts call them
# (shell_host.exe): registered per user with regsvr32; Explorer's thumbnail handler of
# each type, initialised as Explorer initialises it, against the converter's thumbnails;
# the imaging component's choice of decoder by content, from a file and from a stream
# without a name, its frames converted by the imaging component against the converter's
# pictures; SPR through its container format; hostile and damaged input refused with
# the system's error codes and never waited for; several threads at once; a PNG still
# the system's; and the undo, read back from the registry.
# Wine 8 does not merge HKCU\Software\Classes into HKEY_CLASSES_ROOT as Windows does:
# the test copies the registration into HKLM\Software\Classes of its own prefix.
# Usage: shell_test.sh SHELL_DLL SHELL_HOST CONVERTER SAMPLES_TOOL WINDOW_PROBE OUTPUT_DIR
set -uo pipefail
dll="$(realpath "$1")"
host="$(realpath "$2")"
converter="$(realpath "$3")"
samples="$(realpath "$4")"
probe="$(realpath "$5")"
mkdir -p "$6"
out="$(realpath "$6")"
source "$(dirname "$0")/../e2e/xsession.sh"
source "$(dirname "$0")/wine_paths.sh"
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'exec {lock}>&- 2>/dev/null; wineserver -k >/dev/null 2>&1; rm -rf "$scratch"' EXIT
pictures="$scratch/pictures"
w() { windows_path "$1"; }
until_made "$pictures/rings.spr" wine "$samples" "$(w "$pictures")" >/dev/null 2>>"$out/wine.txt"
mkdir -p "$scratch/app"
cp "$dll" "$scratch/app/"

# The pictures beyond the samples: a .pal in another letter case, an SCR whose .pal is
# short, one whose .pal another program holds, damaged files, a screen saver, a TGA
# image with RMB's three bytes where RMB has its mark, a 100 GiB file, a PNG.
cp "$pictures/waves.scr" "$pictures/Game.SCR"
cp "$pictures/waves.pal" "$pictures/game.PAL"
cp "$pictures/waves.scr" "$pictures/short-pal.scr"
head -c 9 "$pictures/waves.pal" >"$pictures/short-pal.pal"
cp "$pictures/waves.scr" "$pictures/held.scr"
cp "$pictures/waves.pal" "$pictures/held.pal"
head -c 100 "$pictures/bands.rmb" >"$pictures/short.rmb"
{ printf '\xff\x7f\x00\x00\x00t.288-31-25'; head -c 200 /dev/zero; } >"$pictures/wrong.scr"
{ printf 'MZ'; head -c 4000 /dev/zero; } >"$pictures/saver.scr"
: >"$pictures/empty.spr"
python3 - "$pictures/striped.tga" <<'EOF'
import sys
# 128 x 64, 32 bits a pixel, a one-byte name: 32,787 bytes, the size of an RMB, and
# bytes 16 to 18 are 0x20 0x00 0x0F.
header = bytes([1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 64, 0, 32, 0]) + b'\x0f'
open(sys.argv[1], 'wb').write(header + bytes((i * 37) & 255 for i in range(128 * 64 * 4)))
EOF
truncate -s 100G "$pictures/huge.spr"
until_made "$pictures/checker.png" \
    wine "$converter" "$(w "$pictures/checker.spr")" -o "$(w "$pictures/checker.png")" 2>>"$out/wine.txt"

# Registered per user, then merged into HKEY_CLASSES_ROOT as Windows does.
check "regsvr32 registers the DLL" wine regsvr32 /s "$(w "$scratch/app/kadromir-shell.dll")"
wine reg copy 'HKCU\Software\Classes' 'HKLM\Software\Classes' /s /f >/dev/null 2>&1
wine reg query 'HKCU\Software\Classes' /s >"$out/registered.txt" 2>/dev/null

expected() { # PICTURE SIZE: the converter's picture of it, as a PNG
    local name="$scratch/expected-$(basename "$1")-$2.png"
    if [ "$2" = full ]; then
        until_made "$name" wine "$converter" "$(w "$1")" -o "$(w "$name")" 2>>"$out/wine.txt"
    else
        until_made "$name" wine "$converter" -s "$2" "$(w "$1")" -o "$(w "$name")" 2>>"$out/wine.txt"
    fi
    echo "$name"
}
same_pixels() { # BMP PNG
    [ -f "$1" ] && [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
# Runs the host; prints its output; the exit code is the host's.
hosted() {
    wine "$host" "$@" 2>>"$out/wine.txt" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}
# Whether the host says LINE.
said_by() { # LINE MODE...
    local line="$1" said
    shift
    said="$(hosted "$@")"
    grep -qx -- "$line" <<<"$said"
}

echo "--- Explorer's thumbnails"
for picture in checker.spr rings.spr bands.rmb waves.scr diagonal.scr Game.SCR; do
    for size in 128 96 256; do
        bmp="$scratch/thumbnail-$picture-$size.bmp"
        hosted thumbnail "$size" "$(w "$pictures/$picture")" "$(w "$bmp")" >/dev/null
        check "$picture at $size: the converter's thumbnail, pixel for pixel" \
            same_pixels "$bmp" "$(expected "$pictures/$picture" "$size")"
    done
    cp "$scratch/thumbnail-$picture-128.bmp" "$out/" 2>/dev/null
done
check "an SCR's handler takes no stream (its colours need its name)" \
    said_by 'result 0x80004002' thumbnail-stream 128 "$(w "$pictures/waves.scr")" "$(w "$scratch/x.bmp")"
refused() { # EXPECTED_RESULT MODE... : the host gets no picture, with that error code
    local expected="$1" said
    shift
    said="$(hosted "$@")"
    [ $? -ne 0 ] && grep -qx "result $expected" <<<"$said"
}
check "an SCR whose .pal is short: no thumbnail (its colours are not known)" \
    refused 0x88982F81 thumbnail 128 "$(w "$pictures/short-pal.scr")" "$(w "$scratch/x.bmp")"
exec {lock}> >(wine "$probe" --lock "$(w "$pictures/held.pal")" >"$scratch/locked.txt" 2>&1)
wait_until 10 grep -qs locked "$scratch/locked.txt"
check "an SCR whose .pal another program holds: no thumbnail, no wait" \
    refused 0x88982F81 thumbnail 128 "$(w "$pictures/held.scr")" "$(w "$scratch/x.bmp")"
exec {lock}>&-
check "a screen saver named .scr: no thumbnail" \
    refused 0x88982F61 thumbnail 128 "$(w "$pictures/saver.scr")" "$(w "$scratch/x.bmp")"
check "an SCR with a wrong signature: refused as another format's" \
    refused 0x88982F61 thumbnail 128 "$(w "$pictures/wrong.scr")" "$(w "$scratch/x.bmp")"
check "a short RMB: refused as damaged" \
    refused 0x88982F60 thumbnail 128 "$(w "$pictures/short.rmb")" "$(w "$scratch/x.bmp")"
check "an empty SPR: refused as damaged" \
    refused 0x88982F60 thumbnail 128 "$(w "$pictures/empty.spr")" "$(w "$scratch/x.bmp")"
started=$(date +%s%N)
check "a 100 GiB SPR: refused unread" \
    refused 0x88982F60 thumbnail 128 "$(w "$pictures/huge.spr")" "$(w "$scratch/x.bmp")"
check "at once ($((($(date +%s%N) - started) / 1000000)) ms with wine's start)" \
    test $((($(date +%s%N) - started) / 1000000)) -lt 5000
said="$(hosted endless thumbnail)"
read_bytes="$(sed -n 's/^read \([0-9]*\) bytes.*/\1/p' <<<"$said")"
check "a stream that never ends: refused once the format's limit is read (${said%%$'\n'*})" \
    test -n "$read_bytes" -a "${read_bytes:-0}" -le $((64 * 1048576 + 2)) -a "$(tail -1 <<<"$said")" = "result 0x88982F60"
check "several threads at once, each thumbnail the same" \
    hosted threads 8 "$(w "$pictures/waves.scr")"
check "and of a stream's type" hosted threads 8 "$(w "$pictures/rings.spr")"

echo "--- the imaging component"
for picture in bands.rmb waves.scr diagonal.scr Game.SCR; do
    bmp="$scratch/wic-$picture.bmp"
    said="$(hosted wic "$(w "$pictures/$picture")" "$(w "$bmp")")"
    check "$picture by its content ($said): the converter's picture, pixel for pixel" \
        same_pixels "$bmp" "$(expected "$pictures/$picture" full)"
    cp "$bmp" "$out/" 2>/dev/null
done
# A program showing tiles, a crop or a zoomed view reads the picture a rectangle at a time.
for how in wic-parts wic-converted-parts; do
    for picture in bands.rmb diagonal.scr Game.SCR; do
        bmp="$scratch/$how-$picture.bmp"
        hosted "$how" "$(w "$pictures/$picture")" "$(w "$bmp")" >/dev/null
        check "$picture read a rectangle at a time ($how): the converter's picture, pixel for pixel" \
            same_pixels "$bmp" "$(expected "$pictures/$picture" full)"
    done
done
check "an RMB's decoder names its container" \
    said_by 'container {612367B6-BA7B-474A-92B5-95D51B9B3D16}' wic "$(w "$pictures/bands.rmb")" "$(w "$scratch/x.bmp")"
bmp="$scratch/wic-memory-bands.bmp"
hosted wic-memory "$(w "$pictures/bands.rmb")" "$(w "$bmp")" >/dev/null
check "an RMB from a stream without a name" same_pixels "$bmp" "$(expected "$pictures/bands.rmb" full)"
check "an SCR from a stream without a name: refused (its .pal cannot be found)" \
    refused 0x88982F81 wic-memory "$(w "$pictures/waves.scr")" "$(w "$scratch/x.bmp")"
check "an SPR by its content: no decoder (it has no mark)" \
    refused 0x88982F50 wic "$(w "$pictures/checker.spr")" "$(w "$scratch/x.bmp")"
bmp="$scratch/wic-container-checker.bmp"
hosted wic-container spr "$(w "$pictures/checker.spr")" "$(w "$bmp")" >/dev/null
check "an SPR through its container format" same_pixels "$bmp" "$(expected "$pictures/checker.spr" full)"
said="$(hosted wic "$(w "$pictures/striped.tga")" "$(w "$scratch/x.bmp")")"
check "a TGA with RMB's three bytes is not taken for an RMB ($said)" \
    test -n "$said" -a "${said#container \{612367B6}" = "$said"
check "an SCR with a wrong signature: no decoder takes it" \
    refused 0x88982F50 wic "$(w "$pictures/wrong.scr")" "$(w "$scratch/x.bmp")"
check "a short RMB: refused" refused 0x88982F60 wic-container rmb "$(w "$pictures/short.rmb")" "$(w "$scratch/x.bmp")"
check "a PNG is still read by the system's own decoder" \
    said_by 'container {1B7CFAF4-713F-473C-BBCD-6137425FAEAF}' wic "$(w "$pictures/checker.png")" "$(w "$scratch/png.bmp")"
said="$(hosted endless wic)"
check "an endless stream to the SPR decoder: refused once the limit is read (${said%%$'\n'*})" \
    test "$(tail -1 <<<"$said")" = "result 0x88982F60"
said="$(hosted endless wic-scr)"
read_bytes="$(sed -n 's/^read \([0-9]*\) bytes.*/\1/p' <<<"$said")"
check "an endless stream with an SCR's mark: declined, hardly read (${said%%$'\n'*})" \
    test -n "$read_bytes" -a "${read_bytes:-0}" -lt 100000 -a -z "$(grep '^container' <<<"$said")"

echo "--- the undo"
check "regsvr32 /u" wine regsvr32 /u /s "$(w "$scratch/app/kadromir-shell.dll")"
wine reg query 'HKCU\Software\Classes' /s >"$out/unregistered.txt" 2>/dev/null
for key in '.spr' '.rmb' '.scr' 'CLSID\{B1C72A8C-963D-44EF-ACE4-A930DE996EC8}' \
    'CLSID\{4705B581-9BA1-413E-83C1-2AC1C4B35289}' \
    'CLSID\{7ED96837-96F0-4812-B211-F13C24117ED3}'; do
    check "no $key left" bash -c "! wine reg query 'HKCU\\Software\\Classes\\$key' >/dev/null 2>&1"
done
check "no kind left" bash -c "! wine reg query 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\KindMap' /v .spr >/dev/null 2>&1"
check "nothing of the DLL anywhere in the user's classes" \
    bash -c "! grep -qi 'kadromir' '$out/unregistered.txt'"
# Values another program set stay its own, through a registration and its undo.
wine reg add 'HKCU\Software\Classes\.rmb' /v 'Content Type' /d 'image/x-other' /f >/dev/null 2>&1
wine regsvr32 /s "$(w "$scratch/app/kadromir-shell.dll")"
wine regsvr32 /u /s "$(w "$scratch/app/kadromir-shell.dll")"
check "another program's MIME type of .rmb is kept" \
    bash -c "wine reg query 'HKCU\\Software\\Classes\\.rmb' /v 'Content Type' 2>/dev/null | tr -d '\r' | grep -q 'image/x-other'"
finish
