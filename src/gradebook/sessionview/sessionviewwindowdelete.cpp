// Deleting a stored question (on the cloud service first when it is there)
// and restoring it; the session file keeps the question, marked deleted.
#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/sessionview/sessionviewwindowform.h"

#include "cloud/client/nimboquestion.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "gradebook/model/clssession.h"
#include "platform/error.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

// Shows a window-modal sheet with only the two buttons added here. Returns true only when the
// accept button was pressed; Cancel, Escape or closing the box gives false.
bool SessionViewWindow::confirm(const QString &title, const QString &text, const QString &acceptText)
{
    // NoButton keeps the box free of standard buttons, so the caller's accept text and Cancel are
    // the only choices.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, this);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    QPushButton *accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == accept;
}

// Same sheet style as confirm, but with a single OK button and no result.
void SessionViewWindow::warn(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, this);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.addButton(tr("OK"), QMessageBox::RejectRole);
    box.exec();
}

// Picks one of two boxes. A session whose file was not read whole gets the damaged-file box, with
// the file path shown in native separators. Any other case, including a null session, goes to
// Error::report with the class folder path, which is empty when there is no session.
void SessionViewWindow::reportFileError(QWidget *parent, clsSession *session)
{
    if (session && !session->isFileReadWhole()) {
        QMessageBox box(QMessageBox::Warning, tr("Session file damaged"),
                        tr("The session file could not be read whole: part of it is damaged. Tallyo leaves it as "
                           "it is, so the change was not made."),
                        QMessageBox::NoButton, parent);
        box.setInformativeText(QDir::toNativeSeparators(session->getSessionFileName()));
        box.addButton(tr("OK"), QMessageBox::RejectRole);
        box.exec();
        return;
    }
    Error::report(parent, tr("Error writing to disk"), tr("The session file could not be changed."),
                  session ? session->classFolderPath : QString());
}

void SessionViewWindow::showFileError()
{
    reportFileError(this, session);
}

// Toggles the current question. A deleted question is undeleted; any other question is deleted
// after confirmation. Returns false when there is no session or the user cancels; otherwise
// returns the result of the undelete or of sendDeleteQuestion.
bool SessionViewWindow::deleteButtonClicked()
{
    if (!session)
        return false;
    // questionIndex is zero-based, but the session numbers its questions from 1: index 2 is
    // question 3.
    const int number = questionIndex + 1;
    bool result = false;
    if (session->isQuestionDeleted(number)) {
        const QUuid sessionUuid = session->getSessionUuid();
        TYO7_DEBUG() << "sessionUuid = " << sessionUuid;
        // The cloud warning is asked only when the session has a cloud session UUID. A local-only
        // session is undeleted without any question.
        if (!sessionUuid.isNull()
            && !confirm(tr("Delete Question"),
                        tr("Questions cannot be undeleted for students using NIMBO. Do you wish to undelete this "
                           "question?"),
                        tr("Undelete"))) {
            // selectRow runs with the current index on this early return as well, so every path
            // after the session check passes through it.
            selectRow(questionIndex);
            return false;
        }
        result = session->undeleteQuestion(number);
        if (result)
            updateWholeUI(session);
        else
            showFileError();
    } else if (confirm(tr("Delete Question"),
                       tr("Are you sure you want to delete this question? Deleting a question will permanently "
                          "remove it along with all of the student data from the session."),
                       tr("Delete"))) {
        result = sendDeleteQuestion(number);
    }
    selectRow(questionIndex);
    return result;
}

// Builds a cloud question with no correct answers and asks the controller to delete it, but only
// when the question has a cloud UUID. A cloud error shows a warning and leaves the session file as
// it is. Otherwise the file marks the question deleted and the whole UI is redrawn, or the file
// error box is shown. Both return paths give true.
bool SessionViewWindow::sendDeleteQuestion(int questionNumber)
{
    NimboQuestion question;
    question.setQuestionNumber(questionNumber);
    question.setQuestionType(cloudQuestionType(session->getTypeOfQuestion(questionNumber)));
    question.setSessionId(session->getSessionUuid());
    const QUuid questionUuid = session->getQuestionUuid(questionNumber);
    question.setQuestionId(questionUuid);
    question.setCorrectAnswerOther(false);
    question.setCorrectAnswers({});
    if (!questionUuid.isNull()) {
        ErrResp resp;
        // The wait cursor covers only the blocking controller call. It is restored before any
        // warning box opens.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (controller)
            controller->sendDeleteQuestion(&question, resp);
        QApplication::restoreOverrideCursor();
        if (resp.bErr) {
            warn(tr("Delete Question"), tr("Could not connect to NIMBO. Please ensure you have an internet "
                                           "connection and try again. Your question will not be deleted."));
            return true;
        }
    }
    if (session->deleteQuestion(questionIndex + 1))
        updateWholeUI(session);
    else
        showFileError();
    return true;
}
