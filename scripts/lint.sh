#!/usr/bin/env bash
# Runs clang-tidy, with the checks .clang-tidy names, over the programs' own sources (not the
# tests, the benchmarks or the picture generators); any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/lint
# The programs alone: clang-tidy needs their compile commands and the headers moc and
# configure_file generate, nothing of the tests.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" --target aphorel glowerbox
mapfile -t sources < <(find quote eyes -name '*.cpp' -not -path '*/tests/*' -not -path '*/benchmarks/*' \
    -not -path '*/generator/*' | sort)
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${sources[@]/#/$PWD/}"
