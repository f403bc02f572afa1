/*
 * Drives the Select Course flow of the Gradebook page against three local servers: a plug-in
 * server with a password account, an SSO account and two courses, a Canvas server with a token and
 * one course, and a D2L server with one application, user and enrollment. Each test writes a
 * wizard file whose credentials are base64 text, builds the page, queues answers for the modal
 * dialogs it expects through ModalScript, then presses Select Course or calls doAutoLogin. The
 * checks cover the course label, the picker's entries, which log-in dialogs appeared, the requests
 * the servers received and what saveSettings writes. The course settings stay at "OLD|Old Course"
 * until a save, and no saved secret may reach the log.
 */
#include "lmspagefixture.h"

#include "support/canvastestserver.h"
#include "support/d2ltestserver.h"
#include "support/lmspluginserver.h"
#include "support/lmstestcourses.h"
#include "support/logcapture.h"
#include "support/modalscript.h"
#include "support/waitfor.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

using namespace lmspagetest;

namespace {

// Credentials in the wizard are stored as base64 of their UTF-8 bytes, so this encodes them the
// same way.
QString b64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// How the picker of a log-in is left.
enum class Picker { Pick, Escape, LogOut, Cancel };

class CourseSelectionTest : public LmsPageFixture
{
protected:
    CourseSelectionTest()
    {
        m_folder.writeFile(QStringLiteral("Resources/Config.xml"),
                           "<Config ShowCourseID=\"True|:\" ShowPublishedCoursesOnly=\"True\" "
                           "ShowSavePasswordOption=\"True\"/>");
        // Servers listen before any connection reads lmsAddress(), since each connection embeds
        // that address.
        EXPECT_TRUE(plugin.listen());
        plugin.addPasswordAccount("teacher", "pass&+word");
        plugin.addSsoAccount("ssoteacher", "inst key");
        plugin.setSharedSsoKey("shared key");
        plugin.addCourse("_12_1", "Biology 101");
        plugin.addCourse("_13_1", "Chemistry");
        EXPECT_TRUE(canvas.listen());
        canvas.setToken("canvas-token");
        canvas.setCourses({canvasBiologyCourse()});
        d2l.addApplication("APPID", "appKey123");
        d2l.addUser("U1", "userKey");
        d2l.setEnrollments({d2lBiologyEnrollment()});
        EXPECT_TRUE(d2l.listen());
        // A prior course map, so tests can show selection alone leaves it unchanged.
        settings.setSelectedCourseMapForLms(QStringLiteral("OLD|Old Course"));
    }

    Connection blackboardSso(const QString &instKey = QStringLiteral("inst key")) const
    {
        // Order matters: ssoKey sits at index 3 and instSSOKey is last, which the tests rely on
        // when removing or replacing them.
        return {{"Type", "BB"}, {"URL", plugin.lmsAddress()}, {"Desc", "Blackboard"},
                {"ssoKey", b64("shared key")}, {"UserName", b64("ssoteacher")}, {"instSSOKey", b64(instKey)}};
    }
    Connection plugIn(const QString &type, const QString &password = QStringLiteral("pass&+word")) const
    {
        // UserName sits at index 3, which the missing-user case removes.
        return {{"Type", type}, {"URL", plugin.lmsAddress()}, {"Desc", type}, {"UserName", b64("teacher")},
                {"Pwd", b64(password)}};
    }
    Connection canvasConnection(const QString &token = QStringLiteral("canvas-token")) const
    {
        // The token is the last attribute, so removeLast drops it.
        return {{"Type", "CANVAS"}, {"URL", canvas.lmsAddress()}, {"Desc", "Canvas"}, {"ssoKey", b64(token)}};
    }
    Connection d2lConnection() const
    {
        // D2L_Userkey is last, so removeLast yields a connection without the user key.
        return {{"Type", "D2L"},
                {"URL", d2l.lmsAddress()},
                {"Desc", "Desire2Learn"},
                {"D2LUseCustomKeys", "True"},
                {"D2LApplicationID", b64("APPID")},
                {"D2LApplicationKey", b64("appKey123")},
                {"D2LForceAPIVersion", "1.2"},
                {"D2L_Userid", b64("U1")},
                {"D2L_Userkey", b64("userKey")}};
    }

    // Answers the next course picker.
    void leavePicker(Picker how, const QString &course = QString())
    {
        script.onModal("LMSSelectCourse", [this, how, course](QWidget *dialog) {
            // Every entry is recorded before acting, so a failed pick can report what was offered
            // and tests can check the list.
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstCourse"));
            for (int i = 0; list && i < list->count(); ++i)
                pickerEntries << list->item(i)->text();
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            switch (how) {
            case Picker::Pick: {
                const QList<QListWidgetItem *> found = list->findItems(course, Qt::MatchExactly);
                EXPECT_FALSE(found.isEmpty()) << course.toStdString() << " among "
                                              << pickerEntries.join(QLatin1Char('|')).toStdString();
                // An absent course still cancels the picker, so the modal closes and the test
                // reports the failure rather than hanging.
                if (found.isEmpty()) {
                    buttons->button(QDialogButtonBox::Cancel)->click();
                    break;
                }
                list->setCurrentItem(found.first());
                buttons->button(QDialogButtonBox::Ok)->click();
                break;
            }
            case Picker::Escape:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            case Picker::LogOut:
                dialog->findChild<QPushButton *>(QStringLiteral("logOut"))->click();
                break;
            case Picker::Cancel:
                buttons->button(QDialogButtonBox::Cancel)->click();
                break;
            }
        });
    }
    // Records and dismisses the next log-in dialog of that class.
    void dismissLogin(const char *className)
    {
        script.onModal(className, [this](QWidget *dialog) {
            // The class name is recorded so tests can count how many log-in dialogs appeared.
            loginDialogs << QString::fromLatin1(dialog->metaObject()->className());
            static_cast<QDialog *>(dialog)->reject();
        });
    }
    void selectCourse()
    {
        auto *button = child<QPushButton>("selectCourse");
        // The button must be enabled both before the click and after the whole modal sequence
        // ends.
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_TRUE(button->isEnabled());
    }

    LmsPluginServer plugin;
    CanvasTestServer canvas;
    D2LTestServer d2l;
    ModalScript script;
    QStringList pickerEntries;
    QStringList loginDialogs;
};

// How one press of Select Course ends, by the automatic log-in's outcome.
TEST_F(CourseSelectionTest, SelectCourseEndsAsTheAutomaticLogInDecides)
{
    struct Case {
        const char *name;
        bool autoLogin;
        Connection connection;
        int picker; // -1 none
        bool refusal;
        bool loginDialog;
        QString shown;
    };
    // E.g. "credentials refused": automatic log-in on, wrong password, so a refusal box is
    // answered with Ok, then one LMSLogin dialog is dismissed and the label stays "Old Course".
    const Case cases[] = {
        {"automatic log-in off", false, plugIn("MOODLE"), -1, false, true, "Old Course"},
        {"no saved password", true, plugIn("MOODLE", QString()), -1, false, true, "Old Course"},
        {"credentials refused", true, plugIn("MOODLE", "wrong"), -1, true, true, "Old Course"},
        {"course picked", true, plugIn("MOODLE"), int(Picker::Pick), false, false, "_12_1:Biology 101"},
        {"picker escaped", true, plugIn("SAKAI"), int(Picker::Escape), false, false, "Old Course"},
        {"log out in picker", true, plugIn("SAKAI"), int(Picker::LogOut), false, true, "Old Course"},
        {"cancel in picker", true, blackboardSso(), int(Picker::Cancel), false, false, "Old Course"},
    };
    for (const Case &c : cases) {
        writeWizard({c.connection}, c.autoLogin);
        build();
        loginDialogs.clear();
        // Queued before the click, since the message box and dialogs open while selectCourse runs.
        if (c.refusal)
            script.pressButton(QDialogButtonBox::Ok);
        if (c.picker >= 0)
            leavePicker(Picker(c.picker), QStringLiteral("_12_1:Biology 101"));
        if (c.loginDialog)
            dismissLogin("LMSLogin");
        selectCourse();
        // finished() confirms every queued modal actually appeared.
        EXPECT_TRUE(script.finished()) << c.name;
        EXPECT_EQ(loginDialogs.size(), c.loginDialog ? 1 : 0) << c.name;
        EXPECT_EQ(courseLabel()->text(), c.shown) << c.name;
        if (c.refusal) {
            ASSERT_FALSE(script.seenTexts().isEmpty());
            // The last message seen begins with the window title line and a newline.
            EXPECT_TRUE(script.seenTexts().last().startsWith(QStringLiteral("Learning Management System\n")));
        }
        // Nothing reaches the course settings before the page is saved.
        EXPECT_EQ(settings.getSelectedCourseMapForLms(), QStringLiteral("OLD|Old Course")) << c.name;
    }
}

// Each routine logs in with what the connection saved and lists the courses.
TEST_F(CourseSelectionTest, EachLmsRoutineLogsInWithTheSavedCredentials)
{
    struct Case {
        const char *name;
        Connection connection;
        QString pick;
        QString course;
        QString section;
    };
    // Course maps are id|label, e.g. the Moodle pick "_13_1:Chemistry" saves
    // "_13_1|_13_1:Chemistry"; only Canvas also saves a section, "22".
    const Case cases[] = {
        {"Blackboard with SSO key", blackboardSso(), "Biology 101", "_12_1|Biology 101", ""},
        {"Moodle", plugIn("MOODLE"), "_13_1:Chemistry", "_13_1|_13_1:Chemistry", ""},
        {"Sakai", plugIn("SAKAI"), "_12_1:Biology 101", "_12_1|_12_1:Biology 101", ""},
        {"Canvas", canvasConnection(), "BIO1 : Biology - Lab A", "11|BIO1 : Biology - Lab A", "22"},
        {"Desire2Learn", d2lConnection(), "BIO-101 : Biology", "6606|BIO-101 : Biology", ""},
    };
    // Captures log output for the whole loop so the secret scan below covers every routine.
    LogCapture log;
    for (const Case &c : cases) {
        writeWizard({c.connection}, true);
        build();
        pickerEntries.clear();
        leavePicker(Picker::Pick, c.pick);
        selectCourse();
        EXPECT_TRUE(script.finished()) << c.name;
        EXPECT_TRUE(pickerEntries.contains(c.pick)) << c.name;
        // The page keeps the choice until its save writes it.
        writeRosterFile();
        ASSERT_TRUE(page->saveSettings(false));
        EXPECT_EQ(settings.getSelectedCourseMapForLms(), c.course) << c.name;
        EXPECT_EQ(settings.getSelectedSectionMapForLms(), c.section) << c.name;
        // section(..., 1) keeps the text after the first '|', so "11|BIO1 : Biology - Lab A" shows
        // "BIO1 : Biology - Lab A".
        EXPECT_EQ(courseLabel()->text(), c.course.section(QLatin1Char('|'), 1)) << c.name;
    }
    EXPECT_FALSE(canvas.requestsTo(QStringLiteral("/api/v1/courses")).isEmpty());
    // None of the plain secrets from the connections may appear in any captured log line.
    for (const QString &line : log.messages()) {
        for (const char *secret : {"pass&+word", "inst key", "shared key", "canvas-token", "userKey"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}

TEST_F(CourseSelectionTest, RoutinesNeedEverySavedValueAndGiveFalseWithoutOne)
{
    struct Case {
        const char *name;
        Connection connection;
    };
    Connection noInstKey = blackboardSso();
    // Each variant drops exactly one required value: the instructor key, UserName at index 3, the
    // token, or the D2L user key.
    noInstKey.removeLast();
    Connection noUser = plugIn("SAKAI");
    noUser.removeAt(3);
    Connection noToken = canvasConnection();
    noToken.removeLast();
    Connection noD2LKey = d2lConnection();
    noD2LKey.removeLast();
    Connection angel{{"Type", "ANGEL"}, {"URL", plugin.lmsAddress()}, {"Desc", "Angel"}};
    const Case cases[] = {
        {"SSO key without instructor key", noInstKey}, {"no user name", noUser}, {"no token", noToken},
        {"no user key", noD2LKey},                     {"ANGEL", angel},
    };
    for (const Case &c : cases) {
        writeWizard({c.connection}, true);
        build();
        plugin.clearOverrides();
        // Request counts before and after show the routine returned false without contacting the
        // plug-in or Canvas server.
        const int before = plugin.requests().size() + canvas.requests().size();
        EXPECT_FALSE(page->doAutoLogin()) << c.name;
        EXPECT_EQ(plugin.requests().size() + canvas.requests().size(), before) << c.name;
    }
    // An SSO key of blanks counts as present: the instructor key is used.
    Connection blanks = blackboardSso();
    // Index 3 is ssoKey; blanks still count as a key, so a request is made, the refusal box
    // appears and is answered with Ok.
    blanks[3].second = b64(QStringLiteral("  "));
    writeWizard({blanks}, true);
    build();
    script.pressButton(QDialogButtonBox::Ok);
    EXPECT_FALSE(page->doAutoLogin());
    EXPECT_TRUE(script.finished());
}

TEST_F(CourseSelectionTest, UnknownTypeRunsTheBlackboardRoutineAndOpensNoLogInDialog)
{
    // The wrong password makes the plug-in server refuse, so only the refusal box is queued and no
    // log-in dialog is expected.
    Connection other = plugIn("WEIRD", "wrong");
    writeWizard({other}, true);
    build();
    script.pressButton(QDialogButtonBox::Ok);
    selectCourse();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(plugin.requests().isEmpty());
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("Old Course"));
}

TEST_F(CourseSelectionTest, ChosenConnectionIsTheOneLoggedInTo)
{
    writeWizard({plugIn("MOODLE", "wrong"), canvasConnection(), d2lConnection()}, true);
    // The saved index would choose the D2L connection, but the combo is switched to Canvas before
    // selecting.
    settings.setLMSAdminWizardIndex(2);
    build();
    lmsNames()->setCurrentIndex(1);
    leavePicker(Picker::Pick, QStringLiteral("BIO1 : Biology"));
    selectCourse();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("BIO1 : Biology"));
    writeRosterFile();
    ASSERT_TRUE(page->saveSettings(false));
    // Saving stores the combo's index 1 and LMS type 4 for the Canvas connection, replacing the
    // earlier index 2.
    EXPECT_EQ(settings.getLMSAdminWizardIndex(), 1u);
    EXPECT_EQ(settings.getLMSType(), 4u);
    EXPECT_EQ(settings.getSelectedCourseMapForLms(), QStringLiteral("11|BIO1 : Biology"));
}

TEST_F(CourseSelectionTest, ConnectorMessagesAreShownAsPlainText)
{
    writeWizard({plugIn("MOODLE", "wrong")}, true);
    build();
    Qt::TextFormat format = Qt::RichText;
    QString title;
    // The handler records the box's format and title, then closes it so doAutoLogin can return.
    script.onModal("QMessageBox", [&format, &title](QWidget *box) {
        format = static_cast<QMessageBox *>(box)->textFormat();
        title = box->windowTitle();
        static_cast<QMessageBox *>(box)->close();
    });
    EXPECT_FALSE(page->doAutoLogin());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(title, QStringLiteral("Learning Management System"));
}

} // namespace
