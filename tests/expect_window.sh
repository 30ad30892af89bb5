#!/usr/bin/env bash
# Inside an X display where Lorvane was just started: finds its window by the caption, waits until
# the title ends with TITLE_END (the first tick shows the file), then ends it with Esc and waits
# for the process to go. Fails, ending the program, when any step does not happen.
# Usage: expect_window.sh TITLE_END
set -euo pipefail
title_end="$1"
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "^Lorvane  by ぬれほ" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window captioned \"Lorvane  by ぬれほ\""; exit 1; }
pid=$(xdotool getwindowpid "$window")
title=""
for _ in $(seq 100); do
  title=$(xdotool getwindowname "$window")
  case "$title" in *"$title_end") break ;; esac
  sleep 0.1
done
echo "title: $title"
case "$title" in *"$title_end") ;; *) echo "the title does not show the file"; kill "$pid"; exit 1 ;; esac
xdotool windowfocus --sync "$window"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Esc did not end the program"; kill "$pid"; exit 1; fi
