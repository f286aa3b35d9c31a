#!/usr/bin/env bash
# Fails when a C++ file is not laid out as .clang-format says; prints what would change.
#   scripts/checkformat.sh          check
#   scripts/checkformat.sh --fix    rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find quote eyes testing bench -name '*.cpp' -o -name '*.h')
fi
if [ "${1:-}" = --fix ]; then
    clang-format -i -- "${files[@]}"
else
    clang-format --dry-run --Werror -- "${files[@]}"
fi
