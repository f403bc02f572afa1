// Check marks of the menu bar's entries.

function menuEntry(id) {
    return document.getElementById(id);
}

function checkMenuItem(id) {
    var entry = menuEntry(id);
    if (entry)
        $(entry).addClass("checkmark inlining");
}

function uncheckMenuItem(id) {
    var entry = menuEntry(id);
    if (entry)
        $(entry).removeClass("checkmark inlining");
}

// Leaves exactly the given entries check-marked among the entries of one sub-menu.
function checkOnly(parentId, ids) {
    var parent = menuEntry(parentId);
    if (!parent)
        return;
    $(parent).find("li").each(function () {
        if (ids.indexOf(this.id) >= 0)
            $(this).addClass("checkmark inlining");
        else
            $(this).removeClass("checkmark inlining");
    });
}
