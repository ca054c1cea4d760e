<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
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
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>PTZ-Steuerung</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>Vorschau ziehen, um den Gimbal zu steuern</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>Mausrad drehen, um zu zoomen</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>Verstanden</translation>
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
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Hauptfenster anzeigen</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>Das Programm wurde in den Infobereich minimiert</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>Automatische Belichtung</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Verschlusszeit</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>Belichtungskurve</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>Belichtungskorrektur</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>Automatischer Weißabgleich</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>Als Startparameter speichern</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>Voreingestellte Position</translation>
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
        <translation>Autofokus</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Manueller Fokus</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Zurücksetzen</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>Gesteneinstellungen</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>Gestenanleitung</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Automatische Verfolgung</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>Handfläche</translation>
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
        <translation>Verfolgungseinstellungen</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>Verfolgungsgeschwindigkeit</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>Automatische Verfolgung aktivieren</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>Orlo beginnt mit der Verfolgung, wenn Sie den Gimbal von Hand auf eine Person ausrichten.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>Verfolgung per Einzeltipp aktivieren</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Tippen Sie einmal auf Orlo, um die Verfolgung zu starten oder zu beenden.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>KI-Zoom</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Kopf</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>Halbkörper</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>Ganzkörper</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>Weitere Einstellungen</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>Flimmerschutz</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>Kamerafokus</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>Autofokus</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Manueller Fokus</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>Streamer-Modus</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>Aktiviert das Hochformat (9:16) und 50/60 fps in Streaming-Software.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>Intelligente Anpassung</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>Nach dem Einschalten des Videos sucht die Kamera in einem kleinen Bereich nach Gesichtern und stellt den besten Blickwinkel ein</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR wird bei 4K oder 50/60 fps nicht unterstützt.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>Spiegelbild</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Verfolgung</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Draufsicht-Modus</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Schreibtischansicht-Modus</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>Weitere Einstellungen</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>Gestensteuerung</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>Mit Gesten steuern Sie Orlo noch bequemer – probieren Sie es aus.</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>Mit der Maus über eine Geste fahren, um das Tutorial zu sehen</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>Achten Sie darauf, Ihr Gesicht nicht mit der Hand zu verdecken</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>Der Zoom stoppt, wenn Hand oder Gesicht das Bild verlassen</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Automatische Verfolgung</translation>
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
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>Tastenkürzel eingeben</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>Zum Bearbeiten klicken</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>Globale Aktivierung</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>Wenn aktiviert, wirken die Tastenkürzel systemweit, sonst nur in dieser Anwendung.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Verfolgung</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Draufsicht</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Schreibtischansicht</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>Gimbal nach oben</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>Gimbal nach unten</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>Gimbal nach links</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>Gimbal nach rechts</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>Gimbal zurücksetzen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>Voreinstellungsposition</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>Symbolleistenmodus umschalten</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>Vorschau aus</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>Die Kamera wird von einer anderen Anwendung verwendet.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo nicht erkannt</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>Vorschau ein</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>Vorschau aus</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Verfolgung</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Draufsicht-Modus</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Schreibtischansicht-Modus</translation>
    </message>
    <message>
        <source>record</source>
        <translation>Video aufnehmen</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>Die Kamera wird von einer anderen Anwendung verwendet</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>Vorschau aus</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>KI-Zoom</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>Wenn Sie Orlo mit anderer Software verwenden, schalten Sie bitte die Vorschau im Orlo Controller aus.</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>Protokollordner</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>Kamera-Protokollordner</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Entwickler</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>Gimbal-Steuerung</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>Bildeinstellungen</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>Weitere Einstellungen</translation>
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
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>Nicht mehr erinnern</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>Möchten Sie die ursprünglichen Einstellungen wiederherstellen?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>Dieser Modus wird für Videokonferenzsoftware nicht empfohlen. Das Format 9:16 und 50/60 fps müssen in Ihrer Live-Streaming-Software aktiviert werden.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>Beim Wechsel zur Symbolleiste wird die Aufnahme beendet. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>Beim Beenden der Anwendung wird die Aufnahme beendet. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>Beim Schließen des Hauptfensters wird die Aufnahme beendet. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Für diese Funktion ist die Firmware 1.1.2 oder neuer erforderlich. Die neueste Version erhalten Sie unter „Weitere Einstellungen“.</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>Whiteboard-Modus konnte nicht gestartet werden. Das Whiteboard muss höchstens 3 m (10 ft) von Orlo entfernt sein.</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>DeskView fehlgeschlagen. Neigen Sie Orlo etwas weiter nach vorn und versuchen Sie den DeskView-Modus erneut.</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>Bereit. Orlo wird neu gestartet und als schreibgeschütztes USB-Laufwerk verbunden.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>Bitte kopieren Sie den Inhalt des Ordners LOG auf dem Laufwerk „ZENTAVIX“ und senden Sie ihn an den Zentavix-Kundendienst, damit wir Ihnen helfen können.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Für diese Funktion ist die Firmware 1.1.4 oder neuer erforderlich. Die neueste Version erhalten Sie unter „Weitere Einstellungen“.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Für diese Funktion ist die Firmware 1.3.1 oder neuer erforderlich. Die neueste Version erhalten Sie unter „Weitere Einstellungen“.</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>Möchten Sie uns helfen, die Benutzerfreundlichkeit zu verbessern?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Senden Sie uns anonyme Nutzungsdaten ohne persönliche Informationen, damit wir die Software und die Benutzerfreundlichkeit verbessern können.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Zustimmen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>Speicherort für Screenshots</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Audiogerät</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>Speicherort für Videos</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>Speicherort auswählen</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>Wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Firmware-Upload wird vorbereitet...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Bitte lassen Sie die Webcam angeschlossen.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Firmware wird hochgeladen...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Wird aktualisiert...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Dies kann einige Minuten dauern.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware erfolgreich aktualisiert</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Bitte stecken Sie die Kamera erneut ein und warten Sie einige Minuten.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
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
        <translation>Mikrofon-Rauschunterdrückung</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Firmware-Upload wird vorbereitet...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Bitte lassen Sie die Webcam angeschlossen.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Firmware wird hochgeladen...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Wird aktualisiert...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Dies kann einige Minuten dauern.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware erfolgreich aktualisiert</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Bitte stecken Sie die Kamera erneut ein und warten Sie einige Minuten.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Entwickler</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Firmware-Aktualisierung</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>Bitte wählen Sie eine Datei</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>Firmware-Datei (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden</translation>
    </message>
</context>
</TS>
