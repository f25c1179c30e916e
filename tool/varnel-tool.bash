# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion for varnel-tool: commands (patch's of two words), their
# options, table names, formats, and file names where a command takes a
# file. Needs nothing but bash itself.

_varnel_tool() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="info export import diff checksum recover patch header encode decode tbl help"
  local patch_commands="create apply show"
  local tables="enemies characters money strength shops"

  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "$commands --help --version -V" -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options="" files=0 first=2
  if [ "$command" = patch ]; then
    if [ "$COMP_CWORD" -eq 2 ]; then
      local words=$patch_commands
      [[ $cur == -* ]] && words="--help"
      COMPREPLY=($(compgen -W "$words" -- "$cur"))
      return
    fi
    command="patch ${COMP_WORDS[2]}" first=3
  fi
  case $command in
    info) options="--json"; files=1 ;;
    export) options="--format --output -o --offsets" ;;
    import) options="--table --dry-run --force"; files=-1 ;;
    diff) options="--quiet -q --json" ;;
    checksum) options="--fix --force"; files=1 ;;
    "patch create") options="--output -o --ips --bps --metadata"; files=2 ;;
    "patch apply") options="--output -o --in-place --headered --headerless"; files=-1 ;;
    "patch show") options="--quiet -q --json --headered --headerless" ;;
    header) options="--strip --add --output -o"; files=1 ;;
    recover) files=1 ;;
    encode) options="--hex" ;;
    decode) ;;
    tbl) options="--output -o" ;;
    help)
      [ "$COMP_CWORD" -eq 2 ] && COMPREPLY=($(compgen -W "$commands" -- "$cur"))
      [ "$COMP_CWORD" -eq 3 ] && [ "$prev" = patch ] && COMPREPLY=($(compgen -W "$patch_commands" -- "$cur"))
      return ;;
    *) return ;;
  esac

  # The value of an option.
  case $prev in
    --format) COMPREPLY=($(compgen -W "csv json" -- "$cur")); return ;;
    --metadata) return ;;
    --table) COMPREPLY=($(compgen -W "$tables" -- "$cur")); return ;;
    -o | --output) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")); return ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
    return
  fi

  # Which operand this is: words so far that are neither options nor their values.
  local operand=0 i word
  for ((i = first; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --format | --table | -o | --output | --metadata) ((i++)) ;;
      -*) ;;
      *) ((operand++)) ;;
    esac
  done

  case $command in
    export) [ "$operand" -ge 1 ] && { COMPREPLY=($(compgen -W "$tables" -- "$cur")); return; } ;;
    diff | "patch show") [ "$operand" -ge 2 ] && { COMPREPLY=($(compgen -W "$tables" -- "$cur")); return; }; files=2 ;;
    encode | decode | tbl) return ;;
  esac
  if [ "$files" -lt 0 ] || [ "$operand" -lt "$((files > 0 ? files : 1))" ]; then
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -F _varnel_tool varnel-tool
