#!/usr/bin/env bash
# Every script in scripts/ answers --help (and -h) with its usage and exits 0, doing
# nothing else: no install, no build, no folder made.
# Usage: scripts_help_test.sh SCRIPTS_DIR
set -uo pipefail
source "$(dirname "$0")/xsession.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
scripts="$(realpath "$1")"
for script in "$scripts"/*.sh; do
    name="$(basename "$script")"
    for option in --help -h; do
        (cd "$scratch" && timeout 10 "$script" "$option" >"$scratch/out.txt" 2>&1)
        status=$?
        check "$name $option exits 0 (got $status)" test "$status" = 0
        check "$name $option prints its usage" grep -q "^Usage: $name" "$scratch/out.txt"
    done
    check "$name --help made nothing" test -z "$(ls -A "$scratch" | grep -v '^out.txt$')"
done
finish
