# Bash completion for rigdesk, memfill and radiosim. The options come from
# each program's --help, so they stay in step with it; an option's value is
# completed by the word --help gives it: DEVICE with the serial ports that
# --list-ports finds (else any file, such as radiosim's link), FILE and PATH
# with file names, anything else not at all. The positional arguments: the
# DOS switches, and memfill's data file codes from the folders it looks in.
# Installed once under each program's name; any of them defines all three.

# The options of --help that take a value, each with the word for its value:
# "--port DEVICE" gives "--port=DEVICE", "--listen [ADDRESS:]PORT" gives
# "--listen=PORT".
_rigdesk_valued_options() {
  LC_ALL=C "$1" --help 2>/dev/null |
    sed -n 's/^ *\(--[a-z][a-z0-9-]*\)[ =]\(\[[A-Z:]*\]\)\{0,1\}\([A-Z][A-Z]*\).*/\1=\3/p'
}

_rigdesk_ports() {
  local ports
  ports=$("$1" --list-ports 2>/dev/null | sed -n 's/^  --port //p')
  COMPREPLY=($(compgen -W "$ports" -- "$cur"))
  [[ ${#COMPREPLY[@]} -gt 0 ]] || _filedir
}

# memfill's codes: TRXC<code>.MEM in the current directory, the user's data
# folder and the data folder installed beside the program.
_rigdesk_codes() {
  local dirs=(. "${XDG_DATA_HOME:-$HOME/.local/share}/rigdesk") program file code codes=()
  program=$(type -P "$1") && dirs+=("$(dirname "$(readlink -f "$program")")/../share/rigdesk")
  local dir
  for dir in "${dirs[@]}"; do
    for file in "$dir"/[Tt][Rr][Xx][Cc]*.[Mm][Ee][Mm]; do
      [[ -f $file ]] || continue
      code=${file##*/}
      code=${code:4}
      codes+=("${code%.*}")
    done
  done
  COMPREPLY=($(compgen -W "${codes[*],,}" -- "${cur,,}"))
}

_rigdesk_programs() {
  local cur prev words cword split
  _init_completion -s || return
  local program=$1 valued word value_of=""
  valued=$(_rigdesk_valued_options "$program" | tr "\n" " ")

  for word in $valued; do
    [[ $prev == "${word%%=*}" ]] && value_of=${word#*=}
  done
  case $value_of in
    DEVICE) _rigdesk_ports "$program"; return ;;
    FILE | PATH) _filedir; return ;;
    ?*) return ;;
  esac
  $split && return

  # Which positional argument this is: words that are not options or their
  # values, up to here; after "--" every word counts.
  local i n=0 only_positional=""
  for ((i = 1; i < cword; i++)); do
    word=${words[i]}
    if [[ -n $only_positional || $word != -* ]]; then
      n=$((n + 1))
    elif [[ $word == -- ]]; then
      only_positional=1
    elif [[ $word != *=* && " $valued " == *" $word="* ]]; then
      i=$((i + 1))
    fi
  done

  if [[ -z $only_positional && $cur == -* ]]; then
    COMPREPLY=($(compgen -W '$(_parse_help "$program")' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  case ${program##*/}:$n in
    rigdesk:0) COMPREPLY=($(compgen -W "/2" -- "$cur")) ;;
    rigdesk:1) COMPREPLY=($(compgen -W "/d /D" -- "$cur")) ;;
    memfill:0) _rigdesk_codes "$program" ;;
    memfill:1) COMPREPLY=($(compgen -W "/2" -- "$cur")) ;;
  esac
}
complete -F _rigdesk_programs rigdesk memfill radiosim
