#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (-fsanitize=fuzzer,address,undefined) and runs
# each for the given time on its corpus: the fixture files of its readers' extensions from
# tests/data/importers/<extension>/ (or the project's INI files), its own seeds in fuzz/seeds/<target>/
# and the inputs that once made it fail, in fuzz/regressions/<target>/. A new failure is written
# there too, so that it stays a regression input once committed.
#
#   scripts/fuzz.sh [-b build-folder] [-t seconds-per-target] [target ...]
#
# Default: build-fuzz, 60 seconds, every target. A build folder configured before is reused (the
# test script passes its sanitizer build, which builds the targets as well).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=60
while getopts "b:t:" option; do
  case $option in
    b) build=$OPTARG ;;
    t) seconds=$OPTARG ;;
    *) echo "usage: $0 [-b build-folder] [-t seconds] [target ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DRUGOLITH_PLAIN_ONLY=ON -DRUGOLITH_FUZZ=ON -DRUGOLITH_BENCH=OFF
fi
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$(basename "$exe")")
  done
fi

# Seeds of a reader family: one byte that picks the extension, the file, and for a file with a
# companion (same name, the companion's extension) the mark and the companion.
companion_of() {
  case $1 in twkh) echo twkd ;; dat) echo hdr ;; pip) echo mbd ;; *) echo "" ;; esac
}
reader_seeds() {
  local target=$1 out=$2 index=0 ext file stem comp sibling
  IFS=',' read -r -a exts < "$build/fuzz/$target.extensions"
  for ext in "${exts[@]}"; do
    local dir=$root/tests/data/importers/$ext
    if [ -d "$dir" ]; then
      comp=$(companion_of "$ext")
      for file in "$dir"/*; do
        [ -f "$file" ] || continue
        local name=${file##*/}
        [[ $name == *.* ]] || continue
        local fext=${name##*.}
        [ "${fext,,}" = "$ext" ] || continue  # a companion file is taken with its main file
        stem=${name%.*}
        {
          printf "\\$(printf '%03o' "$index")"
          cat "$file"
          if [ -n "$comp" ]; then
            sibling=$(find "$dir" -maxdepth 1 -type f -iname "$stem.$comp" | head -n 1)
            if [ -n "$sibling" ]; then
              printf '\n--rugolith-companion--\n'
              cat "$sibling"
            fi
          fi
        } > "$out/$ext-$name"
      done
    fi
    index=$((index + 1))
  done
}

status=0
for target in "${targets[@]}"; do
  exe=$build/fuzz/$target
  [ -x "$exe" ] || { echo "no fuzz target $target" >&2; status=1; continue; }
  work=$build/fuzz-corpus/$target      # grows from run to run; libFuzzer writes only here
  seeds=$build/fuzz-seeds/$target
  own=$root/fuzz/seeds/$target
  regressions=$root/fuzz/regressions/$target
  rm -rf "$seeds"
  mkdir -p "$work" "$seeds" "$own" "$regressions"
  case $target in
    fuzz_readers_*) reader_seeds "$target" "$seeds" ;;
    fuzz_xml_tree) cp "$root"/tests/data/importers/xml/* "$root"/tests/data/importers/nds/* "$seeds"/ ;;
    fuzz_ini | fuzz_job_settings)
      cp "$root"/examples/*.ini "$seeds"/ 2>/dev/null || true
      find "$root/tests/data" -name '*.ini' -type f -exec cp {} "$seeds"/ \; ;;
  esac
  echo "== $target: $seconds s on $(find "$work" "$seeds" "$own" "$regressions" -type f | wc -l) inputs"
  if ! ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
       UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
       "$exe" -max_total_time="$seconds" -max_len=16384 -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
       -artifact_prefix="$regressions/" "$work" "$seeds" "$own" "$regressions" > "$build/$target.log" 2>&1; then
    echo "!! $target failed; its input is in $regressions/ (log: $build/$target.log)" >&2
    tail -n 40 "$build/$target.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$target.log" | tr '\n' ' '
    echo
  fi
done
exit $status
