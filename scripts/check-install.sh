#!/bin/sh
# Checks what a user installs: installs the build (./build, or the folder
# given) into a scratch prefix, runs the desktop ecosystem's own validators on
# the desktop entry, the AppStream metainfo, the manual pages and the
# screensaver hack's settings (any warning fails), starts the installed
# program from its desktop entry on a private Xvfb, and builds the Debian
# package, inspects it and runs lintian on it. Installs what it needs.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
app_id=io.github.zenthar.Zenthar

scripts/install-deps.sh
cmake --build "$build"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "check-install: $*" >&2
    exit 1
}

# Runs a checker; it must succeed and print nothing.
quiet() {
    out=$("$@" 2>&1) || fail "$* failed: $out"
    [ -z "$out" ] || fail "$* warns: $out"
}

prefix="$work/usr"
echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
share="$prefix/share"
desktop="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"
hack_xml="$share/xscreensaver/config/zenthar.xml"
hack="$prefix/libexec/xscreensaver/zenthar"
mate_theme="$share/applications/screensavers/zenthar.desktop"
for file in "$prefix/bin/zenthar" "$prefix/bin/zenthar-frames" "$desktop" "$metainfo" "$mate_theme" \
    "$share/man/man1/zenthar.1.gz" "$share/man/man1/zenthar-frames.1.gz" \
    "$share/doc/zenthar/copyright" "$share/doc/zenthar/changelog.gz" "$hack_xml" \
    "$share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [ -f "$file" ] || fail "not installed: $file"
done
# The daemon runs hacks from its own folder: a link there, relative so that
# it holds wherever the tree goes.
[ -L "$hack" ] || fail "not a link: $hack"
case "$(readlink "$hack")" in /*) fail "$hack links to an absolute path" ;; esac
[ "$(readlink -f "$hack")" = "$(readlink -f "$prefix/bin/zenthar")" ] ||
    fail "$hack does not lead to the program"
for size in 16 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ -f "$png" ] || fail "not installed: $png"
    # Width and height, big-endian, at bytes 16 to 23 of a PNG.
    # shellcheck disable=SC2046
    set -- $(od -An -tu1 -j16 -N8 "$png")
    [ "$(($3 * 256 + $4)) $(($7 * 256 + $8))" = "$size $size" ] ||
        fail "$png is not $size x $size pixels"
done

# groff's warnings on the page as man formats it; the page itself is dropped.
man_lint() {
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" >/dev/null
}

echo "== validators"
quiet desktop-file-validate "$desktop"
# Screensaver is the category MATE's screensaver lists, and no main one of
# a menu's: the hint that says so is the form the packaged hacks have too.
# The daemon runs only commands from the hack folders it knows.
quiet desktop-file-validate --no-hints "$mate_theme"
grep -qx "Exec=$hack --root" "$mate_theme" || fail "$mate_theme does not run $hack --root"
# --strict fails on anything above a pedantic hint; the tree check also
# looks for the desktop entry and icon the metainfo names.
appstreamcli validate --no-net --strict "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
appstreamcli validate-tree --no-net --strict "$work" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/appstream.log")"
for page in "$share"/man/man1/*.1.gz; do
    quiet mandoc -T lint -W all "$page"
    quiet man_lint "$page"
done
# The hack's settings as xscreensaver reads them: well-formed, the hack's own
# name (the settings dialog matches the file to the program by it), a label,
# the option that draws on the screensaver's window, a description, and the
# settings with the options they add: the frame rate as the delay between
# frames, starting at the program's own, the message panel and the frame
# rate over the scene.
quiet xmllint --noout "$hack_xml"
xpath() {
    xmllint --xpath "$1" "$hack_xml" 2>/dev/null || true
}
[ "$(xpath 'string(/screensaver/@name)')" = zenthar ] || fail "$hack_xml: name is not zenthar"
[ -n "$(xpath 'string(/screensaver/@_label)')" ] || fail "$hack_xml: no label"
[ "$(xpath 'string(/screensaver/@gl)')" = yes ] || fail "$hack_xml: not marked as OpenGL"
[ "$(xpath 'count(/screensaver/command)')" = 1 ] || fail "$hack_xml: not one command"
[ "$(xpath 'string(/screensaver/command/@arg)')" = --root ] ||
    fail "$hack_xml: the command does not draw on the screensaver's window (--root)"
delay='/screensaver/number[@id="delay"]'
[ "$(xpath "string($delay/@type)")" = slider ] || fail "$hack_xml: no frame rate slider"
[ "$(xpath "string($delay/@arg)")" = "--delay %" ] ||
    fail "$hack_xml: the frame rate slider does not add --delay"
[ "$(xpath "string($delay/@_label)")" = "Frame rate" ] || fail "$hack_xml: the frame rate's label"
# Inverted: the slider's high end is the shortest delay, the fastest rate.
[ "$(xpath "string($delay/@convert)")" = invert ] ||
    fail "$hack_xml: the frame rate slider is not inverted"
[ "$(xpath "concat($delay/@low, ' ', $delay/@high, ' ', $delay/@default)")" = "0 100000 50000" ] ||
    fail "$hack_xml: the frame rate slider is not 0 to 100000 starting at the program's 50000"
[ "$(xpath 'string(/screensaver/boolean[@id="message"]/@arg-set)')" = --message ] ||
    fail "$hack_xml: no setting that adds --message"
[ "$(xpath 'string(/screensaver/boolean[@id="message"]/@_label)')" = "Show the message panel" ] ||
    fail "$hack_xml: the message setting's label"
# The frame rate's setting as every hack writes it, so the dialog shows it alike.
[ "$(xpath 'string(/screensaver/boolean[@id="showfps"]/@arg-set)')" = --fps ] ||
    fail "$hack_xml: no setting that adds --fps"
[ "$(xpath 'string(/screensaver/boolean[@id="showfps"]/@_label)')" = "Show frame rate" ] ||
    fail "$hack_xml: the frame rate setting's label"
[ -n "$(xpath 'normalize-space(/screensaver/_description)')" ] || fail "$hack_xml: no description"
# Nothing the dialog would not know: only the elements and attributes it reads.
unknown=$(xpath '//*[not(self::screensaver or self::command or self::number or self::boolean or
    self::_description)]')
[ -z "$unknown" ] || fail "$hack_xml: elements xscreensaver does not read: $unknown"

echo "== the Plasma wallpaper"
# Where Plasma 5 finds it: the package under the data folder, named by its
# id, and the QML module it imports in Qt 5's QML folder under the prefix.
wallpaper="$share/plasma/wallpapers/io.github.zenthar.wallpaper"
qt5_qml=$(qmake -qt=qt5 -query QT_INSTALL_QML)
module="$prefix${qt5_qml#/usr}/io/github/zenthar/plasma"
for file in "$wallpaper/metadata.json" "$wallpaper/contents/ui/main.qml" \
    "$wallpaper/contents/ui/config.qml" "$wallpaper/contents/config/main.xml" \
    "$module/qmldir" "$module/libzentharplasmaplugin.so"; do
    [ -f "$file" ] || fail "not installed: $file"
done
grep -q '"KPackageStructure": "Plasma/Wallpaper"' "$wallpaper/metadata.json" ||
    fail "$wallpaper/metadata.json is not a wallpaper's"
quiet xmllint --noout "$wallpaper/contents/config/main.xml"
# Plasma's own package tool reads its metadata and lists it, by its id, among
# the wallpapers.
XDG_DATA_DIRS="$share" kpackagetool5 --global --type Plasma/Wallpaper --list 2>/dev/null |
    grep -qx io.github.zenthar.wallpaper || fail "kpackagetool5 does not list the wallpaper"
# plasmashell is a Qt 5 program: a Qt 6 library in the module would be two
# Qt versions in one process.
! readelf -d "$module/libzentharplasmaplugin.so" | grep -q 'libQt6' ||
    fail "the QML module links Qt 6: $(readelf -d "$module/libzentharplasmaplugin.so" | grep libQt6)"

echo "== installed programs"
version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ -n "$version" ] || fail "no release in $metainfo"
[ "$("$prefix/bin/zenthar" --version)" = "zenthar $version" ] ||
    fail "zenthar --version does not say $version"
[ "$("$prefix/bin/zenthar-frames" --version)" = "zenthar-frames (Zenthar) $version" ] ||
    fail "zenthar-frames --version does not say $version"
"$prefix/bin/zenthar-frames" --size 64x48 --output "$work/frames" >/dev/null ||
    fail "zenthar-frames cannot write a frame"
[ -s "$work/frames/frame-0001.png" ] || fail "zenthar-frames wrote no frame"

echo "== the desktop entry's command on a private Xvfb"
# Xvfb picks a free display number itself and writes it to the pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r number <"$work/displayfd" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
mkdir -m 700 "$work/runtime"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = zenthar ] || fail "unexpected Exec line '$exec_line'"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u TRACE DISPLAY=":$number" \
    PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$share:/usr/share" \
    XDG_RUNTIME_DIR="$work/runtime" LIBGL_ALWAYS_SOFTWARE=1 \
    "$exec_line" >"$work/program.log" 2>&1 &
program_pid=$!
export DISPLAY=":$number"
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zenthar$' | head -n 1)
[ -n "$window" ] || fail "no window; the program said: $(cat "$work/program.log")"
xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the window is not shown"
# Desktops on X11 match the window to its menu entry by this class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
xprop -id "$window" WM_CLASS | grep -q ", \"$wm_class\"\$" ||
    fail "WM_CLASS is not '$wm_class': $(xprop -id "$window" WM_CLASS)"
# The 48-pixel picture is only in the icon theme, not in the program. xprop
# stops reading long properties early unless told otherwise.
xprop -len 100000000 -id "$window" _NET_WM_ICON | grep -q 'Icon (48 x 48)' ||
    fail "the window's icon is not the installed theme's"
xdotool windowfocus --sync "$window" key --delay 100 alt+f x
status=0
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "File > Exit ended with status $status: $(cat "$work/program.log")"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

echo "== Debian package"
(cd "$build" && cpack -G DEB >"$work/cpack.log") || fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(cd "$build" && ls "$PWD/zenthar_${version}_"*.deb)
dpkg-deb --field "$deb" Package Version Section Homepage Depends | tee "$work/fields"
grep -qx 'Package: zenthar' "$work/fields" || fail "package name"
grep -qx "Version: $version" "$work/fields" || fail "package version"
grep -qx 'Section: graphics' "$work/fields" || fail "package section"
# The project has no web page of its own yet: no address that leads nowhere.
! grep -q '^Homepage:' "$work/fields" || fail "package homepage: $(grep '^Homepage:' "$work/fields")"
sed -n 's/^Depends: //p' "$work/fields" | tr ',' '\n' | sed 's/^ *//; s/ .*//' >"$work/depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libglu1-mesa libegl1 libegl-mesa0 libgl1-mesa-dri \
    libpng16-16 libfontconfig1 libfreetype6 libc6; do
    grep -qx "$library" "$work/depends" || fail "Depends lacks $library"
done
# OpenGL itself: the vendor-neutral libOpenGL, or the older libGL.
grep -qx -e libopengl0 -e libgl1 "$work/depends" || fail "Depends lacks an OpenGL library"
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
(cd "$work" && find usr -type f -o -type l) | sed 's|^|/|' | sort >"$work/installed"
while read -r file; do
    grep -qx "$file" "$work/contents" || fail "$file is not in the package"
done <"$work/installed"
[ "$(grep -cv '/$' "$work/contents")" -eq "$(wc -l <"$work/installed")" ] ||
    fail "the package holds other files than the install tree: $(grep -v '/$' "$work/contents")"
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get cannot install the package: $(cat "$work/apt.log")"
# Errors and warnings fail; lintian's notes on running as root go to stderr.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>"$work/lintian.err" ||
    fail "lintian: $(cat "$work/lintian.log" "$work/lintian.err")"
! grep -q '^[EW]: ' "$work/lintian.log" || fail "lintian: $(cat "$work/lintian.log")"
echo "check-install: all good ($deb)"
