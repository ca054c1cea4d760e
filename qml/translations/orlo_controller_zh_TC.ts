<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>核取方塊</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation>已存在，請檢查！</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>磁碟空間不足！</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>錄影失敗！</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>截圖已儲存至 </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>截圖失敗！</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>影片已儲存至 </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>位置</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>最多可儲存六個預設位置</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>資料錯誤</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>點擊開啟/關閉自動追蹤功能，攝影機將自動跟隨目標</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>點擊開啟/關閉白板模式，攝影機將自動擷取白板</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>點擊開啟/關閉俯拍模式</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>點擊開啟/關閉桌面視圖模式</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>輸入快速鍵</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>點擊編輯</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>快速鍵</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>全域喚醒</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>啟用後將全域監聽，否則僅在本應用程式內監聽。</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>追蹤</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>俯拍</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>桌面檢視</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>雲台上</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>雲台下</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>雲台左</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>雲台右</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>雲台重設</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>預設位置</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>裝置</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>切換工具列模式</translation>
    </message>
</context>
</TS>
