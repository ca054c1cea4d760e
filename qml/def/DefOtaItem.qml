import QtQuick 2.14

// The camera's firmware item of the More Settings tab. It is given the camera's firmware
// upgrade task, or null without a camera; the update window grows it.
Item {
    property var upgradeTask: null

    width: 280
    height: 20
}
