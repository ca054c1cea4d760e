<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>Casilla</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation> ya existe, ¡compruébelo!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>¡No hay suficiente espacio en disco!</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>¡Error en la grabación!</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>Captura de pantalla guardada en </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>¡Error al hacer la captura de pantalla!</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>Vídeo guardado en </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>Se pueden guardar como máximo seis posiciones predefinidas</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>Error de datos</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>Haga clic para activar o desactivar el seguimiento automático; la cámara seguirá al objetivo automáticamente</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>Haga clic para activar o desactivar el modo pizarra; la cámara encuadrará la pizarra automáticamente</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>Haga clic para activar o desactivar el modo de toma cenital</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>Haga clic para activar o desactivar el modo de vista de escritorio</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
</context>
</TS>
