<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>检查中...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>帮助 Zentavix 改善用户体验</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>向我们提供不包含任何个人信息的软件使用数据，以便我们改善用户体验</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
</context>
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>复选框</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation>已存在，请检查！</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>磁盘空间不足！</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>录制失败！</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>截图已保存至 </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>截图失败！</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>视频已保存至 </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>位置</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>最多可保存六个预设位置</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>数据错误</translation>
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
        <translation>Zentavix Orlo 固件 </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>重要更新</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>稍后提醒</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>点击开启/关闭自动跟踪功能，摄像头将自动跟随目标</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>点击开启/关闭白板模式，摄像头将自动捕捉白板</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>点击开启/关闭俯拍模式</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>点击开启/关闭桌面视图模式</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
</TS>
