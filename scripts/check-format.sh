#!/usr/bin/env bash
# Checks that the C++ lines changed since a base commit follow .clang-format.
# The base is $FORMAT_BASE (for example the branch a change started from),
# else the previous commit; uncommitted changes count too. Prints the
# formatter's corrections and exits 1 when a changed line differs. Skipped,
# with a note, when the formatter is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter_diff=$(command -v clang-format-diff || true)
if [ -z "$formatter_diff" ]; then
  echo "check-format: clang-format-diff is not installed; format check skipped"
  exit 0
fi
base=${FORMAT_BASE:-HEAD~1}
if ! git rev-parse -q --verify "${base}^{commit}" >/dev/null; then
  echo "check-format: no commit '$base' to compare with; format check skipped"
  exit 0
fi

corrections=$(git diff -U0 --no-color "$base" -- '*.h' '*.cpp' | "$formatter_diff" -p1 -style=file)
if [ -n "$corrections" ]; then
  echo "$corrections"
  echo "check-format: lines changed since $base differ from .clang-format;" \
    "fix them with: git diff -U0 $base -- '*.h' '*.cpp' | clang-format-diff -p1 -i" >&2
  exit 1
fi
