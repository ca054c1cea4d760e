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
</TS>
