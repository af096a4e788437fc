#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#   run-fuzz.sh SOURCE_ROOT BUILD_DIR SECONDS_PER_TARGET
# Exits 77 (reported by CTest as skipped) when clang or its libFuzzer runtime is missing.
set -euo pipefail

readonly kSkip=77
source_root=$1
build_dir=$2
seconds=$3
here="$source_root/tests/fuzz"

clangxx=$(command -v clang++ || true)
if [[ -z "$clangxx" ]]; then
    echo "fuzz: skipped: clang++ is not installed (Debian: clang-14 libclang-rt-14-dev)"
    exit $kSkip
fi
mkdir -p "$build_dir"
probe="$build_dir/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe"
if ! "$clangxx" -fsanitize=fuzzer,address "$probe" -o "$build_dir/probe" >"$build_dir/probe.log" 2>&1; then
    echo "fuzz: skipped: $clangxx has no libFuzzer runtime (Debian: libclang-rt-14-dev)"
    exit $kSkip
fi

# The sanitizer settings of the calling test run are meant for gcc builds; libFuzzer reports itself.
unset ASAN_OPTIONS UBSAN_OPTIONS
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER="$clangxx" \
    -DCMAKE_BUILD_TYPE=Debug -DLW_SOURCE_ROOT="$source_root" >"$build_dir/configure.log"
cmake --build "$build_dir" -j4 >"$build_dir/build.log" || { cat "$build_dir/build.log"; exit 1; }

for target in json png; do
    work="$build_dir/corpus-$target"
    mkdir -p "$work"
    echo "fuzz: $target for ${seconds}s"
    # New inputs go to the work folder; the seeds in the source tree stay as they are.
    "$build_dir/fuzz_$target" "$work" "$here/corpus/$target" -max_total_time="$seconds" \
        -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build_dir/crash-$target-" 2>"$build_dir/fuzz-$target.log" ||
        { tail -60 "$build_dir/fuzz-$target.log"; exit 1; }
    grep -E "stat::number_of_executed_units|Done" "$build_dir/fuzz-$target.log" | tail -2
done
