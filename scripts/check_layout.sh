#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, one line per problem, when the folders stop keeping to their
# layout, after a build:
#   scripts/check_layout.sh [build folder]
# 1. Each code folder at the root (one holding a CMakeLists.txt) is one
#    library or one program. A library folder X/ defines only the library
#    varnel_X; a program folder defines one program and perhaps its own
#    internal libraries. Tests aside in both.
# 2. varnel-tool runs without a display: neither its link line nor the
#    built binary names Qt GUI or Qt Widgets.
# 3. The image and data libraries (image records session patch game_data
#    game_text) include no header of Qt GUI or Qt Widgets.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

problems=()
problem() { problems+=("$1"); }

# --- 1. One library or one program per folder ---------------------------

# Folders that hold no code of their own.
not_code=" bench cmake docs packaging scripts tests LICENSES "

# The targets `kind` (library or executable) that the CMakeLists.txt files
# give here define, one name a line; aliases and imported targets name
# nothing new.
defined() {
  local kind=$1
  shift
  [ $# -gt 0 ] || return 0
  sed -e 's/#.*$//' "$@" | tr '\n' ' ' |
    grep -oiE "(^|[^A-Za-z0-9_])(qt6?_)?add_${kind}[[:space:]]*\([[:space:]]*[^[:space:])]+([[:space:]]+[^[:space:])]+)?" |
    sed -E 's/^.*\([[:space:]]*//' |
    awk '$2 != "ALIAS" && $2 != "IMPORTED" { print $1 }' || true
}

for folder in */; do
  folder=${folder%/}
  [ -f "$folder/CMakeLists.txt" ] || continue
  [[ $not_code == *" $folder "* ]] && continue
  # Tests are built from the folder's tests/; they do not count.
  mapfile -t lists < <(find "$folder" -name CMakeLists.txt -not -path '*/tests/*' | sort)
  mapfile -t libraries < <(defined library "${lists[@]}")
  mapfile -t programs < <(defined executable "${lists[@]}")
  own=varnel_$folder
  if [[ " ${libraries[*]} " == *" $own "* ]]; then
    [ ${#libraries[@]} -eq 1 ] ||
      problem "$folder/: a library folder defines one library, $own; it defines ${#libraries[@]}: ${libraries[*]}"
    [ ${#programs[@]} -eq 0 ] ||
      problem "$folder/: a library folder defines no program; it defines ${programs[*]}"
  elif [ ${#programs[@]} -eq 0 ]; then
    problem "$folder/: neither a library (no add_library($own)) nor a program (no add_executable)${libraries[*]:+; it defines ${libraries[*]}}"
  elif [ ${#programs[@]} -gt 1 ]; then
    problem "$folder/: a program folder defines one program; it defines ${#programs[@]}: ${programs[*]}"
  fi
done

# --- 2. varnel-tool links no Qt GUI or Qt Widgets ------------------------

gui_library='libQt6(Gui|Widgets)|Qt6::(Gui|Widgets)|-lQt6(Gui|Widgets)'
link="$build/tool/CMakeFiles/varnel-tool.dir/link.txt"
tool="$build/bin/varnel-tool"
if [ ! -f "$link" ]; then
  problem "$link: missing; configure $build with the Makefile generator"
else
  while read -r word; do
    problem "varnel-tool: its link line ($link) names $word"
  done < <(grep -oE "[^[:space:]\"]*($gui_library)[^[:space:]\"]*" "$link" | sort -u)
  # A library of ours that brings them is named too: its compile flags hold
  # the include folders of what it links.
  while read -r name; do
    flags=$(find "$build" -path "*/CMakeFiles/$name.dir/flags.make" -print -quit)
    [ -n "$flags" ] || continue
    if grep -qE '/QtGui([[:space:]]|$)|/QtWidgets([[:space:]]|$)' "$flags"; then
      problem "varnel-tool: links $name, which links Qt GUI or Qt Widgets"
    fi
  done < <(grep -oE 'lib(varnel_[A-Za-z0-9_]+)\.(a|so)' "$link" | sed -E 's/^lib//; s/\.(a|so)$//' | sort -u)
fi
if [ ! -x "$tool" ]; then
  problem "$tool: missing; build varnel-tool first"
else
  while read -r library; do
    problem "varnel-tool: the binary ($tool) loads $library"
  done < <(ldd "$tool" | grep -oE 'libQt6(Gui|Widgets)[^[:space:]]*' | sort -u)
fi

# --- 3. The data and image libraries include no Qt GUI or Widgets header --

qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || qmake6 -query QT_INSTALL_HEADERS)
declare -A gui_header=()
for module in QtGui QtWidgets; do
  if [ ! -d "$qt_headers/$module" ]; then
    problem "$qt_headers/$module: missing; cannot tell the $module headers"
    continue
  fi
  while IFS= read -r header; do gui_header[$header]=$module; done < <(ls "$qt_headers/$module")
done
while IFS=: read -r file line text; do
  header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*$/\1/' <<<"$text")
  case $header in
    QtGui/* | QtWidgets/*) module=${header%%/*} ;;
    *) module=${gui_header[$header]:-} ;;
  esac
  [ -z "$module" ] || problem "$file:$line: includes <$header> of $module; a data library needs no display"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' \
  image records session patch game_data game_text | sort -t: -k1,1 -k2,2n)

if [ ${#problems[@]} -gt 0 ]; then
  printf '%s\n' "${problems[@]}" >&2
  echo "layout: ${#problems[@]} problems" >&2
  exit 1
fi
echo "layout: every folder one library or one program; varnel-tool and the data libraries free of Qt GUI."
