#!/usr/bin/env bash
# Fuzzes the file readers with libFuzzer (ASan + UBSan), built with clang into build/fuzz.
#   scripts/fuzz.sh [seconds]   fuzz each harness for that long (default 60); fails on any finding
#   scripts/fuzz.sh --replay    run each harness once over its seed corpus, without fuzzing
# New inputs go to build/fuzz/corpus/<harness>; findings to build/fuzz/findings/<harness>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build/fuzz
harnesses=(text_lines comma_text integer_text grid_file grid_text)
# The seed inputs of each harness; the in-memory twin of the sheet-file harness shares its seeds.
seeds_of() {
    case $1 in
        grid_text) echo grid_file ;;
        *) echo "$1" ;;
    esac
}

# Quiet unless the build fails; ninja prints compiler and linker errors on standard output.
cmake -S "$root/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" >"$dir/build.log" 2>&1 || {
    cat "$dir/build.log" >&2
    echo "The fuzz harnesses did not build (log: $dir/build.log)" >&2
    exit 1
}

# An input that breaks a harness fails it whole, so a clean run means no leak was left unreported.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ "${1:-}" = "--replay" ]; then
    exec ctest --test-dir "$dir" --output-on-failure
fi

seconds=${1:-60}
failed=()
for name in "${harnesses[@]}"; do
    corpus=$dir/corpus/$name
    findings=$dir/findings/$name
    mkdir -p "$corpus" "$findings"
    echo "== $name: fuzzing for ${seconds}s"
    if ! "$dir/${name}_fuzzer" "$corpus" "$root/fuzz/corpus/$(seeds_of "$name")" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$findings/" -print_final_stats=1 >"$dir/$name.log" 2>&1; then
        failed+=("$name")
        grep -E "^(==[0-9]+==ERROR|SUMMARY|property broken)|Test unit written" "$dir/$name.log" || true
    fi
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$dir/$name.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings in: ${failed[*]} (inputs in $dir/findings, logs in $dir/*.log)" >&2
    exit 1
fi
echo "No findings."
