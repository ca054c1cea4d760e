<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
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
</TS>
