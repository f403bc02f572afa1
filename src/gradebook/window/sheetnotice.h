#pragma once

#include <QString>

class QWidget;

// The information box the session pickers show over their window: a sheet,
// modal to that window only.
class SheetNotice final
{
public:
    static void show(QWidget *parent, const QString &title, const QString &text,
                     const QString &informative = QString());

private:
    SheetNotice() = default;
};
