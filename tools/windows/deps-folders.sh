# shellcheck shell=bash
# Sourced from the checkout's top: windows_deps (windows_core_deps: without Qt) runs
# deps.sh and exports the two folders it prints last, for the CMake presets, the
# toolchain file and wine-run.sh:
#   FIXORA_WINDOWS_CONNECTOR_C   MariaDB Connector/C (a step and a key of its own)
#   FIXORA_WINDOWS_DEPS          Qt, SQLite and GoogleTest (the kept archive's folder)
windows_deps() { windows_deps_of; }
windows_core_deps() { windows_deps_of --core; }
windows_deps_of() {
    local folders
    folders=$(tools/windows/deps.sh "$@" | tail -n 2)
    FIXORA_WINDOWS_CONNECTOR_C=$(sed -n 1p <<<"$folders")
    FIXORA_WINDOWS_DEPS=$(sed -n 2p <<<"$folders")
    export FIXORA_WINDOWS_CONNECTOR_C FIXORA_WINDOWS_DEPS
}

# $1 preset, $2 its build folder. A build folder configured with another Connector/C
# folder is configured afresh: pkg-config's answers stay in CMake's cache otherwise.
windows_configure() {
    local cached fresh=()
    cached=$(sed -n 's/^FIXORA_WINDOWS_CONNECTOR_C:[A-Z]*=//p' "$2/CMakeCache.txt" 2>/dev/null || true)
    [ -e "$2/CMakeCache.txt" ] && [ "$cached" != "$FIXORA_WINDOWS_CONNECTOR_C" ] && fresh=(--fresh)
    cmake --preset "$1" "${fresh[@]}" >/dev/null
}
