import QtQuick 2.0

// One student's card. Names and IDs come from the roster: shown as plain text.
Item {
    id: card
    objectName: "card"

    property bool spawned: false
    property string nameLabel: ""
    property string surnameLabel: ""
    property string idLabel: ""
    property string codeLabel: ""
    property string clickerIDLabel: ""
    property string codeLine: codeLabel
    property bool flashing: false

    property color cardColor: "white"
    property color registeredCardColor: "lightgrey"
    property color registrationFlashColor: "lightgreen"
    property color unregistrationFlashColor: "red"
    property color textColor: "black"
    property color flashTextColor: "white"
    property color registeredTextColor: "dimgrey"
    property color codeTextColor: "darkslateblue"

    readonly property bool registered: state === "registered"
    readonly property color stateTextColor: flashing ? flashTextColor : (registered ? registeredTextColor : textColor)
    readonly property color faceColor: face.color
    readonly property color surnameColor: surnameText.color

    Rectangle {
        id: face
        anchors.fill: parent
        anchors.margins: 5
        radius: 10
        smooth: true
        border.width: 3
        border.color: "black"
        clip: true
        color: card.cardColor

        // The code line keeps the bottom of the card; the names share what
        // is left above it, so neither is ever drawn over the other.
        Text {
            id: codeText
            objectName: "codeText"
            text: card.codeLine
            textFormat: Text.PlainText
            anchors { bottom: parent.bottom; right: parent.right; left: parent.left; bottomMargin: 3; leftMargin: 10; rightMargin: 7 }
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            font.pointSize: 18
            color: card.flashing ? card.flashTextColor : (card.registered ? card.registeredTextColor : card.codeTextColor)
        }
        Item {
            id: textArea
            anchors { top: parent.top; bottom: codeText.top; left: parent.left; right: parent.right; topMargin: 6; leftMargin: 10; rightMargin: 7 }
            clip: true

            // A long surname first gets a smaller font, and is broken inside
            // a word only when that word alone is wider than the card.
            Text {
                id: surnameText
                objectName: "surnameText"
                text: card.surnameLabel
                textFormat: Text.PlainText
                anchors { top: parent.top; left: parent.left; right: parent.right }
                height: Math.max(0, textArea.height - (nameText.visible ? nameText.height + 2 : 0) - (idText.visible ? idText.height + 2 : 0))
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                fontSizeMode: Text.Fit
                minimumPointSize: 9
                font.family: "Helvetica"
                font.pointSize: 16
                verticalAlignment: Text.AlignTop
                color: card.stateTextColor
            }
            Text {
                id: nameText
                objectName: "nameText"
                text: card.nameLabel
                visible: text !== ""
                textFormat: Text.PlainText
                anchors { top: surnameText.bottom; left: parent.left; right: parent.right; topMargin: 2 }
                elide: Text.ElideRight
                color: card.stateTextColor
            }
            Text {
                id: idText
                objectName: "idText"
                text: card.idLabel
                visible: text !== ""
                textFormat: Text.PlainText
                anchors { top: nameText.visible ? nameText.bottom : surnameText.bottom; left: parent.left; right: parent.right; topMargin: 2 }
                elide: Text.ElideRight
                color: card.stateTextColor
            }
        }
    }

    states: State { name: "registered" }

    // After a flash the card fades to its state's colour and its texts take
    // that state's colours again.
    ColorAnimation {
        id: fade
        target: face
        property: "color"
        duration: 1000
        onStopped: card.flashing = false
    }

    Behavior on x { enabled: card.spawned; SpringAnimation { spring: 2; damping: 0.2 } }
    Behavior on y { SpringAnimation { spring: 2; damping: 0.2 } }

    function getCode() { return codeLabel }
    function setCode(code) {
        codeLine = code
        clickerIDLabel = ""
    }
    function setClickerID(clickerID) {
        codeLine = "ID:" + clickerID
        clickerIDLabel = clickerID
    }
    function changeStatus(status) {
        fade.stop()
        flashing = true
        face.color = status ? registrationFlashColor : unregistrationFlashColor
        state = status ? "registered" : ""
        fade.to = status ? registeredCardColor : cardColor
        fade.start()
    }
    function changeRegistration(value) {
        console.log("changeRegistration " + value)
        return true
    }
}
