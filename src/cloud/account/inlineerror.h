#pragma once

#include <QString>

// The red error line of the cloud dialogs: the warning image, three blanks
// and the message in red. The message may come from the service, so it is
// escaped.
class InlineError final
{
public:
    static QString warningImage()
    {
        return QStringLiteral("<img src=\":/resources/images/nimbo_warning.png\">");
    }
    static QString html(const QString &message)
    {
        return warningImage() + QStringLiteral("<span style=\"color:#ff0000;\">   ")
               + message.trimmed().toHtmlEscaped() + QStringLiteral("</span>");
    }
};
