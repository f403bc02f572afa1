// Multiple-choice chart: one bar per choice, vertical or horizontal.

var chartData = defaultData();

var MC = {
    width: 420, height: 300, shift: 30,
    left: 10, right: 390, top: 10, bottom: 280
};
MC.plotWidth = MC.right - MC.left;
MC.plotHeight = MC.bottom - MC.top;

var svg = null;
var plot = null;
var zoomScale = 1;

function defaultData() {
    return ["A", "B", "C", "D", "E"].map(function (letter) { return { key: letter, value: 0 }; });
}

function mcBarFill(d, i) {
    if (answers.isEmpty()) {
        if (!chartColor)
            return "darkgrey";
        return chartKind === "Vertical" ? POSITION_COLOURS[i % POSITION_COLOURS.length] : "RoyalBlue";
    }
    if (answers.has(d.key))
        return "limegreen";
    return chartColor ? "darkred" : "lightgrey";
}

function mcLabelFill(d) {
    return answers.has(d.key) ? "limegreen" : "black";
}

function createSurface() {
    d3.select("#chart").selectAll("svg").remove();
    svg = d3.select("#chart").append("svg")
        .attr("width", "100%")
        .attr("height", "89%")
        .attr("viewBox", "0 0 " + MC.width + " " + MC.height)
        .attr("preserveAspectRatio", "xMidYMid meet");
    svg.append("defs").append("clipPath").attr("id", "plotClip")
        .append("rect").attr("x", MC.left).attr("y", MC.top)
        .attr("width", MC.plotWidth).attr("height", MC.plotHeight);
    plot = svg.append("g").attr("class", "drawing").attr("transform", "translate(" + MC.shift + ",0)");
    plot.append("g").attr("class", "bands");
    plot.append("rect").attr("class", "zoomPane")
        .attr("x", MC.left).attr("y", MC.top).attr("width", MC.plotWidth).attr("height", MC.plotHeight);
    plot.append("g").attr("class", "axis percentAxis");
    plot.append("g").attr("class", "bars").attr("clip-path", "url(#plotClip)");
    plot.append("g").attr("class", "valueLabels").attr("clip-path", "url(#plotClip)");
    plot.append("g").attr("class", "letters");
    plot.append("g").attr("class", "frame");

    var zoom = d3.behavior.zoom().scale(zoomScale).on("zoom", function () {
        zoomScale = d3.event.scale;
        notifyApplication("callbackScrollEvent", zoomScale);
    });
    plot.call(zoom)
        .on("mousedown.zoom", null).on("touchstart.zoom", null)
        .on("touchmove.zoom", null).on("touchend.zoom", null).on("dblclick.zoom", null);
}

function drawFrame() {
    var frame = plot.select("g.frame");
    frame.selectAll("line").remove();
    var lines = [[MC.left, MC.top, MC.right, MC.top], [MC.right, MC.top, MC.right, MC.bottom]];
    if (chartKind === "Vertical")
        lines.push([MC.left, MC.bottom, MC.right, MC.bottom]);
    else
        lines.push([MC.left, MC.top, MC.left, MC.bottom]);
    frame.selectAll("line").data(lines).enter().append("line").attr("class", "frame")
        .attr("x1", function (l) { return l[0]; }).attr("y1", function (l) { return l[1]; })
        .attr("x2", function (l) { return l[2]; }).attr("y2", function (l) { return l[3]; });
}

function drawAxisAndBands() {
    var bands = plot.select("g.bands");
    bands.selectAll("rect").remove();
    var axisGroup = plot.select("g.percentAxis");
    axisGroup.selectAll("*").remove();
    var marks = PERCENT_TICKS.slice(1);
    if (chartKind === "Vertical") {
        var y = d3.scale.linear().domain([0, 1]).range([MC.bottom, MC.top]);
        bands.selectAll("rect").data(marks).enter().append("rect").attr("class", "band")
            .attr("x", MC.left).attr("width", MC.plotWidth)
            .attr("y", function (p) { return y(p); }).attr("height", MC.plotHeight / 10);
        axisGroup.attr("transform", "translate(" + MC.left + ",0)")
            .call(d3.svg.axis().scale(y).orient("left").innerTickSize(4).outerTickSize(0).tickPadding(2).tickValues(PERCENT_TICKS).tickFormat(formatPercent));
    } else {
        var x = d3.scale.linear().domain([0, 1]).range([MC.left, MC.right]);
        bands.selectAll("rect").data(marks).enter().append("rect").attr("class", "band")
            .attr("y", MC.top).attr("height", MC.plotHeight)
            .attr("x", function (p) { return x(p) - MC.plotWidth / 10; }).attr("width", MC.plotWidth / 10);
        axisGroup.attr("transform", "translate(0," + MC.bottom + ")")
            .call(d3.svg.axis().scale(x).orient("bottom").innerTickSize(4).outerTickSize(0).tickPadding(2).tickValues(PERCENT_TICKS).tickFormat(formatPercent));
    }
}

function barLength(d, span) {
    return Math.round(shareOf(d.value) * span);
}

function isTall(d) {
    return d.value > 0.8 * totalVotes;
}

function drawVertical() {
    var n = Math.max(chartData.length, 1);
    var step = MC.plotWidth / n;
    var barWidth = step - 10;
    var xOf = function (d, i) { return MC.left + i * step + 5; };
    var enterX = scrollDirection === "F" ? 550 : -150;
    var exitX = scrollDirection === "F" ? -150 : 550;

    var bars = plot.select("g.bars").selectAll("rect.bar").data(chartData, function (d) { return d.key; });
    bars.enter().append("rect").attr("class", "bar")
        .attr("x", enterX).attr("y", MC.bottom).attr("width", barWidth).attr("height", 0)
        .on("click", clickAnswer);
    bars.transition().duration(TRANSITION_MS).ease("linear")
        .attr("x", xOf).attr("width", barWidth)
        .attr("y", function (d) { return MC.bottom - barLength(d, MC.plotHeight); })
        .attr("height", function (d) { return barLength(d, MC.plotHeight); })
        .style("fill", mcBarFill);
    bars.exit().transition().duration(TRANSITION_MS).ease("linear").attr("x", exitX).remove();

    var labels = plot.select("g.valueLabels").selectAll("text").data(chartData);
    labels.enter().append("text").attr("text-anchor", "middle")
        .attr("transform", function (d, i) { return "translate(" + (xOf(d, i) + barWidth / 2) + "," + MC.bottom + ")"; });
    labels.call(writeValueLabel, "1.1em");
    labels.transition().duration(TRANSITION_MS)
        .attr("transform", function (d, i) {
            var top = MC.bottom - barLength(d, MC.plotHeight);
            var y = isTall(d) ? top + 32 : top - 24;
            return "translate(" + (xOf(d, i) + barWidth / 2) + "," + y + ")";
        });
    labels.exit().remove();

    var letters = plot.select("g.letters").selectAll("text").data(chartData, function (d) { return d.key; });
    letters.enter().append("text").attr("class", "xAxis").attr("text-anchor", "middle")
        .on("click", clickAnswer);
    letters.text(function (d) { return d.key; })
        .attr("x", function (d, i) { return xOf(d, i) + barWidth / 2; })
        .attr("y", MC.bottom + 17)
        .style("fill", mcLabelFill);
    letters.exit().remove();
}

function drawHorizontal() {
    var n = Math.max(chartData.length, 1);
    var step = MC.plotHeight / n;
    var thickness = step - 10;
    var yOf = function (d, i) { return Math.round(MC.top + i * step + 5); };

    var bars = plot.select("g.bars").selectAll("rect.bar").data(chartData, function (d) { return d.key; });
    bars.enter().append("rect").attr("class", "bar")
        .attr("x", MC.left).attr("y", yOf).attr("width", 0).attr("height", thickness)
        .on("click", clickAnswer);
    bars.transition().duration(TRANSITION_MS).ease("linear")
        .attr("x", MC.left).attr("y", yOf).attr("height", thickness)
        .attr("width", function (d) { return barLength(d, MC.plotWidth); })
        .style("fill", mcBarFill);
    bars.exit().remove();

    var labels = plot.select("g.valueLabels").selectAll("text").data(chartData);
    labels.enter().append("text").attr("text-anchor", "middle")
        .attr("transform", function (d, i) { return "translate(" + MC.left + "," + (yOf(d, i) + thickness / 2) + ")"; });
    labels.call(writeValueLabel, "1.1em");
    labels.transition().duration(TRANSITION_MS)
        .attr("transform", function (d, i) {
            var end = MC.left + barLength(d, MC.plotWidth);
            var x = isTall(d) ? end - 3 * 16 : end + 10 + 0.5 * 16 + 12;
            return "translate(" + x + "," + (yOf(d, i) + thickness / 2 - 4) + ")";
        });
    labels.exit().remove();

    var letters = plot.select("g.letters").selectAll("text").data(chartData, function (d) { return d.key; });
    letters.enter().append("text").attr("class", "xAxis").attr("text-anchor", "end")
        .on("click", clickAnswer);
    letters.text(function (d) { return d.key; })
        .attr("x", MC.left - 5)
        .attr("y", function (d, i) { return yOf(d, i) + thickness / 2; })
        .attr("dy", "0.35em")
        .style("fill", mcLabelFill);
    letters.exit().remove();
}

function draw() {
    if (!plot)
        createSurface();
    drawFrame();
    drawAxisAndBands();
    if (chartKind === "Vertical")
        drawVertical();
    else
        drawHorizontal();
}

function recolour() {
    if (!plot)
        return;
    plot.select("g.bars").selectAll("rect.bar").transition("recolour").duration(TRANSITION_MS).style("fill", mcBarFill);
    plot.select("g.letters").selectAll("text").transition("recolour").duration(TRANSITION_MS).style("fill", mcLabelFill);
}

function markAnswers() {
    checkOnly("Answer", answers.keys());
}

function markKind() {
    checkOnly("Type", [chartKind]);
}

// Functions offered to the application.

function init() {
    draw();
    markKind();
}

function clear() {
    chartData = defaultData();
    totalVotes = 0;
    createSurface();
    drawFrame();
}

function initVertical() {
    chartKind = "Vertical";
    createSurface();
    draw();
    markKind();
}

function initHorizontal() {
    chartKind = "Horizontal";
    createSurface();
    draw();
    markKind();
}

function updateCurrentIndex(i, n) {
}

function updateData(d, m) {
    chartData = Array.isArray(d) ? d : [];
    draw();
}

function loadAnswer(k) {
    answers.add(k);
    checkMenuItem(String(k));
}

function setBin(k) {
    answers.add(k);
    recolour();
    markAnswers();
}

function unsetBin(k) {
    answers.remove(k);
    recolour();
    uncheckMenuItem(String(k));
}

function menuSelected(entry) {
    switch (entry.id) {
    case "None":
        notifyApplication("callbackClearAnswers");
        break;
    case "A": case "B": case "C": case "D": case "E":
        notifyApplication("callbackCorrectAnswer", entry.id, 0);
        break;
    case "Compare":
        notifyApplication("callbackCompare");
        break;
    case "Vertical":
        notifyApplication("callbackVertical");
        checkOnly("Type", ["Vertical"]);
        break;
    case "Horizontal":
        notifyApplication("callbackHorizontal");
        checkOnly("Type", ["Horizontal"]);
        break;
    }
}
