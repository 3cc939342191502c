#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and in a prefix of its own, for the
# tests of the Windows build: run-under-wine.sh PROGRAM.exe ARGUMENTS...
# WINEPREFIX may be set by the caller; the default lives in the user's cache.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/lotvista-wine}
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
