#pragma once

#include "toolbar/idesignstyle.h"

// The application's one design: reads the six sheets from the compiled-in
// resources and points their "<StylePath>" image folders at the resources.
class StyleWhite final : public IDesignStyle
{
public:
    StyleWhite();

    // Reads a sheet resource and replaces every "<StylePath>" with `imageFolder`;
    // empty when the resource cannot be read.
    static QString prepareSheet(const QString &resource, const QString &imageFolder);

private:
    void prepareNormalStyle();
    void prepareSmallStyle();
    void prepareSppNormalStyle();
    void prepareSppSmallStyle();
    void prepareMainStyle();
    void prepareLoanClickerStyle();
};
