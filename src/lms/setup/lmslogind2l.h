#pragma once

#include "lms/setup/lmslogindialog.h"
#include "roster/adminwizardconfig.h"

#include <QPointer>
#include <QString>

class D2LIntegrator;
class LMSIntegrator;
class TallyoSettings;
class TallyoVariables;
class Ui_LmsLoginD2L;

// Log-in to a Desire2Learn connection: the user logs in in the default
// browser, whose callback hands a temporary connector the user ID and key;
// then the caller's connector gets the stored course, or the user picks one.
// Callers run it with exec() and read `cancelled`, `loggedOut` and
// isCourseSelected(). Escape, the close box and Cancel also end a pending
// browser wait at once; nothing of that log-in runs afterwards.
class LmsLoginD2L final : public LmsLoginDialog
{
    Q_OBJECT
public:
    LmsLoginD2L(TallyoSettings *settings, TallyoVariables *variables, const AdminWizardConfig &config,
                unsigned int index, bool saveSelection, LMSIntegrator *integrator, QWidget *parent = nullptr);
    ~LmsLoginD2L() override;



private slots:
    void loginButtonClicked();

protected:
    void changeEvent(QEvent *event) override;
    void abortPending() override;

private:
    void retranslate();
    void fitToTexts();
    void showWriteFailure();

    Ui_LmsLoginD2L *ui = nullptr;
    TallyoSettings *settings = nullptr;
    TallyoVariables *variables = nullptr;
    LMSIntegrator *integrator = nullptr;
    AdminWizardConfig wizardConfig;
    unsigned int wizardIndex = 0;
    bool saveSelection = false;
    bool m_writeFailureShown = false;
    QPointer<D2LIntegrator> m_temporary;
};
