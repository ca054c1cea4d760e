import QtQuick 2.14
import "../../../theme"

Text {
    color: Theme.textLabel
    font.family: Theme.latinFamily
}
