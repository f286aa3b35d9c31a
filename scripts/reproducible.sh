#!/usr/bin/env bash
# Builds the Debian package a user builds (Release, without the tests) twice, in two folders and
# with a little else changed between them, and compares the two packages byte for byte; then
# lets lintian, at its strictest, look at it. Any difference or tag fails.
set -euo pipefail
cd "$(dirname "$0")/.."
work=build/reproducible
rm -rf "$work"

# Each build compiles for itself: a compiler cache would hand the second build the first
# one's objects.
unset CMAKE_CXX_COMPILER_LAUNCHER SOURCE_DATE_EPOCH
export CCACHE_DISABLE=1

# build <folder> <umask> <time zone> <locale>: the package, built in the folder. cpack gives
# the package's own three members the permissions the umask leaves, so it runs with Debian's
# 022, as the documented command does.
build() {
    local folder=$1
    (
        umask "$2"
        export TZ=$3 LC_ALL=$4
        cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$folder"
        cd "$folder" && umask 022 && cpack -G DEB >/dev/null
    )
}
build "$work/first" 0022 UTC C.UTF-8
# A longer path, another umask, time zone and character set, and a later time.
build "$work/second/of/the/same/release" 0002 America/St_Johns C

packages=("$work"/first/*.deb "$work"/second/of/the/same/release/*.deb)
if ! cmp "${packages[@]}"; then
    echo "The two builds made different packages:" >&2
    diffoscope --text - "${packages[@]}" >&2 || true
    exit 1
fi
echo "Both builds made the same package, byte for byte: ${packages[0]##*/}"
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "${packages[0]}"
echo "lintian finds nothing to say about it."
