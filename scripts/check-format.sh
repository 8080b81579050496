#!/usr/bin/env bash
# Fails when a C++ file of the project drifts from .clang-format; lists them.
#   scripts/check-format.sh            every tracked file
#   scripts/check-format.sh REF        the files changed since REF
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h')
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}"
