#!/bin/sh
# Records how an earlier build of the program reads the notation files of the reader tests
# (tests/importers/NotationFiles.h, with the suite FieldNotations the field files of
# tests/importers/FieldFiles.h, with SemicolonPairFiles the "X;Y" files of
# tests/importers/SemicolonPairFilesTest.cpp), so that the tests can hold that what it read
# (right) still reads the same. The build is made in a temporary worktree of the given commit with this checkout's
# notation test, and only the importer tests are built there.
#
#   scripts/record-earlier-readings.sh [commit] [output] [suite]
#
# The defaults record the build before commas between digits counted as decimal marks, and the
# suite Notations.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-e47af80^}
output=${2:-$here/tests/data/importers/notations/before-decimal-commas.txt}
suite=${3:-Notations}
tree=$(mktemp -d "${TMPDIR:-/tmp}/rugolith-earlier.XXXXXX")
cleanup() {
    git -C "$here" worktree remove --force "$tree" >/dev/null 2>&1 || rm -rf "$tree"
}
trap cleanup EXIT

git -C "$here" worktree add --detach "$tree" "$commit" >/dev/null
for f in NotationFiles.h NotationReading.h NotationTest.cpp FieldFiles.h SemicolonPairFilesTest.cpp; do
    cp "$here/tests/importers/$f" "$tree/tests/importers/$f"
done
launcher=
if command -v ccache >/dev/null 2>&1; then launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache; fi
cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUGOLITH_PLAIN_ONLY=ON $launcher >/dev/null
cmake --build "$tree/build" -j3 --target test_importers >/dev/null
mkdir -p "$(dirname "$output")"
RUGOLITH_NOTATION_READINGS="$output" "$tree/build/tests/test_importers" \
    --gtest_also_run_disabled_tests --gtest_filter="$suite.DISABLED_RecordTheReadingsOfThisBuild"
echo "recorded $(grep -vc '^#' "$output") readings of $(git -C "$here" rev-parse --short "$commit") in $output"
