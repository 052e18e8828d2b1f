#!/usr/bin/env bash
# Builds the Release benchmark tree (build/bench) and prints every figure with min/median/max:
#   bench/run.sh            rounds default to 3; ROUNDS=5 bench/run.sh for a steadier table
# Start-up and memory are measured against a minimal Qt Widgets window built in the same tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
rounds=${ROUNDS:-3}
runs=${RUNS:-10}      # hyperfine runs per program per round
cpu_seconds=${CPU_SECONDS:-10}

"$root/scripts/install-deps.sh" build bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIMTALLY_BUILD_BENCH=ON \
    -DVIMTALLY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vimtally minimal_window make_data_set vimtally_core_bench \
    vimtally_ui_bench >/dev/null

app=$build/app/vimtally
minimal=$build/bench/minimal_window
work=$(mktemp -d "${TMPDIR:-/tmp}/vimtally-bench.XXXXXX")
# The start-up folder is on tmpfs when there is one: the timed process also runs the shut-down,
# whose fsyncs would otherwise measure the disk (they are timed on their own below).
fast=$(mktemp -d /dev/shm/vimtally-bench.XXXXXX 2>/dev/null || mktemp -d "$work/data.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work" "$fast"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build/bench/make_data_set" "$fast"

# Numbers on stdin -> "min median max".
spread() {
    sort -g | awk -v fmt="${1:-%.1f}" '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf fmt " / " fmt " / " fmt "\n", v[1], m, v[NR] }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v goal="$2" 'BEGIN { print (r <= goal ? "met" : "MISSED") }'; }

# Milliseconds of one command's runs in a hyperfine JSON export.
times_of() {
    awk -v want="$2" '/"command":/ { c = $0; sub(/.*"command": "/, "", c); sub(/".*/, "", c) }
        /"times": \[/ { inside = 1; next }
        inside && /\]/ { inside = 0 }
        inside && c == want { gsub(/[ ,]/, ""); print $0 * 1000 }' "$1"
}

# Start-up to the first shown, idle window: both programs quit once their first frame is painted
# (VIMTALLY_EXIT_WHEN_IDLE, app/quit_after_first_frame.h). Rounds alternate the programs so that
# load from elsewhere hits both alike.
# "labelled" is the minimal window showing one line of text: what any window with text pays
# for fonts, reported beside the goal's ratio.
startup() {
    local label=$1
    for prog in vimtally minimal labelled; do : >"$work/$label.$prog"; done
    for ((r = 0; r < rounds; r++)); do
        (cd "$fast" && VIMTALLY_EXIT_WHEN_IDLE=1 hyperfine -N --style none --warmup 2 \
            --runs "$runs" --export-json "$work/h.json" -n vimtally "$app" -n minimal \
            "$minimal" -n labelled "$minimal --label" >/dev/null 2>&1)
        for prog in vimtally minimal labelled; do
            times_of "$work/h.json" $prog >>"$work/$label.$prog"
        done
    done
}

# Peak resident set in MB.
peak_memory() {
    local label=$1
    for prog in vimtally minimal labelled; do : >"$work/$label.rss.$prog"; done
    for ((r = 0; r < rounds * 3; r++)); do
        for prog in vimtally minimal labelled; do
            local command=("$app")
            [ $prog = minimal ] && command=("$minimal")
            [ $prog = labelled ] && command=("$minimal" --label)
            (cd "$fast" && VIMTALLY_EXIT_WHEN_IDLE=1 /usr/bin/time -f %M -o "$work/rss" \
                "${command[@]}" >/dev/null 2>&1)
            awk '{ print $1 / 1024 }' "$work/rss" >>"$work/$label.rss.$prog"
        done
    done
}

row() { printf '%-44s %-30s %-30s %-8s %s\n' "$@"; }

startup_rows() {
    local label=$1
    local vm mm vr mr
    vm=$(median <"$work/$label.vimtally")
    mm=$(median <"$work/$label.minimal")
    local r
    r=$(ratio "$vm" "$mm")
    row "start-up, $label (ms)" "$(spread <"$work/$label.vimtally")" \
        "$(spread <"$work/$label.minimal")" "$r" "<= 1.15 $(verdict "$r" 1.15)"
    r=$(ratio "$vm" "$(median <"$work/$label.labelled")")
    row "  against the window with one label" "" "$(spread <"$work/$label.labelled")" "$r"
    vr=$(median <"$work/$label.rss.vimtally")
    mr=$(median <"$work/$label.rss.minimal")
    r=$(ratio "$vr" "$mr")
    row "peak resident memory, $label (MB)" "$(spread <"$work/$label.rss.vimtally")" \
        "$(spread <"$work/$label.rss.minimal")" "$r" "<= 1.2 $(verdict "$r" 1.2)"
    r=$(ratio "$vr" "$(median <"$work/$label.rss.labelled")")
    row "  against the window with one label" "" "$(spread <"$work/$label.rss.labelled")" "$r"
}

echo "Measuring start-up and memory (offscreen) ..." >&2
export QT_QPA_PLATFORM=offscreen
startup offscreen
peak_memory offscreen

echo "Measuring start-up and memory (Xvfb) ..." >&2
unset QT_QPA_PLATFORM
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
startup xvfb
peak_memory xvfb

# CPU of the running program per second of wall time, in % of one core, from utime + stime.
cpu_percent() {
    local pid=$1 ticks before after
    ticks=$(getconf CLK_TCK)
    before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep "$cpu_seconds"
    after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    awk -v d=$((after - before)) -v t="$ticks" -v s="$cpu_seconds" \
        'BEGIN { printf "%.2f\n", 100 * d / t / s }'
}

echo "Measuring CPU idle and while the help text scrolls (Xvfb, ${cpu_seconds} s each) ..." >&2
: >"$work/cpu.idle" && : >"$work/cpu.scroll"
for ((r = 0; r < rounds; r++)); do
    (cd "$fast" && exec "$app" >/dev/null 2>&1) &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vimtally' | head -1)
    sleep 2
    cpu_percent "$pid" >>"$work/cpu.idle"
    # Ctrl+Shift+Tab wraps from the Main page to the last page, Help.
    xdotool mousemove --window "$window" 600 400
    xdotool windowfocus "$window"
    xdotool key ctrl+shift+Tab
    timeout 10 xdotool search --sync --name '^Vimtally <Help>' >/dev/null
    sleep 1
    cpu_percent "$pid" >>"$work/cpu.scroll"
    kill -TERM "$pid"
    wait "$pid" || true
done

echo "Running Google Benchmark ..." >&2
reps=$((rounds * 3))
gb() {
    "$@" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null
}
VIMTALLY_BENCH_DIR=$work gb "$build/bench/vimtally_core_bench" >"$work/core.csv"
QT_QPA_PLATFORM=offscreen gb "$build/bench/vimtally_ui_bench" >"$work/ui.csv"
# "name_min",iterations,real_time,cpu_time,time_unit,... -> min / median / max of real time.
gb_spread() {
    awk -F, -v b="$2" '{ gsub(/"/, "") }
        $1 == b "_min" { lo = $3; u = $5 } $1 == b "_median" { me = $3 } $1 == b "_max" { hi = $3 }
        END { printf "%.1f / %.1f / %.1f %s\n", lo, me, hi, u }' "$1"
}

echo
printf 'Vimtally benchmarks: %s rounds, %s; load average %s\n' "$rounds" "$(uname -m)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
row "figure" "vimtally min / median / max" "minimal window min/med/max" "ratio" "goal"
startup_rows offscreen
startup_rows xvfb
row "CPU while the help text scrolls, interval 10 (%)" "$(spread '%.2f' <"$work/cpu.scroll")" \
    "" "" "< 5 $(verdict "$(median <"$work/cpu.scroll")" 4.999)"
row "CPU idle on the Main page (%)" "$(spread '%.2f' <"$work/cpu.idle")" "" "" "near 0"
row "shut-down: write the eight files" "$(gb_spread "$work/core.csv" writeEightFiles)"
row "start-up: read the eight files" "$(gb_spread "$work/core.csv" readEightFiles)"
row "Calculate over three sheets (weekScore)" "$(gb_spread "$work/core.csv" calculateThreeSheets)"
row "Delete over three sheets (clearMarks)" "$(gb_spread "$work/core.csv" deleteThreeSheets)"
row "help box, one scroll step 833 x 550" "$(gb_spread "$work/ui.csv" helpScrollStep)"
row "sortItemLines, 100,000 lines" "$(gb_spread "$work/ui.csv" sortHundredThousandLines)"
echo "Start-up folder: $fast (the timed run includes the program's shut-down writes)."
echo "File writes are timed in $work, on $(df --output=fstype "$work" | tail -1)."
