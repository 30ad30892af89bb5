#!/usr/bin/env bash
# Starts the built program under Xvfb with a file on its command line, finds its window by the
# caption, waits for the first tick to show the file in the title, and ends it with Esc.
# Usage: end_to_end.sh PATH_TO_LVANE
set -euo pipefail
lvane="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export LVANE="$lvane" WATCHED="$work/watched log.txt"
printf 'first line\r\nsecond line\r\n' > "$WATCHED"

xvfb-run -a -s "-screen 0 1280x800x24" bash -euo pipefail -c '
  "$LVANE" "$WATCHED" &
  pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "^Lorvane  by ぬれほ" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window captioned \"Lorvane  by ぬれほ\""; kill $pid; exit 1; }
  title=""
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$window")
    case "$title" in *"(25byte) - $WATCHED") break ;; esac
    sleep 0.1
  done
  echo "title: $title"
  case "$title" in *"(25byte) - $WATCHED") ;; *) echo "the title does not show the file"; kill $pid; exit 1 ;; esac
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "Esc did not end the program"; kill $pid; exit 1; fi
  wait $pid
'
if [ -e "$XDG_CONFIG_HOME/lvane.INI" ]; then
  echo "the settings file was written"
  exit 1
fi
echo "ended with Esc"
