#!/usr/bin/env bash
# --help and --version as the one argument: the text on standard output, nothing on standard
# error, status 0, and no window (no display is offered, so a window would fail to open). The usage
# is in the locale's language and character set: Japanese in EUC-JP under ja_JP.eucJP.
# Usage: command_options.sh PATH_TO_LVANE
set -euo pipefail
lvane="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# expect LOCALE ARGUMENT CHARSET TEXT: the program's output, read in CHARSET, holds TEXT.
expect() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL="$1" "$lvane" "$2" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 0 ] || [ -s "$work/err" ] || ! iconv -f "$3" -t UTF-8 "$work/out" | grep -qF -- "$4"; then
    echo "LC_ALL=$1 lvane $2: status $status, expected \"$4\" in $3; it wrote:"
    cat "$work/out" "$work/err"
    failed=1
  fi
}
expect C --help ASCII "Usage: lvane [FILE]"
expect C.UTF-8 --help UTF-8 "./--help"
expect ja_JP.eucJP --help EUC-JP "使い方: lvane [ファイル]"
expect C --version ASCII "lvane (Lorvane) 1.0.6.0"
expect ja_JP.eucJP --version ASCII "lvane (Lorvane) 1.0.6.0"

# A standard output that takes nothing is a failure, not a silent success.
if env -u DISPLAY -u WAYLAND_DISPLAY "$lvane" --help >/dev/full 2>/dev/null; then
  echo "lvane --help >/dev/full ended with status 0"
  failed=1
fi
exit "$failed"
