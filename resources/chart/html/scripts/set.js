// A keyed set of texts; it holds the answers marked correct.
function KeySet() {
    this.items = {};
}

KeySet.prototype.add = function (key) {
    this.items["$" + key] = String(key);
};

KeySet.prototype.get = function (key) {
    return this.items["$" + key];
};

KeySet.prototype.remove = function (key) {
    delete this.items["$" + key];
};

KeySet.prototype.has = function (key) {
    return Object.prototype.hasOwnProperty.call(this.items, "$" + key);
};

KeySet.prototype.isEmpty = function () {
    return this.keys().length === 0;
};

KeySet.prototype.keys = function () {
    var result = [];
    for (var name in this.items) {
        if (Object.prototype.hasOwnProperty.call(this.items, name))
            result.push(this.items[name]);
    }
    return result;
};

KeySet.prototype.clear = function () {
    this.items = {};
};
