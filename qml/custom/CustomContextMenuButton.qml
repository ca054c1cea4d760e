import QtQuick 2.14
import QtQuick.Controls 2.14
import QtQuick.Dialogs 1.3
import Webcam 1.0 as Webcam
import "../theme"

// A preset chip of the gimbal panel: a "+" while the preset is empty, else the preset's
// name, which the context menu lets the user rename, delete or overwrite.
Rectangle {
    id: root

    property color defaultColor: Theme.fillLight
    property bool selected: false
    property int mindex: 0
    property bool showPic: true
    property string name: ""
    readonly property bool editing: field.activeFocus
    readonly property var camera: Webcam.Controller.camera

    signal clicked()
    signal delItem()

    // Ends editing without renaming.
    function finishEdit() {
        if (field.activeFocus)
            field.focus = false
    }

    function startEdit() {
        field.forceActiveFocus()
        field.cursorPosition = field.text.length
    }

    // Return or Enter: a blank name is refused, a name another preset has is warned about;
    // either way editing goes on.
    function commitEdit() {
        if (!camera)
            return
        if (name.trim() === "")
            return
        if (camera.ptzPosition().nameExist(mindex, name)) {
            nameExistsDialog.text = name + qsTr(" already exists, please check it!")
            nameExistsDialog.open()
            return
        }
        field.focus = false
        camera.renamePTZ(mindex, name)
    }

    width: 50
    height: 32
    radius: 6
    color: defaultColor

    onDefaultColorChanged: color = defaultColor

    Image {
        anchors.centerIn: parent
        width: 12
        height: 12
        visible: root.showPic
        source: root.showPic ? "qrc:/image/add" : ""
        sourceSize.width: 12
        sourceSize.height: 12
    }

    TextMetrics {
        id: metrics
        font: field.font
        text: root.name
        elide: Text.ElideRight
        elideWidth: field.width - field.leftPadding - field.rightPadding
    }

    TextField {
        id: field
        objectName: "nameField"
        anchors.centerIn: parent
        width: root.width - 8
        height: 25
        visible: !root.showPic
        padding: 0
        readOnly: !activeFocus
        selectByMouse: true
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 14
        font.weight: Font.Medium
        font.family: Theme.latinFamily
        color: root.selected && !activeFocus ? Theme.white : Theme.textSecondary
        text: activeFocus ? root.name : metrics.elidedText
        background: Item {}

        onActiveFocusChanged: if (activeFocus) tip.close()
        onTextEdited: root.name = text
        Keys.onReturnPressed: root.commitEdit()
        Keys.onEnterPressed: root.commitEdit()
    }

    ToolTip {
        id: tip
        text: root.name
        delay: 750
        font.pixelSize: 12
    }

    MouseArea {
        id: area
        objectName: "chipArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor

        onEntered: {
            root.color = root.selected ? Theme.textSecondary : Theme.fillPressed
            if (metrics.elidedText !== root.name && !root.editing)
                tip.open()
        }
        onExited: {
            root.color = root.defaultColor
            tip.close()
        }
        onClicked: {
            if (mouse.button === Qt.RightButton) {
                if (!root.showPic)
                    menu.popup()
                return
            }
            if (!root.camera)
                return
            // The chip rests for 300 ms so a double click selects the preset once.
            area.enabled = false
            rest.restart()
        }
    }

    Timer {
        id: rest
        interval: 300
        onTriggered: {
            area.enabled = true
            root.clicked()
        }
    }

    Menu {
        id: menu
        objectName: "chipMenu"
        width: 120
        background: Rectangle {
            implicitWidth: 120
            color: Theme.white
            border.color: "#E5E5E5"
            radius: 8
        }
        delegate: MenuItem {
            id: entry
            implicitHeight: 40
            background: Rectangle {
                color: entry.highlighted ? Theme.accent : "transparent"
                radius: 8
            }
        }

        Action {
            text: Webcam.QmlHelper.renameStr
            onTriggered: root.startEdit()
        }
        Action {
            text: Webcam.QmlHelper.deleteStr
            onTriggered: root.delItem()
        }
        Action {
            text: Webcam.QmlHelper.updateStr
            onTriggered: if (root.camera) root.camera.savePTZ(root.mindex, root.name)
        }
    }

    MessageDialog {
        id: nameExistsDialog
        objectName: "nameExistsDialog"
        icon: StandardIcon.Warning
        standardButtons: StandardButton.Ok
        // However the warning is dismissed, the user goes on editing the name.
        onVisibleChanged: if (!visible) root.startEdit()
    }
}
