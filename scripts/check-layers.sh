#!/usr/bin/env bash
# Fails when a source file includes a layer it may not depend on, when the
# Qt- and GL-free layers include Qt, GL or the command-line parser, or when
# the io layer includes more of Qt than Qt Core (JSON, strings, bytes).
#   scripts/check-layers.sh [SRC_DIR]      (default: src beside this script)
set -euo pipefail
SRC=${1:-"$(dirname "$0")/../src"}

# The layers each layer may include, itself among them.
declare -A ALLOWED=(
  [support]="support"
  [geometry]="geometry support"
  [surfaces]="surfaces geometry support"
  [io]="io surfaces geometry support"
  [cad]="cad io surfaces geometry support"
  [render]="render surfaces geometry support"
  [cli]="cli cad io render surfaces geometry support"
  [app]="app cad io render surfaces geometry support"
)
PLATFORM_FREE="support geometry surfaces cad"
# The layers that may use Qt Core, and its headers they may include.
CORE_ONLY_QT="io"
QT_CORE_HEADERS='QtCore/[A-Za-z]+|QJson[A-Za-z]*|QString|QStringList|QByteArray|QFile|QFileInfo|QDir|QSaveFile|QVariant'


status=0
while IFS= read -r -d '' file; do
  relative=${file#"$SRC"/}
  # The program's entry (src/main.cpp) stands above every layer.
  [[ $relative == */* ]] || continue
  layer=${relative%%/*}
  if [ -z "${ALLOWED[$layer]+set}" ]; then
    echo "$relative: folder '$layer' is not a known layer" >&2
    status=1
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    included=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$line")
    if [ -n "${ALLOWED[$included]+set}" ] && [[ " ${ALLOWED[$layer]} " != *" $included "* ]]; then
      echo "$relative:$number: layer '$layer' includes '$included'" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$file" || true)
  if [[ " $PLATFORM_FREE " == *" $layer "* ]]; then
    while IFS= read -r line; do
      echo "$relative:${line%%:*}: layer '$layer' includes ${line#*:}" >&2
      status=1
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|GL/|EGL/|CLI/)' "$file" || true)
  fi
  if [[ " $CORE_ONLY_QT " == *" $layer "* ]]; then
    while IFS= read -r line; do
      echo "$relative:${line%%:*}: layer '$layer' includes ${line#*:} (Qt Core only)" >&2
      status=1
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|GL/|EGL/|CLI/)' "$file" \
      | grep -vE "^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*<($QT_CORE_HEADERS)>" || true)
  fi
done < <(find "$SRC" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
exit $status
