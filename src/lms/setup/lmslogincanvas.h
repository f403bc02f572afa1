#pragma once

#include "lms/setup/lmslogindialog.h"
#include "roster/adminwizardconfig.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class CanvasIntegrator;
class LMSConfig;
class LMSIntegrator;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class TallyoSettings;
class TallyoVariables;
class Ui_LmsLoginCanvas;

// Log-in to a Canvas connection through Canvas's OAuth2 pages in an embedded
// web view: the authorisation code is exchanged for an access token, which a
// temporary connector checks before it downloads the course list. Then the
// caller's connector gets the stored course, or the user picks one. Callers
// run it with exec() and read `cancelled`, `loggedOut` and isCourseSelected();
// Escape and the close box count as Cancel, and once cancelled nothing more is
// shown, stored or handed over.
class LmsLoginCanvas final : public LmsLoginDialog
{
    Q_OBJECT
public:
    LmsLoginCanvas(TallyoSettings *settings, TallyoVariables *variables, const AdminWizardConfig &connection,
                   unsigned int wizardIndex, bool saveSelection, LMSIntegrator *integrator,
                   QWidget *parent = nullptr);
    ~LmsLoginCanvas() override;

    // The authorisation page's address, with this log-in's `state`.
    QString computeTargetURL();
    // Everything after a token has arrived.
    void Login(QString token);

    // The page-load watchdog; the default is Property_PageLoadTimeOut seconds.
    // Takes effect when it is started, so tests set it before the first load.
    static void setPageLoadTimeOutMs(int milliseconds);

    static const QString LOGIN_PARAMETER_RESPONSE_TYPE_VALUE;
    static const int Property_PageLoadTimeOut = 90;
    // The page shown when a page cannot be loaded.
    static QString connectionInterruptedPage();


private slots:
    void urlChanged(QUrl url);
    void on_ReplyFinished();
    void webView_RequestTimeOut();
    void webView_PageLoadFinished(bool ok);
    void webViewIconChanged();
    void webViewLoadProgress(int progress);
    void webViewLoadStarted();
    void webViewSelectionChanged();
    void webViewTitleChanged(const QString &title);
    void webViewLinkClicked(const QUrl &url);
    void webViewStatusBarMessage(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void abortPending() override;

private:
    // Connected by address: as a slot its name would make the form look for
    // a widget called "Reset" to connect it to.
    void on_Reset_Token(QString link);
    QString clientId() const;
    QString clientSecret() const;
    void requestToken(const QString &code);
    void showWriteFailure();
    void showInformation(const QString &text);

    Ui_LmsLoginCanvas *ui = nullptr;
    TallyoVariables *variables = nullptr;
    TallyoSettings *settings = nullptr;
    LMSIntegrator *integrator = nullptr;
    QNetworkAccessManager *networkManager = nullptr;
    QPointer<QNetworkReply> tokenReply;
    LMSConfig *lmsConfig = nullptr;
    AdminWizardConfig wizardConfig;
    unsigned int wizardIndex = 0;
    bool saveSelection = false;
    QTimer *watchdogTimer = nullptr;
    // Random per dialog; a code or error is taken only from a URL carrying it back.
    QString m_state;
    // A token request or Login is running; a further code is ignored.
    bool m_busy = false;
    bool m_writeFailureShown = false;
    QPointer<CanvasIntegrator> m_temporary;
};
