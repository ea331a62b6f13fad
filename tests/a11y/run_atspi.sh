#!/usr/bin/env bash
# Runs dialogs_atspi.py on a sample project in a display and session of its own: Xvfb, a session bus and
# the accessibility bus. Without one of them the check is skipped (exit 77, "skipped: <reason>").
#
#   run_atspi.sh PROGRAM DIALOG,DIALOG,... [EDIT_DIALOG]
#
# Everything it starts runs in one process group, which is ended however the check ends; the whole run
# is bounded by COMPONENTDIALOGS_ATSPI_TIMEOUT seconds (default 150).
set -u
program=$1
dialogs=$2
edit=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

skip() {
  echo "skipped: $1"
  exit 77
}
for tool in xvfb-run dbus-run-session xauth timeout setsid; do
  command -v "$tool" > /dev/null || skip "$tool is not installed"
done
[ -x "$launcher" ] || skip "$launcher (at-spi2-core) is not installed"
[ -x "$python" ] || skip "$python is not installed"
"$python" -c 'import pyatspi' 2> /dev/null || skip "pyatspi (python3-pyatspi) is not installed"
[ -x "$program" ] || {
  echo "$program is missing" >&2
  exit 2
}

work=$(mktemp -d)
pgid=
finish() {
  if [ -n "$pgid" ]; then
    kill -TERM -- "-$pgid" 2> /dev/null
    sleep 0.2
    kill -KILL -- "-$pgid" 2> /dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT

"$program" sample-project "$work/plant" > /dev/null || exit 2
export COMPONENTDIALOGS_HOME="$work/plant"

# Inside the session: the accessibility bus, then the check; the bus goes with the session.
cat > "$work/session.sh" << 'EOF'
"$1" --launch-immediately > /dev/null 2>&1 &
shift
"$@"
EOF

# Under the sanitizers: libxkbcommon-x11 hands strndup names that X does not end with a NUL, which strndup
# allows and strict string checks take for an overflow; and Qt's xcb plugin and accessibility bridge keep
# objects to the end that LeakSanitizer reports. Both stay checked in the offscreen suites; here every
# other finding still ends the program with an error, which fails the check.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0:detect_leaks=0"; fi

limit=${COMPONENTDIALOGS_ATSPI_TIMEOUT:-150}
# Checks started side by side may pick the same free display number; the one that loses tries again.
for attempt in 1 2 3; do
  setsid timeout -k 5 "$limit" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    dbus-run-session -- bash "$work/session.sh" "$launcher" \
    "$python" "$here/dialogs_atspi.py" --program "$program" --dialogs "$dialogs" ${edit:+--edit "$edit"} \
    2> "$work/stderr" &
  child=$!
  pgid=$child
  wait "$child"
  status=$?
  grep -q 'Xvfb failed to start' "$work/stderr" || break
  kill -KILL -- "-$pgid" 2> /dev/null
  pgid=
  sleep "0.$((RANDOM % 9 + 1))"
done
# The buses' own chatter is noise; anything else the programs said is shown.
grep -v -e '^dbus-daemon\[' -e 'SpiRegistry daemon is running' "$work/stderr" >&2
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "the check did not end within $limit s" >&2
  exit 1
fi
exit "$status"
