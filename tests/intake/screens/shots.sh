# Shared by the scripts that take the reading fixtures' screens: how a window is taken, and how
# Chromium and Mousepad are shown for a shot. Sourced; the callers set `work` (a scratch folder).
# shellcheck shell=bash

# grab WINDOW PNG : takes the window as it is on the screen.
grab() {
  local x y w h
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Width/{print "w="$2} /Height/{print "h="$2}')"
  ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size "${w}x${h}" -i "$DISPLAY+$x,$y" -frames:v 1 "$2"
}

# chromium_page HTML WIDTH HEIGHT PNG : the page in Chromium's own window, of that size.
chromium_page() {
  local html=$1 width=$2 height=$3 png=$4
  chromium --no-sandbox --test-type --no-first-run --disable-gpu --user-data-dir="$work/chromium-$(basename "$png")" \
    --app="file://$html" --window-position=0,0 --window-size="$width,$height" >/dev/null 2>&1 &
  local pid=$!
  sleep 6
  grab "$(xdotool search --onlyvisible --class chromium | tail -1)" "$png"
  kill "$pid" 2>/dev/null || true
  sleep 1
}

# mousepad_file FILE FONT WIDTH HEIGHT PNG : the file in Mousepad with its line numbers, in that
# font (settings kept in a key file for the shot), the window of that size.
mousepad_file() {
  local file=$1 font=$2 width=$3 height=$4 png=$5
  export GSETTINGS_BACKEND=keyfile
  gsettings set org.xfce.mousepad.preferences.view show-line-numbers true
  gsettings set org.xfce.mousepad.preferences.view use-default-monospace-font false
  gsettings set org.xfce.mousepad.preferences.view font-name "$font"
  gsettings set org.xfce.mousepad.preferences.view highlight-current-line false
  mousepad --disable-server "$file" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  local id
  id=$(xdotool search --onlyvisible --class mousepad | tail -1)
  xdotool windowsize "$id" "$width" "$height"
  sleep 1
  grab "$id" "$png"
  kill "$pid" 2>/dev/null || true
}

# writer_columns TEXT PNG : the two-column page writer-columns.py makes of TEXT, in LibreOffice
# Writer with a fresh profile that shows no tip on its first start, the window 1200 × 800.
writer_columns() {
  local text=$1 png=$2 name
  name=$(basename "$png" .png)
  python3 "$(dirname "${BASH_SOURCE[0]}")/writer-columns.py" "$text" > "$work/$name.fodt"
  mkdir -p "$work/office-$name/user"
  cp "$(dirname "${BASH_SOURCE[0]}")/writer-profile.xcu" "$work/office-$name/user/registrymodifications.xcu"
  soffice -env:UserInstallation="file://$work/office-$name" --norestore --nologo --writer \
    "$work/$name.fodt" >/dev/null 2>&1 &
  local pid=$!
  sleep 15
  local id
  id=$(xdotool search --onlyvisible --class libreoffice | tail -1)
  # Writer starts maximized: a double click on the title bar gives it back an ordinary size.
  xdotool mousemove 700 8 click --repeat 2 --delay 80 1
  sleep 2
  xdotool windowmove "$id" 0 0 windowsize "$id" 1200 800
  sleep 3
  grab "$id" "$png"
  kill "$pid" 2>/dev/null || true
  sleep 2
}
