<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Wird geprüft...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>Neueste Version installiert</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>Helfen Sie uns, Ihre Erfahrung zu verbessern</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Stellen Sie uns anonyme Nutzungsdaten ohne personenbezogene Informationen zur Verfügung, damit wir unsere Software und Ihre Erfahrung verbessern können.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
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
        <translation>Wichtiges Update</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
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
