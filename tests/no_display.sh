#!/usr/bin/env bash
# Starts the built program with no display to show its window on: with neither DISPLAY nor
# WAYLAND_DISPLAY, and with a DISPLAY that names no server; under an English and a Japanese
# locale; with HOME pointing to a folder that does not exist. Each start must print one line, in
# the locale's language and codeset, and end with status 1 (not with the toolkit's abort), and
# make nothing where HOME points.
# Usage: no_display.sh PATH_TO_LVANE
set -euo pipefail
lvane="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'a line\n' > "$work/watched.log"
english='lvane: no display to show the window on (DISPLAY, WAYLAND_DISPLAY); not started.'
japanese='lvane: ウィンドウを表示するディスプレイがありません (DISPLAY, WAYLAND_DISPLAY)。起動しません。'
failed=0

# check WHAT EXPECTED_LINE CODESET [NAME=VALUE...]: one start, in the environment given.
check() {
  local what="$1" expected="$2" codeset="$3"
  shift 3
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME HOME="$work/gone/home" "$@" \
    "$lvane" "$work/watched.log" >/dev/null 2>"$work/errors" || status=$?
  local said
  said="$(iconv -f "$codeset" -t UTF-8 "$work/errors")" || said="(not $codeset) $(cat "$work/errors")"
  if [ "$status" -ne 1 ]; then
    echo "$what: exit status $status, not 1"
    failed=1
  fi
  if [ "$said" != "$expected" ] || [ "$(wc -l < "$work/errors")" -ne 1 ]; then
    printf '%s: said\n%s\n' "$what" "$said"
    failed=1
  fi
  if [ -e "$work/gone" ]; then
    echo "$what: made $(find "$work/gone" | head -n 3)"
    failed=1
  fi
}

check "no DISPLAY, no WAYLAND_DISPLAY" "$english" UTF-8 LC_ALL=C.UTF-8
# No X server takes a display number this high, nor its socket.
if [ ! -e /tmp/.X11-unix/X65000 ]; then
  check "a DISPLAY that names no server" "$english" UTF-8 LC_ALL=C.UTF-8 DISPLAY=:65000
fi
check "a WAYLAND_DISPLAY that names no compositor" "$english" UTF-8 LC_ALL=C.UTF-8 \
  WAYLAND_DISPLAY=no-such-compositor XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=wayland
if locale -a | grep -qix 'ja_JP.eucjp'; then
  check "a Japanese locale in EUC-JP" "$japanese" EUC-JP LC_ALL=ja_JP.eucJP
else
  echo "no ja_JP.eucJP locale (scripts/setup makes one): the Japanese line is not tried"
fi
[ "$failed" -eq 0 ] && echo "each start said so in one line and ended with status 1"
exit "$failed"
