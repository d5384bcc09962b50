#!/usr/bin/env bash
# Runs a Windows program under wine in a wine prefix of its own, made for the run and
# removed after it.
# Usage: under_wine.sh PROGRAM [ARGUMENT...]
set -uo pipefail
scratch="$(mktemp -d)"
# The desktop's trash, which wine's Recycle Bin is, is the run's own too.
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
       XDG_DATA_HOME="$scratch/data"
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$scratch"' EXIT
mkdir "$scratch/data"
wine "$@"
