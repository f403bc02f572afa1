#pragma once

#include "cloud/account/instructoraccount.h"
#include "core/errresp.h"

#include <QString>

class Controller;
class MainWindow;
class QLineEdit;
class QTimer;
class TallyoSettings;
class TallyoVariables;

// The institution field of a settings page: searches the cloud service's
// institutions as the user types, hangs the completer on the field and keeps
// the outcome of the last search for the page to judge.
class InstitutionId : public InstructorAccount
{
public:
    InstitutionId(TallyoNimboManager *nimboManager, Controller *controller, TallyoSettings *settings,
                  TallyoVariables *variables, MainWindow *mainWindow);
    ~InstitutionId() override;

    // Searches for the trimmed text when it has at least three characters;
    // the field's signals stay blocked meanwhile, so typing during the wait
    // starts no second search.
    virtual void institutionTextChanged(QLineEdit *edit, QString text);
    // The same search for a timer-driven caller; skipped when the text is the
    // one searched last (case ignored).
    virtual void timerCallback();
    virtual void changeModel(eCompleterModel kind, QString text, ErrResp &err);
    // True when the reply holds no "error" object and err reports no failure.
    virtual bool parseResponse(QString reply, const ErrResp &err);

protected:
    TallyoNimboManager *m_nimboManager;
    Controller *m_controller;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    MainWindow *m_mainWindow;
    QLineEdit *m_lineEdit = nullptr;
    QTimer *m_typingTimer;
    int m_errCode = -1;
    QString m_errDesc;
    ErrResp m_errResp;
    // Set once a search ran for the field's current text; a save clears it,
    // and searches first when the text changed without one.
    bool m_lookupDone = false;
};
