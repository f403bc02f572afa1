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

        Text {
            id: surnameText
            text: card.surnameLabel
            textFormat: Text.PlainText
            anchors { top: parent.top; left: parent.left; right: parent.right; topMargin: 10; leftMargin: 10; rightMargin: 7 }
            wrapMode: Text.Wrap
            font.family: "Helvetica"
            font.pointSize: 16
            color: card.stateTextColor
        }
        Text {
            id: nameText
            text: card.nameLabel
            textFormat: Text.PlainText
            anchors { top: surnameText.bottom; left: parent.left; right: parent.right; topMargin: 5; leftMargin: 10; rightMargin: 7 }
            wrapMode: Text.Wrap
            color: card.stateTextColor
        }
        Text {
            id: idText
            text: card.idLabel
            textFormat: Text.PlainText
            anchors { top: nameText.bottom; left: parent.left; right: parent.right; topMargin: 5; leftMargin: 10; rightMargin: 7 }
            wrapMode: Text.Wrap
            color: card.stateTextColor
        }
        Text {
            id: codeText
            text: card.codeLine
            textFormat: Text.PlainText
            anchors { bottom: parent.bottom; right: parent.right; bottomMargin: 5; rightMargin: 7 }
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            font.pointSize: 18
            color: card.flashing ? card.flashTextColor : (card.registered ? card.registeredTextColor : card.codeTextColor)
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
