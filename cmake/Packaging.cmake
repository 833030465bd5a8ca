# A Debian package of the install tree: `cpack -G DEB` in the build folder.
# Its dependencies are computed from the programs' libraries by
# dpkg-shlibdeps (package dpkg-dev), not listed by hand.
set(CPACK_PACKAGE_NAME zenthar)
set(CPACK_PACKAGE_VENDOR "The Zenthar developers")
set(CPACK_PACKAGE_CONTACT "The Zenthar developers <zenthar@users.noreply.github.com>")
# No Homepage field: the project has no web page of its own to point at yet.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated OpenGL scene of a sphere that comes apart")
set(CPACK_PACKAGE_DESCRIPTION
  "Zenthar shows an animated OpenGL scene in one window: a lit sphere of 98
coloured tiles travels round an orbit; one tile at a time comes loose, flies
off tumbling, flies back and re-attaches, and then the cycle begins again.

It also runs as a screensaver, in xscreensaver and in MATE's screensaver.
The package also holds zenthar-frames, which renders chosen frames of the
scene headless and writes them as PNG files.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The view draws through EGL's surfaceless platform, which only Mesa's EGL
# offers, with a DRI driver behind it: no library of ours links either.
# --fps loads FreeType itself, and only then (and fontconfig, which the
# window mode's program links).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri, libfreetype6")
# Qt's Wayland plug-in is a package of its own and no library dependency:
# without it a Wayland session shows the program through XWayland, if at all.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# A hack of xscreensaver's and a theme of MATE's screensaver, for either.
set(CPACK_DEBIAN_PACKAGE_ENHANCES "xscreensaver, mate-screensaver")

include(CPack)
