#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages, when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsqlite3-dev sqlite3
    libmariadb-dev mariadb-server mariadb-client
    googletest libgtest-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
    qt6-translations-l10n  # Qt's own texts in Polish
    libxml2-utils util-linux
    time valgrind  # bench/run.sh: the export's peak memory; --callgrind
    strace  # fault tests: the import file is synced before it takes its name
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
# The tests start their own MariaDB server; the package must not start the system one.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive RUNLEVEL=1 apt-get install -y -q --no-install-recommends "${missing[@]}"
