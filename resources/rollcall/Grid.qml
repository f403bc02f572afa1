import QtQuick 2.0
import "rollcallLogic.js" as Logic

// The roll-call card grid. The window calls these functions by name and is
// reachable here as rollcallGUIcallback.
Item {
    id: screen
    width: 1400
    height: 600

    Rectangle {
        id: rollcallGrid
        objectName: "rollcallGrid"
        property int cardWidth: 210
        property int cardHeight: 80
        color: "grey"
        anchors.centerIn: parent
        width: screen.width
        height: screen.height
    }

    function setDisplayAllStudents(display) { Logic.setDisplayAllCards(display) }
    function prepareGrid(newWidth, newHeight) {
        screen.width = newWidth
        screen.height = newHeight
    }
    function loadData(StudentData) { Logic.addStudent(StudentData) }
    function showData() { Logic.startRollCall() }
    function clearData() { Logic.clear() }
    function registerRemote(remote, clickerID) { Logic.registerStudent(remote, clickerID) }
    function unRegisterRemote(remote) { Logic.unRegisterStudent(remote) }
    function changePage() { Logic.changePage() }
    function setCardDimension(newCardHeight) { rollcallGrid.cardHeight = newCardHeight }

    // For tests: the logic's view of the students and the page.
    function studentCount() { return Logic.students.length }
    function placeCount() { return Logic.maxIndex }
    function studentCode(index) { return Logic.students[index].code }
    function studentVisual(index) { return Logic.students[index].visual }
}
