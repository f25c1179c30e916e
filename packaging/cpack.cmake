# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the suite (cpack -G DEB in the build folder).
# Its dependencies come from the binaries (dpkg-shlibdeps), plus what the
# binaries load at run time without linking it.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "varnel-suite")
set(CPACK_PACKAGE_VENDOR "Varnel developers")
set(CPACK_PACKAGE_CONTACT "Varnel developers <varnel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chrono Trigger ROM editors: enemies, characters, shops, dialogue text")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnel developers <varnel@example.org>")
# The summary above becomes the first line; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Four small desktop programs for the ROM image of the Super Nintendo game
Chrono Trigger (.SMC with a copier header, or headerless .sfc): Varnel
edits the enemies' stats and rewards, Varnel_Char the party's stats,
equipment, money and item strengths, Quillop the shops' item lists, and
Varnel_Text turns typed dialogue into the game's text tokens for entry in
a hex editor. Each editor writes only the bytes you change.")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11/Wayland platform plugins are loaded, not linked, and the windows
# name the DejaVu fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "varnel-suite")
include(CPack)
