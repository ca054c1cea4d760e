import QtQuick 2.14
import QtQuick.Controls 2.14
import QtQuick.Layouts 1.14
import "../../custom" as Custom
import "../../theme"
import "tabs" as Tabs

// The tab container of the settings column: gimbal, image and more settings. The three
// panels live as long as the container; the stack only chooses the visible one. It paints
// its own white: the window under it may be transparent.
Rectangle {
    id: root

    // The tab shown first.
    property int curIndex: 0
    readonly property alias currentIndex: tabBar.currentIndex
    property alias tabBar: tabBar

    onCurIndexChanged: tabBar.currentIndex = curIndex

    readonly property var tabNames: [qsTr("PTZ Control"), qsTr("Adjust Image"), qsTr("More Settings")]

    color: Theme.white

    Column {
        anchors.fill: parent

        TabBar {
            id: tabBar
            width: parent.width
            height: 48
            // The tabs take the bar's height from here.
            contentHeight: 48
            spacing: 5
            // Set, not bound: a change of language re-reads every binding and would go back
            // to the first tab.
            Component.onCompleted: currentIndex = root.curIndex
            background: Item {}

            // By count: a change of language renames the tabs in place instead of rebuilding
            // them, which would lose the tab shown.
            Repeater {
                model: root.tabNames.length

                Custom.CustomTabButton {
                    id: tab
                    objectName: "tab" + index
                    width: (root.width - 2 * 5) / 3
                    leftPadding: 2
                    rightPadding: 2
                    text: root.tabNames[index]
                    isActive: tabBar.currentIndex === index
                    txtColor: Theme.textCaption
                    txtColorHover: Theme.textCaption
                    txtColorPress: Theme.textLabel
                    txtColorActive: Theme.textLabel

                    // A label that does not fit shows itself whole, under the tab, on hover.
                    property bool tipWanted: false
                    property alias tip: tip
                    onEntered: tipWanted = true
                    onExited: tipWanted = false

                    ToolTip {
                        id: tip
                        y: tab.height
                        visible: tab.tipWanted && tab.txt.truncated
                        delay: 750
                        text: root.tabNames[index]
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.separator
        }

        StackLayout {
            id: stack
            width: parent.width
            height: parent.height - tabBar.height - 1
            currentIndex: tabBar.currentIndex

            Tabs.PTZControl {
                objectName: "ptzControlPanel"
            }
            Tabs.ImageAdjust {
                objectName: "imageAdjustPanel"
            }
            Tabs.MoreSettings {
                objectName: "moreSettingsPanel"
            }
        }
    }
}
