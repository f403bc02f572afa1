// Numeric answers: labels are numbers, 9 px per character.
LIST.charWidth = 9;

function menuSelected(entry) {
    listMenuSelected(entry);
}
