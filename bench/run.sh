#!/usr/bin/env bash
# Builds the Release benchmark tree (build/bench) and prints every figure with min/median/max and,
# where there is a baseline, the ratio of the medians and the goal:
#   bench/run.sh                 ROUNDS=3: 30 runs a program to the first frame, 9 repetitions
#   ROUNDS=5 bench/run.sh        for a steadier table
# RUNS (10) is runs a program per round, LARGE_RUNS (3) the runs and repetitions with the
# 1,000,000-line item list, CPU_SECONDS (10) the length of each CPU reading.
# Start-up and memory are measured against a minimal Qt Widgets window built in the same tree,
# showing one label (the baseline) or nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
rounds=${ROUNDS:-3}
runs=$((rounds * ${RUNS:-10})) # runs to the first frame a program, interleaved
large_runs=${LARGE_RUNS:-3}
cpu_seconds=${CPU_SECONDS:-10}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

"$root/scripts/install-deps.sh" build bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIMTALLY_BUILD_BENCH=ON \
    -DVIMTALLY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target vimtally minimal_window make_data_set \
    first_frame_run first_frame_probe vimtally_core_bench vimtally_ui_bench >/dev/null

app=$build/app/vimtally
minimal=$build/bench/minimal_window
runner=$build/bench/first_frame_run
probe=$build/bench/first_frame_probe.so
work=$(mktemp -d "${TMPDIR:-/tmp}/vimtally-bench.XXXXXX")
# The data sets and the folder the program runs in are on tmpfs when there is one: a run ends
# with the program's shut-down, whose fsyncs would otherwise measure the disk (the file writes
# are timed on their own below).
fast=$(mktemp -d /dev/shm/vimtally-bench.XXXXXX 2>/dev/null || mktemp -d "$work/fast.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work" "$fast"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The usual data set (item lists of 100 items and a blank line, unsorted as typed) and three with
# a Healthy Food list of 100, 10,000 and 1,000,000 generated lines.
echo "Writing the data sets ..." >&2
mkdir "$fast/run" "$fast/gb"
"$build/bench/make_data_set" "$fast/usual"
for lines in 100 10000 1000000; do "$build/bench/make_data_set" "$fast/lines-$lines" $lines; done

# The program writes its lists back sorted when it closes: every run starts from a fresh copy.
restore() {
    find "$fast/run" -mindepth 1 -delete
    cp -a "$fast/$1/." "$fast/run/"
}

# One run to the first painted frame, appended to a file as
# "first-frame-ms end-ms peak-rss-MB pss-MB rss-MB anonymous-MB cpu-ms" (first_frame_run.cpp).
run_once() {
    local out=$1 program=$2 data=$3 command
    case $program in
    vimtally) command=("$app") ;;
    minimal) command=("$minimal") ;;
    labelled) command=("$minimal" --label) ;;
    esac
    restore "$data"
    (cd "$fast/run" && "$runner" "$probe" "${command[@]}" 2>>"$work/stderr") >>"$out" || {
        echo "A run of $program failed:" >&2
        tail -5 "$work/stderr" >&2
        exit 1
    }
}

# interleave SERIES COUNT WARMUP "name program data-set" ...: COUNT runs of each entry, in turns
# that rotate the order, so that load from elsewhere hits all alike; WARMUP untimed runs first.
interleave() {
    local series=$1 count=$2 warmup=$3
    shift 3
    local entries=("$@") n=$# i k name program data
    for ((k = 0; k < n; k++)); do
        read -r name program data <<<"${entries[k]}"
        : >"$work/$series.$name"
        for ((i = 0; i < warmup; i++)); do run_once /dev/null "$program" "$data"; done
    done
    for ((i = 0; i < count; i++)); do
        for ((k = 0; k < n; k++)); do
            read -r name program data <<<"${entries[(i + k) % n]}"
            run_once "$work/$series.$name" "$program" "$data"
        done
    done
}

startup() {
    interleave "$1" "$runs" 2 "vimtally vimtally usual" "labelled labelled usual" \
        "minimal minimal usual"
}

echo "Start-up and memory, offscreen ($runs runs a program) ..." >&2
export QT_QPA_PLATFORM=offscreen
startup offscreen
echo "Start-up and memory with item lists of 100, 10,000 and 1,000,000 lines, offscreen ..." >&2
interleave items "$runs" 1 "100 vimtally lines-100" "10000 vimtally lines-10000"
interleave items "$large_runs" 0 "1000000 vimtally lines-1000000"

echo "Start-up and memory, Xvfb ($runs runs a program) ..." >&2
unset QT_QPA_PLATFORM
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
startup xvfb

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

echo "CPU idle and while the help text scrolls (Xvfb, ${cpu_seconds} s each) ..." >&2
: >"$work/cpu.idle" && : >"$work/cpu.scroll"
for ((r = 0; r < rounds; r++)); do
    restore usual
    (cd "$fast/run" && exec "$app" >/dev/null 2>&1) &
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

echo "Google Benchmark: the core, and the real window offscreen ..." >&2
reps=$((rounds * 3))
gb() {
    "$@" --benchmark_report_aggregates_only=true --benchmark_format=csv 2>>"$work/stderr"
}
VIMTALLY_BENCH_DIR=$work gb "$build/bench/vimtally_core_bench" \
    --benchmark_repetitions="$reps" >"$work/core.csv"
export QT_QPA_PLATFORM=offscreen VIMTALLY_BENCH_DIR=$fast/gb
# The Configure page's rows carry a memory counter, and Google Benchmark's CSV takes counters only
# from its first row: they run on their own, each run with a header of its own.
gb "$build/bench/vimtally_ui_bench" --benchmark_repetitions="$reps" \
    --benchmark_filter=-configureFirstShow >"$work/ui.csv"
gb "$build/bench/vimtally_ui_bench" --benchmark_repetitions="$reps" \
    --benchmark_filter='configureFirstShow(Hundred|TenThousand)Lines' >>"$work/ui.csv"
gb "$build/bench/vimtally_ui_bench" --benchmark_repetitions="$large_runs" \
    --benchmark_filter=configureFirstShowMillionLines >>"$work/ui.csv"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Arithmetic -----------------------------------------------------------------------------

# Numbers on stdin -> "min / median / max".
spread() {
    sort -g | awk -v fmt="${1:-%.1f}" '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf fmt " / " fmt " / " fmt "\n", v[1], m, v[NR] }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v <= goal ? "met" : "MISSED") }'; }
# Column c of a series file: 1 first frame (ms), 2 end (ms), 3 peak RSS, and at the first frame
# 4 PSS, 5 RSS, 6 anonymous memory (MB), 7 processor time used by then (ms).
column() { awk -v c="$2" '{ print $c }' "$work/$1"; }
# The time from the first frame to the program's end: quitting, the shut-down, exit.
closing() { awk '{ print $2 - $1 }' "$work/$1"; }

# Two-sided p of the Mann-Whitney U test that two series' column c come from one distribution
# (normal approximation, corrected for ties and continuity; erfc after Abramowitz & Stegun 7.1.26).
same_distribution_p() {
    { column "$1" "$3" | sed 's/$/ 1/'; column "$2" "$3" | sed 's/$/ 2/'; } | sort -g | awk '
        { v[NR] = $1; g[NR] = $2 }
        END {
            n = NR
            for (i = 1; i <= n; i = j + 1) {
                for (j = i; j < n && v[j + 1] == v[i]; j++) {}
                t = j - i + 1; ties += t * t * t - t
                for (k = i; k <= j; k++) if (g[k] == 1) { r1 += (i + j) / 2; n1++ } else n2++
            }
            u = r1 - n1 * (n1 + 1) / 2
            s2 = n1 * n2 / 12 * ((n + 1) - ties / (n * (n - 1)))
            if (s2 <= 0) { print "1.000"; exit }
            z = u - n1 * n2 / 2; if (z < 0) z = -z
            z = (z - 0.5) / sqrt(s2); if (z < 0) z = 0
            x = z / sqrt(2); t = 1 / (1 + 0.3275911 * x)
            poly = 1.421413741 + t * (-1.453152027 + t * 1.061405429)
            printf "%.3f\n", t * (0.254829592 + t * (-0.284496736 + t * poly)) * exp(-x * x)
        }'
}

# The 10,000-line series against the 100-line one in column c.
same_as_100() {
    local p
    p=$(same_distribution_p items.10000 items.100 "$1")
    echo "same as 100: p = $p $(awk -v p="$p" 'BEGIN { print (p >= 0.05 ? "met" : "MISSED") }')"
}

# Google Benchmark CSV: "name_min",iterations,real_time,... -> min / median / max of real time.
# A single repetition has no aggregates: its one figure stands for all three.
gb_spread() {
    awk -F, -v b="$2" '
        function f(v, format) {
            format = v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f"
            return sprintf(v < 1 ? "%.3f" : format, v)
        }
        { gsub(/"/, "") }
        $1 == b { lo = me = hi = $3; u = $5 }
        $1 == b "_min" { lo = $3; u = $5 } $1 == b "_median" { me = $3 } $1 == b "_max" { hi = $3 }
        END { if (u == "") print "(not run)"; else print f(lo) " / " f(me) " / " f(hi) " " u }' \
        "$work/$1"
}
gb_median() {
    awk -F, -v b="$2" '{ gsub(/"/, "") } $1 == b || $1 == b "_median" { m = $3 } END { print m }' \
        "$work/$1"
}

# --- Table ----------------------------------------------------------------------------------

row() { printf '%-52s %-26s %-26s %-6s %s\n' "$@"; }
section() { printf '\n%s\n' "$1"; }

# startup_rows SERIES GOAL: start-up and memory against the one-label window, the empty
# window's figures beside them.
startup_rows() {
    local s=$1 goal=$2 c what r
    for c in 1 7 3 4 6; do
        case $c in
        1) what="start-up to the first painted frame (ms)" ;;
        7) what="processor time to the first frame (ms)" ;;
        3) what="peak resident memory, RSS (MB)" ;;
        4) what="PSS of the idle window at its first frame (MB)" ;;
        6) what="anonymous memory (heap) at its first frame (MB)" ;;
        esac
        r=$(ratio "$(column "$s.vimtally" $c | median)" "$(column "$s.labelled" $c | median)")
        case $c in
        1) row "$what" "$(column "$s.vimtally" $c | spread)" "$(column "$s.labelled" $c | spread)" \
            "$r" "<= $goal $(verdict "$r" "$goal")" ;;
        3) row "$what" "$(column "$s.vimtally" $c | spread)" "$(column "$s.labelled" $c | spread)" \
            "$r" "<= 1.12 $(verdict "$r" 1.12)" ;;
        *) row "$what" "$(column "$s.vimtally" $c | spread)" "$(column "$s.labelled" $c | spread)" \
            "$r" "(shown only)" ;;
        esac
        r=$(ratio "$(column "$s.vimtally" $c | median)" "$(column "$s.minimal" $c | median)")
        row "  against the empty window" "" "$(column "$s.minimal" $c | spread)" "$r"
    done
}

echo
printf 'Vimtally benchmarks, %s: %s rounds, %s runs a program to the first frame, %s with the\n' \
    "$(uname -m)" "$rounds" "$runs" "$large_runs"
printf '1,000,000-line list; load average %s at the start, %s at the end (%s cores)\n' \
    "$load_before" "$load_after" "$(nproc)"
row "figure" "vimtally min / med / max" "baseline min / med / max" "ratio" "goal"

section "Offscreen; baseline: the minimal window with one label"
startup_rows offscreen 1.4
section "Xvfb; baseline: the minimal window with one label"
startup_rows xvfb 1.15

section "Healthy Food list (mem1.txt) of 100, 10,000 and 1,000,000 lines, offscreen"
row "start-up, 100 lines (ms)" "$(column items.100 1 | spread)"
r=$(ratio "$(column items.10000 1 | median)" "$(column items.100 1 | median)")
row "start-up, 10,000 lines (ms); baseline 100 lines" "$(column items.10000 1 | spread)" \
    "$(column items.100 1 | spread)" "$r" "$(same_as_100 1)"
row "processor time, 100 lines (ms)" "$(column items.100 7 | spread)"
r=$(ratio "$(column items.10000 7 | median)" "$(column items.100 7 | median)")
row "processor time, 10,000 lines (ms); baseline 100" "$(column items.10000 7 | spread)" \
    "$(column items.100 7 | spread)" "$r" "$(same_as_100 7)"
m=$(column items.1000000 1 | median)
row "start-up, 1,000,000 lines (ms)" "$(column items.1000000 1 | spread)" "" "" \
    "<= 500 $(verdict "$m" 500)"
row "  first frame to the program's end (ms)" "$(closing items.1000000 | spread)"
row "peak RSS, 100 lines (MB)" "$(column items.100 3 | spread)"
r=$(ratio "$(column items.10000 3 | median)" "$(column items.100 3 | median)")
row "peak RSS, 10,000 lines (MB); baseline 100 lines" "$(column items.10000 3 | spread)" \
    "$(column items.100 3 | spread)" "$r" "(shown only)"
m=$(column items.1000000 3 | median)
row "peak RSS, 1,000,000 lines (MB)" "$(column items.1000000 3 | spread)" "" "" \
    "<= 150 $(verdict "$m" 150)"

section "CPU of the running window, Xvfb (% of one core over ${cpu_seconds} s)"
row "while the help text scrolls, interval 10" "$(spread '%.2f' <"$work/cpu.scroll")" "" "" \
    "<= 3.5 $(verdict "$(median <"$work/cpu.scroll")" 3.5)"
row "idle on the Main page" "$(spread '%.2f' <"$work/cpu.idle")" "" "" "near 0"

section "The real window, offscreen, in process (Google Benchmark, real time to the painted frame)"
name=configureFirstShowMillionLines/iterations:1
m=$(gb_median ui.csv $name)
row "Configure page's first show, 1,000,000 lines" "$(gb_spread ui.csv $name)" "" "" \
    "<= 1000 ms $(verdict "${m:-1e9}" 1000)"
row "Configure page's first show, 10,000 lines" \
    "$(gb_spread ui.csv configureFirstShowTenThousandLines/iterations:1)"
row "Configure page's first show, usual data set" \
    "$(gb_spread ui.csv configureFirstShowHundredLines/iterations:1)"
page=0
for title in Main "Healthy Food" Indulgences Exercises Configure Help; do
    name=pageChange/$page/min_time:0.100
    m=$(gb_median ui.csv "$name")
    row "page change to $title" "$(gb_spread ui.csv "$name")" "" "" \
        "< 16 ms $(awk -v m="${m:-1e9}" 'BEGIN { print (m < 16 ? "met" : "MISSED") }')"
    page=$((page + 1))
done
row "a mark: arm, then press and release a day cell" "$(gb_spread ui.csv markACell/min_time:0.100)" \
    "" "" "not slower"
row "Calculate through its button" "$(gb_spread ui.csv calculate/min_time:0.100)" "" "" \
    "not slower"
row "Delete through its button" "$(gb_spread ui.csv deleteMarks/min_time:0.100)" "" "" \
    "not slower"
row "help box, one scroll step 833 x 550" "$(gb_spread ui.csv helpScrollStep)"
row "sortItemLines, 100,000 lines" "$(gb_spread ui.csv sortHundredThousandLines)"

section "The core (Google Benchmark)"
row "shut-down: write the eight files" "$(gb_spread core.csv writeEightFiles)"
row "start-up: read the eight files" "$(gb_spread core.csv readEightFiles)"
row "Calculate over three sheets (weekScore)" "$(gb_spread core.csv calculateThreeSheets)"
row "Delete over three sheets (clearMarks)" "$(gb_spread core.csv deleteThreeSheets)"

cat <<EOF

Start-up is the time from starting the program to its first painted frame, noted in the program
when it quits after that frame (VIMTALLY_EXIT_WHEN_IDLE). Every run starts from a fresh copy of
its data set, so each start sorts unsorted lists. The processor time (user + system, all threads
of the program; not the X server's) to that frame is shown too: load from other programs
stretches it far less than the time. Peak RSS is the whole run's, shut-down included. PSS and
the anonymous memory are read from /proc/self/smaps_rollup at the first frame: PSS divides Qt's
shared pages among every process on the machine that maps them, so it moves with what else runs;
the anonymous memory (heap, stacks) is the program's own and does not. Ratios are of the
medians, and each verdict judges a median. "same as 100" is a Mann-Whitney test of the two
series, met while p >= 0.05. In-process figures are Google Benchmark's real time over
repetitions.
The program ran in $fast/run (tmpfs); the core's file writes are timed on
$(df --output=fstype "$work" | tail -1).
EOF
