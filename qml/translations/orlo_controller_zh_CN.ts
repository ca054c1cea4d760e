<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>拖动预览画面以控制云台</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>滚动鼠标滚轮进行缩放</translation>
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
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>显示主窗口</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>显示工具栏</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>程序已最小化到托盘</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>自动曝光</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>快门速度</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>曝光曲线</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>曝光补偿</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>自动白平衡</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>色温</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>锐度</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>保存为开机参数</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>预置位</translation>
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
        <translation>自动对焦</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>手动对焦</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>变焦</translation>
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
        <translation>手势设置</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>手势指南</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>自动跟踪</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>手掌</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>变焦</translation>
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
        <translation>跟踪设置</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>跟踪速度</translation>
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
        <translation>启用自动跟踪</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>手动将云台转向某人时，Orlo 将开始跟踪。</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>启用单击跟踪</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>单击 Orlo 即可开始/停止跟踪。</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>AI 变焦</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>头部</translation>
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
        <translation>其他设置</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>抗闪烁</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>相机对焦</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>自动对焦</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>手动对焦</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>主播模式</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>在直播软件中启用竖屏模式 (9:16) 和 50/60fps。</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>智能调整</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>视频开启后，相机会在小范围内搜索人脸并调整到最佳视角</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR 不支持 4K 或 50/60fps 模式。</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>镜像</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>跟踪</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>俯拍模式</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>桌面视图模式</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>更多设置</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>手势控制</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>使用手势控制云台更加便捷，快来试试吧。</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>将鼠标移到手势上查看教程</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>请注意手不要遮挡面部。</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>手或人脸移出画面时缩放将停止</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>自动追踪</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>变焦</translation>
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
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>预览已关闭</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>摄像头正被其他应用程序使用。</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>未检测到 Zentavix Orlo</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>打开预览</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>关闭预览</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>跟踪</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>俯拍模式</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>桌面视图模式</translation>
    </message>
    <message>
        <source>record</source>
        <translation>录制视频</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>摄像头正被其他应用程序使用</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>预览已关闭</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>AI 变焦</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>在其他软件中使用 Orlo 时，请关闭 Orlo Controller 中的预览。</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>日志目录</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>相机日志目录</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>开发者</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>图像设置</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>更多设置</translation>
    </message>
</context>
<context>
    <name>DefMessageBox</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>确定要恢复初始设置吗？</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>不建议在视频会议软件中使用此模式。9:16 画面比例和 50/60fps 需要在您使用的直播软件中开启。</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>切换到工具栏将结束录制，确定要继续吗？</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>退出应用将结束录制，确定要继续吗？</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>关闭主窗口将结束录制，确定要继续吗？</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>此功能需要将固件升级到 1.1.2.x 或以上版本才能使用，请在“更多设置”页面获取最新固件。</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>进入白板模式失败。请确保白板在 Orlo 3 米（10 英尺）范围内。</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>桌面视图失败。请将 Orlo 再向前倾斜一些，然后重试桌面视图模式。</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>准备就绪。重启 Orlo 以进入只读 U 盘模式。</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>请复制名为“ZENTAVIX”的磁盘中 LOG 文件夹的内容，并发送给 Zentavix 客服人员，以便帮助您解决问题。</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>此功能需要将固件升级到 1.1.4.x 或以上版本才能使用，请在“更多设置”页面获取最新固件。</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>此功能需要将固件升级到 1.3.1.x 或以上版本才能使用，请在“更多设置”页面获取最新固件。</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>您愿意帮助我们改善用户体验吗？</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>向我们提供不包含任何个人信息的软件使用数据，以便我们改善用户体验。</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>偏好设置</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>截图保存位置</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>音频设备</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>视频保存位置</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>选择保存位置</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本</translation>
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
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>正在准备上传固件...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>请保持摄像头连接。</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>正在上传固件...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>升级失败</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>正在升级...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>可能需要几分钟。</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>固件升级成功</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>请重新插拔摄像头并等待几分钟。</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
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
        <translation>麦克风降噪</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>正在准备上传固件...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>请保持摄像头连接。</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>正在上传固件...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>升级失败</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>正在升级...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>可能需要几分钟。</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>固件升级成功</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>请重新插拔摄像头并等待几分钟。</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>开发者</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>请选择文件</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>固件文件 (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>无法保存设置</translation>
    </message>
</context>
</TS>
