// Horizontal bar chart of numeric or text answers, five at a time, with a
// scroll handle for longer lists. The page script sets LIST.charWidth.

var chartData = [];
var currentIndex = 0;
var binSize = 0;

var LIST = {
    width: 400, height: 300,
    right: 385, top: 0, bottom: 280,
    charWidth: 11, startMargin: 35, barSpace: 15, shown: 5,
    handleWidth: 8, labelGap: 5, valueOffset: 10, lineGap: 15, travel: 150,
    // Keeps room for the bars when answers are very long.
    maxMargin: 230
};

var leftMargin = LIST.startMargin;
var svg = null;
var plot = null;
var zoomScale = 1;
var dragStartY = null;

function plotWidth() {
    return LIST.right - leftMargin;
}

function labelWidthChars() {
    return Math.max(1, Math.floor(leftMargin / LIST.charWidth));
}

function shortLabel(text) {
    var limit = labelWidthChars();
    text = String(text);
    return text.length <= limit ? text : text.substring(0, Math.max(1, limit - 1)) + "\u2026";
}

function createSurface() {
    d3.select("#chart").selectAll("svg").remove();
    svg = d3.select("#chart").append("svg")
        .attr("width", "100%")
        .attr("height", "90%")
        .attr("viewBox", "0 0 " + LIST.width + " " + LIST.height)
        .attr("preserveAspectRatio", "xMidYMid meet");
    plot = svg.append("g").attr("class", "drawing");

    var bands = plot.append("g").attr("class", "bands");
    var x = d3.scale.linear().domain([0, 1]).range([leftMargin, LIST.right]);
    bands.selectAll("rect").data(PERCENT_TICKS.slice(1)).enter().append("rect").attr("class", "band")
        .attr("y", LIST.top).attr("height", LIST.bottom - LIST.top)
        .attr("x", function (p) { return x(p) - plotWidth() / 10; }).attr("width", plotWidth() / 10);
    plot.append("rect").attr("class", "zoomPane")
        .attr("x", leftMargin).attr("y", LIST.top).attr("width", plotWidth()).attr("height", LIST.bottom - LIST.top);
    plot.append("g").attr("class", "axis percentAxis").attr("transform", "translate(0," + LIST.bottom + ")")
        .call(d3.svg.axis().scale(x).orient("bottom").innerTickSize(4).outerTickSize(0).tickPadding(2).tickValues(PERCENT_TICKS).tickFormat(formatPercent));
    plot.append("g").attr("class", "bars");
    plot.append("g").attr("class", "valueLabels");
    plot.append("g").attr("class", "labels");

    var frame = [[leftMargin, LIST.top, LIST.right, LIST.top], [LIST.right, LIST.top, LIST.right, LIST.bottom],
                 [leftMargin, LIST.top, leftMargin, LIST.bottom]];
    plot.append("g").selectAll("line").data(frame).enter().append("line").attr("class", "frame")
        .attr("x1", function (l) { return l[0]; }).attr("y1", function (l) { return l[1]; })
        .attr("x2", function (l) { return l[2]; }).attr("y2", function (l) { return l[3]; });

    var handle = plot.append("rect").attr("class", "scrollHandle").attr("rx", 4).attr("ry", 4)
        .attr("x", LIST.right - LIST.handleWidth / 2).attr("y", 0).attr("width", 0).attr("height", 0);
    handle.call(d3.behavior.drag()
        .on("dragstart", function () {
            d3.event.sourceEvent.stopPropagation();
            dragStartY = null;
        })
        .on("drag", function () {
            var y = d3.mouse(svg.node())[1];
            if (dragStartY === null) {
                dragStartY = y;
                return;
            }
            var length = Number(handle.attr("height"));
            if (length <= 0)
                return;
            notifyApplication("callbackDragScroll", Math.floor((y - dragStartY) / (length / LIST.shown)));
        })
        .on("dragend", function () {
            dragStartY = null;
            notifyApplication("callbackStopDragScroll");
        }));

    var zoom = d3.behavior.zoom().scale(zoomScale).on("zoom", function () {
        zoomScale = d3.event.scale;
        notifyApplication("callbackScrollEvent", zoomScale);
    });
    plot.call(zoom)
        .on("mousedown.zoom", null).on("touchstart.zoom", null)
        .on("touchmove.zoom", null).on("touchend.zoom", null).on("dblclick.zoom", null);
}

function drawHandle() {
    if (!plot)
        return;
    var total = Math.max(binSize, 1);
    var scale = d3.scale.linear().domain([0, total]).range([LIST.top, LIST.bottom]);
    var from = Math.round(scale(currentIndex));
    var to = Math.round(scale(Math.min(currentIndex + LIST.shown, binSize)));
    plot.select("rect.scrollHandle")
        .attr("width", binSize > LIST.shown ? LIST.handleWidth : 0)
        .attr("y", from)
        .attr("height", binSize > LIST.shown ? Math.max(to - from, 0) : 0);
}

function drawBars() {
    var n = Math.max(chartData.length, 1);
    var step = (LIST.bottom - LIST.top) / n;
    var thickness = Math.max(step - LIST.barSpace, 1);
    var yOf = function (d, i) { return Math.round(i * step) + LIST.barSpace / 2; };
    var width = function (d) { return Math.round(shareOf(d.value) * plotWidth()); };
    var shownSum = d3.sum(chartData, function (d) { return d.value; });
    var enterY = scrollDirection === "F" ? LIST.height + LIST.travel : -LIST.travel;
    var exitY = scrollDirection === "F" ? -LIST.travel : LIST.height + LIST.travel;
    var key = function (d) { return d.key; };

    var bars = plot.select("g.bars").selectAll("rect.bar").data(chartData, key);
    bars.enter().append("rect").attr("class", "bar")
        .attr("x", leftMargin).attr("y", enterY).attr("height", thickness).attr("width", width)
        .on("click", clickAnswer);
    bars.transition().duration(TRANSITION_MS).ease("linear")
        .attr("x", leftMargin).attr("y", yOf).attr("height", thickness).attr("width", width)
        .style("fill", barFill);
    bars.exit().transition().duration(TRANSITION_MS).ease("linear").attr("y", exitY).remove();

    var valueX = function (d) {
        var end = leftMargin + width(d);
        return d.value > 0.8 * shownSum ? end - 3 * 16 : end + LIST.valueOffset + 0.5 * 16 + 12;
    };
    var labels = plot.select("g.valueLabels").selectAll("text").data(chartData, key);
    labels.enter().append("text").attr("text-anchor", "middle")
        .attr("transform", function (d) { return "translate(" + valueX(d) + "," + enterY + ")"; });
    labels.call(writeValueLabel, LIST.lineGap);
    labels.transition().duration(TRANSITION_MS).ease("linear")
        .attr("transform", function (d, i) {
            return "translate(" + valueX(d) + "," + (yOf(d, i) + thickness / 2 - 2) + ")";
        });
    labels.exit().transition().duration(TRANSITION_MS).ease("linear")
        .attr("transform", function (d) { return "translate(" + valueX(d) + "," + exitY + ")"; }).remove();

    var names = plot.select("g.labels").selectAll("text").data(chartData, key);
    var entered = names.enter().append("text").attr("class", "xAxis").attr("text-anchor", "end")
        .attr("x", leftMargin - LIST.labelGap).attr("y", enterY).attr("dy", "0.35em")
        .on("click", clickAnswer);
    entered.append("title");
    names.text(function (d) { return shortLabel(d.key); })
        .style("fill", function (d) { return labelFill(d.key); });
    names.select("title").text(function (d) { return String(d.key); });
    names.transition().duration(TRANSITION_MS).ease("linear")
        .attr("x", leftMargin - LIST.labelGap)
        .attr("y", function (d, i) { return yOf(d, i) + thickness / 2; });
    names.exit().transition().duration(TRANSITION_MS).ease("linear").attr("y", exitY).remove();
}

function recolour() {
    if (!plot)
        return;
    plot.select("g.bars").selectAll("rect.bar").transition("recolour").duration(TRANSITION_MS).style("fill", barFill);
    plot.select("g.labels").selectAll("text").transition("recolour").duration(TRANSITION_MS)
        .style("fill", function (d) { return labelFill(d.key); });
}

// Functions offered to the application.

function init() {
    createSurface();
    drawHandle();
}

function updateCurrentIndex(i, n) {
    currentIndex = parseInt(i, 10) || 0;
    binSize = parseInt(n, 10) || 0;
    drawHandle();
}

function updateData(d, m) {
    var chars = (m === undefined || m === null) ? 4 : Number(m) || 0;
    var margin = Math.min(Math.max(chars * LIST.charWidth, LIST.startMargin), LIST.maxMargin);
    chartData = Array.isArray(d) ? d : [];
    if (margin !== leftMargin || !plot) {
        leftMargin = margin;
        init();
    }
    drawBars();
    drawHandle();
}

function setBin(k) {
    answers.add(k);
    recolour();
}

function unsetBin(k) {
    answers.remove(k);
    recolour();
}

function loadPrecision(n) {
    checkOnly("Characters", [String(n)]);
}

function listMenuSelected(entry) {
    if (entry.id === "Answer") {
        notifyApplication("callbackCorrectAnswer");
    } else if (entry.id === "Compare") {
        notifyApplication("callbackCompare");
    } else if (isNumberId(entry.id)) {
        answers.clear();
        notifyApplication("callbackPrecision", entry.id);
    } else if (entry.id === "Histogram") {
        notifyApplication("callbackHistogram");
    }
}
