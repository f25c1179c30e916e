#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each program's command line as a user would, with no display at all
# and headless: --help, --version, a bad option, a surplus argument, and a
# start without a display. Checks the output, the exit codes, and that each
# manual page names every option of --help.
#   check_command_line.sh <bin folder> <version> <manual page folder> <program>...
set -uo pipefail
bin=${1:?usage: check_command_line.sh <bin folder> <version> <man folder> <program>...}
version=${2:?}
mandir=${3:?}
shift 3
[ $# -gt 0 ] || { echo "no programs named" >&2; exit 2; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# No display of any kind: nothing for Qt to connect to.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u XDG_RUNTIME_DIR)
headless=(env QT_QPA_PLATFORM=offscreen)

# run <expected code> <program> <argument>... ; fills $out and $err
expect_code() {
  local want=$1 got
  shift
  timeout 20 "$@" >"$out" 2>"$err"
  got=$?
  [ "$got" -eq "$want" ] || fail "$* exited with $got, not $want; stderr: $(head -c 400 "$err")"
}

for program in "$@"; do
  exe=$bin/$program
  [ -x "$exe" ] || { fail "$exe is missing"; continue; }
  usage_re="^Usage: $program \[options\]( \[FILE\])?$"

  for how in no_display headless; do
    declare -n environment=$how
    for help in --help -h; do
      expect_code 0 "${environment[@]}" "$exe" "$help"
      grep -Eq "$usage_re" <(head -n1 "$out") || fail "$program $help ($how): first line is '$(head -n1 "$out")'"
      [ "$(sed -n 2p "$out" | wc -c)" -gt 10 ] || fail "$program $help ($how): no line on what it does"
      [ "$(sed -n 2p "$out" | wc -c)" -le 80 ] || fail "$program $help ($how): the summary is longer than a line"
      grep -q -- "--version" "$out" || fail "$program $help ($how) does not list --version"
      [ ! -s "$err" ] || fail "$program $help ($how) wrote to stderr: $(cat "$err")"
    done
    for option in --version -v; do
      expect_code 0 "${environment[@]}" "$exe" "$option"
      [ "$(cat "$out")" = "$program $version" ] || fail "$program $option ($how) printed '$(cat "$out")'"
    done
    # An unknown option is an error even beside --help, as in GNU tools.
    expect_code 2 "${environment[@]}" "$exe" --bogus --help
    expect_code 2 "${environment[@]}" "$exe" --bogus
    [ ! -s "$out" ] || fail "$program --bogus ($how) wrote to stdout"
    grep -q "Unknown option 'bogus'" "$err" || fail "$program --bogus ($how) does not name the option"
    grep -Eq "$usage_re" "$err" || fail "$program --bogus ($how) does not show the usage"
    unset -n environment
  done

  # A surplus argument: a second FILE, or any for a program that opens none.
  if head -n1 <("${headless[@]}" "$exe" --help) | grep -q '\[FILE\]'; then
    expect_code 2 "${headless[@]}" "$exe" one.smc two.smc
    grep -q "Unexpected argument 'two.smc'" "$err" || fail "$program with two files: $(head -n1 "$err")"
  else
    expect_code 2 "${headless[@]}" "$exe" one.smc
    grep -q "Unexpected argument 'one.smc'" "$err" || fail "$program with a file: $(head -n1 "$err")"
  fi

  # No display: one line and exit 1, never Qt's abort. Also when a display
  # is named that does not answer.
  line="$program needs a graphical display (X11 or Wayland); none was found."
  expect_code 1 "${no_display[@]}" "$exe"
  [ "$(cat "$err")" = "$line" ] || fail "$program without a display said: $(cat "$err")"
  expect_code 1 "${no_display[@]}" QT_QPA_PLATFORM=xcb DISPLAY=:97 "$exe"
  [ "$(cat "$err")" = "$line" ] || fail "$program with a dead display said: $(cat "$err")"
  # Any other failed start keeps Qt's own cause: no claim about a display.
  expect_code 1 "${no_display[@]}" QT_QPA_PLATFORM=no-such-platform "$exe"
  grep -q 'no-such-platform' "$err" || fail "$program with an unknown platform said: $(cat "$err")"
  ! grep -q 'graphical display' "$err" || fail "$program blamed the display for an unknown platform"

  # The manual page names every option of --help.
  page=$mandir/$program.1
  if [ -f "$page" ]; then
    "${headless[@]}" "$exe" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u | while read -r option; do
      grep -qF -- "\\-\\${option#-}" "$page" || echo "$option"
    done >"$out"
    [ ! -s "$out" ] || fail "$page does not name: $(tr '\n' ' ' <"$out")"
  else
    fail "$page is missing"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "Command lines OK: $*"
