<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>CheckBox</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation>Already exists, please enter a different name.</translation>
    </message>
</context>
<context>
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>PTZ Control</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>Drag preview to control the gimbal</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>scroll mouse wheel to zoom</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>I know it</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>Disk space is not enough!</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>Recording failed!</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>Screenshot has been saved to </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>Screenshot failed!</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>Video has been saved to </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Position</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>A maximum of six preset positions can be saved</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>Data error</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>Click to turn on/off the overhead shot mode</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>Click to turn on/off the deskview mode</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Show Main Window</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Show Toolbar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>Program is minimized to tray</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>Auto Exposure</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Shutter Speed</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>Exposure Curve</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>Compensation</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>Auto White Balance</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>Save as preset</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>Preset Position</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Position </translation>
    </message>
</context>
<context>
    <name>PTZController</name>
    <message>
        <source>Auto Focus</source>
        <translation>Autofocus</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Manual Focus</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>Gesture Settings</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>Gesture Guide</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Auto Tracking</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>Palm</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>Tracking Settings</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>Tracking Speed</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>Enable Auto-tracking</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>Orlo will start tracking when you manually adjust the gimbal towards someone.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>Enable Single-tap tracking</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Single tap Orlo to start/stop tracking.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>AI Zoom</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>Half Body</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>Whole Body</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>Other Settings</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>Anti-Flicker</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>Camera Focus</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>Autofocus</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Manual Focus</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>Streamer Mode</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>Smart Adjustment</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR does not support 4K or 50/60fps.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>Mirror Image</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Overhead Mode</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>DeskView Mode</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>More Settings</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>Gesture Controls</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>Use gestures to control Orlo for extra convenience</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>Hover over each gesture to view tutorial</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>Be careful not to cover your face with your hand</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>Zoom will stop when hand or face moves out of frame</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Auto Tracking</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>Latest version installed</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>Help us improve your experience</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Provide us with anonymous usage data and analytics that contain no personal information in order to improve our software and user experience.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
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
        <translation>Zentavix Orlo Firmware </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>Important update</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Remind me later</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>Key in shortcut</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>Click to edit</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>Hot Key</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>global wakeup</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>If it is enabled, it will listen globally, otherwise it will only listen locally.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Overhead Shot</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>DeskView</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>Gimbal Up</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>Gimbal Down</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>Gimbal Left</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>Gimbal Right</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>Gimbal Reset</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>Preset Position</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>Switch Toolbar Mode</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>Preview off</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>The camera is being used by another application.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo not detected</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>Preview On</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>Preview Off</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Overhead Mode</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>DeskView Mode</translation>
    </message>
    <message>
        <source>record</source>
        <translation>Record Video</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>The camera being used by other application</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>Preview off</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>AI Zoom</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>When using Orlo with other software, please turn off the preview in Orlo Controller. </translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Hotkey</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>Log Directory</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>Camera Log Directory</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Develop</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>Gimbal Control</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>Image Settings</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>More Settings</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>Don&apos;t remind me again</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>Do you want to reset to original settings?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>Switching to the Toolbar will end the recording, are you sure you wish to continue?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>Exiting the app will end the recording, are you sure you wish to continue?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>Closing the Main Window will end the recording, are you sure you wish to continue?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Firmware version 1.1.2 or above is needed to use this function. Please go to More Settings to download the latest version</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>Failed to enter Whiteboard Mode. Please ensure the whiteboard is within 3m (10ft) of Orlo</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>DeskView failed. Tilt Orlo forward a bit more then try DeskView Mode again</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>Ready. Reboot Orlo to enter read-only USB flash drive mode.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>Please copy the contents of the log folder in the disk named &quot;&apos;ZENTAVIX&apos;&quot; and send it to Zentavix customer service to help solve the problem.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Firmware version 1.1.4 or above is needed to use this function. Please go to More Settings to download the latest version </translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Firmware version 1.3.1 or above is needed to use this function. Please go to More Settings to download the latest version </translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>Are you willing to help us improve our user experience?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Provide us with anonymous usage data and analytics that contain no personal information in order to improve our software and user experience.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Agree</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>Screenshot Save Location</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Audio Device</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>Video Save Location</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>Screenshot Save Location</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware Version</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Prepare for firmware uploading...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Please keep the webcam connected.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Uploading firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Upgrade failed</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Upgrading...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>It may take several minutes.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware upgrade successfully</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Please replug the camera and wait for several minutes.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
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
        <translation>Microphone noise reduction</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Prepare for firmware uploading...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Please keep the webcam connected.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Uploading firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Upgrade failed</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Upgrading...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>It may take several minutes.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware upgrade successfully</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Please replug the camera and wait for several minutes.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Develop</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Firmware Upgrade</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>Please choose a file</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>Firmware Bin File (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>Settings could not be saved</translation>
    </message>
</context>
</TS>
