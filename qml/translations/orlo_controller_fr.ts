<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>Case à cocher</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation> existe déjà, veuillez vérifier !</translation>
    </message>
</context>
<context>
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>Contrôle PTZ</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>Faites glisser l&apos;aperçu pour piloter la nacelle</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>Faites tourner la molette pour zoomer</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>J&apos;ai compris</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>Espace disque insuffisant !</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>Échec de l'enregistrement !</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>Capture d'écran enregistrée dans </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>Échec de la capture d'écran !</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>Vidéo enregistrée dans </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Position</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>Six positions prédéfinies au maximum peuvent être enregistrées</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>Erreur de données</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>Cliquez pour activer ou désactiver le suivi automatique ; la caméra suivra automatiquement la cible</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>Cliquez pour activer ou désactiver le mode tableau blanc ; la caméra cadrera automatiquement le tableau blanc</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>Cliquez pour activer ou désactiver le mode prise de vue en plongée</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>Cliquez pour activer ou désactiver le mode vue du bureau</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
</context>
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Afficher la fenêtre principale</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Afficher la barre d&apos;outils</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>Le programme est réduit dans la zone de notification</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>Exposition automatique</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Vitesse d'obturation</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>Courbe d'exposition</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>Correction d'exposition</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>Balance des blancs automatique</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>Enregistrer comme paramètres de démarrage</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>Position prédéfinie</translation>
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
        <translation>Mise au point automatique</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Mise au point manuelle</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Réinitialiser</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>Paramètres des gestes</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>Guide des gestes</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Suivi automatique</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>Paume</translation>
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
        <translation>Tableau blanc</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>Paramètres de suivi</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>Vitesse de suivi</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lent</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>Activer le suivi automatique</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>Orlo commence le suivi lorsque vous orientez manuellement la nacelle vers une personne.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>Activer le suivi d&apos;une seule touche</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Touchez Orlo une fois pour démarrer ou arrêter le suivi.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>Zoom IA</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Tête</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>Mi-corps</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>Corps entier</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>Autres paramètres</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>Anti-scintillement</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>Mise au point</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>Mise au point automatique</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Mise au point manuelle</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>Mode streamer</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>Active le mode portrait (9:16) et 50/60 ips dans les logiciels de streaming.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>Ajustement intelligent</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>Une fois la vidéo activée, la caméra recherche des visages dans une petite zone et s&apos;ajuste au meilleur angle de vue</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>Le HDR n&apos;est pas pris en charge en 4K ni à 50/60 ips.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>Image miroir</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Suivi</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Mode vue de dessus</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Mode vue du bureau</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>Plus de paramètres</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>Commandes gestuelles</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>Contrôlez Orlo par gestes pour plus de confort, essayez.</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>Survolez un geste pour voir le tutoriel</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>Veillez à ne pas couvrir votre visage avec la main</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>Le zoom s'arrête lorsque la main ou le visage sort du cadre</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Suivi automatique</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Tableau blanc</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Vérification...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>Dernière version installée</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>Aidez-nous à améliorer votre expérience</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Envoyez-nous des données d'utilisation anonymes ne contenant aucune information personnelle afin d'améliorer notre logiciel et votre expérience.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politique de confidentialité</translation>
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
        <translation>Micrologiciel Zentavix Orlo </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>Mise à jour importante</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Me le rappeler plus tard</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
</context>
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>Saisir le raccourci</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>Cliquer pour modifier</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>Activation globale</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>Si activé, les raccourcis fonctionnent dans tout le système ; sinon, uniquement dans cette application.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Fonction</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Suivi</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Tableau blanc</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Vue plongeante</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Vue du bureau</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>Nacelle vers le haut</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>Nacelle vers le bas</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>Nacelle vers la gauche</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>Nacelle vers la droite</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>Réinitialiser la nacelle</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>Position prédéfinie</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>Basculer en mode barre d'outils</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>Aperçu désactivé</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>La caméra est utilisée par une autre application.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo non détectée</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>Activer l&apos;aperçu</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>Désactiver l&apos;aperçu</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Suivi</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Tableau blanc</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Capture d&apos;écran</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Mode vue de dessus</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Mode vue du bureau</translation>
    </message>
    <message>
        <source>record</source>
        <translation>Enregistrer une vidéo</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>La caméra est utilisée par une autre application</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>Aperçu désactivé</translation>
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
        <translation>Si vous utilisez Orlo avec un autre logiciel, désactivez l&apos;aperçu dans Orlo Controller.</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>Dossier des journaux</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>Dossier des journaux de la caméra</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Développeur</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>Contrôle du cardan</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>Réglages de l&apos;image</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>Plus de réglages</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>Ne plus me le rappeler</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>Voulez-vous rétablir les réglages d&apos;origine ?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>Ce mode n&apos;est pas recommandé avec les logiciels de visioconférence. L&apos;orientation 9:16 et les 50/60 ips doivent être activés dans votre logiciel de diffusion en direct.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>Passer à la barre d&apos;outils arrêtera l&apos;enregistrement. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>Quitter l&apos;application arrêtera l&apos;enregistrement. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>Fermer la fenêtre principale arrêtera l&apos;enregistrement. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Cette fonction nécessite le micrologiciel 1.1.2 ou ultérieur. Téléchargez la dernière version dans « Plus de réglages ».</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>Impossible de passer en mode Tableau blanc. Vérifiez que le tableau est à moins de 3 m (10 ft) d&apos;Orlo.</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>Échec de DeskView. Inclinez Orlo un peu plus vers l&apos;avant, puis réessayez le mode DeskView.</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>Prêt. Redémarrez Orlo pour passer en mode clé USB en lecture seule.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>Copiez le contenu du dossier LOG du disque nommé « ZENTAVIX » et envoyez-le au service client Zentavix pour qu&apos;il vous aide à résoudre le problème.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Cette fonction nécessite le micrologiciel 1.1.4 ou ultérieur. Téléchargez la dernière version dans « Plus de réglages ».</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Cette fonction nécessite le micrologiciel 1.3.1 ou ultérieur. Téléchargez la dernière version dans « Plus de réglages ».</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>Souhaitez-vous nous aider à améliorer l&apos;expérience utilisateur ?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Transmettez-nous des données d&apos;utilisation anonymes, sans aucune information personnelle, afin que nous puissions améliorer le logiciel et l&apos;expérience utilisateur.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>Emplacement des captures d&apos;écran</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Périphérique audio</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>Emplacement des vidéos</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>Choisir l&apos;emplacement</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>Version du firmware</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>Téléchargement...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Préparation de l&apos;envoi du firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Veuillez garder la webcam connectée.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Envoi du firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Échec de la mise à jour</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Mise à jour...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Cela peut prendre plusieurs minutes.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware mis à jour avec succès</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Veuillez rebrancher la caméra et patienter quelques minutes.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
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
        <translation>Réduction du bruit du micro</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Préparation de l&apos;envoi du firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Veuillez garder la webcam connectée.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Envoi du firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Échec de la mise à jour</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Mise à jour...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Cela peut prendre plusieurs minutes.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware mis à jour avec succès</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Veuillez rebrancher la caméra et patienter quelques minutes.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Développeur</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Mise à jour du firmware</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>Veuillez choisir un fichier</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>Fichier de firmware (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>Impossible d’enregistrer les paramètres</translation>
    </message>
</context>
</TS>
