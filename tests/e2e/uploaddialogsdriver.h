#pragma once

#include "app/application.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "lms/setup/synclms.h"
#include "lms/setup/transmissionreport.h"
#include "lms/setup/uploadcustomization.h"
#include "lms/setup/uploadsessiondata.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Answers the windows of a Sync Scores run as an instructor does: closes the
// duplicate-remote warning, picks every session, accepts the options and
// closes the end display, noting what it showed. The upload runs inside the
// options' Upload click, so inside the first timer's own event: its end is
// watched by a second timer.
class UploadDialogsDriver
{
public:
    explicit UploadDialogsDriver(Application *application)
    {
        QObject::connect(&m_driver, &QTimer::timeout, [this, application] { answerBeforeUpload(application); });
        QObject::connect(&m_closer, &QTimer::timeout, [this, application] { answerAfterUpload(application); });
        m_driver.start(5);
        m_closer.start(5);
    }

    bool finished() const { return !detail.isEmpty() || !reportRows.isEmpty(); }
    void clear()
    {
        detail.clear();
        reportRows.clear();
    }

    bool warned = false;
    QString detail;
    QList<QStringList> reportRows;

private:
    void answerBeforeUpload(Application *application)
    {
        UploadSessionData *picker = application->uploadSessionData();
        if (application->gradebookClickersWarning()->isVisible()) {
            warned = true;
            application->gradebookClickersWarning()->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        } else if (QApplication::activeModalWidget() == picker) {
            picker->selectAllButtonClicked();
            picker->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        } else if (picker->customization()->isVisible()) {
            picker->customization()->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)->click();
        }
    }

    void answerAfterUpload(Application *application)
    {
        SyncLMS *sync = application->syncLms();
        if (sync->isVisible() && sync->buttonText() == QStringLiteral("Close")) {
            detail = sync->detailText();
            sync->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        } else if (sync->report()->isVisible()) {
            reportRows = sync->report()->uploadErrorList;
            sync->report()->accept();
        }
    }

    QTimer m_driver;
    QTimer m_closer;
};
