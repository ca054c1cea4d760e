<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>Kontrollkästchen</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation> existiert bereits, bitte überprüfen!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>Nicht genügend Speicherplatz!</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>Aufnahme fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>Screenshot gespeichert unter </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>Screenshot fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>Video gespeichert unter </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Position</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>Es können höchstens sechs Voreinstellungspositionen gespeichert werden</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>Datenfehler</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>Klicken, um die automatische Verfolgung ein- oder auszuschalten; die Kamera folgt dem Ziel automatisch</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>Klicken, um den Whiteboard-Modus ein- oder auszuschalten; die Kamera erfasst das Whiteboard automatisch</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>Klicken, um die Aufnahme von oben ein- oder auszuschalten</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>Klicken, um den Schreibtischansicht-Modus ein- oder auszuschalten</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
</TS>
