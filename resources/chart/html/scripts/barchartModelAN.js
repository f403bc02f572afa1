// Text answers (short, long and self-paced): 11 px per label character.
LIST.charWidth = 11;

function menuSelected(entry) {
    listMenuSelected(entry);
}
