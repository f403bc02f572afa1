// Histogram of numeric answers: adjacent bars over bins, with the bin edges
// as ticks and optional mean and standard deviation.

var chartData = [];
var histoDetails = {};
var binTicks = [];

var HIST = {
    width: 420, height: 300, shift: 19,
    left: 10, right: 390, top: 10, bottom: 280, tickLength: 6
};
HIST.plotWidth = HIST.right - HIST.left;
HIST.plotHeight = HIST.bottom - HIST.top;

var svg = null;
var plot = null;

function createSurface() {
    d3.select("#chart").selectAll("svg").remove();
    svg = d3.select("#chart").append("svg")
        .attr("width", "100%")
        .attr("height", "87%")
        .attr("viewBox", "0 0 " + HIST.width + " " + HIST.height)
        .attr("preserveAspectRatio", "xMidYMid meet");
    svg.append("defs").append("clipPath").attr("id", "plotClip")
        .append("rect").attr("x", HIST.left).attr("y", HIST.top)
        .attr("width", HIST.plotWidth).attr("height", HIST.plotHeight);
    plot = svg.append("g").attr("class", "drawing").attr("transform", "translate(" + HIST.shift + ",0)");

    var y = d3.scale.linear().domain([0, 1]).range([HIST.bottom, HIST.top]);
    plot.append("g").attr("class", "bands").selectAll("rect").data(PERCENT_TICKS.slice(1)).enter()
        .append("rect").attr("class", "band")
        .attr("x", HIST.left).attr("width", HIST.plotWidth)
        .attr("y", function (p) { return y(p); }).attr("height", HIST.plotHeight / 10);
    plot.append("g").attr("class", "axis percentAxis").attr("transform", "translate(" + HIST.left + ",0)")
        .call(d3.svg.axis().scale(y).orient("left").innerTickSize(4).outerTickSize(0).tickPadding(2).tickValues(PERCENT_TICKS).tickFormat(formatPercent));
    plot.append("g").attr("class", "bars").attr("clip-path", "url(#plotClip)");
    plot.append("g").attr("class", "valueLabels").attr("clip-path", "url(#plotClip)");
    plot.append("g").attr("class", "axis binAxis");

    var frame = [[HIST.left, HIST.top, HIST.right, HIST.top], [HIST.right, HIST.top, HIST.right, HIST.bottom],
                 [HIST.left, HIST.bottom, HIST.right, HIST.bottom]];
    plot.append("g").selectAll("line").data(frame).enter().append("line").attr("class", "frame")
        .attr("x1", function (l) { return l[0]; }).attr("y1", function (l) { return l[1]; })
        .attr("x2", function (l) { return l[2]; }).attr("y2", function (l) { return l[3]; });

    var stat = plot.append("text").attr("class", "stat").attr("text-anchor", "end")
        .attr("transform", "translate(385,25)").style("display", "none");
    stat.append("tspan").attr("class", "mean").attr("x", 0).attr("dy", 0);
    stat.append("tspan").attr("class", "stdev").attr("x", 0).attr("dy", "1.1em");
}

function barHeight(d) {
    return Math.round(shareOf(d.value) * HIST.plotHeight);
}

// The bin a tick label stands for: the bin that starts at it, the last bin for the last tick.
function binOfTick(i) {
    return chartData[Math.min(i, chartData.length - 1)];
}

function tickFill(t, i) {
    var bin = binOfTick(i);
    return bin ? labelFill(bin.key) : "black";
}

function draw() {
    if (!plot)
        createSurface();
    var n = Math.max(chartData.length, 1);
    var width = HIST.plotWidth / n;
    var xOf = function (d, i) { return HIST.left + i * width; };

    var bars = plot.select("g.bars").selectAll("rect.bar").data(chartData, function (d) { return d.key; });
    bars.enter().append("rect").attr("class", "bar")
        .attr("x", 0).attr("y", HIST.bottom).attr("height", 0).attr("width", width)
        .on("click", clickAnswer);
    bars.transition().duration(TRANSITION_MS).ease("linear")
        .attr("x", xOf).attr("width", width)
        .attr("y", function (d) { return HIST.bottom - barHeight(d); })
        .attr("height", barHeight)
        .style("fill", barFill);
    bars.exit().transition().duration(TRANSITION_MS).remove();

    var labels = plot.select("g.valueLabels").selectAll("text").data(chartData);
    labels.enter().append("text").attr("text-anchor", "middle")
        .attr("transform", "translate(" + HIST.right + "," + (HIST.height + 20) + ")");
    labels.call(writeValueLabel, "1.1em");
    labels.transition().duration(TRANSITION_MS)
        .attr("transform", function (d, i) {
            var top = HIST.bottom - barHeight(d);
            var y = d.value > 0.8 * totalVotes ? top + 32 : top - 24;
            return "translate(" + (xOf(d, i) + width / 2) + "," + y + ")";
        });
    labels.exit().transition().duration(TRANSITION_MS)
        .attr("transform", function (d, i) { return "translate(" + (xOf(d, i) + width / 2) + "," + (HIST.height + 40) + ")"; })
        .remove();

    var axis = plot.select("g.binAxis");
    axis.selectAll("*").remove();
    var ticks = axis.selectAll("g.tick").data(binTicks).enter().append("g").attr("class", "tick")
        .attr("transform", function (t, i) { return "translate(" + (HIST.left + i * width) + "," + HIST.bottom + ")"; });
    ticks.append("line").attr("y2", HIST.tickLength);
    ticks.append("text").attr("class", "binTick").attr("y", HIST.tickLength + 12).attr("text-anchor", "middle")
        .text(function (t) { return String(t); })
        .style("fill", tickFill)
        .style("cursor", "pointer")
        .on("click", function (t, i) {
            var bin = binOfTick(i);
            if (bin)
                clickAnswer(bin);
        });

    var showStat = Number(histoDetails.showStat) === 1;
    var stat = plot.select("text.stat").style("display", showStat ? null : "none");
    stat.select("tspan.mean").text("Mean  = " + (histoDetails.mean === undefined ? "" : histoDetails.mean));
    stat.select("tspan.stdev").text("Std dev = " + (histoDetails.stdev === undefined ? "" : histoDetails.stdev));
}

function recolour() {
    if (!plot)
        return;
    plot.select("g.bars").selectAll("rect.bar").transition("recolour").duration(TRANSITION_MS).style("fill", barFill);
    plot.select("g.binAxis").selectAll("text.binTick").transition("recolour").duration(TRANSITION_MS).style("fill", tickFill);
}

// Functions offered to the application.

function init() {
    histoDetails = { showStat: 0 };
    chartData = [{ key: "0", value: 0 }, { key: "1", value: 0 }, { key: "2", value: 0 }];
    binTicks = ["0", "1", "2", "3"];
    totalVotes = 0;
    answers.clear();
    createSurface();
    draw();
}

function updateData(d, m) {
    histoDetails = d || {};
    chartData = Array.isArray(histoDetails.chartData) ? histoDetails.chartData : [];
    binTicks = Array.isArray(histoDetails.binTicks) ? histoDetails.binTicks : [];
    totalVotes = Number(histoDetails.totalVotes) || 0;
    draw();
}

function setBin(k) {
    answers.add(k);
    recolour();
}

function unsetBin(k) {
    answers.remove(k);
    recolour();
}

function menuSelected(entry) {
    if (entry.id === "Answer") {
        notifyApplication("callbackCorrectAnswer");
    } else if (entry.id === "Compare") {
        notifyApplication("callbackCompare");
    } else if (isNumberId(entry.id)) {
        answers.clear();
        notifyApplication("callbackPrecision", entry.id);
    } else if (entry.id === "Horizontal") {
        notifyApplication("callbackHorizontal");
    }
}
