<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
</context>
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>チェックボックス</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation>は既に存在します。確認してください！</translation>
    </message>
</context>
<context>
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>PTZ制御</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>プレビューをドラッグしてジンバルを操作</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>マウスホイールでズーム</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>了解しました</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>ディスクの空き容量が不足しています！</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>録画に失敗しました！</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>スクリーンショットの保存先：</translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>スクリーンショットに失敗しました！</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>動画の保存先：</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>位置</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>プリセット位置は最大6つまで保存できます</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>データエラー</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>クリックして自動追跡機能をオン/オフにします。カメラが自動的に対象を追従します</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>クリックしてホワイトボードモードをオン/オフにします。カメラが自動的にホワイトボードを捉えます</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>クリックして俯瞰撮影モードをオン/オフにします</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>クリックしてデスクビューモードをオン/オフにします</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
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
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>メインウィンドウを表示</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>ツールバーを表示</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>プログラムはトレイに最小化されました</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>自動露出</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>シャッタースピード</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>露出カーブ</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>露出補正</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>オートホワイトバランス</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>色温度</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>シャープネス</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>起動時の設定として保存</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>プリセット位置</translation>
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
        <translation>オートフォーカス</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>マニュアルフォーカス</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>リセット</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>ジェスチャー設定</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>ジェスチャーガイド</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>自動追跡</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>手のひら</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>ホワイトボード</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>追跡設定</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>追跡速度</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>速い</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>遅い</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>自動追跡を有効にする</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>ジンバルを手動で人物に向けると、Orlo が追跡を開始します。</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>シングルタップ追跡を有効にする</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Orlo を一度タップすると追跡を開始/停止します。</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>AI ズーム</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>頭部</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>上半身</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>全身</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>その他の設定</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>フリッカー防止</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>カメラのフォーカス</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>オートフォーカス</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>マニュアルフォーカス</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>ストリーマーモード</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>配信ソフトで縦向きモード (9:16) と 50/60fps を使えるようにします。</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>スマート調整</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>映像がオンになると、カメラは狭い範囲で顔を探し、最適な画角に調整します</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR は 4K または 50/60fps では使用できません。</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>ミラー画像</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>シリアル番号</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>追跡</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>俯瞰モード</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>デスクビューモード</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>その他の設定</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>ジェスチャー操作</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>ジェスチャーでOrloをより便利に操作できます。お試しください。</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>ジェスチャーにマウスを重ねるとチュートリアルを表示します</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>手で顔を隠さないようにご注意ください</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>手または顔がフレームから外れるとズームが停止します</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>自動追跡</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>ホワイトボード</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>アップデートを確認</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>確認中...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>最新バージョンです</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>ユーザー体験の向上に協力する</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>個人情報を含まない匿名の利用データを提供していただくことで、ソフトウェアとユーザー体験の向上に役立てます。</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>プライバシーポリシー</translation>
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
        <translation>Zentavix Orlo ファームウェア </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>重要なアップデート</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>後で通知</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
</context>
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>ショートカットを入力</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>クリックして編集</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>ホットキー</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>グローバル起動</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>有効にするとシステム全体で、無効の場合はこのアプリ内でのみ反応します。</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>機能</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>追跡</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>ホワイトボード</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>俯瞰撮影</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>デスクビュー</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>ジンバル上</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>ジンバル下</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>ジンバル左</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>ジンバル右</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>ジンバルリセット</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>ズームイン</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>ズームアウト</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>プリセット位置</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>ツールバーモード切替</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>プレビューオフ</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>カメラは他のアプリケーションで使用中です。</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo が検出されません</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>プレビューオン</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>プレビューオフ</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>追跡</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>ホワイトボード</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>スクリーンショット</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>俯瞰モード</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>デスクビューモード</translation>
    </message>
    <message>
        <source>record</source>
        <translation>ビデオを録画</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>カメラは他のアプリケーションで使用中です</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>プレビューオフ</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>AI ズーム</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>他のソフトウェアで Orlo を使用するときは、Orlo Controller のプレビューをオフにしてください。</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>ホットキー</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>ログフォルダー</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>カメラのログフォルダー</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>開発者</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>ジンバル制御</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>画像設定</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>その他の設定</translation>
    </message>
</context>
<context>
    <name>DefMessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>今後表示しない</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>初期設定に戻しますか？</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>このモードはビデオ会議ソフトウェアでの使用には推奨されません。9:16 の向きと 50/60fps は、お使いのライブ配信ソフトウェアで有効にしてください。</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>ツールバーに切り替えると録画が終了します。続行しますか？</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>アプリを終了すると録画が終了します。続行しますか？</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>メインウィンドウを閉じると録画が終了します。続行しますか？</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>この機能を使用するには、ファームウェア 1.1.2 以上が必要です。「その他の設定」で最新バージョンを入手してください。</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>ホワイトボードモードに入れませんでした。ホワイトボードが Orlo から 3m（10ft）以内にあることを確認してください。</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>DeskView に失敗しました。Orlo をもう少し前に傾けてから、もう一度 DeskView モードをお試しください。</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>準備ができました。Orlo を再起動して読み取り専用 USB ドライブモードに入ります。</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>「ZENTAVIX」という名前のディスクにある LOG フォルダーの内容をコピーし、Zentavix カスタマーサービスに送ってください。問題の解決に役立てます。</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>この機能を使用するには、ファームウェア 1.1.4 以上が必要です。「その他の設定」で最新バージョンを入手してください。</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>この機能を使用するには、ファームウェア 1.3.1 以上が必要です。「その他の設定」で最新バージョンを入手してください。</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>ユーザー体験の改善にご協力いただけますか？</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>個人情報を含まない匿名の使用状況データを提供していただくと、ソフトウェアとユーザー体験の改善に役立ちます。</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>同意する</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>スクリーンショットの保存先</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>オーディオデバイス</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>ビデオの保存先</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>保存先を選択</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>ファームウェアバージョン</translation>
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
        <translation>ダウンロード中...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>ダウンロードに失敗しました</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>ファームウェアのアップロードを準備しています...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>ウェブカメラを接続したままにしてください。</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>ファームウェアをアップロードしています...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>アップグレードに失敗しました</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>アップグレード中...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>数分かかる場合があります。</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>ファームウェアのアップグレードに成功しました</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>カメラを接続し直して、数分お待ちください。</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>アップグレード</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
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
        <translation>マイクのノイズ低減</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>ファームウェアのアップロードを準備しています...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>ウェブカメラを接続したままにしてください。</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>ファームウェアをアップロードしています...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>アップグレードに失敗しました</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>アップグレード中...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>数分かかる場合があります。</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>ファームウェアのアップグレードに成功しました</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>カメラを接続し直して、数分お待ちください。</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>開発者</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>ファームウェアのアップグレード</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>アップグレード</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>ファイルを選択してください</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>ファームウェアファイル (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>設定を保存できませんでした</translation>
    </message>
</context>
</TS>
