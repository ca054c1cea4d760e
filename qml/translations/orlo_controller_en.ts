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
</TS>
