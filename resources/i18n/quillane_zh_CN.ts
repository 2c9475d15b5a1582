<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!--
  User-visible texts of Quillane. The English text is the key; every entry lives in the
  context "Quillane", which is the context Localization::string() looks texts up in.
  To add a text: add the same <message> to quillane_en.ts (translation = the English text)
  and to quillane_zh_CN.ts (translation = the Chinese text), keep placeholders such as %@
  and %lld unchanged, and rebuild; the tables are compiled and embedded by the build.
-->
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Quillane</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message>
        <source>Copy something and it will hang here</source>
        <translation>复制点什么，它就会挂在这里</translation>
    </message>
    <message>
        <source>Press the + above the rope to write a note</source>
        <translation>点绳子上方的 + 写一张便签</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>已固定</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已复制</translation>
    </message>
    <message>
        <source>Some files deleted</source>
        <translation>部分文件已删除</translation>
    </message>
    <message>
        <source>Original file deleted</source>
        <translation>原文件已删除</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 个文件</translation>
    </message>
    <message>
        <source>%lld files</source>
        <translation>%lld 个文件</translation>
    </message>
    <message>
        <source>Delete this pinned card?</source>
        <translation>要删除这张已固定的卡片吗？</translation>
    </message>
    <message>
        <source>The card is pinned — you asked to keep it. Its copy in the app's folder goes to the Trash with it.</source>
        <translation>这张卡片已固定——你曾要求保留它。它在应用文件夹里的副本会一起移到回收站。</translation>
    </message>
    <message>
        <source>The note is pinned — you asked to keep it. A note taken down is gone for good.</source>
        <translation>这张便签已固定——你曾要求保留它。便签取下后就无法找回。</translation>
    </message>
    <message>
        <source>The card is pinned — you asked to keep it. The original file is not touched.</source>
        <translation>这张卡片已固定——你曾要求保留它。原文件不受影响。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Keep them</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>米色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>System colour</source>
        <translation>系统颜色</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>个字符</translation>
    </message>
    <message>
        <source>words</source>
        <translation>个词</translation>
    </message>
    <message>
        <source>Cannot watch this folder</source>
        <translation>无法监视这个文件夹</translation>
    </message>
    <message>
        <source>The app's own folder, and everything around or inside it, is already covered: pictures landing there hang without help.</source>
        <translation>应用自己的文件夹，以及它的上层和下层文件夹，都已在照看之中：落到那里的图片会自动挂上。</translation>
    </message>
    <message>
        <source>This folder is being watched already.</source>
        <translation>这个文件夹已在监视中。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Import and export</source>
        <translation>导入与导出</translation>
    </message>
    <message>
        <source>Clipboard text</source>
        <translation>剪贴板文本</translation>
    </message>
    <message>
        <source>Pictures in history</source>
        <translation>历史中的图片</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>便签</translation>
    </message>
    <message>
        <source>Recordings in notes</source>
        <translation>便签中的录音</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>导出…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>导入…</translation>
    </message>
    <message>
        <source>Import merges card by card, keeps the newer copy of a duplicate and leaves your existing cards in place.</source>
        <translation>导入会逐张合并卡片，重复的卡片保留较新的一份，已有的卡片原样保留。</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>导出失败</translation>
    </message>
    <message>
        <source>Export complete</source>
        <translation>导出完成</translation>
    </message>
    <message>
        <source>Import failed</source>
        <translation>导入失败</translation>
    </message>
    <message>
        <source>Import complete</source>
        <translation>导入完成</translation>
    </message>
    <message>
        <source>Notes %@ · Cards %@ · Pictures %@ · Recordings %@</source>
        <translation>便签 %@ · 卡片 %@ · 图片 %@ · 录音 %@</translation>
    </message>
    <message>
        <source>Restart Quillane to see the imported cards.</source>
        <translation>重新启动 Quillane 即可看到导入的卡片。</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下次</translation>
    </message>
    <message>
        <source>Every day %@</source>
        <translation>每天 %@</translation>
    </message>
    <message>
        <source>Every week %@</source>
        <translation>每周 %@</translation>
    </message>
    <message>
        <source>Every month %@</source>
        <translation>每月 %@</translation>
    </message>
    <message>
        <source>New note</source>
        <translation>新便签</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Open the clipboard</source>
        <translation>打开剪贴板</translation>
    </message>
    <message>
        <source>Open the notes</source>
        <translation>打开便签</translation>
    </message>
    <message>
        <source>The notes hang on the same line as what you copy</source>
        <translation>便签与你复制的内容挂在同一根绳上</translation>
    </message>
    <message>
        <source>Capture the screen</source>
        <translation>截取屏幕</translation>
    </message>
    <message>
        <source>Takes a picture of a window, an area or the whole screen. It goes to the clipboard and hangs on the line</source>
        <translation>截取一个窗口、一块区域或整个屏幕。截图会放进剪贴板并挂到绳上</translation>
    </message>
    <message>
        <source>Lock the notes rope</source>
        <translation>锁定便签绳</translation>
    </message>
    <message>
        <source>Lock the clipboard rope</source>
        <translation>锁定剪贴板绳</translation>
    </message>
    <message>
        <source>Locks the rope the line is showing — the clipboard's or the notes' — and keeps it on screen. Choose again to let it go</source>
        <translation>锁定当前显示的绳子（剪贴板的或便签的），让它留在屏幕上。再选一次即可放开</translation>
    </message>
    <message>
        <source>Monitor the clipboard</source>
        <translation>监视剪贴板</translation>
    </message>
    <message>
        <source>Anything you copy hangs on the line</source>
        <translation>你复制的任何内容都会挂到绳上</translation>
    </message>
    <message>
        <source>Hang new screenshots</source>
        <translation>挂上新截图</translation>
    </message>
    <message>
        <source>When on, screenshots hang at once instead of piling up on the Desktop (or the folder you changed them to); the previous save location is put back when this is off or the app quits</source>
        <translation>开启后，截图会立即挂上，而不会堆在桌面（或你改设的文件夹）里；关闭此项或退出应用时会恢复原来的保存位置</translation>
    </message>
    <message>
        <source>Copy with formatting</source>
        <translation>带格式复制</translation>
    </message>
    <message>
        <source>When on, a card copied or pasted keeps the formatting it was copied with</source>
        <translation>开启后，复制或粘贴卡片时会保留复制时的格式</translation>
    </message>
    <message>
        <source>Discard missing files</source>
        <translation>丢弃丢失的文件</translation>
    </message>
    <message>
        <source>Cards whose file has been deleted or moved away come down at once</source>
        <translation>文件已被删除或移走的卡片会立即取下</translation>
    </message>
    <message>
        <source>What the clipboard shows</source>
        <translation>剪贴板显示的内容</translation>
    </message>
    <message>
        <source>Bring the line down</source>
        <translation>放下绳子</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>Quit Quillane</source>
        <translation>退出 Quillane</translation>
    </message>
    <message>
        <source>When the pointer rests in the notch</source>
        <translation>指针停在刘海处时</translation>
    </message>
    <message>
        <source>Push the pointer up against the notch to bring the line down</source>
        <translation>把指针推到刘海处即可放下绳子</translation>
    </message>
    <message>
        <source>Rest the pointer in the menu bar to bring the line down</source>
        <translation>把指针停在菜单栏即可放下绳子</translation>
    </message>
    <message>
        <source>When something new is copied</source>
        <translation>复制了新内容时</translation>
    </message>
    <message>
        <source>Over full screen apps</source>
        <translation>在全屏应用之上</translation>
    </message>
    <message>
        <source>Quillane, hanging what you copy</source>
        <translation>Quillane，挂起你复制的内容</translation>
    </message>
    <message>
        <source>Could not change the login setting</source>
        <translation>无法更改登录设置</translation>
    </message>
    <message>
        <source>Make sure the autostart folder (~/.config/autostart) can be written, then try again.</source>
        <translation>请确认自启动文件夹（~/.config/autostart）可以写入，然后重试。</translation>
    </message>
    <message>
        <source>Watching what is pinned</source>
        <translation>正在只看已固定的卡片</translation>
    </message>
    <message>
        <source>Watch what is pinned</source>
        <translation>只看已固定的卡片</translation>
    </message>
    <message>
        <source>Keep this open</source>
        <translation>保持打开</translation>
    </message>
    <message>
        <source>Let it close</source>
        <translation>允许关闭</translation>
    </message>
    <message>
        <source>Type to search</source>
        <translation>输入以搜索</translation>
    </message>
    <message>
        <source>esc to leave</source>
        <translation>按 esc 退出</translation>
    </message>
    <message>
        <source>Right-click the card to open the link</source>
        <translation>右键点按卡片以打开链接</translation>
    </message>
    <message>
        <source>Right-click the card to copy the contents</source>
        <translation>右键点按卡片以拷贝内容</translation>
    </message>
    <message>
        <source>Watching recorded notes</source>
        <translation>正在只看有录音的便签</translation>
    </message>
    <message>
        <source>Watch recorded notes</source>
        <translation>只看有录音的便签</translation>
    </message>
    <message>
        <source>Stop watching %@ notes</source>
        <translation>不再只看%@便签</translation>
    </message>
    <message>
        <source>Watch %@ notes</source>
        <translation>只看%@便签</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message>
        <source>Earlier</source>
        <translation>更早</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>拷贝</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Copy plain text</source>
        <translation>拷贝纯文本</translation>
    </message>
    <message>
        <source>Copy formatted</source>
        <translation>拷贝带格式文本</translation>
    </message>
    <message>
        <source>Copy QR code contents</source>
        <translation>拷贝二维码内容</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>打开链接</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>取消固定</translation>
    </message>
    <message>
        <source>Paste into Frontmost App</source>
        <translation>粘贴到最前面的应用</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message>
        <source>Markup</source>
        <translation>标记</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message>
        <source>File Access…</source>
        <translation>文件访问权限…</translation>
    </message>
    <message>
        <source>Save to Desktop</source>
        <translation>存储到桌面</translation>
    </message>
    <message>
        <source>The file could not be saved to the Desktop</source>
        <translation>无法将文件存储到桌面</translation>
    </message>
    <message>
        <source>The text could not be saved to the Desktop</source>
        <translation>无法将文本存储到桌面</translation>
    </message>
    <message>
        <source>Remove Card</source>
        <translation>移除卡片</translation>
    </message>
    <message>
        <source>“%@” is gone</source>
        <translation>“%@”已不在了</translation>
    </message>
    <message>
        <source>The file was deleted or moved away, so its card has come down.</source>
        <translation>文件已被删除或移走，所以它的卡片已取下。</translation>
    </message>
    <message>
        <source>“%@” needs your permission</source>
        <translation>“%@”需要你的许可</translation>
    </message>
    <message>
        <source>File permissions decide that. Allow reading there in your file manager, then drag the card again.</source>
        <translation>这由文件权限决定。在文件管理器中允许读取后，再拖一次卡片。</translation>
    </message>
    <message>
        <source>Grant Access</source>
        <translation>授予权限</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>以后再说</translation>
    </message>
    <message>
        <source>That scroll was too fast to follow — go a little slower.</source>
        <translation>滚动太快，跟不上了——请慢一点。</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>自由</translation>
    </message>
    <message>
        <source>Could not write</source>
        <translation>无法写入</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>马赛克</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Colour Picker</source>
        <translation>取色器</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>粗细</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>块大小</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>One line where what you copy hangs: screenshots, texts and files, ready when you need them again. Notes hang beside them, for a thought or a to-do.</source>
        <translation>一条线，挂着你复制的一切：截图、文字和文件，需要时随手可取。便签挂在旁边，记下一个念头或一件待办。</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>许可</translation>
    </message>
    <message>
        <source>Quillane</source>
        <translation>Quillane</translation>
    </message>
    <message>
        <source>Quillane is free software under the GNU General Public License, version 3 or later. It runs on Qt, Tesseract, ZXing-C++, ICU, FFmpeg, Poppler and other libraries, each under its own licence.</source>
        <translation>Quillane 是自由软件，采用 GNU 通用公共许可证第 3 版或更高版本。它运行在 Qt、Tesseract、ZXing-C++、ICU、FFmpeg、Poppler 等库之上，各库遵循各自的许可。</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>After a capture</source>
        <translation>截图之后</translation>
    </message>
    <message>
        <source>Show the line when something new arrives</source>
        <translation>有新内容时放下线</translation>
    </message>
    <message>
        <source>The screenshot folder</source>
        <translation>截图文件夹</translation>
    </message>
    <message>
        <source>Capture editor</source>
        <translation>截图编辑器</translation>
    </message>
    <message>
        <source>Show capture editor shortcuts</source>
        <translation>显示截图编辑器快捷键</translation>
    </message>
    <message>
        <source>Each tool shows its letter key in the corner. Copy, Overwrite and the zoom keys use the usual Ctrl combinations and are left plain.</source>
        <translation>每个工具在角上显示它的字母键。拷贝、覆盖和缩放使用常用的 Ctrl 组合键，不另标注。</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>翻译</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>The translate button's menu offers exactly these. Which one it uses is chosen there.</source>
        <translation>翻译按钮的菜单只提供这些语言，具体用哪一种在那里选择。</translation>
    </message>
    <message>
        <source>Translation API</source>
        <translation>翻译 API</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>模型</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API 密钥</translation>
    </message>
    <message>
        <source>The keyring refused the key. The key stored before stays in force.</source>
        <translation>密钥环拒绝了这个密钥，之前保存的密钥继续有效。</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>If this API key is filled in, translation uses that key's model by default.</source>
        <translation>填写了 API 密钥后，翻译默认使用该密钥对应的模型。</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>测试中…</translation>
    </message>
    <message>
        <source>Reading the keyring…</source>
        <translation>正在读取钥匙串…</translation>
    </message>
    <message>
        <source>Did not work</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Works</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>Copies &amp; pictures</source>
        <translation>拷贝与图片</translation>
    </message>
    <message>
        <source>Single click copies and double click pastes with the formatting; a drag always comes out plain. Right-click holds Copy plain text, for the times formatting gets in the way.</source>
        <translation>单击拷贝、双击粘贴时保留格式；拖出的内容总是纯文本。格式碍事时，右键菜单里有“拷贝纯文本”。</translation>
    </message>
    <message>
        <source>Single click copies and double click pastes as plain text. Right-click holds Copy formatted, for the times you want it anyway.</source>
        <translation>单击拷贝、双击粘贴时都是纯文本。需要格式时，右键菜单里有“拷贝带格式文本”。</translation>
    </message>
    <message>
        <source>Picture files show as thumbnails</source>
        <translation>图片文件显示为缩略图</translation>
    </message>
    <message>
        <source>Copy limit</source>
        <translation>拷贝上限</translation>
    </message>
    <message>
        <source>When on, a copied picture file keeps a copy of itself in the app's folder, so the picture does not vanish when the original is deleted. A picture over the limit (1–1024 MB) shows only a file icon and hangs by reference: when the original is deleted the card greys out and can no longer be copied.</source>
        <translation>打开后，拷贝的图片文件会在应用的文件夹里留一份副本，原件删除后图片也不会消失。超过上限（1–1024 MB）的图片只显示文件图标并以引用方式挂上：原件删除后卡片变灰，无法再拷贝。</translation>
    </message>
    <message>
        <source>A copied picture file hangs as a reference to the original, exactly like any other file.</source>
        <translation>拷贝的图片文件以指向原件的引用挂上，和其他文件完全一样。</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>添加文件夹…</translation>
    </message>
    <message>
        <source>Add folders to watch</source>
        <translation>添加要监视的文件夹</translation>
    </message>
    <message>
        <source>Watch a folder and every new picture in it hangs on the line by itself. Add the folder where your screenshot tool saves its pictures — often Pictures or the Desktop.</source>
        <translation>监视一个文件夹后，其中每张新图片都会自动挂到线上。请添加截图工具保存图片的文件夹——通常是“图片”或桌面。</translation>
    </message>
    <message>
        <source>This folder cannot be reached right now. Pick it again to keep watching it.</source>
        <translation>暂时无法访问此文件夹。重新选择它即可继续监视。</translation>
    </message>
    <message>
        <source>Re-pick</source>
        <translation>重新选择</translation>
    </message>
    <message>
        <source>Stop Watching</source>
        <translation>停止监视</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>监视</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>This folder can no longer be watched from this row. Remove the row and add the folder again.</source>
        <translation>此行已无法继续监视这个文件夹。请移除此行，再重新添加该文件夹。</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Same as the system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Appearance &amp; behaviour</source>
        <translation>外观与行为</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Changes apply at once.</source>
        <translation>更改立即生效。</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>登录时打开</translation>
    </message>
    <message>
        <source>Swipe the other way</source>
        <translation>反向滑动</translation>
    </message>
    <message>
        <source>Mouse side buttons page</source>
        <translation>鼠标侧键翻页</translation>
    </message>
    <message>
        <source>Off by default. If another app has recorded these buttons as a global shortcut, both will answer at once, and that cannot be prevented from here. The wheel and the arrows page without this.</source>
        <translation>默认关闭。如果其他应用已把这些按键录为全局快捷键，两边会同时响应，这里无法阻止。不开此项也可以用滚轮和方向键翻页。</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>声音</translation>
    </message>
    <message>
        <source>Card arrives</source>
        <translation>卡片挂上</translation>
    </message>
    <message>
        <source>Card is taken down</source>
        <translation>卡片取下</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>无声音</translation>
    </message>
    <message>
        <source>Another program holds this shortcut.</source>
        <translation>另一个程序占用了这个快捷键。</translation>
    </message>
    <message>
        <source>Already used by another shortcut.</source>
        <translation>已被另一个快捷键使用。</translation>
    </message>
    <message>
        <source>Type the new shortcut…</source>
        <translation>请按下新的快捷键…</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>剪贴板</translation>
    </message>
    <message>
        <source>How the line comes down</source>
        <translation>线如何放下</translation>
    </message>
    <message>
        <source>Left and right of the notch</source>
        <translation>刘海左右两侧</translation>
    </message>
    <message>
        <source>A modifier key</source>
        <translation>修饰键</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>Default deck</source>
        <translation>默认卡组</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Flip key</source>
        <translation>切换键</translation>
    </message>
    <message>
        <source>Left half</source>
        <translation>左半边</translation>
    </message>
    <message>
        <source>Right half</source>
        <translation>右半边</translation>
    </message>
    <message>
        <source>Sensitive</source>
        <translation>灵敏</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Relaxed</source>
        <translation>从容</translation>
    </message>
    <message>
        <source>Rest delay</source>
        <translation>停留时间</translation>
    </message>
    <message>
        <source>Rest on the left half of the top edge for one deck, on the right half for the other. No screen here has a notch: resting on the top edge brings the left half's deck.</source>
        <translation>停在屏幕顶边左半边放下一个卡组，右半边放下另一个。这里的屏幕都没有刘海：停在顶边会放下左半边的卡组。</translation>
    </message>
    <message>
        <source>Resting brings the default deck; holding the flip key brings the other one.</source>
        <translation>停留时放下默认卡组；按住切换键则放下另一个。</translation>
    </message>
    <message>
        <source>Click one, then press the new combination. Esc cancels.</source>
        <translation>点一下，再按下新的组合键。按 Esc 取消。</translation>
    </message>
    <message>
        <source>While the line is down</source>
        <translation>线放下时</translation>
    </message>
    <message>
        <source>Show the new note button</source>
        <translation>显示新建便签按钮</translation>
    </message>
    <message>
        <source>Show the lock button</source>
        <translation>显示锁定按钮</translation>
    </message>
    <message>
        <source>The two buttons sit on the rope, in the dip above the cards. A propped line is put away with Esc from anywhere.</source>
        <translation>这两个按钮在绳子上、卡片上方的凹处。锁定的线在任何地方按 Esc 都能收起。</translation>
    </message>
    <message>
        <source>days</source>
        <translation>天</translation>
    </message>
    <message>
        <source>Retention</source>
        <translation>保留时间</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>卡片</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>占用空间</translation>
    </message>
    <message>
        <source>Cards older than the window chosen here, and the pictures they came with, are cleared when the app starts.</source>
        <translation>超过这里所选时长的卡片及其图片，会在应用启动时清除。</translation>
    </message>
    <message>
        <source>Clean up</source>
        <translation>清理</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Clipboard pictures</source>
        <translation>剪贴板图片</translation>
    </message>
    <message>
        <source>Clipboard cards</source>
        <translation>剪贴板卡片</translation>
    </message>
    <message>
        <source>Pictures are put in the Trash rather than deleted, so anything cleared can be recovered.</source>
        <translation>图片会被移到废纸篓而不是直接删除，清理掉的内容都能找回。</translation>
    </message>
    <message>
        <source>The notes are kept nowhere else, so this cannot be undone.</source>
        <translation>便签没有在其他地方保存，此操作无法撤销。</translation>
    </message>
    <message>
        <source>Cleaned</source>
        <translation>已清理</translation>
    </message>
    <message>
        <source>Clean up clipboard pictures?</source>
        <translation>清理剪贴板图片？</translation>
    </message>
    <message>
        <source>Clear every note?</source>
        <translation>清除所有便签？</translation>
    </message>
    <message>
        <source>Clear the clipboard?</source>
        <translation>清空剪贴板？</translation>
    </message>
    <message>
        <source>Everything on the clipboard comes down. Its pictures are put in the Trash rather than deleted.</source>
        <translation>剪贴板上的所有内容都会取下，其中的图片会被移到废纸篓而不是直接删除。</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>Granted</source>
        <translation>已允许</translation>
    </message>
    <message>
        <source>Not granted</source>
        <translation>未允许</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>Logs stay on this computer and rotate on their own. To report a bug, export the diagnostics — the log and the newest crash report in one file.</source>
        <translation>日志只保存在这台电脑上，并会自动轮换。报告问题时，请导出诊断包——日志和最新的崩溃报告合在一个文件里。</translation>
    </message>
    <message>
        <source>Open the log folder</source>
        <translation>打开日志文件夹</translation>
    </message>
    <message>
        <source>Copy Logs</source>
        <translation>拷贝日志</translation>
    </message>
    <message>
        <source>Export diagnostics…</source>
        <translation>导出诊断包…</translation>
    </message>
    <message>
        <source>Could not export the diagnostics</source>
        <translation>无法导出诊断包</translation>
    </message>
    <message>
        <source>Hide from screenshots and recordings</source>
        <translation>在截图和录屏中隐藏</translation>
    </message>
    <message>
        <source>The line, notes, previews and search stay out of this program's own captures. This desktop cannot keep them out of other programs' screenshots and recordings.</source>
        <translation>线、便签、预览和搜索不会出现在本程序自己的截图中。这个桌面无法让它们避开其他程序的截图和录屏。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Invocation</source>
        <translation>唤出</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Keeping</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>隐私</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>辅助功能</translation>
    </message>
    <message>
        <source>Once it is allowed, double-clicking a card copies the content and pastes it into the field your pointer is in. Without it, double-clicking only copies, and you have to press Ctrl+V yourself. On this desktop pasting goes through the X server's XTEST extension. Nothing is read and nothing is recorded.</source>
        <translation>允许后，双击卡片会拷贝内容并粘贴到指针所在的输入框。没有它，双击只会拷贝，需要你自己按 Ctrl+V。在这个桌面上，粘贴通过 X 服务器的 XTEST 扩展完成。不读取任何内容，也不记录任何内容。</translation>
    </message>
    <message>
        <source>The X server offers no XTEST extension, so pasting into other programs cannot work here.</source>
        <translation>X 服务器没有提供 XTEST 扩展，因此这里无法粘贴到其他程序。</translation>
    </message>
    <message>
        <source>Screen recording</source>
        <translation>屏幕录制</translation>
    </message>
    <message>
        <source>Quillane uses it for one thing: taking the picture when you press the capture shortcut. Without it that shortcut does nothing at all. Nothing is recorded, and nothing leaves this computer.</source>
        <translation>Quillane 只用它做一件事：在你按下截图快捷键时拍下画面。没有它，这个快捷键什么也不会做。不会录制任何内容，也不会有任何内容离开这台电脑。</translation>
    </message>
    <message>
        <source>The screen cannot be read right now: this desktop does not give the program a picture of it.</source>
        <translation>暂时无法读取屏幕：这个桌面没有向程序提供屏幕画面。</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>With a notification service on the desktop, a reminder shows as a notification. Without one, a reminder only rings on the line.</source>
        <translation>桌面上有通知服务时，提醒会以通知显示。没有通知服务时，提醒只在线上响起。</translation>
    </message>
    <message>
        <source>No notification service is running in this desktop session.</source>
        <translation>这个桌面会话中没有运行通知服务。</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>Quillane uses the microphone for one thing: recording a voice memo on a note. The audio stays in a file beside your notes on this computer and is never uploaded.</source>
        <translation>Quillane 只用麦克风做一件事：在便签上录制语音备忘。音频保存在这台电脑上你的便签旁边，绝不会上传。</translation>
    </message>
    <message>
        <source>No audio input is available on this desktop.</source>
        <translation>这个桌面上没有可用的音频输入。</translation>
    </message>
    <message>
        <source>The screen could not be captured</source>
        <translation>无法截取屏幕</translation>
    </message>
    <message>
        <source>Quillane may not look at your screen yet. Allow it in the desktop's privacy settings, then open Quillane again.</source>
        <translation>Quillane 还不能查看你的屏幕。请在桌面的隐私设置中允许，然后重新打开 Quillane。</translation>
    </message>
    <message>
        <source>That screen could not be captured.</source>
        <translation>无法截取那块屏幕。</translation>
    </message>
    <message>
        <source>That window had closed before the picture was taken.</source>
        <translation>截图之前那个窗口已经关闭。</translation>
    </message>
    <message>
        <source>That area could not be read back from the screen.</source>
        <translation>无法从屏幕读回那块区域。</translation>
    </message>
    <message>
        <source>The picture could not be encoded.</source>
        <translation>无法编码这张图片。</translation>
    </message>
    <message>
        <source>Drag an edge to adjust · Return to capture</source>
        <translation>拖动边缘调整 · 回车截图</translation>
    </message>
    <message>
        <source>Whole screen · Return to capture</source>
        <translation>整个屏幕 · 回车截图</translation>
    </message>
    <message>
        <source>Window · Return to capture</source>
        <translation>窗口 · 回车截图</translation>
    </message>
    <message>
        <source>Drag out an area · click a window · Space for the whole screen</source>
        <translation>拖出区域 · 点选窗口 · 空格截整个屏幕</translation>
    </message>
    <message>
        <source>Drag the area that should keep growing</source>
        <translation>拖出要不断加长的区域</translation>
    </message>
    <message>
        <source>Drag the area whose words you want</source>
        <translation>拖出要取文字的区域</translation>
    </message>
    <message>
        <source>Drag the area to translate</source>
        <translation>拖出要翻译的区域</translation>
    </message>
    <message>
        <source>The colour at that pixel</source>
        <translation>那个像素的颜色</translation>
    </message>
    <message>
        <source>Scroll up or down · Return when done</source>
        <translation>上下滚动 · 完成后回车</translation>
    </message>
    <message>
        <source>The words in this area</source>
        <translation>这块区域里的文字</translation>
    </message>
    <message>
        <source>Translating into %@…</source>
        <translation>正在译成%@…</translation>
    </message>
    <message>
        <source>Translating…</source>
        <translation>正在翻译…</translation>
    </message>
    <message>
        <source>The words, in %@</source>
        <translation>这些文字的%@译文</translation>
    </message>
    <message>
        <source>The words, in the other language</source>
        <translation>这些文字的另一种语言译文</translation>
    </message>
    <message>
        <source>Those words could not be translated</source>
        <translation>这些文字无法翻译</translation>
    </message>
    <message>
        <source>Those words are already in this language</source>
        <translation>这些文字已经是这种语言</translation>
    </message>
    <message>
        <source>Cannot tell which language these words are in</source>
        <translation>看不出这些文字是哪种语言</translation>
    </message>
    <message>
        <source>This computer cannot translate between those two languages</source>
        <translation>这台电脑无法在这两种语言之间翻译</translation>
    </message>
    <message>
        <source>The area changed size while it was being captured.</source>
        <translation>截取过程中区域大小变了。</translation>
    </message>
    <message>
        <source>That is as long as one picture can be.</source>
        <translation>一张图片最长就到这里了。</translation>
    </message>
    <message>
        <source>Now into %@</source>
        <translation>现在译成%@</translation>
    </message>
    <message>
        <source>The language changed</source>
        <translation>语言已更换</translation>
    </message>
    <message>
        <source>%d areas could not be translated</source>
        <translation>有 %d 块区域无法翻译</translation>
    </message>
    <message>
        <source>Side by side</source>
        <translation>并排</translation>
    </message>
    <message>
        <source>In place</source>
        <translation>原位</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>正在识别…</translation>
    </message>
    <message>
        <source>No text found</source>
        <translation>没有找到文字</translation>
    </message>
    <message>
        <source>More text — all of it is in the clipboard</source>
        <translation>还有更多文字——全部都在剪贴板里</translation>
    </message>
    <message>
        <source>The translated picture</source>
        <translation>译好的图片</translation>
    </message>
    <message>
        <source>Both texts · the words and their translation</source>
        <translation>两段文字 · 原文和译文</translation>
    </message>
    <message>
        <source>Leave without taking it</source>
        <translation>不截取，直接离开</translation>
    </message>
    <message>
        <source>Language · which one it translates into</source>
        <translation>语言 · 译成哪一种</translation>
    </message>
    <message>
        <source>Ratio · the shape of the frame</source>
        <translation>比例 · 框的形状</translation>
    </message>
    <message>
        <source>Long · scroll down, Return when done</source>
        <translation>长截图 · 向下滚动，完成后回车</translation>
    </message>
    <message>
        <source>Text · the words in the area</source>
        <translation>文字 · 区域里的文字</translation>
    </message>
    <message>
        <source>Where the translation goes</source>
        <translation>译文放在哪里</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>翻译</translation>
    </message>
    <message>
        <source>Edit · take it and open the editor</source>
        <translation>编辑 · 截取并打开编辑器</translation>
    </message>
    <message>
        <source>Again · put the last frame back</source>
        <translation>再来 · 放回上一次的框</translation>
    </message>
    <message>
        <source>Translate · Return, a double-click, or this button · esc leaves</source>
        <translation>翻译 · 回车、双击或这个按钮 · esc 离开</translation>
    </message>
    <message>
        <source>Capture · Return, a double-click, or this button · esc leaves without one</source>
        <translation>截图 · 回车、双击或这个按钮 · esc 不截图离开</translation>
    </message>
    <message>
        <source>Write the changes back to this picture?</source>
        <translation>要把改动写回这张图片吗？</translation>
    </message>
    <message>
        <source>Closing now keeps the file as it was. The picture is copied aside before the first write.</source>
        <translation>现在关闭会保留文件原样。第一次写回前会先另存一份副本。</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录音</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录音</translation>
    </message>
    <message>
        <source>Re-record</source>
        <translation>重新录音</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Remove recording</source>
        <translation>删除录音</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>This picture could not be opened</source>
        <translation>无法打开这张图片</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Copy this version</source>
        <translation>拷贝这个版本</translation>
    </message>
    <message>
        <source>Replace the original file with this version</source>
        <translation>用这个版本替换原文件</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>缩放到适合大小</translation>
    </message>
    <message>
        <source>Screen Actual Size</source>
        <translation>屏幕实际大小</translation>
    </message>
    <message>
        <source>Pixel for pixel</source>
        <translation>逐像素</translation>
    </message>
    <message>
        <source>Crop proportions</source>
        <translation>裁剪比例</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>More Colours</source>
        <translation>更多颜色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Drag a frame on the picture, then double-click to crop</source>
        <translation>在图片上拖出框，然后双击裁剪</translation>
    </message>
    <message>
        <source>Drag the crop frame's grips, then double-click to apply</source>
        <translation>拖动裁剪框的控制点，然后双击应用</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Re-recording clears the old one</source>
        <translation>重新录音会清除旧录音</translation>
    </message>
    <message>
        <source>Recording removed</source>
        <translation>录音已删除</translation>
    </message>
    <message>
        <source>Recording failed</source>
        <translation>录音失败</translation>
    </message>
    <message>
        <source>Microphone denied</source>
        <translation>麦克风未获授权</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Bullet list</source>
        <translation>项目符号列表</translation>
    </message>
    <message>
        <source>Numbered list</source>
        <translation>编号列表</translation>
    </message>
    <message>
        <source>Tick box</source>
        <translation>勾选框</translation>
    </message>
    <message>
        <source>Tint</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>快速</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重复</translation>
    </message>
    <message>
        <source>In 15 minutes</source>
        <translation>15 分钟后</translation>
    </message>
    <message>
        <source>In 30 minutes</source>
        <translation>30 分钟后</translation>
    </message>
    <message>
        <source>In 1 hour</source>
        <translation>1 小时后</translation>
    </message>
    <message>
        <source>No repeat</source>
        <translation>不重复</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>每周</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>每月</translation>
    </message>
    <message>
        <source>Reminder arrived</source>
        <translation>提醒已到</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
    <message>
        <source>%lld.</source>
        <translation>%lld.</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <source>Quillane cannot save</source>
        <translation>Quillane 无法保存</translation>
    </message>
    <message>
        <source>The history and notes cannot be saved (%1). Quillane keeps trying; what is on the line stays there until it quits.</source>
        <translation>历史记录和便签无法保存（%1）。Quillane 会继续尝试；线上的内容会一直留到它退出。</translation>
    </message>
    <message>
        <source>The history and notes cannot be saved</source>
        <translation>历史记录和便签无法保存</translation>
    </message>
</context>
</TS>
