#!/usr/bin/env bash
# Holds the layer order: each layer includes only itself and the layers
# before it, every quoted include is written from the repository root, and
# only the platform files (*_win32.cpp, *_x11.cpp) include windows.h or Xlib.
#   dsp/        nothing
#   core/       dsp
#   resources/  nothing
#   gui/        resources
#   editor/     gui, core, dsp, resources
#   formats/F/  editor, gui, core, dsp, resources (no other face)
# Everything else (tools, tests, bench, fuzz, soak) may include any layer.
# Prints each offending line as FILE:LINE: TEXT (why) and exits 1 if any.
# With --graph it prints instead, per layer, the layers its files include.
#   scripts/check-layers.sh [--graph] [ROOT]
set -uo pipefail
graph=0
if [ "${1:-}" = "--graph" ]; then
  graph=1
  shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2
declare -A edges=()

allowed() {
  case "$1" in
    dsp) echo "dsp" ;;
    core) echo "core dsp" ;;
    resources) echo "resources" ;;
    gui) echo "gui resources" ;;
    editor) echo "editor gui core dsp resources" ;;
    formats/*) echo "$1 editor gui core dsp resources" ;;
    *) echo "*" ;;
  esac
}

# The layer of a path: its first folder, or formats/FACE.
layer_of() {
  case "$1" in
    formats/*/*) echo "$1" | cut -d/ -f1-2 ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

faults=0
while IFS= read -r file; do
  from="$(layer_of "$file")"
  rules="$(allowed "$from")"
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    line="${hit%%:*}"
    text="${hit#*:}"
    why=""
    if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target="${BASH_REMATCH[1]}"
      [ -f "$target" ] && edges["$from"]+=" $(layer_of "$target")"
      if [ ! -f "$target" ]; then
        why="not a path from the repository root"
      elif [ "$rules" != "*" ]; then
        to="$(layer_of "$target")"
        ok=0
        for layer in $rules; do
          [ "$to" = "$layer" ] && ok=1
        done
        [ "$ok" -eq 1 ] || why="$from/ may not include $to/"
      fi
    elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<(windows\.h|X11/[^\>]+)\> ]]; then
      case "$from" in
        dsp | core | resources | gui | editor)
          case "$file" in
            *_win32.cpp | *_x11.cpp) ;;
            *) why="only platform files (*_win32.cpp, *_x11.cpp) include ${BASH_REMATCH[1]}" ;;
          esac
          ;;
      esac
    fi
    if [ -n "$why" ]; then
      echo "$file:$line: $text ($why)"
      faults=$((faults + 1))
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cpp' 2>/dev/null ||
         find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||')

if [ "$graph" -eq 1 ]; then
  for from in $(printf '%s\n' "${!edges[@]}" | sort); do
    used="$(tr ' ' '\n' <<<"${edges[$from]}" | grep -v -x -e '' -e "$from" | sort -u | tr '\n' ' ')"
    echo "$from/: ${used:-(nothing of ours)}"
  done
  exit 0
fi

if [ "$faults" -gt 0 ]; then
  echo "layers: $faults include(s) break the order" >&2
  exit 1
fi
echo "layers: every include keeps the order"
