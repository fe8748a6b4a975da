# Sourced by the test, shots and bench scripts: gives the commands that follow an X server,
# a sound server with a null sink and a session bus of their own, and stops them on exit.
qx_rundir=$(mktemp -d /tmp/qx-headless.XXXXXX)
qx_pids=()

qx_headless_stop() {
  for pid in "${qx_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$qx_rundir"
}
trap qx_headless_stop EXIT

# X server for the OpenGL surface; a display below :10 keeps shared memory for comparisons.
if [ -z "${DISPLAY:-}" ]; then
  for n in 5 6 7 8 9 11 12 13 14 15; do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$qx_rundir/xvfb.log" 2>&1 &
    qx_pids+=($!)
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
fi

# A sound server that plays into a null sink, so audio output really runs.
if ! pactl info >/dev/null 2>&1; then
  export PULSE_RUNTIME_PATH="$qx_rundir/pulse"
  mkdir -p "$PULSE_RUNTIME_PATH"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=qxnull" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$qx_rundir/pulse.sock" \
    >"$qx_rundir/pulse.log" 2>&1 &
  qx_pids+=($!)
  export PULSE_SERVER="unix:$qx_rundir/pulse.sock"
  for _ in $(seq 50); do [ -S "$qx_rundir/pulse.sock" ] && break; sleep 0.1; done
fi

# A session bus for the keep-awake inhibitor and the media key service.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
    read -r addr; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$addr'; qx_pids+=($pid)"; })"
fi
