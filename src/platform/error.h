#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The one message box for a failed write to the working folder or a course
// folder. `critical` says the application must now close and is for callers
// that end the process afterwards; `report` is the same box for callers that
// keep running.
class Error final : public QObject
{
    Q_OBJECT
public:
    static void critical(QWidget *parent, QString headline, QString message, QString folder);
    static void report(QWidget *parent, QString headline, QString message, QString folder);
    static void debug(QWidget *parent, QString headline, QString message, QString folder);

    // The informative texts, with every inserted value escaped.
    static QString criticalText(const QString &message, const QString &folder);
    static QString reportText(const QString &message, const QString &folder);
    static QString debugText(const QString &message, const QString &folder);

private:
    Error() = default;
};
