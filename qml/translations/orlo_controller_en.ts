<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
</TS>
