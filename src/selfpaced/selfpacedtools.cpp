/*
 * Fulfils the self-paced tool requests by running each dialog modally on the stack and copying out
 * its results. The settings dialog's fields become an SppRequest, and the answer-key editor gets
 * the stored course objects. Visibility queries and resume loans go to the progress window and the
 * loan clicker when those exist.
 */
#include "selfpaced/selfpacedtools.h"

#include "platform/loghandlers.h"
#include "rollcall/loanclicker.h"
#include "selfpaced/newanswerkey.h"
#include "selfpaced/sppprogress.h"
#include "selfpaced/sppsettings.h"

SelfPacedTools::SelfPacedTools(CourseModel *courseModel, Controller *controller, TallyoSettings *settings,
                               TallyoVariables *variables, SppProgress *progress)
    : m_courseModel(courseModel)
    , m_controller(controller)
    , m_settings(settings)
    , m_variables(variables)
    , m_progress(progress)
{
}

ISelfPacedTools::SppRequest SelfPacedTools::askSelfPacedStart()
{
    SppSettings dialog(m_settings, m_dialogParent);
    dialog.exec();
    SppRequest request;
    // The fields are copied whatever exec returned; startRequested tells the caller whether to
    // start polling.
    request.startRequested = dialog.pollingRequested;
    request.questions = dialog.quizQuestionCount;
    request.answerKeyFile = dialog.answerKeyFileName;
    request.durationSeconds = dialog.pollingDurationSeconds;
    return request;
}

void SelfPacedTools::editAnswerKey(const QString &answerKeyFile)
{
    NewAnswerKey editor(m_courseModel, m_controller, m_settings, m_variables, answerKeyFile, m_dialogParent);
    editor.exec();
}

bool SelfPacedTools::isProgressVisible() const
{
    // Without a progress window this reports not visible.
    return m_progress && m_progress->isProgressWindowVisible();
}

void SelfPacedTools::setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans)
{
    TYO7_DEBUG() << "resumed session" << resumed << "with" << loans.size() << "loans";
    // Without a loan clicker the loans are only logged and then dropped.
    if (m_loanClicker)
        m_loanClicker->setResumeSessionFlag(resumed, loans);
}
