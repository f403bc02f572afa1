#pragma once

#include "selfpaced/iselfpacedtools.h"

class Controller;
class CourseModel;
class LoanClicker;
class SppProgress;
class TallyoSettings;
class TallyoVariables;
class QWidget;

// The self-paced windows as the main window asks for them: the settings
// dialog before a quiz, the answer-key editor, and the progress window.
class SelfPacedTools final : public ISelfPacedTools
{
public:
    SelfPacedTools(CourseModel *courseModel, Controller *controller, TallyoSettings *settings,
                   TallyoVariables *variables, SppProgress *progress);

    // The window the dialogs open over; null opens them on their own.
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }
    // The loan dialog that takes the loans of a resumed session.
    void setLoanClicker(LoanClicker *loanClicker) { m_loanClicker = loanClicker; }

    SppRequest askSelfPacedStart() override;
    void editAnswerKey(const QString &answerKeyFile) override;
    bool isProgressVisible() const override;
    void setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans) override;

private:
    CourseModel *m_courseModel;
    Controller *m_controller;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    SppProgress *m_progress;
    QWidget *m_dialogParent = nullptr;
    LoanClicker *m_loanClicker = nullptr;
};
