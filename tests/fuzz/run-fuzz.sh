#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, four at once.
#   run-fuzz.sh SOURCE_ROOT BUILD_DIR SECONDS_PER_TARGET   (LW_FUZZ_SECONDS overrides the last)
# Exits 77 (reported by CTest as skipped) when clang or its libFuzzer runtime is missing.
set -euo pipefail

readonly kSkip=77
readonly kParallel=4
source_root=$1
build_dir=$2
# LW_FUZZ_SECONDS from the environment wins over the build's setting.
seconds=${LW_FUZZ_SECONDS:-$3}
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
cmake --build "$build_dir" -j8 >"$build_dir/build.log" || { cat "$build_dir/build.log"; exit 1; }

# Seeds: the corpus of each target in the source tree, and our own files of its kind.
declare -A seeds=(
    [json]="$here/corpus/json $source_root/tools/info-server"
    [png]="$here/corpus/png $source_root/tools/info-server/pictures"
    [template]="$here/corpus/template $source_root/assets/Scenes $source_root/assets/default/Prefabs"
    [skeleton]="$here/corpus/skeleton $source_root/assets/Characters/Tarvo"
    [prefs]="$here/corpus/prefs"
    [reply]="$here/corpus/reply $source_root/tools/info-server"
    [script]="$here/corpus/script $source_root/tests/scenarios"
)
targets=(json png template skeleton prefs reply script)

run_one() {
    local target=$1 work="$build_dir/corpus-$1"
    mkdir -p "$work"
    local dirs=()
    for d in ${seeds[$target]}; do [[ -d "$d" ]] && dirs+=("$d"); done
    # New inputs go to the work folder; the seeds in the source tree stay as they are.
    "$build_dir/fuzz_$target" "$work" "${dirs[@]}" -max_total_time="$seconds" -max_len=65536 \
        -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build_dir/crash-$target-" >"$build_dir/fuzz-$target.log" 2>&1
}

failed=()
for ((i = 0; i < ${#targets[@]}; i += kParallel)); do
    pids=()
    batch=("${targets[@]:i:kParallel}")
    for t in "${batch[@]}"; do
        echo "fuzz: $t for ${seconds}s"
        run_one "$t" &
        pids+=($!)
    done
    for k in "${!pids[@]}"; do
        if ! wait "${pids[$k]}"; then failed+=("${batch[$k]}"); fi
    done
done
for t in "${targets[@]}"; do
    grep -E "stat::number_of_executed_units" "$build_dir/fuzz-$t.log" | sed "s/^/fuzz: $t: /" || true
done
if ((${#failed[@]})); then
    for t in "${failed[@]}"; do
        echo "fuzz: $t found a fault:"
        tail -60 "$build_dir/fuzz-$t.log"
    done
    exit 1
fi
