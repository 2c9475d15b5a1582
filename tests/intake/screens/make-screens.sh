#!/bin/bash
# Takes the screens of the reading-order fixtures again: real programs in a fresh X session
# (run under scripts/session.sh's session), each shot with the text it shows beside it.
#   tests/intake/screens/make-screens.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/shots.sh"

# shot NAME FONT SIZE COLUMNS ROWS : shows $work/NAME.out in an xterm and takes the window.
shot() {
  local name=$1 font=$2 size=$3 columns=$4 rows=$5
  xterm -fa "$font" -fs "$size" -geometry "${columns}x${rows}+0+0" -bg white -fg black \
    -xrm 'XTerm*cursorBlink: false' -e sh -c "cat '$work/$name.out'; printf '\033[?25l'; sleep 20" &
  local pid=$!
  sleep 2
  grab "$(xdotool search --pid "$pid" | head -1)" "$here/$name.png"
  kill "$pid" 2>/dev/null || true
  head -n $((rows - 1)) "$work/$name.out" > "$here/$name.txt"
}

# A long listing: fields in columns, as ls -l gives them.
for i in $(seq 1 46); do
  printf '%3d  number %2d of a long listing   -rw-r--r-- 1 user staff %6d Dec 19 10:%02d file-%02d.txt\n' \
    "$i" "$i" $((i * 137)) $((i % 60)) "$i"
done > "$work/xterm-listing.out"
shot xterm-listing "DejaVu Sans Mono" 11 118 47

# A service's log: time, level, unit and a message of its own length.
levels=(INFO INFO WARN INFO ERROR INFO DEBUG INFO)
units=(garden.service mailer.service backup.timer web.service)
words=(started "connection accepted from" "retrying in five seconds" "wrote the daily report"
       "disk usage at seventy percent" "request took longer than expected" "cache warmed" "job finished")
for i in $(seq 0 39); do
  printf '2026-12-19 08:%02d:%02d  %-5s  %-15s %s (%d)\n' $((i / 2)) $(((i * 17) % 60)) \
    "${levels[i % 8]}" "${units[i % 4]}" "${words[(i * 3) % 8]}" $((1000 + i * 37))
done > "$work/xterm-log.out"
shot xterm-log "DejaVu Sans Mono" 11 100 41

# A table of processes, numbers right-aligned.
{
  printf '%-8s %6s %5s %5s %8s  %s\n' USER PID CPU MEM RSS COMMAND
  names=(bash sshd nginx postgres python3 cron rsyslogd xterm vim make)
  for i in $(seq 0 29); do
    printf '%-8s %6d %5.1f %5.1f %8d  %s\n' "$([ $((i % 3)) = 0 ] && echo root || echo anna)" \
      $((300 + i * 211)) "$(echo "scale=1; ($i * 7 % 50) / 10" | bc)" "$(echo "scale=1; ($i * 3 % 40) / 10" | bc)" \
      $((2048 + i * 1537)) "${names[i % 10]}"
  done
} > "$work/xterm-table.out"
shot xterm-table "Liberation Mono" 12 70 32

# A C file with its line numbers, as cat -n gives them.
cat > "$work/code.c" <<'CODE'
#include <stdio.h>
#include <string.h>

/* Counts the words of each line it reads. */
static int words_in(const char *line)
{
    int count = 0, inside = 0;
    for (const char *p = line; *p != '\0'; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\n') {
            inside = 0;
        } else if (!inside) {
            inside = 1;
            ++count;
        }
    }
    return count;
}

int main(void)
{
    char line[512];
    int total = 0, lines = 0;
    while (fgets(line, sizeof line, stdin) != NULL) {
        total += words_in(line);
        ++lines;
    }
    printf("%d lines, %d words\n", lines, total);
    return 0;
}
CODE
cat -n "$work/code.c" > "$work/xterm-code.out"
shot xterm-code "DejaVu Sans Mono" 11 80 31

# Two lists side by side with one wide gap, as a terminal's two panes of a file manager show.
paste -d'|' <(printf 'Documents\nDownloads\nMusic\nPictures\nProjects\nVideos\nnotes.txt\nplan.odt\n') \
            <(printf 'report-2026.pdf\nsummary.odt\nbudget.ods\nphoto-001.jpg\nphoto-002.jpg\nslides.odp\ntodo.md\nREADME\n') |
  awk -F'|' '{ printf "  %-30s  %s\n", $1, $2 }' > "$work/xterm-panes.out"
shot xterm-panes "DejaVu Sans Mono" 12 64 9

# Pages in Chromium's own window (the packages chromium and mousepad: apt-get install them
# for this script; the tests read only the pictures).
page() { chromium_page "$here/$1.html" 1100 700 "$here/$1.png"; }
page chromium-two-columns # two columns of running text under a heading
page chromium-sidebar     # a page with a sidebar of links

# The same C file in Mousepad with its line numbers (settings kept in a key file for the shot).
cp "$work/code.c" "$work/mousepad.c"
mousepad_file "$work/mousepad.c" 'DejaVu Sans Mono 11' 800 640 "$here/mousepad-code.png"

# A dialog: a framed message over three buttons.
xmessage -geometry +100+100 -buttons "Write Back:0,Discard:1,Cancel:2" "The picture has changes that are not written yet.
Write them back to the file before closing?
Discarding them cannot be undone." 2>/dev/null &
sleep 2
grab "$(xdotool search --name xmessage | tail -1)" "$here/xmessage-dialog.png"
pkill -x xmessage || true
# The texts of the Chromium pages, of Mousepad's window and of the dialog are written by hand
# beside them.

# Block devices as lsblk lists them: columns as wide as their longest field, so that the gaps
# between them differ from line to line.
{
  printf 'NAME        MAJ:MIN RM   SIZE RO TYPE MOUNTPOINTS\n'
  printf 'sda           8:0    0 476.9G  0 disk\n'
  printf '├─sda1        8:1    0   512M  0 part /boot/efi\n'
  printf '├─sda2        8:2    0   1.9G  0 part /boot\n'
  printf '└─sda3        8:3    0 474.5G  0 part\n'
  printf '  ├─vg-root 254:0    0  93.1G  0 lvm  /\n'
  printf '  ├─vg-swap 254:1    0   7.8G  0 lvm  [SWAP]\n'
  printf '  └─vg-home 254:2    0 373.6G  0 lvm  /home\n'
  printf 'sdb           8:16   1  14.6G  0 disk\n'
  printf '└─sdb1        8:17   1  14.6G  0 part /media/anna/STICK\n'
  printf 'sr0          11:0    1  1024M  0 rom\n'
  printf 'zram0       253:0    0   3.8G  0 disk [SWAP]\n'
} > "$work/xterm-devices.out"
shot xterm-devices "Liberation Mono" 11 64 13

# A price list in a table with ruled cells.
page chromium-price-list

# A second two-column page in Writer.
writer_columns "$here/writer-harbour.document" "$here/writer-harbour.png"
