#!/usr/bin/env bash
# "Open with" from a file manager: installs the built tree into a fresh DESTDIR, then starts the
# installed desktop entry the way the desktop's launchers do (gio launch: %f becomes one argument,
# no shell in between) on a file whose name holds blanks and Japanese, under Xvfb. The window's
# title must show that file; Esc ends the program.
# Usage: open_with.sh CMAKE BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export EXPECT_WINDOW="$here/expect_window.sh"
cmake="$1" build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr/local >/dev/null
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export PATH="$work/root/usr/local/bin:$PATH"
export ENTRY="$work/root/usr/local/share/applications/lvane.desktop"
export WATCHED="$work/logs/サーバー 監視  2 blanks.log"
mkdir -p "$work/logs"
printf 'first line\r\nsecond line\r\n' > "$WATCHED"

"$here/on_xvfb.sh" 1280x800x24 bash -euo pipefail -c '
  gio launch "$ENTRY" "$WATCHED"
  "$EXPECT_WINDOW" "(25byte) - $WATCHED"
'
echo "opened from its desktop entry and ended with Esc"
