# shellcheck shell=bash
# Sourced: a Wine prefix of the project's own, made once, and a wineserver kept
# running so that each Windows program started does not pay for a fresh one.
#   FIXORA_WINEPREFIX   the prefix (default ~/.cache/fixora-windows/wine)
export WINEPREFIX=${FIXORA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/fixora-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# winemenubuilder would copy every Start-menu entry and icon the installer test makes
# into the Linux desktop's menus in the user's home, where nothing removes them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    DISPLAY='' wine wineboot -i </dev/null >/dev/null 2>&1 || true
fi
# Stays until told to go (wineserver -k); it must not hold the caller's output open.
# It fails when one already runs.
if wineserver -p </dev/null >/dev/null 2>&1; then
    # Wine's own services (services.exe, winedevice.exe, ...) start with the first program
    # and outlive it, holding its output open: a test runner reading that program's output
    # would wait for ever. Start them here, with nothing to hold.
    wine wineboot </dev/null >/dev/null 2>&1 || true
    # So is the desktop process, which the first program with a window (the headless
    # runner's offscreen one too) would start: it lingers after that program, holding
    # the output of the test that started it, and CTest waits a minute or more for it.
    wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
fi
