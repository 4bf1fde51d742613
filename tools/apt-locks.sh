# shellcheck shell=bash
# Sourced by tools/setup.sh and tools/windows/deps.sh: apt that waits for another apt
# instead of failing at once. A fresh desktop's automatic updates (apt-daily's list
# update, unattended-upgrades) hold apt's and dpkg's locks for minutes after boot.
#   apt_update PREFIX...       apt-get update, after the package lists' lock is free
#   "${apt_lock_options[@]}"   for apt-get install: dpkg's lock is waited for by apt itself
# PREFIX is what runs apt-get (sudo, env VAR=...). FIXORA_APT_LOCK_TIMEOUT (seconds,
# default 600) bounds each wait; after it apt's own error says who holds the lock.
apt_lock_timeout=${FIXORA_APT_LOCK_TIMEOUT:-600}
# shellcheck disable=SC2034 # for the scripts that source this
apt_lock_options=(-o "DPkg::Lock::Timeout=$apt_lock_timeout")

# True while some process holds (or waits for) a lock on the file $1. apt and dpkg take
# fcntl locks, which flock(1) does not see; /proc/locks lists them by the file's inode.
apt_lock_held() {
    local inode
    inode=$(stat -c %i "$1" 2>/dev/null) || return 1
    awk -v inode="$inode" '{ n = split($(NF - 2), id, ":"); if (id[n] == inode) held = 1 }
        END { exit !held }' /proc/locks
}

# apt-get update has no lock timeout of its own: it fails when another apt has the
# package lists. Waits while the lock is held, and tries again when another apt took it
# between the look and the start.
apt_update() {
    local waited
    for _ in 1 2 3; do
        waited=0
        while apt_lock_held /var/lib/apt/lists/lock && [ "$waited" -lt "$apt_lock_timeout" ]; do
            [ "$waited" = 0 ] && echo "Another apt (the system's automatic updates?) is updating the package lists: waiting up to ${apt_lock_timeout} s" >&2
            sleep 5
            waited=$((waited + 5))
        done
        "$@" apt-get update -q && return 0
        apt_lock_held /var/lib/apt/lists/lock || return 1
    done
    return 1
}
