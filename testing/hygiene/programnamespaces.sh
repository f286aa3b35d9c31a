#!/usr/bin/env bash
# Fails when a library of one program defines a symbol outside that program's namespace.
# Both programs' libraries are linked together into some tests (and could be into one
# program); a class of the same name in both would break the one-definition rule there,
# silently: the linker keeps one of the two vtables.
#   programnamespaces.sh NAMESPACE LIBRARY... [-- NAMESPACE LIBRARY...]
set -euo pipefail

status=0
check() {
    local namespace=$1
    shift
    # Strong definitions only: weak ones are the inline code of Qt's and the standard
    # library's headers, which every program carries.
    local strays
    strays=$(nm -C --defined-only --extern-only "$@" |
        awk 'NF >= 3 && $2 !~ /^[VWvwuU]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' |
        sed -E 's/^(vtable for|typeinfo for|typeinfo name for|VTT for|guard variable for|non-virtual thunk to) //' |
        grep -vE "^${namespace}::" | sort -u || true)
    if [ -n "$strays" ]; then
        echo "defined outside namespace ${namespace}:" >&2
        echo "$strays" >&2
        status=1
    fi
}

arguments=("$@")
start=0
for ((index = 0; index <= ${#arguments[@]}; index++)); do
    if [ "$index" -eq "${#arguments[@]}" ] || [ "${arguments[index]}" = "--" ]; then
        check "${arguments[@]:start:index-start}"
        start=$((index + 1))
    fi
done
exit "$status"
