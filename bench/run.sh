#!/usr/bin/env bash
# Builds orlo-bench and the program, runs each measure and prints one table: every
# figure beside the same work done by a reference tool in the same run, their ratio,
# and the figure's goal. The window and start-up measures need an X display: without
# DISPLAY the script runs itself again under Xvfb with a window manager.
# Usage: bench/run.sh [build folder, default build]
# ORLO_BENCH_PREVIEW_MINUTES (default 10) is the length of the memory run;
# ORLO_BENCH_RECORD_SECONDS the length of the recording.
set -euo pipefail
self=$(readlink -f "$0")
cd "$(dirname "$self")/.."
build=${1:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash -c 'openbox >/dev/null 2>&1 & exec "$0" "$@"' "$self" "$@"
fi
cmake --build "$build" --target orlo-bench zentavix-orlo-controller
bench="$build/bin/orlo-bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rows=()

# Value of a key in a measure's JSON line (numbers and plain strings).
field() { sed -E "s/.*\"$2\": \"?([^\",}]*)\"?.*/\1/" <<<"$1"; }
now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
# row NAME ORLO REFERENCE RATIO [GOAL] NOTE
row() {
  local goal="" note=$5
  if [ $# -ge 6 ]; then goal=$5; note=$6; fi
  rows+=("$(printf '%-30s %14s %14s %8s  %-16s %s' "$1" "$2" "$3" "$4" "$goal" "$note")")
}
# Reference figure of an ffmpeg run with -benchmark: "cpu" (user + system ms) or "real"
# (wall ms), the work after its files are open, so without its process start-up.
ffbench() {
  local what=$1 out
  shift
  out=$(ffmpeg -hide_banner -nostdin -nostats -v info -benchmark "$@" 2>&1 | grep 'bench: utime=' | tail -n 1)
  awk -v w="$what" '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] + 0 } }
    END { if (w == "cpu") printf "%.1f", (v["utime"] + v["stime"]) * 1000; else printf "%.1f", v["rtime"] * 1000 }' <<<"$out"
}

measure_mux() {
  local out="$work/mux.avi" json mib reference
  json=$("$bench" mux --out "$out" | tail -n 1)
  echo "$json"
  # Reference: FFmpeg copying the same packets into another AVI file, timed by itself
  # from its open files to the end (no process start-up), as the writer's busy time is.
  mib=$(awk -v s="$(stat -c %s "$out")" 'BEGIN { printf "%.1f", s / 1048576 }')
  reference=$(awk -v m="$mib" -v t="$(ffbench real -y -i "$out" -c copy -f avi "$work/mux-reference.avi")" \
    'BEGIN { if (t > 0) printf "%.1f", m / (t / 1000); else print "-" }')
  row "mux write MiB/s" "$(field "$json" write_mib_per_s)" "$reference" \
      "$(ratio "$(field "$json" write_mib_per_s)" "$reference")" "-" "ffmpeg -c copy of the same packets to AVI"
  row "mux intake p99 (us)" "$(field "$json" intake_us_p99)" "-" "-" "< 1000" ""
  row "mux packets in/written" "$(field "$json" packets_in)/$(field "$json" packets_written)" "-" "-" "all written" \
      "peak queue $(field "$json" peak_queue); repeated into capture gaps $(field "$json" packets_repeated), dropped $(field "$json" packets_dropped)"
}

# A 4:2:2 MJPEG fixture at 30 fps as UVC cameras send it (in AVI, which keeps the rate).
make_fixture() {
  local size=$1 seconds=${2:-10} out="$work/camera-$1-$2.avi"
  [ -f "$out" ] || ffmpeg -v error -y -f lavfi -i "testsrc2=size=$size:rate=30" -t "$seconds" -pix_fmt yuvj422p \
    -c:v mjpeg -q:v 5 "$out"
  echo "$out"
}

# The previewer alone, on a surface that only counts: decode cost beside ffmpeg -f null.
measure_preview() {
  local size=$1 fixture json
  fixture=$(make_fixture "$size" 10)
  json=$(QT_QPA_PLATFORM=offscreen "$bench" preview --seconds 10 --size "$size" --source "$fixture" | tail -n 1)
  echo "$json"
  row "preview $size decode ms/frame" "$(field "$json" cpu_ms_per_frame)" "$(field "$json" ffmpeg_cpu_ms_per_frame)" \
      "$(field "$json" cpu_ratio)" "ratio <= 1.15" "ffmpeg -f null on the packets read (no start-up)"
  row "preview $size frames" "$(field "$json" frames_presented)/$(field "$json" frames_read)" "-" "-" "0 dropped, missed" \
      "presented/read, dropped $(field "$json" frames_dropped), missed by camera $(field "$json" frames_missed_by_camera), $(field "$json" decoder_pix_fmt)"
  row "preview $size latency ms" "$(field "$json" latency_p50_ms)/$(field "$json" latency_p95_ms)" "-" "-" \
      "p95 <= 33.3" "read to present p50/p95"
  row "preview $size sim writer ms" "$(field "$json" sim_writer_cpu_ms_per_frame)" "-" "-" "-" \
      "the simulated camera's writer per frame (left out above)"
}

# The decode loop held for 1 s halfway while the camera goes on being read: how soon the
# picture is current again.
measure_backlog() {
  local size=$1 fixture json
  fixture=$(make_fixture "$size" 10)
  json=$(QT_QPA_PLATFORM=offscreen "$bench" preview --seconds 6 --size "$size" --source "$fixture" --stall-ms 1000 |
         tail -n 1)
  echo "$json"
  row "preview $size backlog ms" "$(field "$json" backlog_recovery_ms)" "-" "-" "<= 66.7" \
      "1 s stall's end to a current picture; $(field "$json" frames_skipped) packets not decoded, all recorded"
}

# The whole program in its window beside ffplay showing the same packets in a window of the same size.
measure_preview_window() {
  local size=$1 goal=$2 fixture json
  fixture=$(make_fixture "$size" 10)
  json=$("$bench" preview --present window --seconds 10 --source "$fixture" | tail -n 1)
  echo "$json"
  row "window $size CPU ms/frame" "$(field "$json" cpu_ms_per_frame)" "$(field "$json" ffplay_cpu_ms_per_frame)" \
      "$(field "$json" ffplay_cpu_ratio)" "ratio <= $goal" \
      "ffplay -x 1280 -y 718, same packets; $(field "$json" cpu_pct_of_core) % vs $(field "$json" ffplay_cpu_pct_of_core) % of a core"
  row "window $size vs decode only" "$(field "$json" cpu_ms_per_frame)" "$(field "$json" ffmpeg_cpu_ms_per_frame)" \
      "$(field "$json" cpu_ratio)" "-" "ffmpeg -f null on the same packets (no start-up)"
  row "window $size frames" "$(field "$json" frames_read)" "-" "-" "0 dropped, missed" \
      "read, dropped $(field "$json" frames_dropped), missed by camera $(field "$json" frames_missed_by_camera) (a reader that falls behind makes the camera miss)"
  row "window $size latency ms" "$(field "$json" latency_p50_ms)/$(field "$json" latency_p95_ms)" "-" "-" \
      "p95 <= 33.3" "packet read to present in the window, p50/p95; decoded at 1/2^$(field "$json" decode_lowres), shown at $(field "$json" shown_size)"
}

measure_startup() {
  local json
  json=$("$bench" startup --warm-runs 3 | tail -n 1)
  echo "$json"
  row "start to first picture ms" "$(field "$json" first_picture_ms)" "-" "-" "<= 1500 warm" \
      "median of 3 warm starts, slowest $(field "$json" first_picture_ms_warm_max)"
  row "  cold (empty caches)" "$(field "$json" first_picture_ms_cold)" "-" "-" "say it" \
      "shaders compiled afresh"
  row "start to window mapped ms" "$(field "$json" window_mapped_ms)" "-" "-" "-" \
      "warm; cold $(field "$json" window_mapped_ms_cold)"
}

measure_memory() {
  local minutes=${ORLO_BENCH_PREVIEW_MINUTES:-10} fixture json
  fixture=$(make_fixture 1920x1080 10)
  json=$("$bench" preview --present window --minutes "$minutes" --source "$fixture" | tail -n 1)
  echo "$json"
  row "memory growth MiB/min" "$(field "$json" rss_growth_mib_per_min)" "-" "-" "<= 0.05" \
      "whole program, ${minutes} min at 1080p30: $(field "$json" rss_mib_first) -> $(field "$json" rss_mib_last) MiB, dropped $(field "$json" frames_dropped) of $(field "$json" frames_read)"
}

measure_record() {
  local seconds=${ORLO_BENCH_RECORD_SECONDS:-600} load=${1:-0} json file cpu reference label
  label="record"
  [ "$load" -gt 0 ] && label="record load $load"
  # A failed pairing of the markers still prints its figures (exit status 1).
  json=$("$bench" record --seconds "$seconds" --load "$load" --recording-dir "$work/record-$load" | tail -n 1) || true
  echo "$json"
  file=$(field "$json" file)
  if [ "$load" -eq 0 ]; then
    # Reference: FFmpeg encoding the same recording's sound to AC-3, as percent of a core over its length.
    cpu=$( { TIMEFORMAT='%3U %3S'; time ffmpeg -v error -y -i "$file" -map 0:a -c:a ac3 -f null - ; } 2>&1 | tail -n 1)
    reference=$(awk -v c="$cpu" -v s="$seconds" 'BEGIN { split(c, t, " "); printf "%.2f", (t[1] + t[2]) / s * 100 }')
    row "record extra CPU (% core)" "$(field "$json" extra_cpu_pct_of_core)" "$reference" \
        "$(ratio "$(field "$json" extra_cpu_pct_of_core)" "$reference")" "<= 5" "ffmpeg AC-3 encode"
  fi
  row "$label A/V offset max (ms)" "$(field "$json" av_offset_ms_max_abs)" "-" "-" "<= 40" \
      "first $(field "$json" av_offset_ms_first), last $(field "$json" av_offset_ms_last)"
  row "$label markers paired" "$(field "$json" markers_paired)/$(field "$json" markers)" "-" "-" ">= 95 %" \
      "coded markers; ok $(field "$json" ok)"
  row "$label pictures rep/drop" "$(field "$json" pictures_repeated)/$(field "$json" pictures_dropped)" "-" "-" \
      "repeated/dropped by capture time"
  row "$label stop->finished (ms)" "$(field "$json" stop_to_finished_ms)" "-" "-" \
      "silence chunks $(field "$json" audio_silence_chunks)"
}

measure_screenshot() {
  local size=$1 shots=${ORLO_BENCH_SHOTS:-10} json reference
  json=$(QT_QPA_PLATFORM=offscreen "$bench" screenshot --shots "$shots" --size "$size" --capture-dir "$work/shots-$size" | tail -n 1)
  echo "$json"
  # Reference: FFmpeg decoding one camera packet of that size and writing it as a
  # best-quality JPEG file, timed by itself (no process start-up): the work of a shot
  # less the wait for the next picture.
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=$size:rate=30" -frames:v 1 -pix_fmt yuvj422p -c:v mjpeg -q:v 5 \
    "$work/shot-packet.avi"
  reference=$(ffbench real -y -i "$work/shot-packet.avi" -frames:v 1 -q:v 1 "$work/shot.jpg")
  row "screenshot $size click->file ms" "$(field "$json" click_to_file_ms_p50)" "$reference" \
      "$(ratio "$(field "$json" click_to_file_ms_p50)" "$reference")" "p95 <= 2 frames" \
      "ffmpeg packet -> JPEG -q:v 1; p95 $(field "$json" click_to_file_frames_p95) frames"
  row "screenshot $size gap ms" "$(field "$json" preview_gap_ms_max)" "$(field "$json" preview_gap_ms_max_without_shots)" \
      "$(ratio "$(field "$json" preview_gap_ms_max)" "$(field "$json" preview_gap_ms_max_without_shots)")" \
      "<= 1 frame" "longest preview gap near shots / away from shots"
}

# Helper::CheckMd5 against md5sum on the same 256 MiB image, both from the page cache.
measure_md5() {
  local image="$work/firmware.bin" json start end best="" seconds reference
  json=$("$bench" md5 --file "$image" --size-mib 256 | tail -n 1)
  echo "$json"
  for _ in 1 2 3; do
    start=$(now)
    md5sum "$image" >/dev/null
    end=$(now)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v s="$seconds" -v b="$best" 'BEGIN { exit !(s < b) }'; then best=$seconds; fi
  done
  reference=$(awk -v s="$(stat -c %s "$image")" -v t="$best" 'BEGIN { printf "%.1f", s / 1048576 / t }')
  row "md5 check MiB/s" "$(field "$json" mib_per_s)" "$reference" \
      "$(ratio "$(field "$json" mib_per_s)" "$reference")" "ratio >= 0.8" "md5sum on the same file"
  rm -f "$image"
}

measure_md5
measure_mux
measure_preview 1920x1080
measure_preview 3840x2160
measure_backlog 1920x1080
measure_preview_window 1920x1080 1.0
measure_preview_window 3840x2160 0.6
measure_startup
measure_screenshot 1920x1080
measure_memory
measure_record 0
measure_record "$(nproc)"

echo
echo "Machine: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg) at the end"
printf '%-30s %14s %14s %8s  %-16s %s\n' "measure" "orlo" "reference" "ratio" "goal" "reference / note"
printf '%s\n' "${rows[@]}"
