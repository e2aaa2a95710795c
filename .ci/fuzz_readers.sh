#!/usr/bin/env bash
# Each libFuzzer harness of the workbook and calculation-file readers runs for a fixed time from
# seeds made of the committed workbook and calculation-file fixtures and regression inputs; a
# crash, a hang or a memory blow-up fails the run and leaves the input in
# build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FA3_FUZZ_SECONDS:-60}"
harnesses=(fuzz_file fuzz_biff8 fuzz_xlsx_parts fuzz_ods_content fuzz_calc_file)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFA3_BUILD_FUZZ=ON -DFA3_BUILD_GUI=OFF -DFA3_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$(nproc)" --target "${harnesses[@]}"

work=build-fuzz/run
rm -rf "$work"
mkdir -p "$work/seeds" build-fuzz/crashes
/usr/bin/python3 tests/fuzz/make_corpus.py "$work/seeds"
for harness in "${harnesses[@]}"; do
  kind="${harness#fuzz_}"
  mkdir -p "$work/corpus/$kind"
  echo "== $harness: ${seconds} s"
  "build-fuzz/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/ \
    "$work/corpus/$kind" "$work/seeds/$kind" 2>&1 | tail -n 20
done
