# Sourced by the Windows tests and benches.

# A wine prefix of its own in DIR/prefix, made and settled, for a bench's run.
wine_prefix_in() { # DIR
    export WINEPREFIX="$1/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i >/dev/null 2>&1
    wineserver -w
}

# A file's Windows name, made here rather than by winepath: winepath is a Windows program
# like any other, and one started just as a wine server comes or goes is now and then not
# started at all; its error text then stood in for the name. A prefix maps C: to its
# drive_c and Z: to /, as wine makes it.
windows_path() { # PATH
    local path="$1"
    [[ "$path" == /* ]] || path="$PWD/$path"
    if [ -n "${WINEPREFIX:-}" ] && [[ "$path" == "$WINEPREFIX/drive_c/"* ]]; then
        path="C:/${path#"$WINEPREFIX/drive_c/"}"
    else
        path="Z:$path"
    fi
    printf '%s\n' "${path//\//\\}"
}

# Runs a command that makes FILE once more while FILE is not there (three times at the
# most), for the same reason: a Windows program can be dropped at its start.
until_made() { # FILE COMMAND [ARGUMENT...]
    local file="$1" _
    shift
    for _ in 1 2 3; do
        "$@"
        [ -s "$file" ] && return 0
    done
    return 1
}
