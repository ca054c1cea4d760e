import QtQuick 2.14

// The toolbar's tracking pop-up.
Rectangle {
    width: 320
    height: 290
    color: "white"
}
