#!/usr/bin/env bash
# Runs a command on a private D-Bus session bus with at-spi2-core's
# accessibility bus on it, as a desktop session has them, and with Qt's
# AT-SPI bridge switched on: what the program shows assistive tools can then
# be read over the real bus. The bus launcher is started by D-Bus activation
# and ends with the session bus. Exits 77 (skipped) when D-Bus or at-spi2-core
# is not installed.
set -euo pipefail

if ! command -v dbus-run-session >/dev/null || ! command -v dbus-send >/dev/null \
  || [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
  echo "dbus-run-session, dbus-send or at-spi2-core's bus launcher is missing" >&2
  exit 77
fi

# The buses' sockets live here, not in the user's own runtime folder.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Asking for the accessibility bus's address starts the launcher.
dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null
  "$@"' bash "$@"
