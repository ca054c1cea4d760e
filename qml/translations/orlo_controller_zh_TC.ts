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
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>手勢設定</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>手勢指南</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>自動追蹤</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>手掌</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>變焦</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>追蹤設定</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>追蹤速度</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>快</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>慢</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>啟用自動追蹤</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>手動將雲台轉向某人時，Orlo 將開始追蹤。</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>啟用單擊追蹤</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>單擊 Orlo 即可開始/停止追蹤。</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>AI 變焦</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>頭部</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>半身</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>全身</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>其他設定</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>抗閃爍</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>相機對焦</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>自動對焦</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>手動對焦</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>直播主模式</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>在直播軟體中啟用直式模式 (9:16) 和 50/60fps。</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>智慧調整</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>影像開啟後，相機會在小範圍內搜尋人臉並調整到最佳視角</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR 不支援 4K 或 50/60fps 模式。</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>鏡像</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>恢復原廠設定</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>追蹤</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>俯拍模式</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>桌面檢視模式</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>更多設定</translation>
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
</TS>
