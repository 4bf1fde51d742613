#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages, when missing.
#   tools/setup.sh             everything: the build, the tests, the Linux package
#   tools/setup.sh --wizard    only what building and running the wizard needs
# The Windows side installs its own (tools/windows/deps.sh).
set -euo pipefail
# shellcheck source=apt-locks.sh
. "$(dirname "$0")/apt-locks.sh"

# The wizard: its build, the demo database, Qt's window plugins and Polish texts.
packages=(
    build-essential cmake ninja-build pkg-config
    libsqlite3-dev sqlite3
    libmariadb-dev libssl-dev  # libssl-dev: SHA-256 of the MySQL logins (libcrypto)
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
    qt6-translations-l10n  # Qt's own texts in Polish
)
if [ "${1:-}" != --wizard ]; then
    packages+=(
        mariadb-server mariadb-client  # the tests' private server
        googletest libgtest-dev
        libxml2-utils util-linux
        time valgrind  # bench/run.sh: the export's peak memory; --callgrind
        strace  # fault tests: the import file is synced before it takes its name
        dpkg-dev file  # cpack's package dependencies (dpkg-shlibdeps)
        clang-format shellcheck  # the format check and the shell scripts' lint
    )
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
apt_update "${sudo[@]}"
# The tests start their own MariaDB server; the package must not start the system one.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive RUNLEVEL=1 apt-get install -y -q --no-install-recommends \
    "${apt_lock_options[@]}" "${missing[@]}"
