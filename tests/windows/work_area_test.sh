#!/usr/bin/env bash
# 3 and 4 keep the Windows form's window off the task bar's room, under wine in Xvfb with
# openbox: a panel takes the screen's bottom 100 pixels from the work area (1280 x 924),
# which wine gives the program as Windows gives the task bar's; "Экран х3" (1007 pixels
# tall) does not fit it, so the window gets the second size and its bottom stays above.
# Usage: work_area_test.sh VIEWER OUTPUT_DIR
set -uo pipefail
viewer="$(realpath "$1")"
mkdir -p "$2"
out="$(realpath "$2")"
source "$(dirname "$0")/../e2e/xsession.sh"
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cc -o "$scratch/panel_window" "$(dirname "$0")/../e2e/panel_window.c" -lX11 ||
    { echo "FAILED: panel_window does not build"; exit 1; }
trap 'kill "${panel:-}" 2>/dev/null; wineserver -k >/dev/null 2>&1; stop_x_session; rm -rf "$scratch"' EXIT
start_x_session 1280x1024 || exit 1
"$scratch/panel_window" 100 &
panel=$!
work_area_is() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 0, 1280, 924"; }
check "the panel takes the screen's bottom 100 pixels from the work area" wait_until 10 work_area_is
mkdir "$scratch/app"
cp "$viewer" "$scratch/app/kadromir.exe"
(cd "$scratch/app" && exec wine kadromir.exe) >>"$out/wine.txt" 2>&1 &
pid=$!
window="$(wait_for_window 'Кадромир')"
check "the viewer starts" test -n "$window"
[ -n "$window" ] || finish
xdotool windowactivate --sync "$window"
for key in 3 4; do
    xdotool key "$key"
    fits() {
        local l t w h
        read -r l t w h <<<"$(outer_geometry "$window")"
        [ "${h:-2000}" -le 715 ] && [ "${h:-0}" -gt 600 ] && [ $((t + h)) -le 924 ] && [ "$t" -ge 0 ]
    }
    check "$key: the second size, its bottom above the panel" wait_until 10 fits
    echo "  $key: $(outer_geometry "$window")"
    xdotool key 1
    wait_for_settled "$window"
done
wmctrl -i -c "$window"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null
finish
