#!/usr/bin/env bash
# Kills repeated saves with SIGKILL at random moments and checks after each
# kill that every slot lies beside its own thumbnail once the save folder is
# next looked at. Usage: tools/savecrash.sh [BUILD_DIR] [KILLS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-asan}"
kills="${2:-100}"
program="$build/tools/savecrash"
[ -x "$program" ] || { echo "build the savecrash target in $build first" >&2; exit 2; }
game="$(mktemp -d)"
trap 'rm -rf "$game"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
torn=0 interrupted=0 temporaries=0 failed=0
for ((i = 1; i <= kills; ++i)); do
  "$program" save "$game" 2>/dev/null &
  pid=$!
  # Between 20 and 520 ms: past start-up, among the saves.
  sleep "0.$(printf '%03d' $((20 + RANDOM % 500)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  compgen -G "$game/save/*.tmp-pair" >/dev/null && interrupted=$((interrupted + 1))
  compgen -G "$game/save/*.tmp-??????" >/dev/null && temporaries=$((temporaries + 1))
  "$program" look "$game" | grep -q "beside the picture" && torn=$((torn + 1))
  if ! "$program" check "$game"; then
    failed=$((failed + 1))
  fi
done
echo "kills: $kills; a pair cut short by the kill: $interrupted; temporaries left: $temporaries;" \
  "slot and thumbnail apart before the folder was settled: $torn; after: $failed"
[ "$failed" -eq 0 ]
