# What bench/app_cost and bench/peer_cost share: reading processor time and memory from /proc,
# moving the pointer as a device would, and starting the built program in a profile of its own.
# Sourced after scripts/session.sh, with `app` set to the program and `clk` to the clock ticks a
# second (getconf CLK_TCK).
# shellcheck shell=bash
# The variables set here (ready, started) are read by the scripts that source it; `app` is theirs.
# shellcheck disable=SC2034,SC2154

# --- reading /proc ---------------------------------------------------------------------

cpu_ticks() { # user + system time of every thread of the process, in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}
tree_ticks() { # the process's time with that of its children, ended or still running
  local total reader
  total="$(awk '{ sub(/^.*\) /, ""); print $12 + $13 + $14 + $15 }' "/proc/$1/stat")"
  for reader in $(pgrep -P "$1" || true); do
    total=$((total + $(cpu_ticks "$reader" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
server_ticks() { cpu_ticks "${QUILLANE_SESSION_PIDS[0]}"; } # the session's X server
switches() { # "tid count" for every thread: its voluntary context switches so far
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" '/^voluntary_ctxt_switches/ { print tid, $2 }' "$task/status" 2>/dev/null || true
  done
}
wakeups_between() { # earlier and later switches(): the wake-ups in between, of threads alive at the end
  awk 'NR == FNR { before[$1] = $2; next } { n += $2 - ($1 in before ? before[$1] : 0) } END { print n + 0 }' "$1" "$2"
}
status_kb() { # pid field: a line of /proc/<pid>/status (VmRSS, RssAnon …), in kB
  awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"
}
now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

# --- the pointer -----------------------------------------------------------------------

# xdotool's absolute move warps the pointer, which no device reports; the last step of each
# move is a relative one, made through XTest as a mouse would.
move_pointer() { xdotool mousemove "$1" $(($2 + 1)); xdotool mousemove_relative -- 0 -1; }
drag_by() { # dx dy: the pointer dragged with the first button in four device-like steps
  xdotool mousedown 1
  local _
  for _ in 1 2 3; do xdotool mousemove_relative -- $(($1 / 4)) $(($2 / 4)); sleep 0.05; done
  xdotool mousemove_relative -- $(($1 - 3 * ($1 / 4))) $(($2 - 3 * ($2 / 4))); sleep 0.05
  xdotool mouseup 1
}

# --- profiles and launches -------------------------------------------------------------

# A profile is a HOME with its own XDG folders, under $profile_base (the session's folder unless
# set): a seeded history names its pictures by their full paths, so it is used where it was made.
profile=""
new_profile() { # name [settings JSON]
  profile="${profile_base:-$QUILLANE_SESSION_DIR}/$1"
  rm -rf "$profile"
  mkdir -p "$profile/data" "$profile/config/Quillane" "$profile/cache"
  local settings='{"welcomed": true}'
  [ $# -lt 2 ] || settings="$2"
  printf '%s\n' "$settings" >"$profile/config/Quillane/Quillane.conf"
}
in_profile() {
  env HOME="$profile" XDG_DATA_HOME="$profile/data" XDG_CONFIG_HOME="$profile/config" \
    XDG_CACHE_HOME="$profile/cache" "$@"
}
log_file() { echo "$profile/data/Quillane/logs/Quillane.log"; }
log_count() { grep -c "$1" "$(log_file)" 2>/dev/null || true; }
log_stamp() { # a line of the log: when it was written, in seconds since the epoch
  # The log's stamp ("[MM-dd HH:mm:ss.SSS]") is when the line was written, not when we saw it.
  local stamp; stamp="$(sed -E 's/^\[([0-9-]+) ([0-9:.]+)\].*/\1 \2/' <<<"$1")"
  date -d "$(date +%Y)-$stamp" +%s.%N
}

# QUILLANE_APP_WRAPPER runs the program under another (heaptrack, valgrind --tool=massif);
# the figures are then read from the program's own process beneath it. The thread limit is
# set up front, so the program does not start itself again and leave a profiler's preload.
app_pid=""
app_process() { # the program's process, under the wrapper if there is one
  if [ -z "${QUILLANE_APP_WRAPPER:-}" ]; then echo "$app_pid"; return; fi
  # Only the wrapper's own descendants: another session may be running the same program.
  local pid pids="$app_pid" next
  while [ -n "$pids" ]; do
    next=""
    for pid in $pids; do
      [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$app")" ] && { echo "$pid"; return; }
      next="$next $(pgrep -d ' ' -P "$pid" || true)"
    done
    pids="$(echo $next)"
  done
  echo "$app_pid"
}

# Starts the program; `ready` is the seconds from start to its "App launched" line, `started`
# the moment it was started.
ready=""
started=""
launch() {
  move_pointer 960 700
  rm -rf "$profile/data/Quillane/logs"
  started="$(now)"
  env HOME="$profile" XDG_DATA_HOME="$profile/data" XDG_CONFIG_HOME="$profile/config" \
    XDG_CACHE_HOME="$profile/cache" ${QUILLANE_APP_WRAPPER:+OMP_THREAD_LIMIT=1} ${QUILLANE_APP_WRAPPER:-} \
    "$app" >"$profile/stdout.log" 2>&1 &
  app_pid=$!
  local tries=300
  [ -z "${QUILLANE_APP_WRAPPER:-}" ] || tries=6000
  until grep -q "App launched" "$(log_file)" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "The program did not launch; see $profile/stdout.log" >&2; exit 1; }
    sleep 0.02
  done
  local at; at="$(log_stamp "$(grep -m1 "App launched" "$(log_file)")")"
  ready="$(calc "%.3f" "$at - $started")"
}
quit_app() {
  kill "$(app_process)" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

wait_for_log() { # text count [seconds]: until the log holds the text `count` times
  local tries=$((${3:-60} * 10))
  until [ "$(log_count "$1")" -ge "$2" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || {
      cp "$(log_file)" "$kept_log" 2>/dev/null || true
      echo "(no \"$1\" in the log; it is kept in $kept_log)" >&2
      return 1
    }
    sleep 0.1
  done
}
kept_log="/tmp/$(basename "$0")-memory.log"

rest_on_line() {
  local before; before="$(log_count "Notch brought the line down")"
  move_pointer 960 700; sleep 0.3; move_pointer 960 3; sleep 3
  [ "$(log_count "Notch brought the line down")" -gt "$before" ] || echo "(the line did not come down)"
}
pointer_away() { move_pointer 960 700; sleep 3; }

open_overlay() {
  local before; before="$(log_count "Capture: entering on")"
  xdotool key ctrl+alt+s
  wait_for_log "Capture: entering on" $((before + 1))
  sleep 0.6
}
