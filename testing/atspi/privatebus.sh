#!/bin/sh
# Runs a test on a D-Bus session bus of its own, as a desktop session gives its programs one,
# so that the accessibility bus the session bus starts for it is the test's own as well: it
# gets a runtime folder of its own for its socket, and no DISPLAY, on whose root window it
# would otherwise note its address for every program of the developer's own desktop.
#
# NO_AT_BRIDGE keeps GTK programs off the accessibility bus. XSession starts the window
# manager apart from any session bus, so xfwm4 and metacity (GTK programs) start one of their
# own and an accessibility bus for it, and note that bus on the test's X server, where Qt
# programs look first: they would serve their windows there, out of the test's sight.
runtime=$(mktemp -d) || exit 1
env -u DISPLAY -u AT_SPI_BUS_ADDRESS -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" NO_AT_BRIDGE=1 \
    dbus-run-session -- "$@"
status=$?
rm -rf "$runtime"
exit $status
