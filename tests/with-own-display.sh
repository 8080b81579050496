#!/usr/bin/env bash
# Runs a command on an X display of its own: a fresh Xvfb on a free display
# number, gone when the command ends. GUI tests that run in parallel then
# never see, grab or steal focus from each other's windows.
set -euo pipefail

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT

for _ in $(seq 1 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
display=$(tr -d '[:space:]' < "$display_file")
[ -n "$display" ] || { echo "Xvfb did not report a display" >&2; exit 1; }

DISPLAY=":$display" "$@"
