#!/bin/sh
# Runs a Windows program under Wine, in a fresh prefix inside the build
# folder (beside CTest's files), quietly and without a display.
dir=$(pwd)
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
[ "$dir" = / ] && dir=$(pwd)
export WINEPREFIX="$dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

# Which Wine: Debian's wine command starts Wine's 32-bit loader whenever
# it is installed, and that loader starts the 64-bit one for an x64
# program. A kernel that runs no 32-bit x86 programs (kernel-runs-i386.sh)
# runs neither that loader nor any x86 program: there the 64-bit loader
# runs the x64 programs in a 64-bit prefix, and the x86 ones cannot run.
# Decided once, as the prefix is made, and kept beside it.
loader=$dir/wineprefix.loader
# The first of several runs at once makes the prefix; the others wait.
(
  flock 9
  if [ ! -f "$loader" ]; then
    mkdir -p "$WINEPREFIX"
    if sh "$(dirname "$0")/kernel-runs-i386.sh"; then wine=wine; else wine=/usr/lib/wine/wine64; fi
    [ "$wine" = wine ] || export WINEARCH=win64
    "$wine" wineboot --init >/dev/null 2>&1
    wineserver -w
    echo "$wine" >"$loader"
  fi
) 9>"$dir/wineprefix.lock"
wine=$(cat "$loader")

# Listing a test program's tests (CMake's test discovery, right after the
# link) is tried up to three times: under load Wine itself now and then
# fails to start a process, and a failed listing would fail the build and
# delete the program. A listing only reads, so trying again is harmless,
# and a program that really cannot list its tests fails all three times.
# The tests themselves are retried by CTest (the presets' repeat).
case " $* " in
*" --gtest_list_tests "*)
  listing=$(mktemp)
  trap 'rm -f "$listing"' EXIT
  for attempt in 1 2 3; do
    # What a failed try printed is dropped: only one whole listing is shown.
    "$wine" "$@" >"$listing" && { cat "$listing"; exit 0; }
    status=$?
    echo "wine-run.sh: listing the tests failed with status $status (try $attempt of 3)" >&2
    sleep 2
  done
  cat "$listing"
  exit "$status"
  ;;
esac
exec "$wine" "$@"
