#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Zenthar
# need, or only the packages named as arguments. Safe to run again; uses
# sudo when not run as root.
set -eu

packages="
  cmake ninja-build g++ pkg-config git
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libglx-mesa0 libgl1-mesa-dri
  qt6-base-dev libx11-dev libxext-dev libxfixes-dev libfontconfig-dev libfreetype-dev
  libpng-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xserver-xephyr xdotool fonts-dejavu-core fonts-noto-mono xscreensaver xscreensaver-gl-extra
  qt6-wayland weston
  libwayland-dev wayland-protocols sway grim wtype
  dbus libglib2.0-bin dconf-gsettings-backend
  desktop-file-utils appstream mandoc man-db dpkg-dev x11-utils librsvg2-bin
  libxml2-utils lintian file
  clang libclang-rt-14-dev clang-format
"
# Without what they recommend: for kwin-wayland and plasma-workspace that is
# much of a desktop, hundreds of packages. The tests need the compositor, and
# for the Plasma wallpaper plasmashell with its desktop shell, the activity
# manager it waits for, qdbus to script it and spectacle to photograph it;
# the wallpaper's QML module builds on Qt 5 Quick. mate-screensaver would
# bring a power manager the tests do without, phoc a phone's shell.
lean_packages="kwin-wayland mate-screensaver phoc
  plasma-workspace plasma-desktop kactivitymanagerd kde-spectacle qdbus-qt5 qtchooser qtwayland5
  qtdeclarative5-dev"
# Packages named on the command line take the place of both lists: the
# Windows scripts ask for theirs this way.
if [ $# -gt 0 ]; then
    packages="$*"
    lean_packages=""
fi

# Those of the packages given that are not installed, each after a space.
not_installed() {
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            printf ' %s' "$package"
    done
}
# shellcheck disable=SC2086
missing=$(not_installed $packages)
# shellcheck disable=SC2086
lean_missing=$(not_installed $lean_packages)
[ -n "$missing$lean_missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
    run() { "$@"; }
elif command -v sudo >/dev/null 2>&1; then
    run() { sudo "$@"; }
else
    echo "install-deps: missing packages:$missing$lean_missing (run as root or install sudo)" >&2
    exit 1
fi
echo "install-deps: installing$missing$lean_missing"
run apt-get update -qq
# shellcheck disable=SC2086
[ -z "$missing" ] || run env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
# shellcheck disable=SC2086
[ -z "$lean_missing" ] ||
    run env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        $lean_missing
