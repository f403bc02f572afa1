#include "loginfixture.h"

#include "lms/connectors/d2lintegrator.h"
#include "lms/setup/lmslogind2l.h"
#include "support/d2lbrowserstandin.h"
#include "support/d2ltestserver.h"
#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "support/modalscript.h"
#include "support/readonlyfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Returns a port the system reports free on the IPv4 loopback: listening on port 0 lets the system
// choose, and the probe closes it on return so the dialog can bind the same number.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Builds one enrollment item in the shape the test server hands out: an OrgUnit with id, code,
// name and a course-offering type, plus an Access block that is active and accessible.
QJsonObject enrollment(int id, const QString &code, const QString &name)
{
    const QString type = QStringLiteral("Course Offering");
    return QJsonObject{{"OrgUnit", QJsonObject{{"Id", id}, {"Code", code}, {"Name", name},
                                               {"Type", QJsonObject{{"Id", 3}, {"Code", type}, {"Name", type}}}}},
                       {"Access", QJsonObject{{"CanAccess", true}, {"IsActive", true}}}};
}

// Fixture whose server accepts one application and one user, logs the browser in as U7 and offers
// two courses, Biology (6606) listed before Art (5505).
struct D2LLogin : LoginFixture
{
    explicit D2LLogin(bool autoLogin = true)
    {
        server.addApplication(QStringLiteral("APPID"), QStringLiteral("appKey123"));
        server.addUser(QStringLiteral("U7"), QStringLiteral("key7+/="));
        server.setLoginUser(QStringLiteral("U7"), QStringLiteral("key7+/="));
        server.setEnrollments({enrollment(6606, "BIO-101", "Biology"), enrollment(5505, "ART", "Art")});
        // Kept rather than asserted so each test can still run its checks; the dialog fails
        // visibly if the server is not up.
        listening = server.listen();
        // Each fixture gets its own callback port so a port left busy by one test does not block
        // the next; the destructor puts back the default.
        D2LIntegrator::setCallbackPort(freePort());
        // Moodle comes first so the D2L entry sits at index 1, which dialog() passes. Every key is
        // stored base64-encoded, as the dialog reads it, and the second argument sets the
        // auto-login flag the dialog starts from.
        writeWizard(QStringLiteral(" <CMS Type=\"MOODLE\"/>\n"
                                   " <CMS Type=\"D2L\" URL=\"%1\" D2LUseCustomKeys=\"True\" D2LApplicationID=\"%2\" "
                                   "D2LApplicationKey=\"%3\" D2L_Userid=\"%4\" D2L_Userkey=\"%5\" "
                                   "D2LForceAPIVersion=\"1.2\"/>\n")
                        .arg(server.lmsAddress(), LMSConfig::base64_Encode("APPID"),
                             LMSConfig::base64_Encode("appKey123"), LMSConfig::base64_Encode("saved-id"),
                             LMSConfig::base64_Encode("saved-key")),
                    autoLogin);
    }
    ~D2LLogin() { D2LIntegrator::setCallbackPort(D2LIntegrator::iPort); }

    // Opens the dialog on connection 1, the D2L entry; saveSelection asks it to store the picked
    // course, and a non-null integrator receives a previously stored course instead of the picker.
    std::unique_ptr<LmsLoginD2L> dialog(bool saveSelection = false, LMSIntegrator *integrator = nullptr)
    {
        return std::make_unique<LmsLoginD2L>(&settings, nullptr, connection(1), 1u, saveSelection, integrator);
    }

    D2LTestServer server;
    D2LBrowserStandIn browser;
    bool listening = false;
};

// Scripts the log-in dialog: sets the save check box as asked, then presses Log In.
void logIn(ModalScript &script, bool save)
{
    script.onModal("LmsLoginD2L", [save](QWidget *d) {
        d->findChild<QCheckBox *>("chkSaveCredentials")->setChecked(save);
        clickLater(standardButton(d, QDialogButtonBox::Ok));
    });
}

} // namespace

TEST(LmsLoginD2LDialog, ConstructionWithAutoLogInOffForgetsTheSavedKeys)
{
    // With auto-login off the dialog clears the saved keys as it is built, so the file is read
    // back after construction and before any press.
    for (const bool autoLogin : {true, false}) {
        SCOPED_TRACE(autoLogin);
        D2LLogin fixture(autoLogin);
        auto dialog = fixture.dialog();
        dialog->show();
        EXPECT_EQ(dialog->findChild<QCheckBox *>("chkSaveCredentials")->isChecked(), autoLogin);
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(1, "D2L_Userid")), autoLogin ? "saved-id" : "");
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(1, "D2L_Userkey")), autoLogin ? "saved-key" : "");
        // 543 x 396 at the least, wider where the check box's text needs it
        // to be read whole; never resizable.
        EXPECT_GE(dialog->width(), 543);
        EXPECT_EQ(dialog->height(), 396);
        // Equal minimum and maximum sizes are how the dialog keeps its size fixed.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_EQ(dialog->windowTitle(), "Learning Management System");
        EXPECT_EQ(standardButton(dialog.get(), QDialogButtonBox::Ok)->text(), "Log In");
        EXPECT_TRUE(dialog->findChild<QLabel *>("lblMessage")->text().contains("NOTE:"));
    }
}

// Hiding the save option overrides an auto-login flag of True: the box is unchecked, and the
// log-in stores no keys even after a full callback.
TEST(LmsLoginD2LDialog, HiddenSaveOptionShowsTheShortTextAndStoresNothing)
{
    D2LLogin fixture(true);
    fixture.hideSaveOption();
    auto dialog = fixture.dialog();
    dialog->show();
    auto *box = dialog->findChild<QCheckBox *>("chkSaveCredentials");
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    auto *label = dialog->findChild<QLabel *>("lblMessage");
    // The short text is compared whole and must be plain text, so no markup in it is rendered.
    EXPECT_EQ(label->text(),
              "Open your default browser and log into D2L using your D2L credentials before clicking \"Login\" below.");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    ModalScript script;
    script.onModal("LMSSelectCourse", [](QWidget *p) { standardButton(p, QDialogButtonBox::Cancel)->click(); });
    // The dialog is shown but not exec'd, so the click runs the whole log-in, including the picker
    // the script cancels, before it returns.
    standardButton(dialog.get(), QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(fixture.storedFlag("AutoLogin"), "False");
    EXPECT_EQ(fixture.stored(1, "D2L_Userid"), "");
    EXPECT_EQ(fixture.stored(1, "D2L_Userkey"), "");
}

// Saved keys that cannot be forgotten (a read-only folder): the file keeps
// them and the write failure is shown once the dialog is up.
TEST(LmsLoginD2LDialog, SavedKeysThatCannotBeForgottenAreShown)
{
    // Auto-login off makes the constructor try to blank the saved keys; the read-only Resources
    // folder makes that write fail.
    D2LLogin fixture(false);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    ReadOnlyFolder readOnly(fixture.folder.filePath(QStringLiteral("Resources")));
    ASSERT_TRUE(readOnly.isReadOnly());
    auto dialog = fixture.dialog();
    dialog->show();
    // The error box comes after show(), so the test waits up to 5000 ms for the answerer to have
    // dismissed exactly one box.
    ASSERT_TRUE(waitFor([&answerer] { return answerer.answeredCount() == 1; }, 5000));
    EXPECT_TRUE(answerer.seenTexts().join(QLatin1Char('\n')).contains(QStringLiteral("LMS_Wizard.xml")));
    // The failed write leaves the saved key as it was.
    EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(1, "D2L_Userkey")), "saved-key");
}

TEST(LmsLoginD2LDialog, CallbackValuesReachTheFileAndThePicker)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save);
        D2LLogin fixture(true);
        // saveSelection is on, so the chosen course also lands in the settings.
        auto dialog = fixture.dialog(true);
        ModalScript script;
        logIn(script, save);
        QStringList shown;
        script.onModal("LMSSelectCourse", [&](QWidget *p) {
            auto *list = p->findChild<QListWidget *>("lstCourse");
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            // The picker lists Art before Biology although Biology was enrolled first, so row 1 is
            // Biology and the selection is "6606|Biology".
            list->setCurrentRow(1);
            standardButton(p, QDialogButtonBox::Ok)->click();
        });
        dialog->exec();
        ASSERT_TRUE(script.finished());
        // The saved credentials never shortened the log-in: the browser ran.
        EXPECT_TRUE(fixture.browser.openedUrl.isValid());
        EXPECT_EQ(shown, (QStringList{"Art", "Biology"}));
        EXPECT_EQ(fixture.storedFlag("AutoLogin"), save ? "True" : "False");
        // The stored keys come from the browser's callback (U7), never from the saved pair, and
        // only when the box was checked; otherwise both are blank.
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(1, "D2L_Userid")), save ? "U7" : "");
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(1, "D2L_Userkey")), save ? "key7+/=" : "");
        QString course, section;
        ASSERT_TRUE(dialog->isCourseSelected(course, section));
        EXPECT_EQ(course, "6606|Biology");
        EXPECT_EQ(fixture.settings.getSelectedCourseMapForLms(), "6606|Biology");
        EXPECT_FALSE(dialog->cancelled);
        EXPECT_FALSE(dialog->loggedOut);
    }
}

// The callback's keys cannot be written (the folder turned read-only while
// the instructor was in the browser): the instructor is told, and the log-in
// goes on with the keys in memory.
TEST(LmsLoginD2LDialog, CallbackKeysThatCannotBeKeptAreShownAndTheLogInGoesOn)
{
    D2LLogin fixture(true);
    fixture.browser.follow = false;
    auto dialog = fixture.dialog(true);
    // Made inside the timer, once the browser has opened, so the file can still be written up to
    // that point and fails only for the callback's keys.
    std::unique_ptr<ReadOnlyFolder> readOnly;
    QTcpSocket browser;
    QTimer callBack;
    callBack.setInterval(5);
    // Polls every 5 ms until the dialog has opened the browser, then stops so the callback is sent
    // once.
    QObject::connect(&callBack, &QTimer::timeout, [&] {
        if (!fixture.browser.openedUrl.isValid())
            return;
        callBack.stop();
        readOnly = std::make_unique<ReadOnlyFolder>(fixture.folder.filePath(QStringLiteral("Resources")));
        browser.connectToHost(QHostAddress::LocalHost, D2LIntegrator::callbackPort());
        // Only the request line is written; x_b is URL-encoded, so "key7%2B%2F%3D" arrives as
        // "key7+/=".
        browser.write("GET /secret?x_a=U7&x_b=key7%2B%2F%3D HTTP/1.1\r\n");
    });
    ModalScript script;
    // The timer starts only when the dialog is up and the check box is set, so the callback cannot
    // come before Log In is pressed.
    script.onModal("LmsLoginD2L", [&](QWidget *d) {
        d->findChild<QCheckBox *>("chkSaveCredentials")->setChecked(true);
        callBack.start();
        clickLater(standardButton(d, QDialogButtonBox::Ok));
    });
    QString text;
    // The box's main and informative texts are joined so the file name can be found in either.
    script.onModal("QMessageBox", [&](QWidget *w) {
        text = static_cast<QMessageBox *>(w)->text() + "\n" + static_cast<QMessageBox *>(w)->informativeText();
        static_cast<QMessageBox *>(w)->accept();
    });
    QStringList shown;
    script.onModal("LMSSelectCourse", [&](QWidget *p) {
        auto *list = p->findChild<QListWidget *>("lstCourse");
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        standardButton(p, QDialogButtonBox::Cancel)->click();
    });
    dialog->exec();
    ASSERT_TRUE(script.finished());
    // Fails if the callback never came, since the read-only folder is created only then.
    ASSERT_TRUE(readOnly && readOnly->isReadOnly());
    EXPECT_TRUE(text.contains(QStringLiteral("LMS_Wizard.xml"))) << text.toStdString();
    EXPECT_EQ(shown, (QStringList{"Art", "Biology"}));
    // The callback's keys were not written, so the file still holds the saved id.
    EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(1, "D2L_Userid")), "saved-id");
}

TEST(LmsLoginD2LDialog, TakenCallbackPortIsShownAndTheDialogStaysOpen)
{
    D2LLogin fixture(true);
    // Another program holds the IPv4 loopback, where the browser calls back.
    QTcpServer busy;
    // Bound on LocalHost only, the address the callback listens on, so the dialog's own listen on
    // that port fails.
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, D2LIntegrator::callbackPort()));
    auto dialog = fixture.dialog(true);
    ModalScript script;
    logIn(script, false);
    QString text;
    bool logInEnabled = false;
    script.onModal("QMessageBox", [&](QWidget *w) {
        text = static_cast<QMessageBox *>(w)->text();
        static_cast<QMessageBox *>(w)->accept();
    });
    // Registered after the handler from logIn, it answers the log-in dialog when it is back after
    // the error box: it records that Log In is enabled again, then cancels.
    script.onModal("LmsLoginD2L", [&](QWidget *d) {
        logInEnabled = standardButton(d, QDialogButtonBox::Ok)->isEnabled();
        clickLater(standardButton(d, QDialogButtonBox::Cancel));
    });
    dialog->exec();
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(text.contains(QString::number(D2LIntegrator::callbackPort()))) << text.toStdString();
    // The browser is never opened when the callback cannot listen.
    EXPECT_FALSE(fixture.browser.openedUrl.isValid());
    EXPECT_TRUE(logInEnabled);
    QString course, section;
    EXPECT_FALSE(dialog->isCourseSelected(course, section));
}

// A previously stored course skips the picker: if the server still lists it, its id and the
// callback's keys go to the caller's integrator; a blank or vanished course gives an untitled "not
// found" box and hands nothing.
TEST(LmsLoginD2LDialog, StoredCourseIsHandedToTheCallersConnector)
{
    struct Case
    {
        QString stored;
        bool handed;
        bool notFound;
    };
    const QList<Case> cases{{"6606|Biology", true, false}, {"", false, true}, {"7777|Gone", false, true}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.stored.toStdString());
        D2LLogin fixture;
        fixture.settings.setSelectedCourseMapForLms(each.stored);
        // The caller's own integrator, on the same D2L connection, whose fields the dialog fills.
        D2LIntegrator caller(nullptr, fixture.connection(1), 1);
        auto dialog = fixture.dialog(true, &caller);
        ModalScript script;
        logIn(script, true);
        QString text;
        if (each.notFound)
            script.onModal("QMessageBox", [&](QWidget *w) {
                text = static_cast<QMessageBox *>(w)->windowTitle() + "/" + static_cast<QMessageBox *>(w)->text() + "/"
                       + static_cast<QMessageBox *>(w)->informativeText();
                static_cast<QMessageBox *>(w)->accept();
            });
        dialog->exec();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(dialog->cancelled);
        // Fields stay empty when the course was not handed, so the dialog leaves the caller
        // untouched on a miss.
        EXPECT_EQ(caller.m_courseId, each.handed ? "6606" : "");
        EXPECT_EQ(caller.m_d2lUserId, each.handed ? "U7" : "");
        EXPECT_EQ(caller.m_d2lUserKey, each.handed ? "key7+/=" : "");
        if (each.notFound)
            EXPECT_EQ(text, "/Course not found in LMS/Previously selected course was not found in LMS");
    }
}

// Each way of ending while the dialog waits for the browser callback must return within 2000 ms,
// mark the dialog cancelled (unless it is deleted) and close the callback port.
TEST(LmsLoginD2LDialog, EscapeCloseBoxAndCancelDuringTheWaitEndAtOnce)
{
    enum class How { Escape, CloseBox, Cancel, Destroyed };
    for (const How how : {How::Escape, How::CloseBox, How::Cancel, How::Destroyed}) {
        SCOPED_TRACE(int(how));
        D2LLogin fixture;
        fixture.browser.follow = false;
        // Released to a raw pointer because the Destroyed case deletes the dialog from inside the
        // timer; the others delete it after exec.
        auto *dialog = fixture.dialog().release();
        // Becomes null once the dialog is deleted, which is how the Destroyed case checks it
        // really went.
        QPointer<LmsLoginD2L> alive(dialog);
        QElapsedTimer clock;
        QTimer end;
        end.setInterval(5);
        // Waits until the browser was opened, so each end comes during the wait and not before it;
        // the clock starts just before the end is made.
        QObject::connect(&end, &QTimer::timeout, [&] {
            if (!fixture.browser.openedUrl.isValid())
                return;
            end.stop();
            clock.start();
            switch (how) {
            case How::Escape:
                pressEscape(dialog);
                break;
            case How::CloseBox:
                dialog->close();
                break;
            case How::Cancel:
                standardButton(dialog, QDialogButtonBox::Cancel)->click();
                break;
            case How::Destroyed:
                delete dialog;
                break;
            }
        });
        if (how == How::Destroyed) {
            // The frame of the Log In press waits for the browser: it must unwind.
            dialog->show();
            end.start();
            // This click returns only once the waiting log-in has unwound after the delete inside
            // the timer.
            standardButton(dialog, QDialogButtonBox::Ok)->click();
            EXPECT_FALSE(alive);
        } else {
            ModalScript script;
            script.onModal("LmsLoginD2L", [&](QWidget *d) {
                end.start();
                clickLater(standardButton(d, QDialogButtonBox::Ok));
            });
            dialog->exec();
            EXPECT_TRUE(dialog->cancelled);
            EXPECT_FALSE(dialog->loggedOut);
            delete dialog;
        }
        // In the Destroyed case this also bounds how long the click took to return after the
        // delete.
        EXPECT_LT(clock.elapsed(), 2000);
        // The callback port is closed: a late browser finds nobody.
        QTcpSocket late;
        // Tried after the dialog is gone; a refused connection within 500 ms shows nothing is
        // listening on the callback port.
        late.connectToHost(QHostAddress::LocalHost, D2LIntegrator::callbackPort());
        EXPECT_FALSE(late.waitForConnected(500));
    }
}

TEST(LmsLoginD2LDialog, LateCallbackAndNoSecretInTheLog)
{
    D2LLogin fixture;
    fixture.browser.delayMs = 150;
    LogCapture log;
    auto dialog = fixture.dialog();
    ModalScript script;
    logIn(script, true);
    // Logging out from the picker ends the dialog with loggedOut set and cancelled clear.
    script.onModal("LMSSelectCourse", [](QWidget *p) { p->findChild<QPushButton *>("logOut")->click(); });
    dialog->exec();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(dialog->loggedOut);
    EXPECT_FALSE(dialog->cancelled);
    // Neither the callback key, the application key nor the saved key may appear in the log, plain
    // or, for the callback key, base64-encoded.
    for (const QString &secret : {QStringLiteral("key7+/="), QStringLiteral("appKey123"), QStringLiteral("saved-key"),
                                  LMSConfig::base64_Encode("key7+/=")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}
