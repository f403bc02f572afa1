#pragma once

#include "app/application.h"
#include "core/actionlist.h"
#include "export/exportcustomization.h"
#include "export/gradebookexportservices.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/sessionchecklistform.h"
#include "mainwindow/mainwindow.h"
#include "support/dialoganswerer.h"
#include "support/modalscript.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringList>
#include <QTimer>

#include <functional>

// The gradebook's export and report runs, taken as an instructor takes them.
namespace GradebookSteps {

// "Open Gradebook" in the main window; the duplicate-remote warning, when it
// shows, is closed; returns once the sessions are read.
inline void openGradebook(Application *application, int timeoutMs)
{
    application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
    MultipleClickersWarning *warning = application->multipleClickersWarning();
    GradebookWindow *gradebook = application->gradebookWindow();
    ASSERT_TRUE(waitFor([warning, gradebook] { return warning->isVisible() || gradebook->isVisible(); }, timeoutMs));
    if (warning->isVisible())
        warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
    ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible(); }, timeoutMs));
    ASSERT_TRUE(waitFor([gradebook] { return !gradebook->isLoadRunning(); }, timeoutMs));
}

// Every row of the gradebook, cell after cell.
inline QList<QStringList> gradebookRows(Application *application)
{
    QList<QStringList> rows;
    QStandardItemModel *model = application->gradebookWindow()->tableModel;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

// Export action, the duplicate-remote warning closed when it shows, every
// session ticked, Next; true once the export options show. The warning and
// the list run nested event loops, so a timer answers them. `warned` tells
// whether the warning showed.
inline bool openExportOptions(Application *application, ActionList *actions, int timeoutMs, bool *warned = nullptr)
{
    bool warningShown = false;
    bool chosen = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        MultipleClickersWarning *warning = application->gradebookClickersWarning();
        ExportSessionData *dialog = application->exportSessionData();
        if (warning->isVisible()) {
            warningShown = true;
            warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        } else if (dialog->isVisible() && !chosen) {
            chosen = true;
            dialog->form()->setAllChecked(true);
            dialog->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        }
    });
    driver.start(5);
    actions->action(ActionList::ActionGradebookExport)->trigger();
    ExportCustomization *options = application->exportServices()->customization();
    const bool shown = waitFor([options] { return options->isVisible(); }, timeoutMs);
    if (warned)
        *warned = warningShown;
    return shown;
}

// What a report run showed.
struct ReportsRun
{
    bool opened = false;       // a report was opened at the end
    bool filesChosen = false;  // the destination and the report to open were both asked for
    int answered = 0;          // boxes answered: the warning, then the Report Settings dialog
    QStringList seenTexts;     // their texts, in order
    QString listTitle;         // the session list's title
    QStringList fileDialogs;   // each file dialog's title and proposed path
};

// Reports action: the duplicate-remote warning closed (with `warningFirst`),
// Select All, HTML or Excel, Next, every session ticked, the destination
// folder chosen, then `picked` as the report to open, and with
// `openFailureBox` the box saying it could not be opened answered. Ends once
// `reportOpened` holds and every step was taken.
inline ReportsRun runAllReports(ActionList *actions, const QString &destination, bool html, const QString &picked,
                                bool warningFirst, const std::function<bool()> &reportOpened, int timeoutMs,
                                bool openFailureBox = false)
{
    DialogAnswerer answerer;
    ModalScript files;
    if (warningFirst)
        answerer.answer(QDialogButtonBox::Close);
    answerer.answer(QStringLiteral("Select All"));
    answerer.answer(html ? QStringLiteral("HTML") : QStringLiteral("Excel"));
    answerer.answer(QStringLiteral("Next"));
    // The session list opens inside the click on Next, so the answerer's own
    // timer cannot reach it: another one ticks every session.
    ReportsRun run;
    files.onModal("ListSessions", [&run](QWidget *list) {
        run.listTitle = list->windowTitle();
        for (QPushButton *button : list->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Select All"))
                button->click();
        }
        for (QPushButton *button : list->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Next"))
                return button->click();
        }
    });
    files.chooseFile(destination);
    files.chooseFile(picked);
    if (openFailureBox)
        files.pressButton(QDialogButtonBox::Ok);
    actions->action(ActionList::ActionGradebookReports)->trigger();
    run.opened = waitFor([&] { return reportOpened() && files.finished(); }, timeoutMs);
    run.filesChosen = files.finished();
    run.answered = answerer.answeredCount();
    run.seenTexts = answerer.seenTexts();
    run.fileDialogs = files.seenTexts();
    return run;
}

} // namespace GradebookSteps
