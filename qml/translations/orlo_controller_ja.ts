<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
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
</TS>
