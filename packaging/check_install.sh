#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree into a temporary prefix and checks what lands there:
# the programs with their manual pages, their lower-case commands and pages,
# the desktop programs' valid desktop entries, metainfo and icons at every
# size, the guide, the copyright file and the changelog, and nothing else;
# then which program the desktop picks for SNES images (xdg-mime and gio):
# an emulator when there is one, and that all three editors are offered.
#   check_install.sh <build folder>
#
# To add a program: a desktop program goes into desktop_programs, a
# command-line one (a binary and a manual page) into command_programs; any
# other installed file into extra_files.
set -euo pipefail
build=${1:?usage: check_install.sh <build folder>}
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr

desktop_programs=(Varnel Varnel_Char Varnel_Text Quillop)
command_programs=(varnel-tool)
# The programs that open an image: "Open With" and %f in their entries.
image_programs=(Varnel Varnel_Char Quillop)
# The lower-case command of each desktop program, in the same order.
aliases=(varnel varnel-char varnel-text quillop)
icon_sizes=(16 24 32 48 64 128 256)
doc=share/doc/varnel-suite
extra_files=("$doc/user-guide.md" "$doc/copyright" "$doc/changelog.gz"
  share/bash-completion/completions/varnel-tool)
for picture in "$here"/../docs/images/*.png; do
  extra_files+=("$doc/images/$(basename "$picture")")
done

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

png_size() {
  local b
  read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
  echo "$(( (b[0]<<24) + (b[1]<<16) + (b[2]<<8) + b[3] ))x$(( (b[4]<<24) + (b[5]<<16) + (b[6]<<8) + b[7] ))"
}

expected=("${extra_files[@]}")
for program in "${desktop_programs[@]}" "${command_programs[@]}"; do
  bin=bin/$program
  man=share/man/man1/$program.1.gz
  expected+=("$bin" "$man")
  [ -x "$prefix/$bin" ] || fail "$bin is missing or not executable"
  if [ -s "$prefix/$man" ]; then
    # gzip -9n: no name and no time in the header (bytes 4..7 are the time).
    [ "$(od -An -tu1 -j4 -N4 "$prefix/$man" | tr -d ' ')" = 0000 ] || fail "$man carries a time stamp"
    report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/$man" 2>&1 >/dev/null) || fail "man rejects $man"
    [ -z "$report" ] || fail "man warns about $man: $report"
  else
    fail "$man is missing"
  fi
done

# Each lower-case command and its page: links to the program and its page.
for i in "${!aliases[@]}"; do
  alias=${aliases[$i]}
  program=${desktop_programs[$i]}
  for pair in "bin/$alias:$program" "share/man/man1/$alias.1.gz:$program.1.gz"; do
    link=${pair%%:*}
    expected+=("$link")
    [ "$(readlink "$prefix/$link")" = "${pair#*:}" ] || fail "$link is no link to ${pair#*:}"
  done
  version=$("$prefix/bin/$alias" --version 2>&1) || fail "$alias --version failed"
  [[ "$version" == "$program "* ]] || fail "$alias --version printed '$version'"
  MANPATH=$prefix/share/man man -w "$alias" >/dev/null 2>&1 || fail "man $alias finds no page"
done

for program in "${desktop_programs[@]}"; do
  id=org.example.varnel.$program
  entry=share/applications/$id.desktop
  metainfo=share/metainfo/$id.metainfo.xml
  expected+=("$entry" "$metainfo")
  if [ -f "$prefix/$entry" ]; then
    # Warnings count as failures too: the output must be empty.
    report=$(desktop-file-validate "$prefix/$entry" 2>&1) || fail "desktop-file-validate rejects $id.desktop"
    [ -z "$report" ] || fail "desktop-file-validate on $id.desktop: $report"
    if [[ " ${image_programs[*]} " == *" $program "* ]]; then
      grep -qx "Exec=$program %f" "$prefix/$entry" || fail "$id.desktop does not start $program with a file"
      grep -Eqx "MimeType=application/(vnd.nintendo.snes.rom|x-snes-rom);" "$prefix/$entry" ||
        fail "$id.desktop offers no image type"
    else
      grep -qx "Exec=$program" "$prefix/$entry" || fail "$id.desktop does not start $program"
    fi
    grep -qx "Icon=$id" "$prefix/$entry" || fail "$id.desktop does not name the icon $id"
  else
    fail "$entry is missing"
  fi
  [ -f "$prefix/$metainfo" ] || fail "$metainfo is missing"
  for side in "${icon_sizes[@]}"; do
    icon=share/icons/hicolor/${side}x${side}/apps/$id.png
    expected+=("$icon")
    if [ -s "$prefix/$icon" ]; then
      [ "$(png_size "$prefix/$icon")" = "${side}x${side}" ] || fail "$icon is $(png_size "$prefix/$icon")"
    else
      fail "$icon is missing"
    fi
  done
done

# The metainfo as software centres read it: each with its desktop entry and icon.
report=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $report"

# Exactly these files and links: no tests, benchmarks or tools.
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | sort) >&2 ||
  fail "the installed files differ from the expected list (< expected, > installed)"

# The default program for SNES images as xdg-mime and GLib's gio pick it
# with no choice of the user's: on a desktop that also has an emulator, the
# emulator, whose id sorts after ours; with none, xdg-mime names nothing and
# gio the first editor by name. Both with the cache the package's trigger
# (update-desktop-database) builds, xdg-mime also without one (gio reads
# only the cache). Our entries name the type's alias alone: both rank a
# program that names the type itself first, and still offer ours.
type=application/vnd.nintendo.snes.rom
desk=$root/desktop
apps=$desk/data/applications
mkdir -p "$desk/home" "$desk/config" "$apps" "$desk/bin"
cp "$prefix"/share/applications/*.desktop "$apps/"
# The system's MIME database (types and their aliases), nothing else of it.
ln -s /usr/share/mime "$desk/data/mime"
isolated=(env -u XDG_CURRENT_DESKTOP -u KDE_SESSION_VERSION -u GNOME_DESKTOP_SESSION_ID -u DESKTOP_SESSION
  -u XDG_MENU_PREFIX HOME="$desk/home" XDG_CONFIG_HOME="$desk/config" XDG_CONFIG_DIRS="$desk/config"
  XDG_DATA_HOME="$desk/home" XDG_DATA_DIRS="$desk/data" PATH="$desk/bin:$prefix/bin:$PATH")
for prog in "${image_programs[@]}"; do
  if grep -q "^MimeType=.*$type" "$apps/org.example.varnel.$prog.desktop"; then
    fail "org.example.varnel.$prog.desktop names $type itself: it would rank before an emulator"
  fi
done

# expect_defaults <what> <xdg-mime's default> <gio's default>
expect_defaults() {
  local what=$1 want_xdg=$2 want_gio=$3 cache default offered
  rm -f "$apps/mimeinfo.cache"
  for cache in without with; do
    [ $cache = with ] && update-desktop-database "$apps"
    default=$("${isolated[@]}" xdg-mime query default $type 2>&1) || true
    [ "$default" = "$want_xdg" ] || fail "$what: xdg-mime names '$default' as the default ($cache a cache)"
  done
  offered=$("${isolated[@]}" gio mime $type 2>&1) || true
  default=$(sed -n 's/^Default application for .*: //p' <<<"$offered")
  [ "$default" = "$want_gio" ] || fail "$what: gio mime names '$default' as the default: $offered"
  # Open With: GLib's list of the programs for the type holds all three.
  for prog in "${image_programs[@]}"; do
    grep -q "^[[:space:]]*org.example.varnel.$prog.desktop$" <<<"$offered" ||
      fail "$what: gio mime does not offer $prog: $offered"
  done
}

expect_defaults "no emulator" "" org.example.varnel.Quillop.desktop

# An emulator as Debian packages one: named after the program, both names of the type.
printf '#!/bin/sh\n' >"$desk/bin/zsnes"
chmod +x "$desk/bin/zsnes"
cat >"$apps/zsnes.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=ZSNES
Exec=zsnes %f
Terminal=false
Categories=Game;Emulator;
MimeType=application/vnd.nintendo.snes.rom;application/x-snes-rom;
ENTRY
expect_defaults "with an emulator" zsnes.desktop zsnes.desktop

[ "$failures" -eq 0 ] || exit 1
echo "Install OK: ${#expected[@]} files; ${#desktop_programs[@]} desktop programs with valid entries, metainfo and" \
  "icons at ${icon_sizes[*]} px; $((${#desktop_programs[@]} + ${#command_programs[@]})) manual pages;" \
  "lower-case commands ${aliases[*]}; an emulator the default for SNES images, the editors offered."
