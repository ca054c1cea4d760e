<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>檢查更新</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>檢查中...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>幫助 Zentavix 改善使用者體驗</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>向我們提供不包含任何個人資訊的軟體使用資料，以便我們改善使用者體驗</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隱私權政策</translation>
    </message>
</context>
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
    <name>UpdateVersionInfoWin</name>
    <message>
        <source>Zentavix Orlo Controller </source>
        <translation>Zentavix Orlo Controller </translation>
    </message>
    <message>
        <source>Zentavix Orlo Firmware </source>
        <translation>Zentavix Orlo 韌體 </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>重要更新</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>稍後提醒</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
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
</TS>
