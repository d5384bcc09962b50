#!/usr/bin/env bash
# 3 and 4 keep the window off a panel: under openbox on a 1280 x 1024 screen whose
# bottom 100 pixels a panel takes (a dock with a strut, so the work area is 1280 x 924),
# "Экран х3" would be 1007 pixels tall: the window gets the largest multiple that fits
# the work area (2: 715), its bottom edge with the status line above the panel.
# Usage: work_area_test.sh VIEWER OUTPUT_DIR
set -uo pipefail
source "$(dirname "$0")/xsession.sh"
private_viewer "$1" "$2"
cc -o "$work/panel_window" "$(dirname "$0")/panel_window.c" -lX11 ||
    { echo "FAILED: panel_window does not build"; exit 1; }
start_x_session 1280x1024 || exit 1
"$work/panel_window" 100 &
panel=$!
trap 'kill "$panel" 2>/dev/null; stop_x_session; chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
work_area_is() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 0, 1280, 924"; }
check "the panel takes the screen's bottom 100 pixels from the work area" wait_until 10 work_area_is

start_viewer 'Кадромир'
for key in 3 4; do
    xdotool key "$key"
    fits() {
        local l t w h
        read -r l t w h <<<"$(outer_geometry "$window")"
        [ "${h:-0}" = 715 ] && [ "${w:-0}" = 594 ] && [ $((t + h)) -le 924 ] && [ "$t" -ge 0 ]
    }
    check "$key: the second size, 594 x 715, its bottom above the panel ($(outer_geometry "$window"))" \
        wait_until 10 fits
    xdotool key 1
    wait_for_settled "$window"
done
close_viewer
finish
