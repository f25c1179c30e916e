#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a built tree into <build>/deb-check (where
# check_lintian.sh finds it) and checks its control fields and contents.
#   check_deb.sh <build folder> <version>
set -euo pipefail
build=${1:?usage: check_deb.sh <build folder> <version>}
version=${2:?usage: check_deb.sh <build folder> <version>}
here=$(cd "$(dirname "$0")" && pwd)
out=$build/deb-check
rm -rf "$out"
mkdir -p "$out"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack -G DEB" >&2
  exit 1
}
shopt -s nullglob
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one .deb, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ "$(dpkg-deb -f "$deb" Package)" = varnel-suite ] || fail "package name is $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is $(dpkg-deb -f "$deb" Version)"
changelog_version=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's latest entry is $changelog_version, not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# From dpkg-shlibdeps (the libraries the programs link) and the run-time extras.
names=$(sed -e 's/ *([^)]*)//g' -e 's/ *| */\n/g' -e 's/, */\n/g' <<<"$depends")
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 qt6-qpa-plugins fonts-dejavu-core; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed"
done
contents=$(dpkg-deb -c "$deb")
for file in Varnel Varnel_Char Varnel_Text Quillop; do
  grep -Eq " \./usr/bin/$file$" <<<"$contents" || fail "the package lacks /usr/bin/$file"
  grep -Eq " \./usr/share/applications/org\.example\.varnel\.$file\.desktop$" <<<"$contents" ||
    fail "the package lacks the desktop entry of $file"
  grep -Eq " \./usr/share/icons/hicolor/256x256/apps/org\.example\.varnel\.$file\.png$" <<<"$contents" ||
    fail "the package lacks the 256 px icon of $file"
  grep -Eq " \./usr/share/man/man1/$file\.1\.gz$" <<<"$contents" || fail "the package lacks the manual page of $file"
done
for alias in varnel varnel-char varnel-text quillop; do
  grep -Eq " \./usr/bin/$alias -> " <<<"$contents" || fail "the package lacks the command $alias"
  grep -Eq " \./usr/share/man/man1/$alias\.1\.gz -> " <<<"$contents" || fail "the package lacks the page of $alias"
done
for file in copyright changelog.gz; do
  grep -Eq " \./usr/share/doc/varnel-suite/$file$" <<<"$contents" || fail "the package lacks $file"
done

[ "$failures" -eq 0 ] || exit 1
echo "Package OK: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
