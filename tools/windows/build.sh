#!/usr/bin/env bash
# Cross-builds the Windows package on Debian 12:
#   build-windows/                       the MinGW build (wizard, headless runner, core tests)
#   build-windows/package/               the programs with every DLL they load
#   build-windows/fixora-druv-export-<version>-win64.zip
#   build-windows/fixora-druv-export-<version>-win64-setup.exe   (NSIS)
# The dependencies come from tools/windows/deps.sh (built once, cached).
#   tools/windows/build.sh --core    only the core and its tests, without Qt, into
#                                    build-windows-core/ (no package)
#   JOBS=N                           parallel compile jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
# shellcheck source=deps-folders.sh
. tools/windows/deps-folders.sh
if [ "${1:-}" = --core ]; then
    windows_core_deps
    windows_configure mingw-core build-windows-core
    cmake --build --preset mingw-core -j"${JOBS:-$(nproc)}"
    exit 0
fi
windows_deps
deps=$FIXORA_WINDOWS_DEPS

windows_configure mingw build-windows
cmake --build --preset mingw -j"${JOBS:-$(nproc)}"

build=$root/build-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package=$build/package
rm -rf "$package"
mkdir -p "$package/platforms" "$package/styles" "$package/translations" "$package/licenses"

gcc_dll_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
cp "$build/fixora-druv-export.exe" "$build/headless-export.exe" "$package/"
cp "$build/app/logo.ico" "$package/fixora-druv-export.ico"
cp "$deps"/qt/bin/Qt6{Core,Gui,Widgets}.dll "$package/"
# offscreen: the headless runner draws its window without a screen.
cp "$deps"/qt/plugins/platforms/{qwindows,qoffscreen}.dll "$package/platforms/"
cp "$deps/qt/plugins/styles/qwindowsvistastyle.dll" "$package/styles/"
cp "$FIXORA_WINDOWS_CONNECTOR_C/lib/mariadb/libmariadb.dll" "$package/"
cp "$gcc_dll_dir"/{libstdc++-6,libgcc_s_seh-1}.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$package/"
# Qt's own Polish texts (dialog buttons and the like), from Debian's qt6-translations-l10n.
cp /usr/share/qt6/translations/qtbase_pl.qm "$package/translations/"
x86_64-w64-mingw32-strip --strip-unneeded "$package"/*.exe "$package"/*.dll "$package"/*/*.dll

# The read-me and the licences of what is shipped, with Windows line ends.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
# The read-me is the README's part for the shop, made afresh for each package.
tools/windows/readme-text.sh README.md "$version" >"$build/readme.tmp"
# With a byte order mark: older Notepads take a file without one for the ANSI code page
# and garble every Polish letter.
{ printf '\xEF\xBB\xBF'; sed 's/\r*$/\r/' "$build/readme.tmp"; } >"$package/CZYTAJ-MNIE.txt"
rm "$build/readme.tmp"
for doc in libqt6core6 libmariadb3 libsqlite3-0 libstdc++6 mingw-w64-common; do
    [ -e "/usr/share/doc/$doc/copyright" ] && crlf "/usr/share/doc/$doc/copyright" "$package/licenses/$doc.txt"
done

name=fixora-druv-export-$version-win64
rm -f "$build/$name.zip"
(cd "$build" && rm -rf "$name" && cp -r package "$name" && zip -qr9X "$name.zip" "$name" && rm -rf "$name")
makensis -V2 -DVERSION="$version" -DPACKAGE_DIR="$package" -DOUTFILE="$build/$name-setup.exe" \
    packaging/windows/installer.nsi >/dev/null

echo "package: $package ($(du -sh "$package" | cut -f1))"
echo "zip:     $build/$name.zip ($(du -h "$build/$name.zip" | cut -f1))"
echo "setup:   $build/$name-setup.exe ($(du -h "$build/$name-setup.exe" | cut -f1))"
