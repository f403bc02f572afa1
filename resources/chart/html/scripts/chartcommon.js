// Shared state and drawing rules of the chart pages.

var totalVotes = 0;
var answers = new KeySet();
var chartColor = true;
var scrollDirection = "F";

var TRANSITION_MS = 300;
var POSITION_COLOURS = ["rgb(23, 151, 221)", "rgb(197, 53, 104)", "rgb(238, 238, 0)",
                        "rgb(132, 71, 214)", "rgb(233, 141, 0)"];
var PERCENT_TICKS = [0, 0.2, 0.4, 0.6, 0.8, 1];
var formatPercent = d3.format("%");

// Calls the application's bridge object when the page has it.
function notifyApplication(method) {
    if (typeof callback === "undefined" || !callback || typeof callback[method] !== "function")
        return;
    var args = Array.prototype.slice.call(arguments, 1).map(String);
    callback[method].apply(callback, args);
}

function setColor(c) {
    chartColor = !!Number(c) || c === true;
}

function setScrollDirection(d) {
    scrollDirection = d === "F" ? "F" : "B";
}

function updateTotalVotes(t) {
    totalVotes = Number(t) || 0;
}

function loadAnswer(k) {
    answers.add(k);
}

function shareOf(count) {
    return count / (totalVotes === 0 ? 1 : totalVotes);
}

function percentText(d) {
    return formatPercent(shareOf(d.value));
}

function countText(d) {
    return "(" + d.value + ")";
}

// Bar fill for every page but the multiple-choice one.
function barFill(d) {
    if (answers.isEmpty())
        return chartColor ? "RoyalBlue" : "darkgrey";
    if (answers.has(d.key))
        return chartColor ? "limegreen" : "grey";
    return chartColor ? "darkred" : "lightgrey";
}

function labelFill(key) {
    if (chartColor)
        return answers.has(key) ? "limegreen" : "black";
    return answers.has(key) ? "black" : "grey";
}

// Writes a value label: the percentage, and the count one line lower.
function writeValueLabel(selection, lineGap) {
    selection.each(function (d) {
        var label = d3.select(this);
        var percentage = label.select("tspan.percentage");
        if (percentage.empty()) {
            percentage = label.append("tspan").attr("class", "percentage");
            label.append("tspan").attr("class", "count");
        }
        percentage.attr("x", 0).attr("dy", 0).text(percentText(d));
        label.select("tspan.count").attr("x", 0).attr("dy", lineGap).text(countText(d));
    });
}

function clickAnswer(d) {
    notifyApplication("callbackCorrectAnswer", d.key, d.value);
}

// The items of a sub-menu entry's id: digits-only ids name a precision or bin count.
function isNumberId(id) {
    return /^[0-9]+$/.test(id);
}
