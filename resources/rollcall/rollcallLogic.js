// Logic of the roll-call card grid. State is kept from one roll call to the next.

var displayAllCards = true;
var maxColumn = 10;
var maxRow = 30;
var maxIndex = maxColumn * maxRow;
var currentIndex = 0;
var minVisual = 0;
var board = new Array(maxIndex);
var component = null;
var students = [];

function cardComponent() {
    if (component === null)
        component = Qt.createComponent("Card.qml");
    return component;
}

function setDisplayAllCards(display) {
    displayAllCards = display;
}

function addStudent(record) {
    students.push({
        name: record.name,
        surname: record.surname,
        id: record.id,
        code: record.code,
        visual: minVisual,
        registered: false,
        clickerID: ""
    });
}

function needToDisplay(student) {
    if (displayAllCards)
        return student.visual <= minVisual;
    return student.visual <= minVisual && !student.registered;
}

function getCurrentStudentIndex() {
    for (var i = currentIndex; i < students.length; ++i) {
        if (needToDisplay(students[i])) {
            currentIndex = i + 1;
            return i;
        }
    }
    currentIndex += 1;
    return null;
}

function createBlock(column, row) {
    var comp = cardComponent();
    if (comp.status !== Component.Ready) {
        console.log("error loading block component");
        console.log(comp.errorString());
        return false;
    }
    var index = getCurrentStudentIndex();
    if (index === null)
        return false;
    var student = students[index];
    student.visual += 1;
    var card = comp.createObject(rollcallGrid, {
        "x": column * rollcallGrid.cardWidth,
        "width": rollcallGrid.cardWidth,
        "height": rollcallGrid.cardHeight,
        "nameLabel": student.name,
        "surnameLabel": student.surname,
        "idLabel": student.id,
        "codeLabel": student.code
    });
    if (card === null) {
        console.log("error creating block");
        return false;
    }
    card.y = row * rollcallGrid.cardHeight;
    card.spawned = true;
    board[column + row * maxColumn] = card;
    if (student.registered)
        changeCardStatus(student.code, student.clickerID, true);
    return true;
}

// Students read down the columns in the order the window sent them.
function fillBoard() {
    currentIndex = 0;
    for (var column = 0; column < maxColumn; ++column) {
        for (var row = 0; row < maxRow; ++row)
            createBlock(column, row);
    }
}

function destroyCards() {
    for (var i = 0; i < board.length; ++i) {
        if (board[i] !== null && board[i] !== undefined)
            board[i].destroy();
        board[i] = null;
    }
}

function reportPage() {
    if (typeof rollcallGUIcallback === "undefined" || !rollcallGUIcallback)
        return;
    rollcallGUIcallback.getPageInfo(findLastIndex(), findTotalStudentsToVisualize(), students.length, maxIndex);
}

function startRollCall() {
    for (var i = 0; i < students.length; ++i)
        students[i].visual = 0;
    destroyCards();
    maxColumn = Math.floor(rollcallGrid.width / rollcallGrid.cardWidth);
    maxRow = Math.floor(rollcallGrid.height / rollcallGrid.cardHeight);
    maxIndex = maxColumn * maxRow;
    board = new Array(maxIndex);
    fillBoard();
    reportPage();
}

function findMinVisual() {
    minVisual = 100;
    for (var i = 0; i < students.length; ++i) {
        if (!students[i].registered && students[i].visual < minVisual)
            minVisual = students[i].visual;
    }
}

function changePage() {
    destroyCards();
    findMinVisual();
    fillBoard();
    reportPage();
}

function findLastIndex() {
    for (var place = 0; place < board.length; ++place) {
        var card = board[place];
        if (card === null || card === undefined)
            continue;
        var code = card.getCode();
        for (var i = 0; i < students.length; ++i) {
            if (students[i].code === code)
                return i;
        }
        return 0;
    }
    return 0;
}

function findTotalStudentsToVisualize() {
    var total = 0;
    for (var i = 0; i < students.length; ++i) {
        if (!students[i].registered)
            total += 1;
    }
    return total;
}

function registerStudent(code, clickerID) {
    unRegisterStudent(clickerID);
    for (var i = 0; i < students.length; ++i) {
        if (students[i].code === code) {
            students[i].clickerID = clickerID;
            students[i].registered = true;
            changeCardStatus(code, clickerID, true);
            return;
        }
    }
}

function unRegisterStudent(clickerID) {
    if (clickerID === "")
        return;
    for (var i = 0; i < students.length; ++i) {
        var student = students[i];
        if (student.clickerID === clickerID) {
            changeCardStatus(student.code, clickerID, false);
            student.clickerID = "";
            student.registered = false;
            student.visual = minVisual + 1;
            return;
        }
    }
}

function changeCardStatus(code, clickerID, status) {
    for (var i = 0; i < board.length; ++i) {
        var card = board[i];
        if (card === null || card === undefined || card.getCode() !== code)
            continue;
        if (status)
            card.setClickerID(clickerID);
        else
            card.setCode(code);
        card.changeStatus(status);
    }
}

function clear() {
    students = [];
    destroyCards();
}
