#!/usr/bin/env bash
# Builds and runs the benchmarks; each target is printed next to its floor or target,
# measured in the same run: the libraries (Google Benchmark), the converter (a
# thumbnail next to gdk-pixbuf-thumbnailer, 10,000 pictures next to a floor, 300
# PNGs into each format), then under Xvfb, read
# back from the X server, start-up next to a plain Qt window with the same chrome, and
# a directory of 100,000 pictures (start-up, key to picture with refresh, memory), and
# the folder overview of 10,000 (Enter to tiles, a held key, memory, decoding; in full
# screen at 1920 x 1080 and 3840 x 2160, Enter and End to the screen whole next to a
# floor of decoding and one put, and memory), 10,000 pictures in a zip archive next to
# the same in a folder (start, a step, the overview, the converter), full screen
# at 1920 x 1080 and 3840 x 2160 (a step next to a bare shared-memory put and a plain Qt
# window's, the overview, memory); then the
# Windows form under wine: start-up and key to picture next to a bare Win32 program,
# memory and size, and a thumbnail through Explorer's handler next to the Windows
# converter.
# Usage: bench.sh [BENCHMARK_OPTION...]   (options go to the library benchmarks,
#        e.g. --benchmark_filter=Rebuild)
set -euo pipefail
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  # The comment at the top of this script is its usage.
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
fi
cd "$(dirname "$0")/.."
./scripts/setup.sh bench
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKADROMIR_BENCH=ON >/dev/null
cmake --build build
build/bench/kadromir_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
bench/converter/converter_bench.sh build/tools/convert/kadromir-convert \
    build/tools/samples/kadromir-samples build/bench/kadromir_batch_floor build/bench/kadromir_measure
tools=(build/tools/convert/kadromir-convert build/tools/samples/kadromir-samples)
bench/desktop/startup.sh build/src/app/kadromir build/bench/kadromir_minimal_window "${tools[@]}" \
    build/bench/kadromir_first_paint_probe
bench/desktop/big_directory.sh build/src/app/kadromir build/bench/kadromir_minimal_window \
    "${tools[@]}" build/bench/kadromir_first_paint_probe build/bench/kadromir_key_latency_probe
bench/desktop/overview.sh build/src/app/kadromir "${tools[@]}" build/bench/kadromir_overview_probe \
    build/bench/kadromir_overview_decode
bench/desktop/archive.sh build/src/app/kadromir "${tools[@]}" build/bench/kadromir_first_paint_probe \
    build/bench/kadromir_key_latency_probe build/bench/kadromir_overview_probe
probes=(build/bench/kadromir_key_latency_probe build/bench/kadromir_overview_probe)
screens=(build/bench/kadromir_key_latency_probe build/bench/kadromir_overview_screen_probe
         build/bench/kadromir_overview_probe)
bench/desktop/overview_screens.sh linux build/src/app/kadromir build/bench/kadromir_bare_full_screen \
    "${tools[@]}" build/bench/kadromir_distinct_pictures "${screens[@]}" build/bench/kadromir_overview_decode
bench/desktop/full_screen.sh linux build/src/app/kadromir build/bench/kadromir_bare_full_screen \
    "${tools[@]}" "${probes[@]}"
./scripts/windows.sh build-windows --no-tests >/dev/null
bench/windows/desktop.sh build-windows/src/app/kadromir.exe build-windows/bench/windows/bare_viewer.exe \
    "${tools[@]}" build/bench/kadromir_first_paint_probe build/bench/kadromir_key_latency_probe
bench/desktop/full_screen.sh windows build-windows/src/app/kadromir.exe \
    build-windows/bench/windows/bare_viewer.exe "${tools[@]}" "${probes[@]}"
bench/desktop/overview_screens.sh windows build-windows/src/app/kadromir.exe \
    build-windows/bench/windows/bare_viewer.exe "${tools[@]}" build/bench/kadromir_distinct_pictures \
    "${screens[@]}" \
    build-windows/bench/windows/overview_decode.exe
bench/windows/shell_thumbnail.sh build-windows/src/adapters/windows_shell/kadromir-shell.dll \
    build-windows/tests/windows/shell_host.exe build-windows/tools/convert/kadromir-convert.exe \
    build-windows/tools/samples/kadromir-samples.exe
