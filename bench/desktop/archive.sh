#!/usr/bin/env bash
# 10,000 pictures in a zip archive (deflated) next to the same pictures in a folder, as a
# user sees them under Xvfb (no window manager): start to the first picture on screen,
# key to picture (a step's p99), Enter to the overview's first screen whole, and the
# converter's -d over all of them.
# Usage: archive.sh VIEWER CONVERTER SAMPLES FIRST_PAINT KEY_LATENCY OVERVIEW_PROBE [RUNS]
set -euo pipefail
viewer="$1"
converter="$2"
samples="$3"
first_paint="$4"
key_latency="$5"
overview_probe="$6"
runs="${7:-7}"
source "$(dirname "$0")/../../tests/e2e/xsession.sh"
place="$(mktemp -d)"
trap 'stop_x_session; rm -rf "$place"' EXIT
mkdir "$place/samples" "$place/folder"
"$samples" "$place/samples" >/dev/null
"$converter" "$place/samples/rings.spr" -o "$place/rings.png"
"$converter" "$place/samples/waves.scr" -o "$place/waves.png"
colour_at() { convert "$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
first="$(colour_at "$place/rings.png" 60,128)"
second="$(colour_at "$place/waves.png" 128,128)"
# 10,000 pictures, an SPR and an SCR in turn, each SCR's .PAL beside it in another case;
# the archive holds the same files, deflated.
perl -e '
    my ($samples, $dir) = @ARGV;
    local $/;
    my %bytes;
    for my $kind ("rings.spr", "waves.scr", "waves.pal") {
        open(my $in, "<:raw", "$samples/$kind") or die; $bytes{$kind} = <$in>;
    }
    for my $i (0 .. 9999) {
        my @files = $i % 2 ? ([sprintf("p%05d.scr", $i), "waves.scr"], [sprintf("P%05d.PAL", $i), "waves.pal"])
                           : ([sprintf("p%05d.spr", $i), "rings.spr"]);
        for my $file (@files) {
            open(my $out, ">:raw", "$dir/$file->[0]") or die; print {$out} $bytes{$file->[1]}; close($out);
        }
    }' "$place/samples" "$place/folder"
(cd "$place/folder" && python3 -c 'import os, zipfile
with zipfile.ZipFile("../pictures.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(".")): z.write(name)')
cp "$viewer" "$place/kadromir"
start_x_session 1280x1024 none
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
size_mb="$(du -m "$place/pictures.zip" | cut -f1)"
content_mb="$(du -m --apparent-size -s "$place/folder" | cut -f1)"

# Start to the first picture on screen.
folder=() archive=()
"$first_paint" "$first" "$place/kadromir" "$place/pictures.zip" >/dev/null # warm caches
"$first_paint" "$first" "$place/kadromir" "$place/folder/p00000.spr" >/dev/null
for _ in $(seq "$runs"); do
    folder+=("$("$first_paint" "$first" "$place/kadromir" "$place/folder/p00000.spr" | cut -d' ' -f1)")
    archive+=("$("$first_paint" "$first" "$place/kadromir" "$place/pictures.zip" | cut -d' ' -f1)")
done
f="$(printf '%s\n' "${folder[@]}" | median)"
a="$(printf '%s\n' "${archive[@]}" | median)"
echo "archive of 10,000 pictures (${size_mb} MB deflated, ${content_mb} MB of files): start to the first picture $a ms, the folder $f ms (medians of $runs): $(ratio "$a" "$f")x (target 1.3)"

# Key to picture, 300 steps.
read -r fp50 fp99 flongest _ <<<"$("$key_latency" 300 "$first" "$second" "$place/kadromir" "$place/folder/p00000.spr")"
read -r ap50 ap99 alongest _ <<<"$("$key_latency" 300 "$first" "$second" "$place/kadromir" "$place/pictures.zip")"
echo "key to picture, 300 steps: the archive p50 $ap50 ms, p99 $ap99 ms (target 16), max $alongest ms; the folder p50 $fp50 ms, p99 $fp99 ms"

# Enter to the overview's first screen whole.
printf '[Настройки]\nИспользовать сохранённые координаты=1\nx=0\ny=0\nШирина=1280\nВысота=995\n' \
    >"$place/Кадромир.кфг"
folder=() archive=()
for _ in $(seq "$runs"); do
    folder+=("$("$overview_probe" 1 "$first" "$place/kadromir" "$place/folder/p00000.spr" | cut -d' ' -f1)")
    archive+=("$("$overview_probe" 1 "$first" "$place/kadromir" "$place/pictures.zip" | cut -d' ' -f1)")
done
rm -f "$place/Кадромир.кфг"
f="$(printf '%s\n' "${folder[@]}" | median)"
a="$(printf '%s\n' "${archive[@]}" | median)"
echo "overview, Enter to the first screen whole: the archive $a ms, the folder $f ms (medians of $runs): $(ratio "$a" "$f")x (target 1.5)"

# The converter's -d over all of them.
elapsed() { local start end; start="$(date +%s%N)"; "$@" >/dev/null 2>&1; end="$(date +%s%N)"; echo $(((end - start) / 1000000)); }
folder=() archive=()
for _ in 1 2 3; do
    rm -rf "$place/out-folder" "$place/out-archive"
    mkdir "$place/out-folder" "$place/out-archive"
    folder+=("$(elapsed "$converter" "$place"/folder/p*.s[pc]r -d "$place/out-folder")")
    archive+=("$(elapsed "$converter" "$place/pictures.zip" -d "$place/out-archive")")
done
runs=3
f="$(printf '%s\n' "${folder[@]}" | median)"
a="$(printf '%s\n' "${archive[@]}" | median)"
diff -rq "$place/out-folder" "$place/out-archive" >/dev/null && same="the same PNGs" || same="OTHER PNGs"
echo "kadromir-convert -d, 10,000 pictures: the archive $a ms, the folder $f ms (medians of 3, $same): $(ratio "$a" "$f")x (target 1.2)"
