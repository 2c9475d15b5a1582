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
</context>
</TS>
