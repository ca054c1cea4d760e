<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>Casella di controllo</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation> esiste già, controlla!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>Spazio su disco insufficiente!</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>Registrazione non riuscita!</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>Screenshot salvato in </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>Screenshot non riuscito!</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>Video salvato in </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Posizione</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>È possibile salvare al massimo sei posizioni predefinite</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>Errore nei dati</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>Fai clic per attivare o disattivare il tracciamento automatico; la videocamera seguirà automaticamente il soggetto</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>Fai clic per attivare o disattivare la modalità lavagna; la videocamera inquadrerà automaticamente la lavagna</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>Fai clic per attivare o disattivare la ripresa dall'alto</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>Fai clic per attivare o disattivare la vista scrivania</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
</context>
</TS>
