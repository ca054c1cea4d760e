<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Comprobando...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>Versión más reciente instalada</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>Ayúdenos a mejorar su experiencia</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Envíenos datos de uso anónimos que no contienen información personal para que podamos mejorar nuestro software y su experiencia.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
</context>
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
    <name>UpdateVersionInfoWin</name>
    <message>
        <source>Zentavix Orlo Controller </source>
        <translation>Zentavix Orlo Controller </translation>
    </message>
    <message>
        <source>Zentavix Orlo Firmware </source>
        <translation>Firmware Zentavix Orlo </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>Actualización importante</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Recordar más tarde</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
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
