# A throw-away desktop session for tests: Xvfb + openbox, a private D-Bus session bus without
# service activation, and a temporary HOME with its own XDG folders. Only the processes
# started here are stopped, by their PIDs.
# shellcheck shell=bash

QUILLANE_SESSION_PIDS=()

quillane_wait_for() { # seconds command...
  local tries=$(( $1 * 10 )); shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$(( tries - 1 ))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# An X server with its window manager, in the session's shape; its display number is left in
# QUILLANE_DESKTOP_NUMBER (not printed: a command substitution would wait on the servers).
quillane_desktop_start() { # index
  # -displayfd picks a free display number and tells us which.
  local displayfile="$QUILLANE_SESSION_DIR/display-$1"
  local screensize=1920x1080x24
  case "${QUILLANE_SESSION_SHAPE:-}" in
    two-screens) screensize=3200x1080x24 ;;
    small-screen) screensize=1280x800x24 ;;
  esac
  Xvfb -displayfd 3 -screen 0 "$screensize" -nolisten tcp -noreset 3>"$displayfile" \
    2>"$QUILLANE_SESSION_DIR/xvfb-$1.log" &
  QUILLANE_SESSION_PIDS+=($!)
  quillane_wait_for 10 test -s "$displayfile" || { echo "Xvfb did not start" >&2; return 1; }
  QUILLANE_DESKTOP_NUMBER="$(head -n1 "$displayfile")"
  quillane_wait_for 10 xdpyinfo -display ":$QUILLANE_DESKTOP_NUMBER" ||
    { echo "X display :$QUILLANE_DESKTOP_NUMBER does not answer" >&2; return 1; }
  if [ "${QUILLANE_SESSION_SHAPE:-}" = two-screens ]; then
    xrandr -display ":$QUILLANE_DESKTOP_NUMBER" --setmonitor LEFT 1920/508x1080/286+0+0 screen &&
      xrandr -display ":$QUILLANE_DESKTOP_NUMBER" --setmonitor RIGHT 1280/338x1024/270+1920+0 none ||
      { echo "xrandr could not make the two monitors" >&2; return 1; }
  fi
  DISPLAY=":$QUILLANE_DESKTOP_NUMBER" openbox >"$QUILLANE_SESSION_DIR/openbox-$1.log" 2>&1 &
  QUILLANE_SESSION_PIDS+=($!)
}

# A window manager has taken the display once it names its check window on the root.
quillane_has_window_manager() { # display number
  xprop -display ":$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

quillane_session_start() {
  QUILLANE_SESSION_DIR="$(mktemp -d /tmp/quillane-session.XXXXXX)"
  export HOME="$QUILLANE_SESSION_DIR/home"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
  export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
  export XDG_RUNTIME_DIR="$QUILLANE_SESSION_DIR/runtime"
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  mkdir -m 0700 -p "$XDG_RUNTIME_DIR"

  # Three shapes: one 1920x1080 screen; (QUILLANE_SESSION_SHAPE=two-screens) two monitors
  # side by side on one X screen, LEFT 1920x1080 and RIGHT 1280x1024, which Qt sees as two
  # screens (a server reset would drop the monitors, hence -noreset); or
  # (QUILLANE_SESSION_SHAPE=small-screen) one 1280x800 screen, a small laptop's.
  [ -z "${QUILLANE_SESSION_SHAPE:-}" ] || export QUILLANE_SESSION_SHAPE
  quillane_desktop_start 0 || return 1
  export DISPLAY=":$QUILLANE_DESKTOP_NUMBER"

  # QUILLANE_DESKTOPS more desktops of the same shape for the tests that need a display of
  # their own: ctest hands each such test one of them (RESOURCE_GROUPS desktop), named in the
  # resource file below, so that they run side by side instead of in turn. The first display
  # stays the session's, for everything else.
  local desktops=() index number
  for ((index = 1; index <= ${QUILLANE_DESKTOPS:-$(nproc)}; index++)); do
    quillane_desktop_start "$index" || return 1
    desktops+=("d$QUILLANE_DESKTOP_NUMBER")
  done
  # Tests press keys and open windows on these desktops from their first moment: each
  # window manager must have the display by then, not be starting beside a test.
  for number in "${DISPLAY#:}" "${desktops[@]#d}"; do
    quillane_wait_for 30 quillane_has_window_manager "$number" ||
      { echo "openbox did not take display :$number" >&2; return 1; }
  done
  QUILLANE_DESKTOP_RESOURCES="$QUILLANE_SESSION_DIR/desktops.json"
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktop": ['
    local separator=""
    for number in "${desktops[@]}"; do
      printf '%s{"id": "%s", "slots": 1}' "$separator" "$number"
      separator=", "
    done
    printf ']}]}\n'
  } >"$QUILLANE_DESKTOP_RESOURCES"
  export QUILLANE_DESKTOP_RESOURCES

  # D-Bus session without service activation: a missing service fails at once instead of
  # being started behind the tests' backs.
  local busconfig="$QUILLANE_SESSION_DIR/session-bus.conf"
  cat >"$busconfig" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$QUILLANE_SESSION_DIR</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  local addressfile="$QUILLANE_SESSION_DIR/bus-address"
  dbus-daemon --config-file="$busconfig" --nofork --print-address=3 3>"$addressfile" &
  QUILLANE_SESSION_PIDS+=($!)
  quillane_wait_for 10 test -s "$addressfile" || { echo "dbus-daemon did not start" >&2; return 1; }
  DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$addressfile")"
  export DBUS_SESSION_BUS_ADDRESS

  # PulseAudio of our own: a null sink to play into (its monitor shows what was played) and
  # a test-tone source to record from. Anonymous access is fine: the socket sits in our
  # private session folder.
  mkdir -p "$QUILLANE_SESSION_DIR/pulse"
  local pulseconfig="$QUILLANE_SESSION_DIR/pulse/session.pa"
  cat >"$pulseconfig" <<CONF
load-module module-null-sink sink_name=quillane_null
load-module module-sine-source
load-module module-native-protocol-unix socket=$QUILLANE_SESSION_DIR/pulse/native auth-anonymous=1
set-default-sink quillane_null
CONF
  local pulseroot=()
  [ "$(id -u)" -ne 0 ] || pulseroot=(--system=false --disallow-exit)
  pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$pulseconfig" "${pulseroot[@]}" \
    >"$QUILLANE_SESSION_DIR/pulseaudio.log" 2>&1 &
  QUILLANE_SESSION_PIDS+=($!)
  export PULSE_SERVER="unix:$QUILLANE_SESSION_DIR/pulse/native"
  quillane_wait_for 10 pactl info || { echo "PulseAudio at $PULSE_SERVER does not answer" >&2; return 1; }

  # The keyring, unlocked, on the private bus: the secret store of the translation key.
  printf 'quillane-session' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$QUILLANE_SESSION_DIR/keyring.log" 2>&1 &
  QUILLANE_SESSION_PIDS+=($!)
  quillane_wait_for 10 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.GetNameOwner string:org.freedesktop.secrets ||
    { echo "gnome-keyring does not answer on the session bus" >&2; return 1; }

  echo "Test session: DISPLAY=$DISPLAY HOME=$HOME"
}

# ctest in the session: the tests that need a desktop are handed the session's.
quillane_ctest() {
  ctest --resource-spec-file "$QUILLANE_DESKTOP_RESOURCES" "$@"
}

quillane_session_stop() {
  local pid
  for pid in "${QUILLANE_SESSION_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${QUILLANE_SESSION_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${QUILLANE_SESSION_DIR:-}" ] && rm -rf "$QUILLANE_SESSION_DIR"
  # Stopped once: a second stop (or a new session) must not signal PIDs reused since.
  QUILLANE_SESSION_PIDS=()
  QUILLANE_SESSION_DIR=""
}
