# Package lists shared by ./run and ./test.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxcb1-dev libxcb-xinput-dev libxcb-sync-dev libxcb-shape0-dev libx11-dev
                libacl1-dev libattr1-dev   # a rewritten settings file keeps its ACL and extended attributes
                libwayland-dev libxcb-res0-dev   # is a Wayland display there; whose is the single-copy selection
                fonts-liberation fonts-liberation2 fonts-dejavu-core)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool xclip
               xautomation x11-utils x11-xserver-utils x11-apps desktop-file-utils appstream appstream-util
               lintian man-db   # the package's checker; man's own checks of the manual pages
               clang libclang-rt-14-dev dpkg-dev file imagemagick libxcb-xtest0-dev libxcb-damage0-dev
               openbox util-linux   # setpriv: the file tests run the viewer as an ordinary user
               fusefat dosfstools   # the file tests' FAT through FUSE
               libatspi2.0-dev at-spi2-core dbus-daemon dbus-bin   # the screen-reader tests
               qt6-gtk-platformtheme   # GTK's theme, which GNOME desktops give Qt programs
               orca speech-dispatcher   # Orca itself in the screen-reader tests, speaking to nothing
               clang-format         # the layout check
               qt6-wayland weston xwayland mutter)   # the viewer on headless Wayland compositors
# ./test --desktops only: the other window managers the programs are tried under.
DESKTOP_PACKAGES=(xfwm4 metacity dbus-x11)   # dbus-x11: xfwm4 reads its settings over a session bus it starts
# bench/run only: the fortune xmessage shows, and the profilers the figures were checked with.
BENCH_PACKAGES=(fortune-mod fortunes-min heaptrack linux-perf valgrind)
# ./test --reproducible only: what builds and checks the package, and what shows two packages' differences.
PACKAGE_PACKAGES=(dpkg-dev lintian diffoscope-minimal)
# ./test --lint only: the static analyser.
LINT_PACKAGES=(clang-tidy)
