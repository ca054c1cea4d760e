#!/usr/bin/env bash
# Builds orlo-bench, runs each measure and prints one table: every figure beside
# the same work done by a reference tool in the same run, and their ratio.
# Usage: bench/run.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target orlo-bench
bench="$build/bin/orlo-bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rows=()

# Value of a key in a measure's JSON line (numbers and plain strings).
field() { sed -E "s/.*\"$2\": \"?([^\",}]*)\"?.*/\1/" <<<"$1"; }
now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
row() { rows+=("$(printf '%-28s %14s %14s %8s  %s' "$1" "$2" "$3" "$4" "$5")"); }

measure_mux() {
  local out="$work/mux.avi" json start end mib reference
  json=$("$bench" mux --out "$out" | tail -n 1)
  echo "$json"
  # Reference: FFmpeg copying the same packets into another AVI file.
  start=$(now)
  ffmpeg -v error -y -i "$out" -c copy -f avi "$work/mux-reference.avi"
  end=$(now)
  mib=$(awk -v s="$(stat -c %s "$out")" 'BEGIN { printf "%.1f", s / 1048576 }')
  reference=$(awk -v m="$mib" -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", m / (b - a) }')
  row "mux write MiB/s" "$(field "$json" write_mib_per_s)" "$reference" \
      "$(ratio "$(field "$json" write_mib_per_s)" "$reference")" "ffmpeg -c copy to AVI"
  row "mux intake p99 (us)" "$(field "$json" intake_us_p99)" "-" "-" "goal < 1000"
  row "mux packets in/written" "$(field "$json" packets_in)/$(field "$json" packets_written)" "-" "-" \
      "peak queue $(field "$json" peak_queue)"
}

# A 10 s 4:2:2 MJPEG fixture at 30 fps as UVC cameras send it (in AVI, which keeps the rate).
make_fixture() {
  local size=$1 out="$work/camera-$1.avi"
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=$size:rate=30" -t 10 -pix_fmt yuvj422p -c:v mjpeg -q:v 5 "$out"
  echo "$out"
}

measure_preview() {
  local size=$1 fixture json
  fixture=$(make_fixture "$size")
  json=$(QT_QPA_PLATFORM=offscreen "$bench" preview --seconds 10 --size "$size" --source "$fixture" | tail -n 1)
  echo "$json"
  row "preview $size CPU ms/frame" "$(field "$json" cpu_ms_per_frame)" "$(field "$json" ffmpeg_cpu_ms_per_frame)" \
      "$(field "$json" cpu_ratio)" "ffmpeg -f null on the packets read; goal ratio <= 1.15"
  row "preview $size frames" "$(field "$json" frames_presented)/$(field "$json" frames_read)" "-" "-" \
      "presented/read, dropped $(field "$json" frames_dropped), $(field "$json" decoder_pix_fmt)"
  row "preview $size latency ms" "$(field "$json" latency_p50_ms)/$(field "$json" latency_p95_ms)" "-" "-" \
      "read to present p50/p95; goal p95 <= 33.3"
  row "preview $size first frame ms" "$(field "$json" first_frame_ms)" "-" "-" "goal <= 1500"
}

# The decode loop held for 1 s halfway: how soon the picture is current again.
measure_backlog() {
  local size=$1 fixture json interval
  fixture=$(make_fixture "$size")
  json=$(QT_QPA_PLATFORM=offscreen "$bench" preview --seconds 6 --size "$size" --source "$fixture" --stall-ms 1000 |
         tail -n 1)
  echo "$json"
  interval=$(awk 'BEGIN { printf "%.1f", 2000 / 30 }')
  row "preview $size backlog ms" "$(field "$json" backlog_recovery_ms)" "-" "-" \
      "stall end to a current picture; goal <= $interval (two frames)"
}

measure_record() {
  local seconds=${ORLO_BENCH_RECORD_SECONDS:-600} json file cpu reference
  json=$("$bench" record --seconds "$seconds" --recording-dir "$work/record" | tail -n 1)
  echo "$json"
  file=$(field "$json" file)
  # Reference: FFmpeg encoding the same recording's sound to AC-3, as percent of a core over its length.
  cpu=$( { TIMEFORMAT='%3U %3S'; time ffmpeg -v error -y -i "$file" -map 0:a -c:a ac3 -f null - ; } 2>&1 | tail -n 1)
  reference=$(awk -v c="$cpu" -v s="$seconds" 'BEGIN { split(c, t, " "); printf "%.2f", (t[1] + t[2]) / s * 100 }')
  row "record extra CPU (% core)" "$(field "$json" extra_cpu_pct_of_core)" "$reference" \
      "$(ratio "$(field "$json" extra_cpu_pct_of_core)" "$reference")" "ffmpeg AC-3 encode; goal <= 5"
  row "record A/V offset max (ms)" "$(field "$json" av_offset_ms_max_abs)" "-" "-" \
      "first $(field "$json" av_offset_ms_first), last $(field "$json" av_offset_ms_last); goal <= 40"
  row "record stop to finished (ms)" "$(field "$json" stop_to_finished_ms)" "-" "-" \
      "silence chunks $(field "$json" audio_silence_chunks)"
}

measure_screenshot() {
  local size=$1 shots=${ORLO_BENCH_SHOTS:-10} json start end reference
  json=$(QT_QPA_PLATFORM=offscreen "$bench" screenshot --shots "$shots" --size "$size" --capture-dir "$work/shots-$size" | tail -n 1)
  echo "$json"
  # Reference: FFmpeg turning one picture of that size into a best-quality JPEG file.
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=$size:rate=1" -frames:v 1 -pix_fmt yuv420p -f rawvideo "$work/shot.yuv"
  start=$(now)
  ffmpeg -v error -y -f rawvideo -pix_fmt yuv420p -s "$size" -i "$work/shot.yuv" -frames:v 1 -q:v 1 "$work/shot.jpg"
  end=$(now)
  reference=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) * 1000 }')
  row "screenshot $size click->file ms" "$(field "$json" click_to_file_ms_p50)" "$reference" \
      "$(ratio "$(field "$json" click_to_file_ms_p50)" "$reference")" \
      "ffmpeg one JPEG -q:v 1; p95 $(field "$json" click_to_file_frames_p95) frames, goal <= 2"
  row "screenshot $size gap ms" "$(field "$json" preview_gap_ms_max)" "$(field "$json" preview_gap_ms_max_without_shots)" \
      "$(ratio "$(field "$json" preview_gap_ms_max)" "$(field "$json" preview_gap_ms_max_without_shots)")" \
      "longest preview gap near shots / away from shots; goal <= 1 frame"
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
      "$(ratio "$(field "$json" mib_per_s)" "$reference")" "md5sum on the same file; goal ratio >= 0.8"
  rm -f "$image"
}

measure_md5
measure_mux
measure_preview 1920x1080
measure_preview 3840x2160
measure_backlog 1920x1080
measure_screenshot 1920x1080
measure_record

echo
printf '%-28s %14s %14s %8s  %s\n' "measure" "orlo" "reference" "ratio" "reference tool"
printf '%s\n' "${rows[@]}"
