#!/bin/sh
# Runs a test on a D-Bus session bus of its own, as a desktop session gives its programs one,
# so that the accessibility bus the session bus starts for it is the test's own as well: it
# gets a runtime folder of its own for its socket, and no DISPLAY, on whose root window it
# would otherwise note its address for every program of the developer's own desktop.
runtime=$(mktemp -d) || exit 1
env -u DISPLAY -u AT_SPI_BUS_ADDRESS -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$@"
status=$?
rm -rf "$runtime"
exit $status
