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
        <source>Keep this open</source>
        <translation>Keep this open</translation>
    </message>
    <message>
        <source>Let it close</source>
        <translation>Let it close</translation>
    </message>
    <message>
        <source>Type to search</source>
        <translation>Type to search</translation>
    </message>
    <message>
        <source>esc to leave</source>
        <translation>esc to leave</translation>
    </message>
    <message>
        <source>Right-click the card to open the link</source>
        <translation>Right-click the card to open the link</translation>
    </message>
    <message>
        <source>Right-click the card to copy the contents</source>
        <translation>Right-click the card to copy the contents</translation>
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
        <source>The file could not be saved to the Desktop</source>
        <translation>The file could not be saved to the Desktop</translation>
    </message>
    <message>
        <source>The text could not be saved to the Desktop</source>
        <translation>The text could not be saved to the Desktop</translation>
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
        <source>Free</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>Could not write</source>
        <translation>Could not write</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>Colour Picker</source>
        <translation>Colour Picker</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Font Size</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>One line where what you copy hangs: screenshots, texts and files, ready when you need them again. Notes hang beside them, for a thought or a to-do.</source>
        <translation>One line where what you copy hangs: screenshots, texts and files, ready when you need them again. Notes hang beside them, for a thought or a to-do.</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>Quillane</source>
        <translation>Quillane</translation>
    </message>
    <message>
        <source>Quillane is free software under the GNU General Public License, version 3 or later. It runs on Qt, Tesseract, ZXing-C++, ICU, FFmpeg, Poppler and other libraries, each under its own licence.</source>
        <translation>Quillane is free software under the GNU General Public License, version 3 or later. It runs on Qt, Tesseract, ZXing-C++, ICU, FFmpeg, Poppler and other libraries, each under its own licence.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>After a capture</source>
        <translation>After a capture</translation>
    </message>
    <message>
        <source>Show the line when something new arrives</source>
        <translation>Show the line when something new arrives</translation>
    </message>
    <message>
        <source>The screenshot folder</source>
        <translation>The screenshot folder</translation>
    </message>
    <message>
        <source>Capture editor</source>
        <translation>Capture editor</translation>
    </message>
    <message>
        <source>Show capture editor shortcuts</source>
        <translation>Show capture editor shortcuts</translation>
    </message>
    <message>
        <source>Each tool shows its letter key in the corner. Copy, Overwrite and the zoom keys use the usual Ctrl combinations and are left plain.</source>
        <translation>Each tool shows its letter key in the corner. Copy, Overwrite and the zoom keys use the usual Ctrl combinations and are left plain.</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Translation</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>The translate button's menu offers exactly these. Which one it uses is chosen there.</source>
        <translation>The translate button's menu offers exactly these. Which one it uses is chosen there.</translation>
    </message>
    <message>
        <source>Translation API</source>
        <translation>Translation API</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API key</translation>
    </message>
    <message>
        <source>The keyring refused the key. The key stored before stays in force.</source>
        <translation>The keyring refused the key. The key stored before stays in force.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>If this API key is filled in, translation uses that key's model by default.</source>
        <translation>If this API key is filled in, translation uses that key's model by default.</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Testing…</translation>
    </message>
    <message>
        <source>Reading the keyring…</source>
        <translation>Reading the keyring…</translation>
    </message>
    <message>
        <source>Did not work</source>
        <translation>Did not work</translation>
    </message>
    <message>
        <source>Works</source>
        <translation>Works</translation>
    </message>
    <message>
        <source>Copies &amp; pictures</source>
        <translation>Copies &amp; pictures</translation>
    </message>
    <message>
        <source>Single click copies and double click pastes with the formatting; a drag always comes out plain. Right-click holds Copy plain text, for the times formatting gets in the way.</source>
        <translation>Single click copies and double click pastes with the formatting; a drag always comes out plain. Right-click holds Copy plain text, for the times formatting gets in the way.</translation>
    </message>
    <message>
        <source>Single click copies and double click pastes as plain text. Right-click holds Copy formatted, for the times you want it anyway.</source>
        <translation>Single click copies and double click pastes as plain text. Right-click holds Copy formatted, for the times you want it anyway.</translation>
    </message>
    <message>
        <source>Picture files show as thumbnails</source>
        <translation>Picture files show as thumbnails</translation>
    </message>
    <message>
        <source>Copy limit</source>
        <translation>Copy limit</translation>
    </message>
    <message>
        <source>When on, a copied picture file keeps a copy of itself in the app's folder, so the picture does not vanish when the original is deleted. A picture over the limit (1–1024 MB) shows only a file icon and hangs by reference: when the original is deleted the card greys out and can no longer be copied.</source>
        <translation>When on, a copied picture file keeps a copy of itself in the app's folder, so the picture does not vanish when the original is deleted. A picture over the limit (1–1024 MB) shows only a file icon and hangs by reference: when the original is deleted the card greys out and can no longer be copied.</translation>
    </message>
    <message>
        <source>A copied picture file hangs as a reference to the original, exactly like any other file.</source>
        <translation>A copied picture file hangs as a reference to the original, exactly like any other file.</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Add Folder…</translation>
    </message>
    <message>
        <source>Add folders to watch</source>
        <translation>Add folders to watch</translation>
    </message>
    <message>
        <source>Watch a folder and every new picture in it hangs on the line by itself. Add the folder where your screenshot tool saves its pictures — often Pictures or the Desktop.</source>
        <translation>Watch a folder and every new picture in it hangs on the line by itself. Add the folder where your screenshot tool saves its pictures — often Pictures or the Desktop.</translation>
    </message>
    <message>
        <source>This folder cannot be reached right now. Pick it again to keep watching it.</source>
        <translation>This folder cannot be reached right now. Pick it again to keep watching it.</translation>
    </message>
    <message>
        <source>Re-pick</source>
        <translation>Re-pick</translation>
    </message>
    <message>
        <source>Stop Watching</source>
        <translation>Stop Watching</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>This folder can no longer be watched from this row. Remove the row and add the folder again.</source>
        <translation>This folder can no longer be watched from this row. Remove the row and add the folder again.</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>Same as the system</translation>
    </message>
    <message>
        <source>Appearance &amp; behaviour</source>
        <translation>Appearance &amp; behaviour</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Changes apply at once.</source>
        <translation>Changes apply at once.</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Open at login</translation>
    </message>
    <message>
        <source>Swipe the other way</source>
        <translation>Swipe the other way</translation>
    </message>
    <message>
        <source>Mouse side buttons page</source>
        <translation>Mouse side buttons page</translation>
    </message>
    <message>
        <source>Off by default. If another app has recorded these buttons as a global shortcut, both will answer at once, and that cannot be prevented from here. The wheel and the arrows page without this.</source>
        <translation>Off by default. If another app has recorded these buttons as a global shortcut, both will answer at once, and that cannot be prevented from here. The wheel and the arrows page without this.</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Card arrives</source>
        <translation>Card arrives</translation>
    </message>
    <message>
        <source>Card is taken down</source>
        <translation>Card is taken down</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>No sound</translation>
    </message>
    <message>
        <source>Another program holds this shortcut.</source>
        <translation>Another program holds this shortcut.</translation>
    </message>
    <message>
        <source>Already used by another shortcut.</source>
        <translation>Already used by another shortcut.</translation>
    </message>
    <message>
        <source>Type the new shortcut…</source>
        <translation>Type the new shortcut…</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>How the line comes down</source>
        <translation>How the line comes down</translation>
    </message>
    <message>
        <source>Left and right of the notch</source>
        <translation>Left and right of the notch</translation>
    </message>
    <message>
        <source>A modifier key</source>
        <translation>A modifier key</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Default deck</source>
        <translation>Default deck</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Flip key</source>
        <translation>Flip key</translation>
    </message>
    <message>
        <source>Left half</source>
        <translation>Left half</translation>
    </message>
    <message>
        <source>Right half</source>
        <translation>Right half</translation>
    </message>
    <message>
        <source>Sensitive</source>
        <translation>Sensitive</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Relaxed</source>
        <translation>Relaxed</translation>
    </message>
    <message>
        <source>Rest delay</source>
        <translation>Rest delay</translation>
    </message>
    <message>
        <source>Rest on the left half of the top edge for one deck, on the right half for the other. No screen here has a notch: resting on the top edge brings the left half's deck.</source>
        <translation>Rest on the left half of the top edge for one deck, on the right half for the other. No screen here has a notch: resting on the top edge brings the left half's deck.</translation>
    </message>
    <message>
        <source>Resting brings the default deck; holding the flip key brings the other one.</source>
        <translation>Resting brings the default deck; holding the flip key brings the other one.</translation>
    </message>
    <message>
        <source>Click one, then press the new combination. Esc cancels.</source>
        <translation>Click one, then press the new combination. Esc cancels.</translation>
    </message>
    <message>
        <source>While the line is down</source>
        <translation>While the line is down</translation>
    </message>
    <message>
        <source>Show the new note button</source>
        <translation>Show the new note button</translation>
    </message>
    <message>
        <source>Show the lock button</source>
        <translation>Show the lock button</translation>
    </message>
    <message>
        <source>The two buttons sit on the rope, in the dip above the cards. A propped line is put away with Esc from anywhere.</source>
        <translation>The two buttons sit on the rope, in the dip above the cards. A propped line is put away with Esc from anywhere.</translation>
    </message>
    <message>
        <source>days</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Retention</source>
        <translation>Retention</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>Cards</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>On disk</translation>
    </message>
    <message>
        <source>Cards older than the window chosen here, and the pictures they came with, are cleared when the app starts.</source>
        <translation>Cards older than the window chosen here, and the pictures they came with, are cleared when the app starts.</translation>
    </message>
    <message>
        <source>Clean up</source>
        <translation>Clean up</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Clipboard pictures</source>
        <translation>Clipboard pictures</translation>
    </message>
    <message>
        <source>Clipboard cards</source>
        <translation>Clipboard cards</translation>
    </message>
    <message>
        <source>Pictures are put in the Trash rather than deleted, so anything cleared can be recovered.</source>
        <translation>Pictures are put in the Trash rather than deleted, so anything cleared can be recovered.</translation>
    </message>
    <message>
        <source>The notes are kept nowhere else, so this cannot be undone.</source>
        <translation>The notes are kept nowhere else, so this cannot be undone.</translation>
    </message>
    <message>
        <source>Cleaned</source>
        <translation>Cleaned</translation>
    </message>
    <message>
        <source>Clean up clipboard pictures?</source>
        <translation>Clean up clipboard pictures?</translation>
    </message>
    <message>
        <source>Clear every note?</source>
        <translation>Clear every note?</translation>
    </message>
    <message>
        <source>Clear the clipboard?</source>
        <translation>Clear the clipboard?</translation>
    </message>
    <message>
        <source>Everything on the clipboard comes down. Its pictures are put in the Trash rather than deleted.</source>
        <translation>Everything on the clipboard comes down. Its pictures are put in the Trash rather than deleted.</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Granted</source>
        <translation>Granted</translation>
    </message>
    <message>
        <source>Not granted</source>
        <translation>Not granted</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>Logs stay on this computer and rotate on their own. To report a bug, export the diagnostics — the log and the newest crash report in one file.</source>
        <translation>Logs stay on this computer and rotate on their own. To report a bug, export the diagnostics — the log and the newest crash report in one file.</translation>
    </message>
    <message>
        <source>Open the log folder</source>
        <translation>Open the log folder</translation>
    </message>
    <message>
        <source>Copy Logs</source>
        <translation>Copy Logs</translation>
    </message>
    <message>
        <source>Export diagnostics…</source>
        <translation>Export diagnostics…</translation>
    </message>
    <message>
        <source>Could not export the diagnostics</source>
        <translation>Could not export the diagnostics</translation>
    </message>
    <message>
        <source>Hide from screenshots and recordings</source>
        <translation>Hide from screenshots and recordings</translation>
    </message>
    <message>
        <source>The line, notes, previews and search stay out of this program's own captures. This desktop cannot keep them out of other programs' screenshots and recordings.</source>
        <translation>The line, notes, previews and search stay out of this program's own captures. This desktop cannot keep them out of other programs' screenshots and recordings.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Invocation</source>
        <translation>Invocation</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Keeping</source>
        <translation>Keeping</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>Once it is allowed, double-clicking a card copies the content and pastes it into the field your pointer is in. Without it, double-clicking only copies, and you have to press Ctrl+V yourself. On this desktop pasting goes through the X server's XTEST extension. Nothing is read and nothing is recorded.</source>
        <translation>Once it is allowed, double-clicking a card copies the content and pastes it into the field your pointer is in. Without it, double-clicking only copies, and you have to press Ctrl+V yourself. On this desktop pasting goes through the X server's XTEST extension. Nothing is read and nothing is recorded.</translation>
    </message>
    <message>
        <source>The X server offers no XTEST extension, so pasting into other programs cannot work here.</source>
        <translation>The X server offers no XTEST extension, so pasting into other programs cannot work here.</translation>
    </message>
    <message>
        <source>Screen recording</source>
        <translation>Screen recording</translation>
    </message>
    <message>
        <source>Quillane uses it for one thing: taking the picture when you press the capture shortcut. Without it that shortcut does nothing at all. Nothing is recorded, and nothing leaves this computer.</source>
        <translation>Quillane uses it for one thing: taking the picture when you press the capture shortcut. Without it that shortcut does nothing at all. Nothing is recorded, and nothing leaves this computer.</translation>
    </message>
    <message>
        <source>The screen cannot be read right now: this desktop does not give the program a picture of it.</source>
        <translation>The screen cannot be read right now: this desktop does not give the program a picture of it.</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>With a notification service on the desktop, a reminder shows as a notification. Without one, a reminder only rings on the line.</source>
        <translation>With a notification service on the desktop, a reminder shows as a notification. Without one, a reminder only rings on the line.</translation>
    </message>
    <message>
        <source>No notification service is running in this desktop session.</source>
        <translation>No notification service is running in this desktop session.</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Quillane uses the microphone for one thing: recording a voice memo on a note. The audio stays in a file beside your notes on this computer and is never uploaded.</source>
        <translation>Quillane uses the microphone for one thing: recording a voice memo on a note. The audio stays in a file beside your notes on this computer and is never uploaded.</translation>
    </message>
    <message>
        <source>No audio input is available on this desktop.</source>
        <translation>No audio input is available on this desktop.</translation>
    </message>
    <message>
        <source>The screen could not be captured</source>
        <translation>The screen could not be captured</translation>
    </message>
    <message>
        <source>Quillane may not look at your screen yet. Allow it in the desktop's privacy settings, then open Quillane again.</source>
        <translation>Quillane may not look at your screen yet. Allow it in the desktop's privacy settings, then open Quillane again.</translation>
    </message>
    <message>
        <source>That screen could not be captured.</source>
        <translation>That screen could not be captured.</translation>
    </message>
    <message>
        <source>That window had closed before the picture was taken.</source>
        <translation>That window had closed before the picture was taken.</translation>
    </message>
    <message>
        <source>That area could not be read back from the screen.</source>
        <translation>That area could not be read back from the screen.</translation>
    </message>
    <message>
        <source>The picture could not be encoded.</source>
        <translation>The picture could not be encoded.</translation>
    </message>
    <message>
        <source>Drag an edge to adjust · Return to capture</source>
        <translation>Drag an edge to adjust · Return to capture</translation>
    </message>
    <message>
        <source>Whole screen · Return to capture</source>
        <translation>Whole screen · Return to capture</translation>
    </message>
    <message>
        <source>Window · Return to capture</source>
        <translation>Window · Return to capture</translation>
    </message>
    <message>
        <source>Drag out an area · click a window · Space for the whole screen</source>
        <translation>Drag out an area · click a window · Space for the whole screen</translation>
    </message>
    <message>
        <source>Drag the area that should keep growing</source>
        <translation>Drag the area that should keep growing</translation>
    </message>
    <message>
        <source>Drag the area whose words you want</source>
        <translation>Drag the area whose words you want</translation>
    </message>
    <message>
        <source>Drag the area to translate</source>
        <translation>Drag the area to translate</translation>
    </message>
    <message>
        <source>The colour at that pixel</source>
        <translation>The colour at that pixel</translation>
    </message>
    <message>
        <source>Scroll up or down · Return when done</source>
        <translation>Scroll up or down · Return when done</translation>
    </message>
    <message>
        <source>The words in this area</source>
        <translation>The words in this area</translation>
    </message>
    <message>
        <source>Translating into %@…</source>
        <translation>Translating into %@…</translation>
    </message>
    <message>
        <source>Translating…</source>
        <translation>Translating…</translation>
    </message>
    <message>
        <source>The words, in %@</source>
        <translation>The words, in %@</translation>
    </message>
    <message>
        <source>The words, in the other language</source>
        <translation>The words, in the other language</translation>
    </message>
    <message>
        <source>Those words could not be translated</source>
        <translation>Those words could not be translated</translation>
    </message>
    <message>
        <source>Those words are already in this language</source>
        <translation>Those words are already in this language</translation>
    </message>
    <message>
        <source>Cannot tell which language these words are in</source>
        <translation>Cannot tell which language these words are in</translation>
    </message>
    <message>
        <source>This computer cannot translate between those two languages</source>
        <translation>This computer cannot translate between those two languages</translation>
    </message>
    <message>
        <source>The area changed size while it was being captured.</source>
        <translation>The area changed size while it was being captured.</translation>
    </message>
    <message>
        <source>That is as long as one picture can be.</source>
        <translation>That is as long as one picture can be.</translation>
    </message>
    <message>
        <source>Now into %@</source>
        <translation>Now into %@</translation>
    </message>
    <message>
        <source>The language changed</source>
        <translation>The language changed</translation>
    </message>
    <message>
        <source>%d areas could not be translated</source>
        <translation>%d areas could not be translated</translation>
    </message>
    <message>
        <source>Side by side</source>
        <translation>Side by side</translation>
    </message>
    <message>
        <source>In place</source>
        <translation>In place</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>No text found</source>
        <translation>No text found</translation>
    </message>
    <message>
        <source>More text — all of it is in the clipboard</source>
        <translation>More text — all of it is in the clipboard</translation>
    </message>
    <message>
        <source>The translated picture</source>
        <translation>The translated picture</translation>
    </message>
    <message>
        <source>Both texts · the words and their translation</source>
        <translation>Both texts · the words and their translation</translation>
    </message>
    <message>
        <source>Leave without taking it</source>
        <translation>Leave without taking it</translation>
    </message>
    <message>
        <source>Language · which one it translates into</source>
        <translation>Language · which one it translates into</translation>
    </message>
    <message>
        <source>Ratio · the shape of the frame</source>
        <translation>Ratio · the shape of the frame</translation>
    </message>
    <message>
        <source>Long · scroll down, Return when done</source>
        <translation>Long · scroll down, Return when done</translation>
    </message>
    <message>
        <source>Text · the words in the area</source>
        <translation>Text · the words in the area</translation>
    </message>
    <message>
        <source>Where the translation goes</source>
        <translation>Where the translation goes</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>Edit · take it and open the editor</source>
        <translation>Edit · take it and open the editor</translation>
    </message>
    <message>
        <source>Again · put the last frame back</source>
        <translation>Again · put the last frame back</translation>
    </message>
    <message>
        <source>Translate · Return, a double-click, or this button · esc leaves</source>
        <translation>Translate · Return, a double-click, or this button · esc leaves</translation>
    </message>
    <message>
        <source>Capture · Return, a double-click, or this button · esc leaves without one</source>
        <translation>Capture · Return, a double-click, or this button · esc leaves without one</translation>
    </message>
    <message>
        <source>Write the changes back to this picture?</source>
        <translation>Write the changes back to this picture?</translation>
    </message>
    <message>
        <source>Closing now keeps the file as it was. The picture is copied aside before the first write.</source>
        <translation>Closing now keeps the file as it was. The picture is copied aside before the first write.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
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
        <source>This picture could not be opened</source>
        <translation>This picture could not be opened</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Copy this version</source>
        <translation>Copy this version</translation>
    </message>
    <message>
        <source>Replace the original file with this version</source>
        <translation>Replace the original file with this version</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Zoom to Fit</translation>
    </message>
    <message>
        <source>Screen Actual Size</source>
        <translation>Screen Actual Size</translation>
    </message>
    <message>
        <source>Pixel for pixel</source>
        <translation>Pixel for pixel</translation>
    </message>
    <message>
        <source>Crop proportions</source>
        <translation>Crop proportions</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>More Colours</source>
        <translation>More Colours</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Drag a frame on the picture, then double-click to crop</source>
        <translation>Drag a frame on the picture, then double-click to crop</translation>
    </message>
    <message>
        <source>Drag the crop frame's grips, then double-click to apply</source>
        <translation>Drag the crop frame's grips, then double-click to apply</translation>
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
        <source>Reminder arrived</source>
        <translation>Reminder arrived</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>%lld.</source>
        <translation>%lld.</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>Quillane cannot save</source>
        <translation>Quillane cannot save</translation>
    </message>
    <message>
        <source>The history and notes cannot be saved (%1). Quillane keeps trying; what is on the line stays there until it quits.</source>
        <translation>The history and notes cannot be saved (%1). Quillane keeps trying; what is on the line stays there until it quits.</translation>
    </message>
    <message>
        <source>The history and notes cannot be saved</source>
        <translation>The history and notes cannot be saved</translation>
    </message>
</context>
</TS>
