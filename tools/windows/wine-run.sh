#!/usr/bin/env bash
# Runs a Windows program under Wine as CTest's cross-compiling emulator does:
# the Qt and MinGW runtime DLLs on the search path, the environment handed on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-env.sh
. "$here/wine-env.sh"
: "${FIXORA_WINDOWS_DEPS:?FIXORA_WINDOWS_DEPS names the cross-built dependencies}"
: "${FIXORA_WINDOWS_CONNECTOR_C:?FIXORA_WINDOWS_CONNECTOR_C names the cross-built Connector/C}"
gcc_dll_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
# Wine's drive Z: is the Linux root.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
WINEPATH="$(windows_path "$FIXORA_WINDOWS_DEPS/qt/bin");$(windows_path "$FIXORA_WINDOWS_CONNECTOR_C/lib/mariadb")"
WINEPATH+=";$(windows_path "$gcc_dll_dir");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
# Wine keeps QT_* variables from the program; WINEQT_* arrive without the prefix.
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
# Offscreen text needs a font folder to draw with.
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-$(windows_path /usr/share/fonts/truetype/dejavu)}
exec wine "$@"
