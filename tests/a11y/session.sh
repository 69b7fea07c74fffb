#!/usr/bin/env bash
# Runs a command inside a desktop session of its own, as a screen reader would find it: a private
# D-Bus session bus, an X server (Xvfb) and the accessibility bus, all in a private runtime folder
# that is removed afterwards, so that nothing is read from or left in the user's session (the
# accessibility bus keeps its settings in dconf under XDG_CONFIG_HOME).
#
# usage: session.sh COMMAND [ARGUMENT...]
# Exits 77 (skipped) when a tool the session needs is not installed.
set -u
if [[ -z ${PELMORA_A11Y_SESSION:-} ]]; then
  for tool in dbus-run-session dbus-update-activation-environment gdbus Xvfb xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "session: $tool is not installed" >&2; exit 77; }
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "session: python3-pyatspi is not installed" >&2; exit 77; }
  exec env PELMORA_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

runtime=$(mktemp -d /tmp/pelmora-a11y.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config XDG_CACHE_HOME=$runtime/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT
for _ in $(seq 300); do [[ -s $runtime/display ]] && break; sleep 0.1; done
[[ -s $runtime/display ]] || { echo "session: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$runtime/display")

# Services started by D-Bus get the bus daemon's environment, not this one's.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME
bus=(--session --dest org.a11y.Bus --object-path /org/a11y/bus)
gdbus call "${bus[@]}" --method org.a11y.Bus.GetAddress >/dev/null || { echo "session: no accessibility bus" >&2; exit 1; }
gdbus call "${bus[@]}" --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# A real X display: the offscreen platform of the window tests has no accessibility bridge.
export QT_QPA_PLATFORM=xcb
"$@"
