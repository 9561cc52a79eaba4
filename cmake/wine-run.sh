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
# The first of several runs at once makes the prefix; the others wait.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
) 9>"$dir/wineprefix.lock"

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
    wine "$@" >"$listing" && { cat "$listing"; exit 0; }
    status=$?
    echo "wine-run.sh: listing the tests failed with status $status (try $attempt of 3)" >&2
    sleep 2
  done
  cat "$listing"
  exit "$status"
  ;;
esac
exec wine "$@"
