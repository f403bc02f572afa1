#pragma once

// The two course settings the results chart reads. The chart asks through
// this interface so it does not depend on the whole settings store.
class IChartSettings
{
public:
    virtual ~IChartSettings() = default;

    // True to order numeric bars by popularity, false by value.
    virtual bool isNumSortByPopular() const = 0;
    // True for a coloured chart, false for monochrome.
    virtual bool getChartColor() const = 0;
};
