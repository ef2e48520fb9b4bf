#!/bin/sh
# Runs a Windows program under wine in a wine prefix of the build's own
# (WINEPREFIX, default: a folder beside this build's cache), set up once on
# first use. Wine's own diagnostics are kept out of the program's output.
set -e
: "${WINEPREFIX:=${SKINTOOLS_WINEPREFIX:-$HOME/.skintools-wine}}"
export WINEPREFIX
export WINEDEBUG=-all
# Names and arguments pass between Linux and wine as UTF-8 only in a UTF-8
# locale.
export LC_ALL=C.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # Two builds starting at once must not both set the prefix up.
    flock "$WINEPREFIX/.setup.lock" sh -c \
        '[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1'
fi
# Wine marks every name that begins with "." hidden, as POSIX shells hide
# them; the tests need to see the hidden attribute as Windows keeps it.
if ! grep -q '"ShowDotFiles"="Y"' "$WINEPREFIX/user.reg"; then
    flock "$WINEPREFIX/.setup.lock" \
        wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null 2>&1
fi
exec wine "$@"
