<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fine</translation>
    </message>
</context>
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
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>Controllo PTZ</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>Trascina l&apos;anteprima per controllare il gimbal</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>Usa la rotella del mouse per lo zoom</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>Ho capito</translation>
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
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Mostra finestra principale</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Mostra barra degli strumenti</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>Il programma è ridotto nell&apos;area di notifica</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>Esposizione automatica</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Tempo di posa</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>Curva di esposizione</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>Compensazione</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>Bilanciamento del bianco automatico</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrasto</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidezza</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>Salva come parametri di avvio</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>Posizione preimpostata</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Posizione </translation>
    </message>
</context>
<context>
    <name>PTZController</name>
    <message>
        <source>Auto Focus</source>
        <translation>Messa a fuoco automatica</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Messa a fuoco manuale</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Ripristina</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>Impostazioni gesti</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>Guida ai gesti</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Tracciamento automatico</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>Palmo</translation>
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
        <translation>Lavagna</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>Impostazioni tracciamento</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>Velocità di tracciamento</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Veloce</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lento</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>Attiva tracciamento automatico</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>Orlo inizierà il tracciamento quando orienti manualmente il gimbal verso qualcuno.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>Attiva tracciamento con un tocco</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Tocca Orlo una volta per avviare o fermare il tracciamento.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>Zoom IA</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Testa</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>Mezzo busto</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>Figura intera</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>Altre impostazioni</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>Antisfarfallio</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>Messa a fuoco</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>Messa a fuoco automatica</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Messa a fuoco manuale</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>Modalità streamer</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>Attiva la modalità verticale (9:16) e 50/60 fps nei software di streaming.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>Regolazione intelligente</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>Dopo l&apos;accensione del video, la fotocamera cercherà i volti in una piccola area e si regolerà per l&apos;angolazione migliore</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>L&apos;HDR non è supportato in 4K o a 50/60 fps.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>Immagine speculare</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numero di serie</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracciamento</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Modalità dall&apos;alto</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Modalità vista scrivania</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>Altre impostazioni</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>Controllo gestuale</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>Controlla Orlo con i gesti per una maggiore comodità, provalo.</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>Passa il mouse su un gesto per vedere il tutorial</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>Fai attenzione a non coprirti il viso con la mano</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>Lo zoom si interrompe quando la mano o il viso escono dall'inquadratura</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Tracciamento automatico</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Lavagna</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Verifica in corso...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>Ultima versione installata</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>Aiutaci a migliorare la tua esperienza</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Inviaci dati di utilizzo anonimi che non contengono informazioni personali, per aiutarci a migliorare il software e la tua esperienza.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Informativa sulla privacy</translation>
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
        <translation>Aggiornamento importante</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Ricordamelo più tardi</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Scarica</translation>
    </message>
</context>
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>Inserisci scorciatoia</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>Fai clic per modificare</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>Tasti di scelta rapida</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>Attivazione globale</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>Se attivato, le scorciatoie funzionano in tutto il sistema, altrimenti solo in questa applicazione.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Funzione</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracciamento</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Lavagna</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Ripresa dall'alto</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Vista scrivania</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>Gimbal su</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>Gimbal giù</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>Gimbal a sinistra</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>Gimbal a destra</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>Ripristina gimbal</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>Posizione preimpostata</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>Passa alla modalità barra degli strumenti</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>Anteprima disattivata</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>La videocamera è in uso da un&apos;altra applicazione.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo non rilevata</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>Attiva anteprima</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>Disattiva anteprima</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracciamento</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Lavagna</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Istantanea</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Modalità dall&apos;alto</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Modalità vista scrivania</translation>
    </message>
    <message>
        <source>record</source>
        <translation>Registra video</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>La videocamera è in uso da un&apos;altra applicazione</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>Anteprima disattivata</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>Zoom IA</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>Se usi Orlo con un altro software, disattiva l&apos;anteprima in Orlo Controller.</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Tasti di scelta rapida</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>Cartella dei log</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>Cartella dei log della fotocamera</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Sviluppatore</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>Controllo gimbal</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>Impostazioni immagine</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>Altre impostazioni</translation>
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
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>Non ricordarmelo più</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>Ripristinare le impostazioni originali?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>Questa modalità non è consigliata con i software di videoconferenza. L&apos;orientamento 9:16 e i 50/60 fps devono essere attivati nel software di live streaming che preferisci.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>Passando alla barra degli strumenti la registrazione verrà interrotta. Continuare?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>Uscendo dall&apos;applicazione la registrazione verrà interrotta. Continuare?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>Chiudendo la finestra principale la registrazione verrà interrotta. Continuare?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Questa funzione richiede il firmware 1.1.2 o successivo. Scarica la versione più recente in «Altre impostazioni».</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>Impossibile attivare la modalità Lavagna. Assicurati che la lavagna sia entro 3 m (10 ft) da Orlo.</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>DeskView non riuscito. Inclina Orlo un po&apos; più in avanti e riprova la modalità DeskView.</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>Pronto. Riavvia Orlo per attivare la modalità unità USB di sola lettura.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>Copia il contenuto della cartella LOG nel disco denominato «ZENTAVIX» e invialo all&apos;assistenza clienti Zentavix per aiutarti a risolvere il problema.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Questa funzione richiede il firmware 1.1.4 o successivo. Scarica la versione più recente in «Altre impostazioni».</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Questa funzione richiede il firmware 1.3.1 o successivo. Scarica la versione più recente in «Altre impostazioni».</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>Vuoi aiutarci a migliorare l&apos;esperienza utente?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Inviaci dati di utilizzo anonimi, senza informazioni personali, per aiutarci a migliorare il software e l&apos;esperienza utente.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Accetto</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>Percorso delle istantanee</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Dispositivo audio</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>Percorso dei video</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>Seleziona destinazione</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>Versione firmware</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>Download in corso...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download non riuscito</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Preparazione del caricamento del firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Mantieni la webcam collegata.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Caricamento del firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Aggiornamento non riuscito</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Aggiornamento in corso...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Potrebbe richiedere alcuni minuti.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware aggiornato correttamente</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Ricollega la fotocamera e attendi alcuni minuti.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Aggiornamento</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fine</translation>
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
        <translation>Riduzione del rumore del microfono</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Preparazione del caricamento del firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Mantieni la webcam collegata.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Caricamento del firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Aggiornamento non riuscito</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Aggiornamento in corso...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Potrebbe richiedere alcuni minuti.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware aggiornato correttamente</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Ricollega la fotocamera e attendi alcuni minuti.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Sviluppatore</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Aggiornamento firmware</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleziona</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>Scegli un file</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>File firmware (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>Impossibile salvare le impostazioni</translation>
    </message>
</context>
</TS>
