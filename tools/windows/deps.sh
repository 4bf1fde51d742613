#!/usr/bin/env bash
# Installs the Windows cross tools from Debian's packages, and cross-builds Qt
# (qtbase), SQLite, GoogleTest and MariaDB Connector/C from Debian's own source
# packages, once, into two folders of a cache outside the checkout:
#   ${FIXORA_WINDOWS_CACHE:-~/.cache/fixora-windows}/<versions>                 Qt, SQLite, GoogleTest
#   ${FIXORA_WINDOWS_CACHE:-~/.cache/fixora-windows}/connector-c_<versions>     Connector/C
# Connector/C has a step and a key of its own, so that a change to it leaves the
# hour-long Qt build (and its kept archive) as it is. A second run finds both
# folders finished and does nothing. The last two lines printed are the folders,
# Connector/C's first; tools/windows/deps-folders.sh hands them to CMake.
#   tools/windows/deps.sh [--core]    --core: without Qt (for the core and its tests)
#   tools/windows/deps.sh --pack DIR  packs each complete folder into DIR/<its key>.tar.xz
#                                     and adds its line to DIR/SHA256SUMS
# With FIXORA_WINDOWS_DEPS_ARCHIVES naming a folder of such archives, a matching one is
# unpacked instead of building.
set -euo pipefail
with_qt=1
pack_to=
case "${1:-}" in
    --core) with_qt=0 ;;
    --pack)
        pack_to=${2:?usage: deps.sh --pack DIR}
        ;;
    "") ;;
    *)
        echo "usage: deps.sh [--core | --pack DIR]" >&2
        exit 2
        ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../apt-locks.sh
. "$here/../apt-locks.sh"
toolchain=$here/mingw-w64-x86_64.cmake
jobs=${JOBS:-$(nproc)}

# Raised whenever what is built below changes, so an older cache is not taken:
# recipe for the folder of Qt, SQLite and GoogleTest, connector_recipe for Connector/C's.
recipe=1
connector_recipe=1

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    wine wine64 nsis zip unzip xz-utils xvfb xauth
    dpkg-dev tcl cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest
)

log() { echo "deps.sh: $*" >&2; }

# Several checkouts may share a machine: one of their apt runs at a time; apt's own
# locks (the system's automatic updates) are waited for by apt-locks.sh.
apt_sudo=()
[ "$(id -u)" = 0 ] || apt_sudo=(sudo)
apt_locked_update() {
    apt_update "${apt_sudo[@]}" flock /tmp/fixora-apt.lock env DEBIAN_FRONTEND=noninteractive
}
apt_locked_install() {
    "${apt_sudo[@]}" flock /tmp/fixora-apt.lock env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${apt_lock_options[@]}" "$@"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

install_packages() {
    local missing=() package
    for package in "${packages[@]}"; do installed "$package" || missing+=("$package"); done
    [ ${#missing[@]} -eq 0 ] && return
    log "installing ${missing[*]}"
    apt_locked_update
    apt_locked_install "${missing[@]}"
}

# apt-get source needs deb-src lines for the suites the deb lines name.
add_source_lines() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    log "adding deb-src lines"
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        sed -E 's/^Types:.*$/Types: deb-src/' "$file" |
            "${sudo[@]}" tee "/etc/apt/sources.list.d/fixora-src-$(basename "$file")" >/dev/null
    done
    if [ -s /etc/apt/sources.list ]; then
        sed -nE 's/^deb (.*)$/deb-src \1/p' /etc/apt/sources.list |
            "${sudo[@]}" tee /etc/apt/sources.list.d/fixora-src.list >/dev/null
    fi
    apt_locked_update
}

version_of() { dpkg-query -W -f='${Version}' "$1"; }
no_epoch() { echo "${1#*:}"; }

install_packages

# The Windows build uses the versions Debian ships to the Linux build.
qt_version=$(version_of qt6-base-dev)
sqlite_version=$(version_of libsqlite3-dev 2>/dev/null || apt-cache policy libsqlite3-dev | sed -n 's/ *Candidate: //p')
mariadb_version=$(version_of libmariadb-dev 2>/dev/null || apt-cache policy libmariadb-dev | sed -n 's/ *Candidate: //p')
gcc_version=$(version_of g++-mingw-w64-x86-64-posix)
# The main folder's key still names the MariaDB version, as the kept archives of it do,
# although Connector/C now has a folder of its own (an archive's copy of it is not used).
key="qt$(no_epoch "$qt_version")_sqlite$(no_epoch "$sqlite_version")_mariadb$(no_epoch "$mariadb_version")_mingw${gcc_version%%-*}_r$recipe"
connector_key="connector-c_mariadb$(no_epoch "$mariadb_version")_mingw${gcc_version%%-*}_r$connector_recipe"
root=${FIXORA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fixora-windows}
prefix=$root/$key
connector_prefix=$root/$connector_key

steps=(sqlite gtest)
[ "$with_qt" = 1 ] && steps+=(qt)
# $1 folder, then the steps that must have finished in it.
finished() {
    local folder=$1 step
    shift
    for step in "$@"; do [ -e "$folder/.stamps/$step" ] || return 1; done
}
complete() { finished "$prefix" "${steps[@]}"; }
connector_complete() { finished "$connector_prefix" mariadb; }
print_folders() {
    echo "$connector_prefix"
    echo "$prefix"
}

# $1 key: packs $root/$1 into $pack_to/$1.tar.xz and sets its line in SHA256SUMS.
pack_folder() {
    local name=$1
    log "packing $root/$name into $pack_to/$name.tar.xz"
    tar -cJf "$pack_to/$name.tar.xz.part" -C "$root" "$name"
    mv "$pack_to/$name.tar.xz.part" "$pack_to/$name.tar.xz"
    local sums=$pack_to/SHA256SUMS
    touch "$sums"
    grep -v "  $name.tar.xz\$" "$sums" >"$sums.part" || true
    (cd "$pack_to" && sha256sum "$name.tar.xz") >>"$sums.part"
    mv "$sums.part" "$sums"
    echo "$pack_to/$name.tar.xz"
}
if [ -n "$pack_to" ]; then
    if ! complete || ! connector_complete; then
        log "$prefix or $connector_prefix is not complete: run deps.sh first"
        exit 1
    fi
    mkdir -p "$pack_to"
    pack_folder "$key"
    pack_folder "$connector_key"
    exit 0
fi
if complete && connector_complete; then
    print_folders
    exit 0
fi

# Two runs on one cache (two checkouts, two sessions) would build into the same
# folders: one at a time, and the second finds the first one's result.
mkdir -p "$root"
exec 9>"$root/.deps.lock"
if ! flock -n 9; then
    log "waiting for another deps.sh on $root"
    flock 9
fi

# A kept archive of exactly one folder, packed after a complete run (deps.sh --pack),
# stands in for its cold build when its checksum matches.
#   FIXORA_WINDOWS_DEPS_ARCHIVES=DIR    DIR holds <key>.tar.xz and SHA256SUMS
# $1 the folder's key.
unpack_archive() {
    local name=$1 dir=${FIXORA_WINDOWS_DEPS_ARCHIVES:-}
    if [ -z "$dir" ]; then
        log "no archive folder given (FIXORA_WINDOWS_DEPS_ARCHIVES) for $name: building"
        return 1
    fi
    local archive=$dir/$name.tar.xz sums=$dir/SHA256SUMS
    if [ ! -e "$archive" ]; then
        log "no archive $name.tar.xz in $dir: building"
        return 1
    fi
    local expected actual
    expected=$(awk -v name="$name.tar.xz" '$2 == name || $2 == "*" name { print $1 }' "$sums" 2>/dev/null)
    actual=$(sha256sum "$archive" | cut -d' ' -f1)
    if [ -z "$expected" ] || [ "$expected" != "$actual" ]; then
        log "the checksum of $archive does not match $sums: building"
        return 1
    fi
    log "unpacking $archive"
    # Into a folder of its own first, so that a cut-off unpack never looks complete.
    local staging
    staging=$(mktemp -d "$root/.unpack-XXXXXX")
    if ! tar -xJf "$archive" -C "$staging" || [ ! -d "$staging/$name" ]; then
        rm -rf "$staging"
        log "$archive could not be unpacked: building"
        return 1
    fi
    rm -rf "${root:?}/$name"
    mv "$staging/$name" "$root/$name"
    rmdir "$staging"
}

# $1 the folder the next steps build into, $2 its key (naming their work folder).
folder=
work=
enter() {
    folder=$1
    work=$root/work-$2
    mkdir -p "$folder/.stamps" "$work"
}
done_step() { [ -e "$folder/.stamps/$1" ]; }
# $1 step, $2 what it was built from (collected into versions.txt).
mark() { echo "$2" >"$folder/.stamps/$1"; }

# $1 source package, $2 version wanted; extracts with Debian's patches into
# $work/<package>. Falls back to older versions the archive lists, since the
# newest one's source can be missing from a mirror for a while.
fetch_source() {
    local package=$1 wanted=$2 dir=$work/$1
    [ -e "$dir/.fetched" ] && return
    rm -rf "$dir"; mkdir -p "$dir"
    local versions
    versions=$( { echo "$wanted"; apt-cache showsrc "$package" | sed -n 's/^Version: //p'; } | awk '!seen[$0]++')
    local version
    for version in $versions; do
        log "fetching source $package=$version"
        if (cd "$dir" && apt-get source -q --download-only "$package=$version" >&2); then
            echo "$version" >"$dir/.fetched"
            return
        fi
        rm -rf "${dir:?}"/*
    done
    log "no source of $package could be fetched"
    exit 1
}


cross_cmake() {
    cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DFIXORA_WINDOWS_DEPS="$folder" \
        -DCMAKE_BUILD_TYPE=Release "$@"
}

build_sqlite() {
    done_step sqlite && return
    log "SQLite"
    fetch_source sqlite3 "$sqlite_version"
    local dir=$work/sqlite3
    rm -rf "$dir/src" "$dir/amalgamation"
    (cd "$dir" && dpkg-source -x --no-check ./*.dsc src >/dev/null)
    # The amalgamation is made on the host (it needs tclsh), then compiled
    # with the compile-time options of Debian's own libsqlite3.
    mkdir -p "$dir/amalgamation"
    (cd "$dir/amalgamation" && ../src/configure -q >/dev/null && make -s sqlite3.c >/dev/null)
    local options
    options=$(sed -n '/^export CFLAGS +=/,/[^\\]$/p' "$dir/src/debian/rules" | grep -oE -- '-DSQLITE_[A-Z0-9_]+(=[0-9]+)?' | tr '\n' ' ')
    local cc=x86_64-w64-mingw32-gcc-posix
    # shellcheck disable=SC2086
    (cd "$dir/amalgamation" && $cc -O2 -fno-strict-aliasing $options -c sqlite3.c -o sqlite3.o &&
        x86_64-w64-mingw32-ar rcs libsqlite3.a sqlite3.o)
    mkdir -p "$folder/include" "$folder/lib/pkgconfig"
    cp "$dir/amalgamation/sqlite3.h" "$dir/amalgamation/libsqlite3.a" "$folder/lib/"
    mv "$folder/lib/sqlite3.h" "$folder/include/"
    cp "$dir/src/src/sqlite3ext.h" "$folder/include/" 2>/dev/null || true
    cat >"$folder/lib/pkgconfig/sqlite3.pc" <<PC
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (static, for Windows)
Version: ${sqlite_version%%-*}
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
    mark sqlite "sqlite3 $(cat "$dir/.fetched")"
}

build_mariadb() {
    done_step mariadb && return
    log "MariaDB Connector/C"
    fetch_source mariadb "$mariadb_version"
    local dir=$work/mariadb
    # Only the client library is needed from the server's source; Debian's
    # patches of this version touch none of it.
    rm -rf "$dir"/mariadb-*/
    (cd "$dir" && tar xzf ./*.orig.tar.gz --wildcards '*/libmariadb/*')
    local src
    src=$(echo "$dir"/mariadb-*/libmariadb)
    # The authentication plugins are built into the DLL, so nothing is
    # looked up in a plugin folder at connect time. caching_sha2_password and
    # sha256_password are left out: the program registers its own (a plugin
    # built in would win over a registered one without a word).
    local plugin plugins=()
    for plugin in MYSQL_NATIVE_PASSWORD DIALOG CLIENT_ED25519 AUTH_GSSAPI_CLIENT \
        MYSQL_OLD_PASSWORD MYSQL_CLEAR_PASSWORD PVIO_NPIPE PVIO_SHMEM; do
        plugins+=("-DCLIENT_PLUGIN_$plugin=STATIC")
    done
    for plugin in CACHING_SHA2_PASSWORD SHA256_PASSWORD; do
        plugins+=("-DCLIENT_PLUGIN_$plugin=OFF")
    done
    rm -rf "$dir/build"
    cross_cmake -S "$src" -B "$dir/build" -DCMAKE_INSTALL_PREFIX="$folder" \
        -DWITH_UNIT_TESTS=OFF -DWITH_CURL=OFF -DCLIENT_PLUGIN_REMOTE_IO=OFF \
        -DCLIENT_PLUGIN_ZSTD=OFF -DWITH_EXTERNAL_ZLIB=OFF \
        "${plugins[@]}" >"$dir/configure.log"
    cmake --build "$dir/build" -j"$jobs" -v >"$dir/build.log"
    if grep -qE 'caching_sha2_pw|sha256_pw' "$dir/build.log"; then
        log "Connector/C built caching_sha2_password or sha256_password in after all (see $dir/build.log)"
        exit 1
    fi
    cmake --install "$dir/build" >"$dir/install.log"
    local version
    version=$(sed -n 's/^#define MARIADB_PACKAGE_VERSION "\(.*\)"/\1/p' "$folder/include/mariadb/mariadb_version.h")
    mkdir -p "$folder/lib/pkgconfig"
    cat >"$folder/lib/pkgconfig/libmariadb.pc" <<PC
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib/mariadb
includedir=\${prefix}/include/mariadb

Name: libmariadb
Description: MariaDB Connector/C (for Windows)
Version: $version
Libs: -L\${libdir} -llibmariadb
Cflags: -I\${includedir}
PC
    mark mariadb "mariadb $(cat "$dir/.fetched") (Connector/C $version)"
}

# GoogleTest from Debian's googletest package, for the core's tests.
build_gtest() {
    done_step gtest && return
    log "GoogleTest"
    local dir=$work/gtest
    cross_cmake -S /usr/src/googletest -B "$dir" -DCMAKE_INSTALL_PREFIX="$folder" \
        -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON >"$dir.configure.log"
    cmake --build "$dir" -j"$jobs" >"$dir.build.log"
    cmake --install "$dir" >"$dir.install.log"
    mark gtest "googletest $(version_of googletest)"
}

# Debian's qtbase source leaves out the Wintab headers that the windows
# platform plugin's tablet support includes. Wine's own headers (LGPL) with
# the three Wine macros they expect stand in for them.
wintab_headers() {
    local target=$1 deb
    mkdir -p "$target" "$work/wine-dev"
    deb=$(echo "$work"/wine-dev/libwine-dev_*.deb)
    if [ ! -e "$deb" ]; then
        (cd "$work/wine-dev" && apt-get download -q libwine-dev >&2)
        deb=$(echo "$work"/wine-dev/libwine-dev_*.deb)
    fi
    dpkg-deb --fsys-tarfile "$deb" | tar x -C "$work/wine-dev" \
        ./usr/include/wine/wine/windows/wintab.h ./usr/include/wine/wine/windows/pktdef.h
    cp "$work/wine-dev/usr/include/wine/wine/windows/pktdef.h" "$target/pktdef.h"
    cp "$work/wine-dev/usr/include/wine/wine/windows/wintab.h" "$target/wine_wintab.h"
    cat >"$target/wintab.h" <<'H'
#pragma once
#include <windows.h>
#ifndef WINELIB_NAME_AW
#  ifdef UNICODE
#    define WINELIB_NAME_AW(name) name##W
#  else
#    define WINELIB_NAME_AW(name) name##A
#  endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#  define API WINAPI
#endif
#include "wine_wintab.h"
H
}

build_qt() {
    done_step qt && return
    log "Qt (qtbase): about 45 minutes on 2 cores"
    fetch_source qt6-base "$qt_version"
    local dir=$work/qt6-base
    if [ ! -e "$dir/src/.extracted" ]; then
        rm -rf "$dir/src"
        (cd "$dir" && dpkg-source -x --no-check ./*.dsc src >/dev/null)
        touch "$dir/src/.extracted"
    fi
    wintab_headers "$dir/src/src/3rdparty/wintab"
    # Only what the wizard and its tests use; every feature is fixed here,
    # before the first build (changing one later rebuilds most of Qt).
    cross_cmake -S "$dir/src" -B "$dir/build" -DCMAKE_INSTALL_PREFIX="$folder/qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
        -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON \
        -DFEATURE_style_windowsvista=ON \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF \
        >"$dir/configure.log" 2>&1
    cmake --build "$dir/build" -j"$jobs" >"$dir/build.log" 2>&1
    cmake --install "$dir/build" >"$dir/install.log" 2>&1
    mark qt "qt6-base $(cat "$dir/.fetched")"
}

# Qt, SQLite and GoogleTest: the kept archive's folder.
if ! complete && ! { unpack_archive "$key" && complete; }; then
    enter "$prefix" "$key"
    add_source_lines
    build_sqlite
    build_gtest
    if [ "$with_qt" = 1 ]; then build_qt; fi
    {
        for step in "${steps[@]}"; do cat "$prefix/.stamps/$step"; done
        echo "mingw-w64 g++ $gcc_version"
    } >"$prefix/versions.txt"
    # The Qt sources are kept until Qt is built (--core leaves it for later).
    if [ "$with_qt" = 1 ]; then rm -rf "$work"; fi
fi
# Connector/C: a few minutes from its source.
if ! connector_complete && ! { unpack_archive "$connector_key" && connector_complete; }; then
    enter "$connector_prefix" "$connector_key"
    add_source_lines
    build_mariadb
    {
        cat "$connector_prefix/.stamps/mariadb"
        echo "mingw-w64 g++ $gcc_version"
    } >"$connector_prefix/versions.txt"
    rm -rf "$work"
fi
print_folders
