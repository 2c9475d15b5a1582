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
        <source>Bold</source>
        <translation>粗体</translation>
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
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Reminder arrived</source>
        <translation>提醒已到</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>未设置</translation>
    </message>
</context>
</TS>
