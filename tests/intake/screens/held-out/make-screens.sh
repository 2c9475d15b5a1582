#!/bin/bash
# Takes the held-out screens again: real programs in a fresh X session (run under
# scripts/session.sh's session, with the X bitmap fonts on the font path:
# xset +fp /usr/share/fonts/X11/misc; xset fp rehash), each shot with the text it shows beside
# it. Nothing is tuned on these: they only measure the reading.
#   tests/intake/screens/held-out/make-screens.sh
# Chromium, Mousepad and LibreOffice Writer are needed here only (apt-get install chromium
# mousepad libreoffice-writer); the tests read only the pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/../shots.sh"

# terminal NAME COLUMNS ROWS FONT-OPTIONS... : shows $work/NAME.out in an xterm and takes the
# window; the text it shows is the file itself.
terminal() {
  local name=$1 columns=$2 rows=$3
  shift 3
  xterm "$@" -geometry "${columns}x${rows}+0+0" -bg white -fg black -xrm 'XTerm*cursorBlink: false' \
    -e sh -c "cat '$work/$name.out'; printf '\033[?25l'; sleep 20" &
  local pid=$!
  sleep 2
  grab "$(xdotool search --pid "$pid" | head -1)" "$here/$name.png"
  kill "$pid" 2>/dev/null || true
  cp "$work/$name.out" "$here/$name.txt"
}

# Disk usage as df -h gives it, in Liberation Mono 10.
{
  printf '%-22s %5s %5s %5s %4s %s\n' Filesystem Size Used Avail Use% 'Mounted on'
  printf '%-22s %5s %5s %5s %4s %s\n' \
    /dev/nvme0n1p2 468G 213G 232G 48% / \
    tmpfs 7.8G 1.2M 7.8G 1% /dev/shm \
    /dev/nvme0n1p1 511M 6.1M 505M 2% /boot/efi \
    /dev/sda1 1.8T 1.1T 640G 64% /srv/archive \
    /dev/sdb1 931G 88G 843G 10% /media/backup \
    tmpfs 1.6G 84K 1.6G 1% /run/user/1000 \
    server:/export/home 2.7T 1.9T 812G 71% /net/home \
    /dev/mapper/vault 120G 97G 17G 86% /home/anna/vault
} > "$work/xterm-disk-usage.out"
terminal xterm-disk-usage 66 10 -fa "Liberation Mono" -fs 10

# A project's history as git log --oneline gives it, in DejaVu Sans Mono 13.
cat > "$work/xterm-git-log.out" <<'LOG'
4f2a9c1 Keep the window size between runs
e81b07d Read the settings file only once at start
9c3d55a Show a message when the disk is full
1a6e2f0 Fix the order of the recent files
b7d4c18 Add a button to clear the search field
03f9a7e Draw the icons again after a theme change
6e2b91d Use the system's date format in the list
d58c0a4 Stop the timer when the window is hidden
27e4f6b Move the export code into its own file
8b1d3e9 Ask before closing a changed document
f0c7a25 Sort the folders before the files
5d92e1c Make the status line shorter
LOG
terminal xterm-git-log 52 13 -fa "DejaVu Sans Mono" -fs 13

# A table of network services in the X server's bitmap font 7x13.
{
  printf '%-12s %-10s %s\n' SERVICE PORT DESCRIPTION
  printf '%-12s %-10s %s\n' \
    ftp 21/tcp 'File transfer' \
    ssh 22/tcp 'Secure shell' \
    smtp 25/tcp 'Outgoing mail' \
    domain 53/udp 'Name lookups' \
    http 80/tcp 'Web pages' \
    pop3 110/tcp 'Incoming mail' \
    ntp 123/udp 'Clock setting' \
    imap 143/tcp 'Mail folders' \
    snmp 161/udp 'Device status' \
    ldap 389/tcp 'Address book' \
    https 443/tcp 'Secure web pages' \
    syslog 514/udp 'System messages' \
    printer 515/tcp 'Print spooler' \
    submission 587/tcp 'Mail from clients' \
    ipp 631/tcp 'Printing' \
    rsync 873/tcp 'File copies'
} > "$work/xterm-services.out"
terminal xterm-services 50 18 -fn 7x13

# An INI file with its line numbers, as cat -n gives them, in Noto Mono 12.
cat > "$work/settings.ini" <<'INI'
; Settings of the photo library
[library]
path = /home/anna/Pictures
scan_on_start = true
thumbnail_size = 256

[import]
rename = {date}_{counter}
keep_originals = false
skip_duplicates = true

[export]
format = jpeg
quality = 90
max_width = 2048
INI
cat -n "$work/settings.ini" > "$work/xterm-settings.out"
terminal xterm-settings 48 16 -fa "Noto Mono" -fs 12

# Pages in Chromium's own window; their texts are written by hand beside them.
page() { chromium_page "$here/$1.html" "$2" "$3" "$here/$1.png"; }
page chromium-timetable 820 560      # a table with ruled rows
page chromium-header-sidebar 1000 620 # a header over a sidebar and two paragraphs

# A shell script in Mousepad with its line numbers, in Liberation Mono 12 (settings kept in a
# key file for the shot).
cat > "$work/backup.sh" <<'SH'
#!/bin/sh
# Copies the documents folder to the backup disk.
set -e

source_dir="$HOME/Documents"
target_dir="/media/backup/documents"

if [ ! -d "$target_dir" ]; then
    echo "The backup disk is not mounted."
    exit 1
fi

rsync -a --delete "$source_dir/" "$target_dir/"
echo "Copied $(du -sh "$source_dir" | cut -f1)."
SH
mousepad_file "$work/backup.sh" 'Liberation Mono 12' 700 420 "$here/mousepad-script.png"

# A dialog: a question over four buttons, in xmessage's own font.
xmessage -geometry +100+100 -buttons "Open Anyway:0,Open Read-Only:1,Show Folder:2,Cancel:3" \
  "The file report-2026.odt is open in another window.
Changes made here may be lost when that window saves it.
How do you want to open it?" 2>/dev/null &
pid=$!
sleep 2
grab "$(xdotool search --name xmessage | tail -1)" "$here/xmessage-question.png"
kill "$pid" 2>/dev/null || true

# A two-column page of running text in LibreOffice Writer.
writer_columns "$here/writer-two-columns.document" "$here/writer-two-columns.png"
# The texts of the Chromium pages, of Mousepad's window, of the dialog and of Writer's window
# are written by hand beside them.
