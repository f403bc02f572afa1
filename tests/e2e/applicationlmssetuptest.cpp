// The course settings' Gradebook and Roll Call tabs in the running
// application: each LMS connection of the administrator's file is chosen,
// its log-in runs against a local server, a course is picked and saved.
#include "applicationfixture.h"

#include "gradebook/window/gradebookwindow.h"
#include "lms/connectors/d2lintegrator.h"
#include "lms/setup/lmsregistrationpage.h"
#include "lms/setup/rollcallregistrationpage.h"
#include "mainwindow/settingswidget.h"
#include "platform/serialportenumerator.h"
#include "roster/lmsmanagement.h"
#include "support/canvastestserver.h"
#include "support/d2lbrowserstandin.h"
#include "support/d2ltestserver.h"
#include "support/lmspluginserver.h"
#include "support/lmstestcourses.h"
#include "support/logcapture.h"
#include "support/modalscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>
#include <QWebFrame>
#include <QWebView>

namespace {

const QString kCourse = QStringLiteral("Biology 101");

// Returns the Base64 text of the UTF-8 bytes, the form the wizard file below stores keys, IDs and
// credentials in; for example "teacher" becomes "dGVhY2hlcg==".
QString b64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Port 0 lets the system pick any free local port. The port is read while the probe listens, and
// the probe closes when it goes out of scope, so the port can be bound again by the caller.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Looks the button box up by its object name and queues the click with a zero-delay timer. The
// click then runs after the modal hook that called this has returned and the dialog's own event
// loop has turned.
void clickLater(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QAbstractButton *button = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

// Clicks the link of the Canvas authorisation page once it has loaded, as
// the user does, without blocking the modal step that asked for it.
void authorizeWhenLoaded(QWidget *dialog)
{
    // The timer is parented to the dialog, so it is deleted with the dialog even if the page never
    // loads.
    auto *view = dialog->findChild<QWebView *>(QStringLiteral("webViewLogin"));
    auto *poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, dialog, [view, poll] {
        // Polls every 20 ms until the page title shows the authorisation page. The poll stops
        // before clicking, so the link is clicked once.
        if (view->title() != QLatin1String("Authorize"))
            return;
        poll->stop();
        // The link lives inside the web page, not in a Qt widget, so it is clicked through the
        // page's own script.
        view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.getElementById('authorize').click();"));
    });
    poll->start(20);
}

class ApplicationLmsSetupTest : public ApplicationFixture
{
protected:
    // Order matters: the servers must listen before the wizard file is written, because their
    // addresses go into it. The callback port and both files must be in place before
    // startApplication, which reads them.
    void SetUp() override
    {
        prepareFolder();
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("none.tty")).toUtf8());
        // A static flag keeps its value across tests in one process, so it is reset before each
        // start.
        clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
        startServers();
        // Each test gets a fresh callback port, set before the application starts.
        D2LIntegrator::setCallbackPort(freePort());
        folder.writeFile(QStringLiteral("Resources/Config.xml"),
                         "<Config ShowCourseID=\"True|:\" ShowPublishedCoursesOnly=\"True\" "
                         "ShowSavePasswordOption=\"True\"/>");
        // Automatic log-in and saved Moodle credentials go together. m_autoLogin is set by a
        // subclass constructor, which runs before SetUp.
        writeWizard(m_autoLogin, m_autoLogin);
        startApplication();
        passLanguageChoice();
        // The settings act on the open course, so one is created before any test opens them.
        createCourse(kCourse);
    }
    void TearDown() override
    {
        // The application is destroyed first, so the checks below see what its shutdown freed.
        application.reset();
        // The application frees the page's roster manager as it goes.
        EXPECT_EQ(LMSRegistrationPage::LMSmanager, nullptr);
        EXPECT_EQ(LMSManagement::getCurrentPointer(), nullptr);
        // Restores the default port, so a later test in the same process does not inherit this
        // one's.
        D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    }

    void startServers()
    {
        // The Blackboard, Moodle and Sakai entries all point at this one server. The secrets
        // contain & and +, which form encoding treats specially.
        ASSERT_TRUE(plugin.listen());
        plugin.addPasswordAccount("teacher", "pass&+word");
        plugin.addSsoAccount("ssoteacher", "inst key");
        plugin.setSharedSsoKey("shared key");
        plugin.addCourse("_12_1", "Biology 101");
        plugin.addCourse("_13_1", "Chemistry");
        canvas.setToken("canvas-token");
        canvas.setAuthorizationCode("code&+1");
        canvas.setCourses({canvasBiologyCourse()});
        ASSERT_TRUE(canvas.listen());
        d2l.addApplication("APPID", "appKey123");
        d2l.addUser("U7", "userKey7");
        d2l.setLoginUser("U7", "userKey7");
        d2l.setEnrollments({d2lBiologyEnrollment()});
        ASSERT_TRUE(d2l.listen());
    }

    // Five connections; with `saved` the Moodle one keeps its credentials.
    void writeWizard(bool autoLogin, bool saved)
    {
        // The order of the CMS elements fixes the connection combo box's order, so indices 0 to 4
        // mean Blackboard, Moodle, Sakai, Canvas and Desire2Learn; the test cases rely on this.
        QString xml = QStringLiteral("<LMSWizard>\n <CmsInfo AutoLogin=\"%1\" HideShowSavePasswordOption=\"False\"/>\n")
                          .arg(autoLogin ? "True" : "False");
        xml += QStringLiteral(" <CMS Type=\"BB\" URL=\"%1\" Desc=\"Blackboard\" ssoKey=\"%2\"/>\n")
                   .arg(plugin.lmsAddress(), b64("shared key"));
        // Without `saved`, %2 is replaced by an empty string, so the Moodle element has no
        // credential attributes.
        xml += QStringLiteral(" <CMS Type=\"MOODLE\" URL=\"%1\" Desc=\"Moodle\" %2/>\n")
                   .arg(plugin.lmsAddress(),
                        saved ? QStringLiteral("UserName=\"%1\" Pwd=\"%2\"").arg(b64("teacher"), b64("pass&+word"))
                              : QString());
        xml += QStringLiteral(" <CMS Type=\"SAKAI\" URL=\"%1\" Desc=\"Sakai\"/>\n").arg(plugin.lmsAddress());
        xml += QStringLiteral(" <CMS Type=\"CANVAS\" URL=\"%1\" Desc=\"Canvas\"/>\n").arg(canvas.lmsAddress());
        xml += QStringLiteral(" <CMS Type=\"D2L\" URL=\"%1\" Desc=\"Desire2Learn\" D2LUseCustomKeys=\"True\" "
                              "D2LApplicationID=\"%2\" D2LApplicationKey=\"%3\" D2LForceAPIVersion=\"1.2\"/>\n")
                   .arg(d2l.lmsAddress(), b64("APPID"), b64("appKey123"));
        folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"), (xml + QStringLiteral("</LMSWizard>\n")).toUtf8());
    }

public:
    SettingsWidget *dialog() const { return application->settingsWidget(); }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return dialog()->findChild<T *>(QLatin1String(name));
    }

    // Opens the course settings from the main window and runs `steps` on
    // them once shown; the steps end with Save or close the dialog.
    // `dialogs` queues what the steps open, in order.
    void withSettings(const std::function<void()> &steps, const std::function<void()> &dialogs = {})
    {
        script.onModal("SettingsWidget", [steps](QWidget *) { QTimer::singleShot(0, steps); });
        if (dialogs)
            dialogs();
        actions->action(ActionList::ActionCourseSettings)->trigger();
        // Waits first for every registered hook to have run, then for the dialog to be hidden, so
        // a test's checks see the saved file.
        ASSERT_TRUE(waitFor([this] { return script.finished(); }, BaseTimeoutMs));
        ASSERT_TRUE(waitFor([this] { return !dialog()->isVisible(); }, BaseTimeoutMs));
    }
    // The Gradebook page is made current before the index is set, so the connection combo box acts
    // on a shown page.
    void chooseConnection(int index)
    {
        child<QTabWidget>("")->setCurrentWidget(dialog()->gradebookPage());
        child<QComboBox>("lmsAdminWizardDescription")->setCurrentIndex(index);
    }
    // Finds the button by its visible text and returns nullptr if there is none.
    QPushButton *saveButton() const
    {
        for (QPushButton *button : dialog()->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Save"))
                return button;
        return nullptr;
    }
    // The picker's entry chosen, as the instructor clicks it.
    void pickCourse(const QString &entry)
    {
        script.onModal("LMSSelectCourse", [entry](QWidget *picker) {
            auto *list = picker->findChild<QListWidget *>(QStringLiteral("lstCourse"));
            const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            clickLater(picker, found.isEmpty() ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
        });
    }
    // `secretField` is the object name of the secret's line edit: txtPassword for password
    // accounts, txtSSOkey for the SSO key.
    void logInWith(const QString &user, const char *secretField, const QString &secret)
    {
        script.onModal("LMSLogin", [user, secretField, secret](QWidget *login) {
            login->findChild<QLineEdit *>(QStringLiteral("txtUsername"))->setText(user);
            login->findChild<QLineEdit *>(QLatin1String(secretField))->setText(secret);
            clickLater(login, QDialogButtonBox::Ok);
        });
    }
    // Each line of the settings file reads "key","value". The marker covers the key and the
    // opening quote of the value. mid() drops the marker, and chopped() drops the closing quote,
    // plus \r on CRLF lines. For example, "CMS","BB" yields BB. The two fallback strings can never
    // equal an expected value.
    QString configValue(const QString &key) const
    {
        QFile file(application->settings()->configFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<no config.csv>");
        const QString marker = QStringLiteral("\"%1\",\"").arg(key);
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(marker))
                return line.mid(marker.size()).chopped(line.endsWith(QLatin1Char('\r')) ? 2 : 1);
        }
        return QStringLiteral("<missing>");
    }

    // The administrator's file has automatic log-in on, and saved credentials
    // for Moodle; read when the application starts.
    bool m_autoLogin = false;
    LmsPluginServer plugin;
    CanvasTestServer canvas;
    D2LTestServer d2l;
    D2LBrowserStandIn browser;
    ModalScript script;
};

// All five cases run in one application, one after another, so each case changes settings saved by
// the case before it.
TEST_F(ApplicationLmsSetupTest, EachConnectionLogsInPicksACourseAndSavesIt)
{
    struct Case {
        const char *name;
        int index;
        std::function<void(ApplicationLmsSetupTest &)> logIn;
        QString entry;
        QString type;
        QString course;
        QString section;
    };
    // The Canvas log-in has no fields: the hook clicks the authorisation link in the page. The D2L
    // log-in dialog only needs OK.
    const Case cases[] = {
        {"Blackboard", 0, [](ApplicationLmsSetupTest &t) { t.logInWith("ssoteacher", "txtSSOkey", "inst key"); },
         "Biology 101", "BB", "_12_1|Biology 101", ""},
        {"Moodle", 1, [](ApplicationLmsSetupTest &t) { t.logInWith("teacher", "txtPassword", "pass&+word"); },
         "_13_1:Chemistry", "MOODLE", "_13_1|_13_1:Chemistry", ""},
        {"Sakai", 2, [](ApplicationLmsSetupTest &t) { t.logInWith("teacher", "txtPassword", "pass&+word"); },
         "_12_1:Biology 101", "SAKAI", "_12_1|_12_1:Biology 101", ""},
        {"Canvas", 3,
         [](ApplicationLmsSetupTest &t) { t.script.onModal("LmsLoginCanvas", [](QWidget *d) { authorizeWhenLoaded(d); }); },
         "BIO1 : Biology - Lab A", "CANVAS", "11|BIO1 : Biology - Lab A", "22"},
        {"Desire2Learn", 4,
         [](ApplicationLmsSetupTest &t) {
             t.script.onModal("LmsLoginD2L", [](QWidget *d) { clickLater(d, QDialogButtonBox::Ok); });
         },
         "BIO-101 : Biology", "D2L", "6606|BIO-101 : Biology", ""},
    };
    // Captures the log over every case; it is checked once at the end.
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        withSettings(
            [this, &c] {
                chooseConnection(c.index);
                // Choosing the course opens the log-in and picker dialogs modally, so Save is
                // clicked only after they have closed.
                child<QPushButton>("selectCourse")->click();
                saveButton()->click();
            },
            [this, &c] {
                // Hooks are registered in the order the dialogs open: log-in, then the course
                // picker, then the roster-file prompt.
                c.logIn(*this);
                pickCourse(c.entry);
                // Each new type asks for its roster file, which the course lacks.
                script.pressButton(QDialogButtonBox::Ok);
            });
        EXPECT_EQ(configValue(QStringLiteral("CMS")), c.type);
        EXPECT_EQ(configValue(QStringLiteral("LMSAdminWizardIndex")), QString::number(c.index));
        // The saved course is the course id, a bar, then the picker text; for Moodle this is
        // "_13_1|_13_1:Chemistry". Only Canvas saves a section.
        EXPECT_EQ(configValue(QStringLiteral("SelectedCourseMapForLMS")), c.course);
        EXPECT_EQ(configValue(QStringLiteral("SelectedSectionMapForLMS")), c.section);

        QString shown;
        withSettings([this, &shown] {
            shown = child<QLabel>("lblCourseSelected")->text();
            // Closes without saving, so the second opening changes nothing.
            dialog()->hideSettingsWindow();
        });
        // The label shows the part after the bar; for Moodle this is "_13_1:Chemistry".
        EXPECT_EQ(shown, c.course.section(QLatin1Char('|'), 1));
    }
    // Shows that the Canvas log-in went through to the token request.
    EXPECT_FALSE(canvas.requestsTo(QStringLiteral("/login/oauth2/token")).isEmpty());
    EXPECT_TRUE(browser.finished);
    // No secret may appear in any captured log line, including the shared SSO key that is only
    // sent, never typed.
    for (const QString &line : log.messages()) {
        for (const char *secret : {"pass&+word", "inst key", "shared key", "canvas-token", "code&+1", "userKey7"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}

class ApplicationLmsAutoLoginTest : public ApplicationLmsSetupTest
{
protected:
    // Runs before SetUp, so the wizard file gets AutoLogin True and the saved Moodle credentials.
    ApplicationLmsAutoLoginTest() { m_autoLogin = true; }
};

TEST_F(ApplicationLmsAutoLoginTest, SavedCredentialsGoStraightToThePicker)
{
    // No log-in hook is registered: with saved credentials and automatic log-in, the picker is the
    // first dialog that opens.
    withSettings(
        [this] {
            chooseConnection(1);
            child<QPushButton>("selectCourse")->click();
            saveButton()->click();
        },
        [this] {
            pickCourse(QStringLiteral("_12_1:Biology 101"));
            script.pressButton(QDialogButtonBox::Ok);
        });
    EXPECT_EQ(configValue(QStringLiteral("SelectedCourseMapForLMS")), QStringLiteral("_12_1|_12_1:Biology 101"));
    EXPECT_EQ(configValue(QStringLiteral("CMS")), QStringLiteral("MOODLE"));
}

TEST_F(ApplicationLmsSetupTest, RollCallValuesReachTheCourseSettingsFile)
{
    withSettings(
        [this] {
            // Only the Roll Call page is changed, but Save also runs the Gradebook page, hence the
            // single OK below.
            child<QTabWidget>("")->setCurrentWidget(dialog()->rollCallPage());
            child<QRadioButton>("studentID")->setChecked(true);
            child<QLineEdit>("seconds")->setText(QStringLiteral("75"));
            child<QRadioButton>("dropStudent")->setChecked(true);
            saveButton()->click();
        },
        // The Gradebook page saves first: the first connection's roster is missing.
        [this] { script.pressButton(QDialogButtonBox::Ok); });
    // The radio choices are saved as the words ID and Drop, and the seconds as typed.
    EXPECT_EQ(configValue(QStringLiteral("CLASSREGISTRATIONDetails")), QStringLiteral("ID"));
    EXPECT_EQ(configValue(QStringLiteral("CLASSREGISTRATIONSeconds")), QStringLiteral("75"));
    EXPECT_EQ(configValue(QStringLiteral("CLASSREGISTRATIONStudents")), QStringLiteral("Drop"));
}

TEST_F(ApplicationLmsSetupTest, GradebookSettingsOpensTheDialogAtTheGradebookTab)
{
    // Rewrites the wizard after start-up with a single Moodle entry that has ShowSetupWarning set.
    folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                     "<LMSWizard><CmsInfo AutoLogin=\"True\"/><CMS Type=\"MOODLE\" URL=\"https://x.example.edu\" "
                     "Desc=\"Moodle\" ShowSetupWarning=\"True\"/></LMSWizard>");
    application->settings()->setLMS(6);
    // Presses the message box's "Gradebook Settings" button; the click is queued so the box's own
    // loop is running when it fires.
    script.onModal("QMessageBox", [](QWidget *box) {
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->text() == QLatin1String("Gradebook Settings"))
                QTimer::singleShot(0, button, &QAbstractButton::click);
    });
    QWidget *current = nullptr;
    // Records which tab is current when the dialog appears, then hides it without saving.
    script.onModal("SettingsWidget", [this, &current](QWidget *) {
        current = child<QTabWidget>("")->currentWidget();
        QTimer::singleShot(0, dialog(), &SettingsWidget::hideSettingsWindow);
    });
    // Queued so the sync runs inside the event loop that waitFor spins, where the modal hooks can
    // answer.
    QTimer::singleShot(0, application->gradebookWindow(), [this] { application->gradebookWindow()->doLmsSyncAndCheck(); });
    ASSERT_TRUE(waitFor([this] { return script.finished(); }, BaseTimeoutMs));
    EXPECT_EQ(current, dialog()->gradebookPage());
}

} // namespace
