<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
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
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>Control PTZ</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>Arrastre la vista previa para controlar el gimbal</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>Gire la rueda del ratón para hacer zoom</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>Entendido</translation>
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
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Mostrar ventana principal</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Mostrar barra de herramientas</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>El programa se ha minimizado en la bandeja</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>Exposición automática</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Velocidad de obturación</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>Curva de exposición</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>Compensación</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>Balance de blancos automático</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>Guardar como parámetros de inicio</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>Posición predefinida</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Posición </translation>
    </message>
</context>
<context>
    <name>PTZController</name>
    <message>
        <source>Auto Focus</source>
        <translation>Enfoque automático</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Enfoque manual</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Restablecer</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>Ajustes de gestos</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>Guía de gestos</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Seguimiento automático</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>Palma</translation>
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
        <translation>Pizarra</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>Ajustes de seguimiento</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>Velocidad de seguimiento</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lento</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>Activar seguimiento automático</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>Orlo empezará a seguir cuando oriente manualmente el gimbal hacia alguien.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>Activar seguimiento con un toque</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Toque Orlo una vez para iniciar o detener el seguimiento.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>Zoom con IA</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Cabeza</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>Medio cuerpo</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>Cuerpo entero</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>Otros ajustes</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>Antiparpadeo</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>Enfoque de la cámara</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>Enfoque automático</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Enfoque manual</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>Modo streamer</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>Activa el modo vertical (9:16) y 50/60 fps en el software de streaming.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>Ajuste inteligente</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>Al activar el vídeo, la cámara buscará rostros en una zona pequeña y se ajustará al mejor ángulo de visión</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR no está disponible en 4K ni a 50/60 fps.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>Imagen en espejo</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Número de serie</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Seguimiento</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Modo cenital</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Modo vista de escritorio</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>Más ajustes</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>Control por gestos</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>Controle Orlo con gestos para mayor comodidad, pruébelo.</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>Pase el ratón sobre un gesto para ver el tutorial</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>Tenga cuidado de no cubrirse la cara con la mano</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>El zoom se detendrá cuando la mano o la cara salgan del encuadre</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Seguimiento automático</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Pizarra</translation>
    </message>
</context>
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
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>Introducir atajo</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>Haga clic para editar</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>Teclas de acceso rápido</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>Activación global</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>Si está activado, los atajos funcionan en todo el sistema; si no, solo en esta aplicación.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Función</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Seguimiento</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Pizarra</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Vista cenital</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Vista de escritorio</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>Cardán arriba</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>Cardán abajo</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>Cardán a la izquierda</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>Cardán a la derecha</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>Restablecer cardán</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>Posición predefinida</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>Cambiar al modo barra de herramientas</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>Vista previa desactivada</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>Otra aplicación está usando la cámara.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>No se detecta Zentavix Orlo</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>Activar vista previa</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>Desactivar vista previa</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Seguimiento</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Pizarra</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Captura de pantalla</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Modo cenital</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Modo vista de escritorio</translation>
    </message>
    <message>
        <source>record</source>
        <translation>Grabar vídeo</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>Otra aplicación está usando la cámara</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>Vista previa desactivada</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>Zoom con IA</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>Si usa Orlo con otro software, desactive la vista previa en Orlo Controller.</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Teclas de acceso rápido</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>Carpeta de registros</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>Carpeta de registros de la cámara</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Desarrollador</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>Control del gimbal</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>Ajustes de imagen</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>Más ajustes</translation>
    </message>
</context>
<context>
    <name>DefMessageBox</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>No volver a recordar</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>¿Desea restablecer la configuración original?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>No se recomienda usar este modo con software de videoconferencia. La orientación 9:16 y los 50/60 fps deben activarse en el software de transmisión en directo que desee.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>Al cambiar a la barra de herramientas se detendrá la grabación. ¿Desea continuar?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>Al salir de la aplicación se detendrá la grabación. ¿Desea continuar?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>Al cerrar la ventana principal se detendrá la grabación. ¿Desea continuar?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Esta función requiere la versión de firmware 1.1.2 o superior. Descargue la versión más reciente en «Más ajustes».</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>No se pudo entrar en el modo Pizarra. Asegúrese de que la pizarra esté a menos de 3 m (10 ft) de Orlo.</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>Error de DeskView. Incline Orlo un poco más hacia delante y vuelva a probar el modo DeskView.</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>Listo. Reinicie Orlo para entrar en el modo de unidad USB de solo lectura.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>Copie el contenido de la carpeta LOG del disco llamado «ZENTAVIX» y envíelo al servicio de atención al cliente de Zentavix para que le ayude a resolver el problema.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Esta función requiere la versión de firmware 1.1.4 o superior. Descargue la versión más reciente en «Más ajustes».</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Esta función requiere la versión de firmware 1.3.1 o superior. Descargue la versión más reciente en «Más ajustes».</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>¿Quiere ayudarnos a mejorar la experiencia de usuario?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Envíenos datos de uso anónimos, sin información personal, para que podamos mejorar el software y la experiencia de usuario.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>Ubicación de las capturas</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Dispositivo de audio</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>Ubicación de los vídeos</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>Seleccionar ubicación</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>Versión del firmware</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>Descargando...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Error en la descarga</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Preparando la carga del firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Mantenga la cámara web conectada.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Cargando el firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Error en la actualización</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Actualizando...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Puede tardar varios minutos.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware actualizado correctamente</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Vuelva a conectar la cámara y espere unos minutos.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Actualización</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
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
        <translation>Reducción de ruido del micrófono</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Preparando la carga del firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Mantenga la cámara web conectada.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Cargando el firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Error en la actualización</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Actualizando...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Puede tardar varios minutos.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware actualizado correctamente</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Vuelva a conectar la cámara y espere unos minutos.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Desarrollador</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Actualización del firmware</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleccionar</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>Elija un archivo</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>Archivo de firmware (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>No se pudo guardar la configuración</translation>
    </message>
</context>
</TS>
