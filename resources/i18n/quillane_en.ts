<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!--
  User-visible texts of Quillane. The English text is the key; every entry lives in the
  context "Quillane", which is the context Localization::string() looks texts up in.
  To add a text: add the same <message> to quillane_en.ts (translation = the English text)
  and to quillane_zh_CN.ts (translation = the Chinese text), keep placeholders such as %@
  and %lld unchanged, and rebuild; the tables are compiled and embedded by the build.
-->
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Quillane</name>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Copy something and it will hang here</source>
        <translation>Copy something and it will hang here</translation>
    </message>
    <message>
        <source>Press the + above the rope to write a note</source>
        <translation>Press the + above the rope to write a note</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>Pinned</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>Some files deleted</source>
        <translation>Some files deleted</translation>
    </message>
    <message>
        <source>Original file deleted</source>
        <translation>Original file deleted</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 file</translation>
    </message>
    <message>
        <source>%lld files</source>
        <translation>%lld files</translation>
    </message>
    <message>
        <source>Delete this pinned card?</source>
        <translation>Delete this pinned card?</translation>
    </message>
    <message>
        <source>The card is pinned — you asked to keep it. Its copy in the app's folder goes to the Trash with it.</source>
        <translation>The card is pinned — you asked to keep it. Its copy in the app's folder goes to the Trash with it.</translation>
    </message>
    <message>
        <source>The note is pinned — you asked to keep it. A note taken down is gone for good.</source>
        <translation>The note is pinned — you asked to keep it. A note taken down is gone for good.</translation>
    </message>
    <message>
        <source>The card is pinned — you asked to keep it. The original file is not touched.</source>
        <translation>The card is pinned — you asked to keep it. The original file is not touched.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Keep them</source>
        <translation>Keep them</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Cream</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>System colour</source>
        <translation>System colour</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>characters</translation>
    </message>
    <message>
        <source>words</source>
        <translation>words</translation>
    </message>
    <message>
        <source>Cannot watch this folder</source>
        <translation>Cannot watch this folder</translation>
    </message>
    <message>
        <source>The app's own folder, and everything around or inside it, is already covered: pictures landing there hang without help.</source>
        <translation>The app's own folder, and everything around or inside it, is already covered: pictures landing there hang without help.</translation>
    </message>
    <message>
        <source>This folder is being watched already.</source>
        <translation>This folder is being watched already.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Import and export</source>
        <translation>Import and export</translation>
    </message>
    <message>
        <source>Clipboard text</source>
        <translation>Clipboard text</translation>
    </message>
    <message>
        <source>Pictures in history</source>
        <translation>Pictures in history</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Recordings in notes</source>
        <translation>Recordings in notes</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>Import merges card by card, keeps the newer copy of a duplicate and leaves your existing cards in place.</source>
        <translation>Import merges card by card, keeps the newer copy of a duplicate and leaves your existing cards in place.</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>Export complete</source>
        <translation>Export complete</translation>
    </message>
    <message>
        <source>Import failed</source>
        <translation>Import failed</translation>
    </message>
    <message>
        <source>Import complete</source>
        <translation>Import complete</translation>
    </message>
    <message>
        <source>Notes %@ · Cards %@ · Pictures %@ · Recordings %@</source>
        <translation>Notes %@ · Cards %@ · Pictures %@ · Recordings %@</translation>
    </message>
    <message>
        <source>Restart Quillane to see the imported cards.</source>
        <translation>Restart Quillane to see the imported cards.</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Every day %@</source>
        <translation>Every day %@</translation>
    </message>
    <message>
        <source>Every week %@</source>
        <translation>Every week %@</translation>
    </message>
    <message>
        <source>Every month %@</source>
        <translation>Every month %@</translation>
    </message>
    <message>
        <source>New note</source>
        <translation>New note</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>Open the clipboard</source>
        <translation>Open the clipboard</translation>
    </message>
    <message>
        <source>Open the notes</source>
        <translation>Open the notes</translation>
    </message>
    <message>
        <source>The notes hang on the same line as what you copy</source>
        <translation>The notes hang on the same line as what you copy</translation>
    </message>
    <message>
        <source>Capture the screen</source>
        <translation>Capture the screen</translation>
    </message>
    <message>
        <source>Takes a picture of a window, an area or the whole screen. It goes to the clipboard and hangs on the line</source>
        <translation>Takes a picture of a window, an area or the whole screen. It goes to the clipboard and hangs on the line</translation>
    </message>
    <message>
        <source>Lock the notes rope</source>
        <translation>Lock the notes rope</translation>
    </message>
    <message>
        <source>Lock the clipboard rope</source>
        <translation>Lock the clipboard rope</translation>
    </message>
    <message>
        <source>Locks the rope the line is showing — the clipboard's or the notes' — and keeps it on screen. Choose again to let it go</source>
        <translation>Locks the rope the line is showing — the clipboard's or the notes' — and keeps it on screen. Choose again to let it go</translation>
    </message>
    <message>
        <source>Monitor the clipboard</source>
        <translation>Monitor the clipboard</translation>
    </message>
    <message>
        <source>Anything you copy hangs on the line</source>
        <translation>Anything you copy hangs on the line</translation>
    </message>
    <message>
        <source>Hang new screenshots</source>
        <translation>Hang new screenshots</translation>
    </message>
    <message>
        <source>When on, screenshots hang at once instead of piling up on the Desktop (or the folder you changed them to); the previous save location is put back when this is off or the app quits</source>
        <translation>When on, screenshots hang at once instead of piling up on the Desktop (or the folder you changed them to); the previous save location is put back when this is off or the app quits</translation>
    </message>
    <message>
        <source>Copy with formatting</source>
        <translation>Copy with formatting</translation>
    </message>
    <message>
        <source>When on, a card copied or pasted keeps the formatting it was copied with</source>
        <translation>When on, a card copied or pasted keeps the formatting it was copied with</translation>
    </message>
    <message>
        <source>Discard missing files</source>
        <translation>Discard missing files</translation>
    </message>
    <message>
        <source>Cards whose file has been deleted or moved away come down at once</source>
        <translation>Cards whose file has been deleted or moved away come down at once</translation>
    </message>
    <message>
        <source>What the clipboard shows</source>
        <translation>What the clipboard shows</translation>
    </message>
    <message>
        <source>Bring the line down</source>
        <translation>Bring the line down</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Quit Quillane</source>
        <translation>Quit Quillane</translation>
    </message>
    <message>
        <source>When the pointer rests in the notch</source>
        <translation>When the pointer rests in the notch</translation>
    </message>
    <message>
        <source>Push the pointer up against the notch to bring the line down</source>
        <translation>Push the pointer up against the notch to bring the line down</translation>
    </message>
    <message>
        <source>Rest the pointer in the menu bar to bring the line down</source>
        <translation>Rest the pointer in the menu bar to bring the line down</translation>
    </message>
    <message>
        <source>When something new is copied</source>
        <translation>When something new is copied</translation>
    </message>
    <message>
        <source>Over full screen apps</source>
        <translation>Over full screen apps</translation>
    </message>
    <message>
        <source>Quillane, hanging what you copy</source>
        <translation>Quillane, hanging what you copy</translation>
    </message>
    <message>
        <source>Could not change the login setting</source>
        <translation>Could not change the login setting</translation>
    </message>
    <message>
        <source>Make sure the autostart folder (~/.config/autostart) can be written, then try again.</source>
        <translation>Make sure the autostart folder (~/.config/autostart) can be written, then try again.</translation>
    </message>
    <message>
        <source>Watching what is pinned</source>
        <translation>Watching what is pinned</translation>
    </message>
    <message>
        <source>Watch what is pinned</source>
        <translation>Watch what is pinned</translation>
    </message>
    <message>
        <source>Watching recorded notes</source>
        <translation>Watching recorded notes</translation>
    </message>
    <message>
        <source>Watch recorded notes</source>
        <translation>Watch recorded notes</translation>
    </message>
    <message>
        <source>Stop watching %@ notes</source>
        <translation>Stop watching %@ notes</translation>
    </message>
    <message>
        <source>Watch %@ notes</source>
        <translation>Watch %@ notes</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>Earlier</source>
        <translation>Earlier</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Copy plain text</source>
        <translation>Copy plain text</translation>
    </message>
    <message>
        <source>Copy formatted</source>
        <translation>Copy formatted</translation>
    </message>
    <message>
        <source>Copy QR code contents</source>
        <translation>Copy QR code contents</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Open Link</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Unpin</translation>
    </message>
    <message>
        <source>Paste into Frontmost App</source>
        <translation>Paste into Frontmost App</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>Markup</source>
        <translation>Markup</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>File Access…</source>
        <translation>File Access…</translation>
    </message>
    <message>
        <source>Save to Desktop</source>
        <translation>Save to Desktop</translation>
    </message>
    <message>
        <source>Remove Card</source>
        <translation>Remove Card</translation>
    </message>
    <message>
        <source>“%@” is gone</source>
        <translation>“%@” is gone</translation>
    </message>
    <message>
        <source>The file was deleted or moved away, so its card has come down.</source>
        <translation>The file was deleted or moved away, so its card has come down.</translation>
    </message>
    <message>
        <source>“%@” needs your permission</source>
        <translation>“%@” needs your permission</translation>
    </message>
    <message>
        <source>File permissions decide that. Allow reading there in your file manager, then drag the card again.</source>
        <translation>File permissions decide that. Allow reading there in your file manager, then drag the card again.</translation>
    </message>
    <message>
        <source>Grant Access</source>
        <translation>Grant Access</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>That scroll was too fast to follow — go a little slower.</source>
        <translation>That scroll was too fast to follow — go a little slower.</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Re-record</source>
        <translation>Re-record</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Remove recording</source>
        <translation>Remove recording</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Re-recording clears the old one</source>
        <translation>Re-recording clears the old one</translation>
    </message>
    <message>
        <source>Recording removed</source>
        <translation>Recording removed</translation>
    </message>
    <message>
        <source>Recording failed</source>
        <translation>Recording failed</translation>
    </message>
    <message>
        <source>Microphone denied</source>
        <translation>Microphone denied</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Bullet list</source>
        <translation>Bullet list</translation>
    </message>
    <message>
        <source>Numbered list</source>
        <translation>Numbered list</translation>
    </message>
    <message>
        <source>Tick box</source>
        <translation>Tick box</translation>
    </message>
    <message>
        <source>Tint</source>
        <translation>Tint</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Quick</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>In 15 minutes</source>
        <translation>In 15 minutes</translation>
    </message>
    <message>
        <source>In 30 minutes</source>
        <translation>In 30 minutes</translation>
    </message>
    <message>
        <source>In 1 hour</source>
        <translation>In 1 hour</translation>
    </message>
    <message>
        <source>No repeat</source>
        <translation>No repeat</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Every week</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Every month</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Reminder arrived</source>
        <translation>Reminder arrived</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
</context>
</TS>
