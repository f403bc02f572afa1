#pragma once

#include "app/application.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// Runs the event loop until the application's main window is visible,
// passing the language chooser as a returning instructor would; false when
// the window has not appeared within the given time.
inline bool waitForMainWindow(Application &application, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!application.mainWindow()->isVisible()) {
        if (deadline.hasExpired())
            return false;
        if (application.selectLanguage()->isVisible())
            application.selectLanguage()->clickOkButton();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return true;
}
