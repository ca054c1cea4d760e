<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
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
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>雲台控制</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>拖曳預覽畫面以控制雲台</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>縮放</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>捲動滑鼠滾輪進行縮放</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>我知道了</translation>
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
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>偏好設定</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>顯示主視窗</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>顯示工具列</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>程式已最小化至系統匣</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>自動曝光</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>快門速度</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>曝光曲線</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>曝光補償</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>自動白平衡</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>色溫</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>對比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>銳利度</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>儲存為開機參數</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>預置位</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>位置 </translation>
    </message>
</context>
<context>
    <name>PTZController</name>
    <message>
        <source>Auto Focus</source>
        <translation>自動對焦</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>手動對焦</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>變焦</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>重置</translation>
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
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>手勢控制</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>使用手勢控制雲台更加便捷，快來試試吧。</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>將滑鼠移到手勢上查看教學</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>請注意手不要遮擋臉部。</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>手或人臉移出畫面時縮放將停止</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>自動追蹤</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>變焦</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
</context>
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
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>預覽已關閉</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>攝影機正被其他應用程式使用。</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>未偵測到 Zentavix Orlo</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>開啟預覽</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>關閉預覽</translation>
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
        <source>Screenshot</source>
        <translation>截圖</translation>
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
        <source>record</source>
        <translation>錄製影片</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>攝影機正被其他應用程式使用</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>預覽已關閉</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>AI 變焦</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>在其他軟體中使用 Orlo 時，請關閉 Orlo Controller 中的預覽。</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>偏好設定</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>快速鍵</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>日誌目錄</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>相機日誌目錄</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>開發者</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>雲台控制</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>影像設定</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>更多設定</translation>
    </message>
</context>
<context>
    <name>DefMessageBox</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>不再提醒</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>確定要恢復初始設定嗎？</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢復原廠設定</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>不建議在視訊會議軟體中使用此模式。9:16 畫面比例和 50/60fps 需要在您使用的直播軟體中開啟。</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>切換到工具列將結束錄製，確定要繼續嗎？</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>結束應用程式將結束錄製，確定要繼續嗎？</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>關閉主視窗將結束錄製，確定要繼續嗎？</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>此功能需要將韌體升級到 1.1.2.x 或以上版本才能使用，請在「更多設定」頁面取得最新韌體。</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>進入白板模式失敗。請確認白板在 Orlo 3 公尺（10 英尺）範圍內。</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>桌面檢視失敗。請將 Orlo 再向前傾斜一些，然後重試桌面檢視模式。</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>準備就緒。重新啟動 Orlo 以進入唯讀隨身碟模式。</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>請複製名為「ZENTAVIX」的磁碟中 LOG 資料夾的內容，並傳送給 Zentavix 客服人員，以協助您解決問題。</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>此功能需要將韌體升級到 1.1.4.x 或以上版本才能使用，請在「更多設定」頁面取得最新韌體。</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>此功能需要將韌體升級到 1.3.1.x 或以上版本才能使用，請在「更多設定」頁面取得最新韌體。</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>您願意協助我們改善使用者體驗嗎？</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>向我們提供不含任何個人資訊的軟體使用資料，以便我們改善使用者體驗。</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>偏好設定</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>截圖儲存位置</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>音訊裝置</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>影片儲存位置</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>選擇儲存位置</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>韌體版本</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>正在下載...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>正在準備上傳韌體...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>請保持攝影機連接。</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>正在上傳韌體...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>升級失敗</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>正在升級...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>可能需要幾分鐘。</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>韌體升級成功</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>請重新插拔攝影機並等待幾分鐘。</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升級</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>DevelopSettings</name>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Microphone noise reduction</source>
        <translation>麥克風降噪</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>正在準備上傳韌體...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>請保持攝影機連接。</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>正在上傳韌體...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>升級失敗</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>正在升級...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>可能需要幾分鐘。</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>韌體升級成功</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>請重新插拔攝影機並等待幾分鐘。</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>開發者</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>韌體升級</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升級</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>請選擇檔案</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>韌體檔案 (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>無法儲存設定</translation>
    </message>
</context>
</TS>
