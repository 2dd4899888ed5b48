#!/usr/bin/env bash
# Formats the tree's C++ sources with clang-format (.clang-format), or with --check only says
# which files differ (exit 1 when any does).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
