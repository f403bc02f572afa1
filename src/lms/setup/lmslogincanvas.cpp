/*
 * Logs a Canvas connection in through OAuth2 inside an embedded web view. The constructor loads
 * the authorisation page with a random state and starts a page-load watchdog. urlChanged watches
 * each address the view moves to for a code or error carrying that state. requestToken posts a
 * code to the token endpoint, and on_ReplyFinished parses the reply and passes the access token to
 * Login, which checks it with a temporary CanvasIntegrator, may store it, downloads the courses
 * and either hands the stored course to the caller's connector or opens a course picker. m_busy,
 * tokenReply and m_temporary mark work in flight, and the destructor and abortPending end that
 * work.
 */
#include "lmslogincanvas.h"
#include "ui_lmslogincanvas.h"

#include "lmsloginsupport.h"
#include "lmsselectcourse.h"

#include "lms/connectors/canvasintegrator.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"

#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>

namespace {

// Sent both in the authorisation query and in the token request body, so the two requests always
// carry the same redirect URI.
const QString RedirectUri = QStringLiteral("urn:ietf:wg:oauth:2.0:oob");
// Shared by every dialog and read only when the watchdog starts, so a change applies to later
// loads; the default is 90 * 1000 = 90000 ms.
std::atomic<int> s_pageLoadTimeOutMs{LmsLoginCanvas::Property_PageLoadTimeOut * 1000};

// Draws 16 bytes from the system generator and hex-encodes them, so the state is always 32
// characters.
QString randomState()
{
    QByteArray bytes(16, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

// Only the value is percent-encoded and the name is copied as is, so names must be URL-safe
// literals; formField("state", "a b") gives "state=a%20b".
QByteArray formField(const char *name, const QString &value)
{
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

// Asks Canvas for an authorisation code rather than a token in the redirect.
const QString LmsLoginCanvas::LOGIN_PARAMETER_RESPONSE_TYPE_VALUE = QStringLiteral("code");

LmsLoginCanvas::LmsLoginCanvas(TallyoSettings *settings, TallyoVariables *variables,
                               const AdminWizardConfig &connection, unsigned int wizardIndex, bool saveSelection,
                               LMSIntegrator *integrator, QWidget *parent)
    : LmsLoginDialog(parent)
    , ui(new Ui_LmsLoginCanvas)
    , variables(variables)
    , settings(settings)
    , integrator(integrator)
    , wizardConfig(connection)
    , wizardIndex(wizardIndex)
    , saveSelection(saveSelection)
    , m_state(randomState())
{
    ui->setupUi(this);
    networkManager = new QNetworkAccessManager(this);
    setFixedSize(size());
    // Owned by the dialog through its parent; all stored settings go through it.
    lmsConfig = new LMSConfig(QStringLiteral("./"), this);
    watchdogTimer = new QTimer(this);
    // One timeout per started load; the timer is restarted only here.
    watchdogTimer->setSingleShot(true);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Learning Management System"));

    // Only Cancel is wired, because the log-in starts when the web page redirects with a code, not
    // from a button.
    connect(ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &LmsLoginCanvas::cancelButtonClicked);
    connect(ui->lblResetToken, &QLabel::linkActivated, this, &LmsLoginCanvas::on_Reset_Token);
    connect(ui->webViewLogin, &QWebView::urlChanged, this, &LmsLoginCanvas::urlChanged);
    connect(watchdogTimer, &QTimer::timeout, this, &LmsLoginCanvas::webView_RequestTimeOut);
    connect(ui->webViewLogin, &QWebView::loadFinished, this, &LmsLoginCanvas::webView_PageLoadFinished);
    connect(ui->webViewLogin, &QWebView::iconChanged, this, &LmsLoginCanvas::webViewIconChanged);
    connect(ui->webViewLogin, &QWebView::linkClicked, this, &LmsLoginCanvas::webViewLinkClicked);
    connect(ui->webViewLogin, &QWebView::loadProgress, this, &LmsLoginCanvas::webViewLoadProgress);
    connect(ui->webViewLogin, &QWebView::loadStarted, this, &LmsLoginCanvas::webViewLoadStarted);
    connect(ui->webViewLogin, &QWebView::selectionChanged, this, &LmsLoginCanvas::webViewSelectionChanged);
    connect(ui->webViewLogin, &QWebView::statusBarMessage, this, &LmsLoginCanvas::webViewStatusBarMessage);
    connect(ui->webViewLogin, &QWebView::titleChanged, this, &LmsLoginCanvas::webViewTitleChanged);

    ui->lblResetToken->hide();
    // When the option is hidden the box is forced off, so Login's visible-and-checked test never
    // stores the token.
    ui->chkSaveCredentials->setChecked(lmsConfig->getAutoLogin());
    if (!lmsConfig->config_GetShowSavePasswordOptionSetting()) {
        ui->chkSaveCredentials->setChecked(false);
        ui->chkSaveCredentials->hide();
    }
    // With a blank URL nothing loads and the watchdog never starts, so the view stays empty.
    if (!wizardConfig.lmsURL.trimmed().isEmpty()) {
        ui->webViewLogin->load(QUrl(computeTargetURL(), QUrl::TolerantMode));
        watchdogTimer->start(s_pageLoadTimeOutMs.load());
    }
}

LmsLoginCanvas::~LmsLoginCanvas()
{
    // The view's page ends a load still running while the view is being
    // destroyed; that late "failed" must not reach the view again.
    ui->webViewLogin->disconnect(this);
    // Stopped before ui is deleted, so no timeout can write to a view that is gone.
    watchdogTimer->stop();
    if (m_temporary)
        m_temporary->abortSync(true);
    if (tokenReply) {
        // Disconnected first because abort() emits finished, which must not reach on_ReplyFinished
        // of a dialog being destroyed.
        tokenReply->disconnect(this);
        tokenReply->abort();
    }
    delete ui;
}

// Static, so it affects the watchdog of every dialog that starts a load afterwards.
void LmsLoginCanvas::setPageLoadTimeOutMs(int milliseconds)
{
    s_pageLoadTimeOutMs = milliseconds;
}

QString LmsLoginCanvas::clientId() const
{
    // The dialog's own key when custom keys are on, otherwise the global one; trimmed so stray
    // whitespace never enters a query.
    return (wizardConfig.useCustomKeys_Canvas ? wizardConfig.developerKey_Canvas
                                              : clsGlobalSettingsXml::getCanvasClientId())
        .trimmed();
}

QString LmsLoginCanvas::clientSecret() const
{
    // Chosen like clientId; it goes only into the token request body, never into the page address.
    return (wizardConfig.useCustomKeys_Canvas ? wizardConfig.developerSecret_Canvas
                                              : clsGlobalSettingsXml::getCanvasClientSecret())
        .trimmed();
}

QString LmsLoginCanvas::computeTargetURL()
{
    const QByteArray query = formField("client_id", clientId()) + '&'
        + formField("response_type", LOGIN_PARAMETER_RESPONSE_TYPE_VALUE) + '&'
        + formField("redirect_uri", RedirectUri) + '&' + formField("state", m_state);
    // The path is appended directly, so lmsURL is expected to end with a slash. Only this path is
    // logged; the query with the state stays out of the log.
    const QString path = wizardConfig.lmsURL + QStringLiteral("login/oauth2/auth");
    TYO7_DEBUG() << "targetURL=" << path;
    return path + QLatin1Char('?') + QString::fromLatin1(query);
}

QString LmsLoginCanvas::connectionInterruptedPage()
{
    // Both texts are HTML-escaped, so a translation containing < or & shows literally.
    return QStringLiteral("<html><body><h2><font face=\"Lucida Grande\">%1</font></h2> "
                          "<font face=\"Lucida Grande\"><p>%2</p></font> </body></html>")
        .arg(tr("Internet connection is interrupted.").toHtmlEscaped(),
             tr("Tallyo cannot communicate with Canvas. Please check your internet connection and try again.")
                 .toHtmlEscaped());
}

void LmsLoginCanvas::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Saved and restored around retranslateUi, so a checkbox hidden by the settings stays
        // hidden.
        const bool hidden = ui->chkSaveCredentials->isHidden();
        ui->retranslateUi(this);
        // Set again after retranslateUi so the form's own title does not replace it.
        setWindowTitle(tr("Learning Management System"));
        ui->chkSaveCredentials->setHidden(hidden);
    }
    QDialog::changeEvent(event);
}

void LmsLoginCanvas::abortPending()
{
    // What is still running for this log-in ends now and shows nothing
    // afterwards.
    watchdogTimer->stop();
    // tokenReply is not cleared here; on_ReplyFinished clears it when the aborted reply reports
    // finished.
    if (tokenReply)
        tokenReply->abort();
    if (m_temporary)
        m_temporary->abortSync(true);
}

void LmsLoginCanvas::on_Reset_Token(QString)
{
    // Clears the stored admin key for this connection; a failed write is reported only when the
    // wizard file exists.
    if (!lmsConfig->setAdminSsoKey(QString(), wizardIndex) && LmsLoginSupport::wizardFileExists())
        showWriteFailure();
}

void LmsLoginCanvas::showWriteFailure()
{
    LmsLoginSupport::showWizardWriteFailure(this, m_writeFailureShown);
}

void LmsLoginCanvas::showInformation(const QString &text)
{
    LmsLoginSupport::showBox(this, tr("Learning Management System"), text, QString(), true, true);
}

void LmsLoginCanvas::urlChanged(QUrl url)
{
    // The query carries the code: it stays out of the log.
    TYO7_DEBUG() << "urlChanged" << url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    // Once cancelled or finishing, later navigations are ignored.
    if (cancelled || m_finishing)
        return;
    const QUrlQuery query(url);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded).trimmed();
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded).trimmed();
    // Ordinary page navigations carry neither parameter and pass through untouched.
    if (code.isEmpty() && error.isEmpty())
        return;
    // Only the answer to this log-in's own request counts.
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state) {
        TYO7_DEBUG() << "urlChanged: an answer without this log-in's state is ignored";
        return;
    }
    if (!code.isEmpty()) {
        // m_busy stays set from requestToken until the reply is handled or Login ends, so a
        // repeated redirect cannot post a second exchange.
        if (m_busy) {
            TYO7_DEBUG() << "urlChanged: a log-in is already running";
            return;
        }
        requestToken(code);
        return;
    }
    TYO7_DEBUG() << "This is rejected access by the user: " << QStringLiteral("\"%1\"").arg(error);
    // Only access_denied ends the dialog; any other error is logged and the page stays for another
    // try.
    if (error != QLatin1String("access_denied"))
        return;
    // The message box runs its own event loop, during which the dialog can be destroyed or
    // cancelled.
    const QPointer<LmsLoginCanvas> self(this);
    showInformation(tr("Access denied request cancelled by user."));
    if (self && !cancelled)
        finish();
}

void LmsLoginCanvas::requestToken(const QString &code)
{
    m_busy = true;
    const QByteArray body = formField("client_id", clientId()) + '&' + formField("redirect_uri", RedirectUri)
        + '&' + formField("client_secret", clientSecret()) + '&' + formField("code", code);
    QNetworkRequest request(QUrl(wizardConfig.lmsURL + QStringLiteral("login/oauth2/token"), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    TYO7_DEBUG() << "token request to" << request.url().toString(QUrl::RemoveQuery);
    // A reply posted earlier is replaced here, and on_ReplyFinished then treats its finish as
    // stale.
    tokenReply = networkManager->post(request, body);
    connect(tokenReply, &QNetworkReply::finished, this, &LmsLoginCanvas::on_ReplyFinished);
}

void LmsLoginCanvas::on_ReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Every finished reply is released, including a stale one that goes no further.
    reply->deleteLater();
    if (reply != tokenReply)
        return;
    tokenReply = nullptr;
    if (cancelled || m_finishing)
        return;
    QByteArray bytes = reply->readAll();
    // Everything after the first zero byte is dropped, so a body such as {"access_token":"x"}
    // followed by a zero byte and junk still parses as the object.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // The reply holds the token: only its shape reaches the log.
    TYO7_DEBUG() << "token reply: status" << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
                 << "error" << int(reply->error()) << "members" << object.keys();
    // A reply that is not a JSON object, or has an empty or null token, only clears m_busy;
    // nothing is shown and the page stays open for another attempt.
    if (object.isEmpty() || object.value(QStringLiteral("access_token")).isNull()) {
        m_busy = false;
        return;
    }
    Login(object.value(QStringLiteral("access_token")).toString());
}

void LmsLoginCanvas::Login(QString token)
{
    // Set here too because Login can also be called directly with a token.
    m_busy = true;
    m_writeFailureShown = false;
    const QPointer<LmsLoginCanvas> self(this);
    // Checked after each step that may show a box or wait, so nothing more happens once the dialog
    // is gone or cancelled.
    const auto stillWanted = [&self, this] { return self && !cancelled; };
    if (!lmsConfig->setAutoLogin(ui->chkSaveCredentials->isChecked()) && LmsLoginSupport::wizardFileExists())
        showWriteFailure();
    if (!stillWanted())
        return;

    // The user name and password are cleared so only the token is tested; the token serves as both
    // the instructor key and the access token.
    auto *temporary = new CanvasIntegrator(nullptr, wizardConfig, wizardIndex, this);
    m_temporary = temporary;
    temporary->m_ssoKey.clear();
    temporary->m_userName.clear();
    temporary->m_password.clear();
    temporary->m_instructorSsoKey = token.trimmed();
    temporary->m_accessToken = token.trimmed();
    temporary->m_lmsUrl = wizardConfig.lmsURL;

    // When the dialog was destroyed, the temporary connector, being its child, went with it, so
    // end() touches nothing. Otherwise it frees the connector and clears m_busy so a new code can
    // start.
    const auto end = [&] {
        if (!self)
            return;
        m_temporary = nullptr;
        delete temporary;
        m_busy = false;
    };
    const QString answer = temporary->verifyCredentials();
    if (!stillWanted())
        return end();
    TYO7_DEBUG() << "Login: token check answered" << answer;
    // An empty answer means the token was accepted; any other text is shown to the user and the
    // attempt ends.
    if (!answer.trimmed().isEmpty()) {
        showInformation(answer);
        return end();
    }
    if (ui->chkSaveCredentials->isVisible() && ui->chkSaveCredentials->isChecked()) {
        // Each write is the left operand of &&, so all three run even after an earlier one fails,
        // and the failures are reported once. The stored credentials become the token alone.
        bool written = lmsConfig->setAdminSsoKey(token.trimmed(), wizardIndex);
        written = lmsConfig->setUsername(QString(), wizardIndex) && written;
        written = lmsConfig->setInstructorSSO(QString(), wizardIndex) && written;
        if (!written && LmsLoginSupport::wizardFileExists())
            showWriteFailure();
        if (!stillWanted())
            return end();
    }
    const QMap<QString, QString> courses = temporary->downloadCourseList();
    // An empty course list ends the attempt silently and leaves the dialog open.
    if (!stillWanted() || courses.isEmpty())
        return end();

    const QStringList parts =
        LmsLoginSupport::storedChoice(settings ? settings->getSelectedCourseMapForLms() : QString());
    if (integrator) {
        // parts.at(0) is the stored course ID; when the list lacks it, the user is told, and the
        // dialog still finishes without handing anything over.
        if (!courses.contains(parts.at(0))) {
            QMessageBox box(this);
            box.setWindowModality(Qt::WindowModal);
            box.setText(tr("Course not found in LMS"));
            box.setDetailedText(QStringLiteral("Previously selected course was not found in LMS"));
            box.exec();
            if (stillWanted())
                finish();
            return end();
        }
        if (!parts.at(0).trimmed().isEmpty()) {
            // The caller's connector gets the course, the wizard's admin key, and the token and
            // URL that the temporary connector has just proved.
            integrator->m_courseId = parts.at(0).trimmed();
            integrator->m_ssoKey = wizardConfig.adminSso;
            integrator->m_userName.clear();
            integrator->m_password.clear();
            integrator->m_instructorSsoKey.clear();
            integrator->m_accessToken = temporary->m_accessToken;
            integrator->m_lmsUrl = temporary->m_lmsUrl;
            finish();
        }
        return end();
    }
    // Without a caller's connector, the user picks the course and the picker's course, section,
    // logged-out and cancelled results become this dialog's.
    auto *picker = new LMSSelectCourse(settings, variables, courses, saveSelection, this);
    picker->exec();
    // When the dialog was destroyed while the picker ran, the picker, its child, went with it.
    if (!self)
        return;
    picker->close();
    courseSelected = picker->isCourseSelected(selectedCourse, selectedSection);
    if (picker->loggedOut)
        loggedOut = true;
    if (picker->cancelled)
        cancelled = true;
    delete picker;
    finish();
    end();
}

void LmsLoginCanvas::webView_RequestTimeOut()
{
    // Loads the page with an empty base URL, so urlChanged finds no code in it. The timer stop
    // matters when this is reached from a failed load.
    ui->webViewLogin->setHtml(connectionInterruptedPage(), QUrl());
    watchdogTimer->stop();
    TYO7_DEBUG() << "webView_RequestTimeOut" << connectionInterruptedPage();
}

void LmsLoginCanvas::webView_PageLoadFinished(bool ok)
{
    TYO7_DEBUG() << QStringLiteral("webView_PageLoadFinished(%1)").arg(ok ? 1 : 0);
    // A failed load is treated like a timeout and shows the same page.
    if (ok)
        watchdogTimer->stop();
    else
        webView_RequestTimeOut();
}

void LmsLoginCanvas::webViewIconChanged()
{
    // This handler and the ones below only write to the debug log.
    TYO7_DEBUG() << "webViewIconChanged";
}

void LmsLoginCanvas::webViewLoadProgress(int progress)
{
    TYO7_DEBUG() << "webViewLoadProgress" << progress;
}

void LmsLoginCanvas::webViewLoadStarted()
{
    TYO7_DEBUG() << "webViewLoadStarted";
}

void LmsLoginCanvas::webViewSelectionChanged()
{
    TYO7_DEBUG() << "webViewSelectionChanged";
}

void LmsLoginCanvas::webViewTitleChanged(const QString &title)
{
    TYO7_DEBUG() << "webViewTitleChanged" << title;
}

void LmsLoginCanvas::webViewLinkClicked(const QUrl &url)
{
    // Query and fragment are removed because they may hold the code or the state.
    TYO7_DEBUG() << "webViewLinkClicked" << url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void LmsLoginCanvas::webViewStatusBarMessage(const QString &text)
{
    // Status texts are the links hovered, which may carry a code.
    TYO7_DEBUG() << "webViewStatusBarMessage" << QUrl(text).toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
}
