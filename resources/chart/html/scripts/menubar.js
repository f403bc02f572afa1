// A small menu bar over jQuery UI's menu widget: the top items of a list
// sit in a row, a click opens an item's sub-menu below it, and moving over
// another top item while one is open switches to it. Items marked
// "ui-state-disabled" do nothing. The select option receives the chosen
// list item (a top item without sub-menu, or a sub-menu entry).
// Escape closes an open sub-menu and goes no further, so the window around
// the page stays open; closeOpenMenus() does the same for the application.
var menubarClosers = [];

function closeOpenMenus() {
    var closed = false;
    for (var i = 0; i < menubarClosers.length; ++i)
        closed = menubarClosers[i]() || closed;
    return closed;
}

// An anonymous question has no correct answer to mark: its Answer menu is
// greyed out rather than accepting a choice that cannot be kept.
function setAnswerMenuEnabled(enabled) {
    var entry = document.getElementById("Answer");
    if (!entry)
        return;
    if (enabled)
        jQuery(entry).removeClass("ui-state-disabled");
    else
        jQuery(entry).addClass("ui-state-disabled");
}

(function ($) {
    "use strict";

    $.fn.menubar = function (options) {
        var settings = $.extend({ select: function () {} }, options);

        return this.each(function () {
            var bar = $(this);
            var openItem = null;

            function close() {
                if (!openItem)
                    return false;
                openItem.removeClass("menubar-open");
                openItem.children("ul").hide();
                openItem = null;
                return true;
            }
            menubarClosers.push(close);

            function open(item) {
                close();
                var submenu = item.children("ul");
                if (!submenu.length)
                    return;
                openItem = item;
                item.addClass("menubar-open");
                submenu.show().position({ my: "left top", at: "left bottom", of: item, collision: "fit" });
            }

            bar.addClass("menubar ui-widget ui-helper-clearfix").attr("role", "menubar");
            bar.children("li").addClass("menubar-item").each(function () {
                var item = $(this);
                var submenu = item.children("ul");
                if (submenu.length) {
                    submenu.menu({
                        select: function (event, ui) {
                            event.stopPropagation();
                            var entry = ui.item;
                            close();
                            if (!entry.hasClass("ui-state-disabled"))
                                settings.select(entry.get(0));
                        }
                    }).hide();
                }
                item.children("a").on("click", function (event) {
                    event.preventDefault();
                    event.stopPropagation();
                    if (item.hasClass("ui-state-disabled"))
                        return;
                    if (!submenu.length) {
                        close();
                        settings.select(item.get(0));
                        return;
                    }
                    if (openItem && openItem.get(0) === item.get(0))
                        close();
                    else
                        open(item);
                });
                item.on("mouseenter", function () {
                    if (openItem && openItem.get(0) !== item.get(0) && !item.hasClass("ui-state-disabled"))
                        open(item);
                });
            });

            $(document).on("click", function (event) {
                if (!$(event.target).closest(bar).length)
                    close();
            });

            $(document).on("keydown", function (event) {
                if (event.which === 27 && close()) {
                    event.preventDefault();
                    event.stopPropagation();
                }
            });
        });
    };
}(jQuery));
