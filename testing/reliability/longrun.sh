#!/usr/bin/env bash
# Runs the desktop eyes for a long time under a private Xvfb while a user plays with them:
# the pointer moves like a mouse and rests, the menu opens and closes, the name plate is toggled
# and the information sheet is opened and cancelled, over and over. Then "E&xit".
#
#   longrun.sh GLOWERBOX SECONDS [MAX_GROWTH_KB]
#
# Prints the resident memory (VmRSS) it samples every few seconds and fails when the program
# dies, does not end with code 0 at "E&xit", or a sanitizer reports anything (an ASan build
# writes its reports to the log folder, leaks included). With MAX_GROWTH_KB it also fails when
# resident memory grows by more than that after the warm-up (the first fifth of the run).
set -euo pipefail

program=$(realpath "${1:?glowerbox path}")
duration=${2:?seconds}
maxGrowthKb=${3:-}

work=$(mktemp -d)
server=
eyes=
cleanup() {
    [ -n "$eyes" ] && kill -KILL "$eyes" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for report in "$work"/asan.*; do
        [ -e "$report" ] && head -60 "$report" >&2
    done
    exit 1
}

# A free display of our own: the server prints the number it took.
exec 5>"$work/display"
Xvfb -displayfd 5 -noreset -nolisten tcp -screen 0 1024x768x24 2>"$work/xvfb.log" &
server=$!
exec 5>&-
for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    sleep 0.1
done
grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
# Reports go to files; a small quarantine keeps freed memory from passing for growth.
export ASAN_OPTIONS="log_path=$work/asan:detect_leaks=1:quarantine_size_mb=8:abort_on_error=0"
export UBSAN_OPTIONS="log_path=$work/asan:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-suppressions.txt:print_suppressions=0"
# The sheet's button would open order.txt with the desktop's viewer; there is none here.
export PATH="$work/bin:$PATH"
mkdir -p "$work/bin" && printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open" && chmod +x "$work/bin/xdg-open"

caption="Glowerkin '95"
windowsShown() { xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | wc -l; }
waitFor() { # condition, seconds
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}
rssKb() { awk '/^VmRSS:/ { print $2 }' "/proc/$eyes/status" 2>/dev/null || echo 0; }
alive() { kill -0 "$eyes" 2>/dev/null; }

xte "mousemove 300 300"
(cd "$work/cwd" && exec "$program") >"$work/stdout" 2>"$work/stderr" &
eyes=$!
waitFor '[ "$(windowsShown)" -ge 1 ]' 60 || fail "the eyes window did not appear: $(cat "$work/stderr")"
# The window opens with its top-left corner at the pointer; this point lies on the face.
face="395 400"

rightClickFace() {
    xte "mousemove $face"
    sleep 0.2
    xdotool click 3
    sleep 0.4
}

start=$SECONDS
warmupEnd=$((start + duration / 5))
samples=()
warmRss=0
lastSample=-100
cycles=0 menus=0 toggles=0 sheets=0
RANDOM=42
while [ $((SECONDS - start)) -lt "$duration" ]; do
    alive || fail "the program died after $((SECONDS - start)) s"
    cycles=$((cycles + 1))

    # The pointer wanders like a mouse, then rests long enough for the eyes to glance aside.
    for _ in 1 2 3 4 5 6; do
        xte "mousemove $((RANDOM % 1024)) $((RANDOM % 768))"
        sleep 0.15
    done
    sleep $((1 + RANDOM % 3))

    case $((cycles % 4)) in
    0) rightClickFace; xdotool key Escape; menus=$((menus + 1)) ;;
    1) rightClickFace; xdotool key p; toggles=$((toggles + 1)) ;;
    2 | 3)
        rightClickFace
        xdotool key a
        if waitFor '[ "$(windowsShown)" -ge 2 ]' 30; then
            sleep 0.5
            xdotool key ctrl+Tab
            sleep 0.3
            xdotool key Escape
            waitFor '[ "$(windowsShown)" -le 1 ]' 30 || fail "the sheet did not close on Escape"
            sheets=$((sheets + 1))
        else
            fail "the sheet did not open (cycle $cycles)"
        fi
        ;;
    esac

    now=$((SECONDS - start))
    if [ $((now - lastSample)) -ge 10 ]; then
        lastSample=$now
        rss=$(rssKb)
        samples+=("${now}s:${rss}")
        if [ "$warmRss" -eq 0 ] && [ $SECONDS -ge $warmupEnd ]; then
            warmRss=$rss
        fi
    fi
done
alive || fail "the program died at the end of the run"
endRss=$(rssKb)
[ "$warmRss" -eq 0 ] && warmRss=$endRss

# "E&xit" from the menu; the program ends by itself with code 0 (and LeakSanitizer looks).
rightClickFace
xdotool key x
exitCode=
for _ in $(seq 600); do
    alive || break
    sleep 0.1
done
if alive; then
    fail "the program did not end after E&xit"
fi
wait "$eyes" && exitCode=0 || exitCode=$?
eyes=

echo "glowerbox long run: ${duration} s, ${cycles} cycles: ${menus} menus dismissed, ${toggles} plate toggles, ${sheets} sheets opened and cancelled"
echo "VmRSS samples (kB): ${samples[*]}"
echo "VmRSS after warm-up ${warmRss} kB, at the end ${endRss} kB, growth $((endRss - warmRss)) kB"
echo "exit code ${exitCode}"

[ "$exitCode" -eq 0 ] || fail "E&xit ended the program with code $exitCode; stderr: $(tail -20 "$work/stderr")"
if compgen -G "$work/asan.*" >/dev/null; then
    fail "the sanitizers reported errors or leaks"
fi
if [ -n "$maxGrowthKb" ] && [ $((endRss - warmRss)) -gt "$maxGrowthKb" ]; then
    fail "resident memory grew by $((endRss - warmRss)) kB after the warm-up (allowed ${maxGrowthKb} kB)"
fi
echo "no sanitizer reports"
