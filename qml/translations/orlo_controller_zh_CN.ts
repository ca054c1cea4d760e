<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>输入快捷键</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>点击编辑</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>全局唤醒</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>启用后将全局监听，否则仅在本应用内监听。</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>追踪</translation>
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
        <translation>桌面视图</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>云台上</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>云台下</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>云台左</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>云台右</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>云台复位</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>预置位</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>切换工具栏模式</translation>
    </message>
</context>
</TS>
