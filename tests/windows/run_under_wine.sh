#!/bin/sh
# Runs a Windows test program under Wine for CTest, headless and silent:
#   run_under_wine.sh <wine-prefix> <program.exe> [arguments...]
# Exits with the program's exit code.
#
# The first program Wine starts in a prefix also starts Wine's own background
# processes (services, plugplay, rpcss...), which inherit its output. CTest
# reads a test's output until every holder has closed it, so it would wait for
# those processes too; the program's output therefore goes through files of
# its own. A wineserver that outlives each program by a few seconds lets the
# next test reuse it and those processes instead of starting them again.
set -u

prefix=$1
shift
wine=${TARVEL_WINE64:-/usr/lib/wine/wine64}
wineserver=${TARVEL_WINESERVER:-/usr/lib/wine/wineserver64}

unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No offer to install Mono or Gecko in a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

output=$(mktemp) || exit 1
errors=$(mktemp) || exit 1
trap 'rm -f "$output" "$errors"' EXIT

# Starts the server unless one runs for this prefix already (then it declines).
"$wineserver" -p3 </dev/null >/dev/null 2>&1

"$wine" "$@" </dev/null >"$output" 2>"$errors"
status=$?
cat "$output"
cat "$errors" >&2
exit "$status"
