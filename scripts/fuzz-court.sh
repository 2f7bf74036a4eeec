#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each for a short bounded time
# on its seed corpus (fuzz/corpus/<target>/). Fails on a crash, a hang or a leak.
set -euo pipefail
cd "$(dirname "$0")/.."
secondes="${FUZZ_SECONDES:-30}"
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DASSERV_FUZZ=ON -DASSERV_BENCH=OFF >/dev/null
cibles=()
for source in fuzz/fuzz_*.cpp; do
  [ -e "$source" ] || continue
  cibles+=("$(basename "$source" .cpp)")
done
[ ${#cibles[@]} -gt 0 ] || { echo "aucune cible de fuzz"; exit 0; }
cmake --build "$build" -j "$(nproc)" --target "${cibles[@]}"
for cible in "${cibles[@]}"; do
  corpus="$build/corpus-$cible"
  rm -rf "$corpus"; mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$cible" ]; then cp -r "fuzz/corpus/$cible/." "$corpus/"; fi
  echo "== $cible ($secondes s)"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$cible" "$corpus" \
      -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/$cible-"
done
