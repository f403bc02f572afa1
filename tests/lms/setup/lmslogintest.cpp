/*
 * Drives the generic LMS log-in dialog (LMSLogin), the course picker (LMSSelectCourse) and the
 * language switch of all three log-in dialogs against a local plug-in server. The PluginLogin
 * fixture writes three CMS entries, Moodle with a password at index 0, Blackboard with a
 * single-sign-on key at 1 and Sakai at 2, all pointing at the same server with one account and
 * three courses. logIn fills the form and presses Log In, and inPicker selects a row and presses a
 * picker button; both only register ModalScript handlers, which answer each modal in the order the
 * tests register them. Tests then read back the dialog's flags, the stored wizard entries and the
 * captured log.
 */
#include "loginfixture.h"

#include "lms/connectors/moodleintegrator.h"
#include "lms/setup/lmslogin.h"
#include "lms/setup/lmslogind2l.h"
#include "lms/setup/lmsselectcourse.h"
#include "support/lmspluginserver.h"
#include "support/logcapture.h"
#include "support/modalscript.h"
#include "support/waitfor.h"
#include "support/windowtexts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTranslator>

namespace {

// Moodle with a password, Blackboard with a single-sign-on key, Sakai.
struct PluginLogin : LoginFixture
{
    PluginLogin()
    {
        // The password keeps leading and trailing spaces and has & and +, so trimming or a wrong
        // encoding of it would fail the log-in.
        server.addPasswordAccount(QStringLiteral("teacher"), QStringLiteral(" p&ss+w "));
        server.setSharedSsoKey(QStringLiteral("shared"));
        server.addSsoAccount(QStringLiteral("teacher"), QStringLiteral("inst-key"));
        // Added out of name order, and one name holds markup, so the picker's order and its
        // plain-text display are both tested.
        server.addCourse(QStringLiteral("C2"), QStringLiteral("Zoology"));
        server.addCourse(QStringLiteral("C1"), QStringLiteral("<b>Biology</b>"));
        server.addCourse(QStringLiteral("C10"), QStringLiteral("Chemistry"));
        listening = server.listen();
        const QString url = server.lmsAddress();
        // Auto-login is off, so no saved credentials are offered; the Moodle entry has only a
        // saved user name.
        writeWizard(QStringLiteral(" <CMS Type=\"MOODLE\" URL=\"%1\" Desc=\"Moodle\" UserName=\"%2\"/>\n"
                                   " <CMS Type=\"BB\" URL=\"%1\" Desc=\"Blackboard\" ssoKey=\"%3\"/>\n"
                                   " <CMS Type=\"SAKAI\" URL=\"%1\" Desc=\"Sakai\"/>\n")
                        .arg(url, LMSConfig::base64_Encode(QStringLiteral("saved")),
                             LMSConfig::base64_Encode(QStringLiteral("shared"))),
                    false);
    }

    // index picks the CMS entry and doubles as the connection number.
    std::unique_ptr<LMSLogin> dialog(int index, bool saveSelection = false, LMSIntegrator *integrator = nullptr)
    {
        return std::make_unique<LMSLogin>(&settings, nullptr, connection(index), unsigned(index), saveSelection,
                                          integrator);
    }

    LmsPluginServer server;
    bool listening = false;
};

// Fills the log-in form and presses Log In.
void logIn(ModalScript &script, const QString &user, const QString &secret, bool save)
{
    script.onModal("LMSLogin", [=](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtUsername"))->setText(user);
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        auto *key = dialog->findChild<QLineEdit *>(QStringLiteral("txtSSOkey"));
        (password->isEnabled() ? password : key)->setText(secret);
        dialog->findChild<QCheckBox *>(QStringLiteral("chkSaveCredentials"))->setChecked(save);
        clickLater(standardButton(dialog, QDialogButtonBox::Ok));
    });
}

// Acts on the course picker: selects the row (or none) and presses a button of it.
void inPicker(ModalScript &script, int row, const QString &button)
{
    // row below 0 leaves the selection alone; any button text but Escape, Log Out and Select
    // presses Cancel.
    script.onModal("LMSSelectCourse", [=](QWidget *picker) {
        auto *list = picker->findChild<QListWidget *>(QStringLiteral("lstCourse"));
        if (row >= 0)
            list->setCurrentRow(row);
        if (button == QLatin1String("Escape"))
            pressEscape(picker);
        else if (button == QLatin1String("Log Out"))
            picker->findChild<QPushButton *>(QStringLiteral("logOut"))->click();
        else
            standardButton(picker, button == QLatin1String("Select") ? QDialogButtonBox::Ok
                                                                       : QDialogButtonBox::Cancel)
                ->click();
    });
}

} // namespace

TEST(LMSLoginDialog, OutcomeTable)
{
    // Each way the dialog can end and the three flags it must leave: only Select chooses a course,
    // only Log Out sets loggedOut, and a picker Escape sets neither flag.
    enum class End { Cancel, Escape, CloseBox, PickerCancel, PickerLogOut, PickerEscape, PickerSelect };
    struct Case
    {
        const char *name;
        End end;
        bool cancelled;
        bool loggedOut;
        bool selected;
    };
    const QList<Case> cases{
        {"Cancel", End::Cancel, true, false, false},
        {"Escape", End::Escape, true, false, false},
        {"close box", End::CloseBox, true, false, false},
        {"picker Cancel", End::PickerCancel, true, false, false},
        {"picker Log Out", End::PickerLogOut, false, true, false},
        {"picker Escape", End::PickerEscape, false, false, false},
        {"picker Select", End::PickerSelect, false, false, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        PluginLogin fixture;
        ASSERT_TRUE(fixture.listening);
        auto dialog = fixture.dialog(0);
        ModalScript script;
        switch (each.end) {
        case End::Cancel:
            script.onModal("LMSLogin", [](QWidget *d) { standardButton(d, QDialogButtonBox::Cancel)->click(); });
            break;
        case End::Escape:
            script.onModal("LMSLogin", [](QWidget *d) { pressEscape(d); });
            break;
        case End::CloseBox:
            script.onModal("LMSLogin", [](QWidget *d) { d->close(); });
            break;
        default:
            logIn(script, QStringLiteral("teacher"), QStringLiteral(" p&ss+w "), false);
            // Row 1 of the picker is Chemistry, so a Select yields "C10|Chemistry" with an empty
            // section.
            inPicker(script, 1,
                     each.end == End::PickerCancel   ? QStringLiteral("Cancel")
                     : each.end == End::PickerLogOut ? QStringLiteral("Log Out")
                     : each.end == End::PickerEscape ? QStringLiteral("Escape")
                                                     : QStringLiteral("Select"));
        }
        dialog->exec();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(dialog->cancelled, each.cancelled);
        EXPECT_EQ(dialog->loggedOut, each.loggedOut);
        // Preset so the check can see that isCourseSelected writes its outputs only when it
        // returns true.
        QString course = QStringLiteral("untouched");
        QString section = QStringLiteral("untouched");
        EXPECT_EQ(dialog->isCourseSelected(course, section), each.selected);
        EXPECT_EQ(course, each.selected ? QStringLiteral("C10|Chemistry") : QStringLiteral("untouched"));
        EXPECT_EQ(section, each.selected ? QString() : QStringLiteral("untouched"));
    }
}

TEST(LMSLoginDialog, BothFaces)
{
    PluginLogin fixture;
    // Replaces the wizard with saved credentials and auto-login on, so both faces open prefilled
    // and with the save box checked.
    fixture.writeWizard(QStringLiteral(" <CMS Type=\"MOODLE\" UserName=\"%1\" Pwd=\"%2\"/>\n"
                                       " <CMS Type=\"BB\" ssoKey=\"%3\" UserName=\"%1\" instSSOKey=\"%4\"/>\n")
                            .arg(LMSConfig::base64_Encode("ann"), LMSConfig::base64_Encode("pw"),
                                 LMSConfig::base64_Encode("shared"), LMSConfig::base64_Encode("key")),
                        true);
    auto password = fixture.dialog(0);
    password->show();
    EXPECT_EQ(password->windowTitle(), "Learning Management System");
    EXPECT_EQ(standardButton(password.get(), QDialogButtonBox::Ok)->text(), "Log In");
    EXPECT_EQ(password->findChild<QLineEdit *>("txtUsername")->text(), "ann");
    EXPECT_EQ(password->findChild<QLineEdit *>("txtPassword")->text(), "pw");
    EXPECT_FALSE(password->findChild<QLineEdit *>("txtSSOkey")->isVisible());
    EXPECT_FALSE(password->findChild<QLabel *>("whatIsThisLabel")->isVisible());
    EXPECT_TRUE(password->findChild<QCheckBox *>("chkSaveCredentials")->isChecked());

    auto sso = fixture.dialog(1);
    sso->show();
    auto *key = sso->findChild<QLineEdit *>("txtSSOkey");
    EXPECT_TRUE(key->isVisible());
    EXPECT_EQ(key->text(), "key");
    // The SSO key is masked like a password.
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(sso->findChild<QLabel *>("lblSsoKeyMessage")->isVisible());
    EXPECT_TRUE(sso->findChild<QLabel *>("whatIsThisLabel")->isVisible());
    EXPECT_FALSE(sso->findChild<QLineEdit *>("txtPassword")->isEnabled());
    EXPECT_EQ(sso->findChild<QLineEdit *>("txtPassword")->placeholderText(), "No Password, Single Sign On Enabled.");

    // Hiding the save option unchecks the box even with auto-login on.
    fixture.hideSaveOption();
    auto hidden = fixture.dialog(0);
    hidden->show();
    EXPECT_FALSE(hidden->findChild<QCheckBox *>("chkSaveCredentials")->isVisible());
    EXPECT_FALSE(hidden->findChild<QCheckBox *>("chkSaveCredentials")->isChecked());
}

TEST(LMSLoginDialog, CredentialsAreStoredOrClearedByTheCheckBox)
{
    struct Case
    {
        int index;
        bool save;
        QString secret;
        QString user, pwd, key, autoLogin;
    };
    // The user name "  teacher " is always stored trimmed; the password is stored verbatim with
    // its spaces, while the SSO key " inst-key " is stored trimmed. An unchecked box clears all
    // three fields and sets AutoLogin to False.
    const QList<Case> cases{
        {0, true, " p&ss+w ", "teacher", " p&ss+w ", "", "True"},
        {0, false, " p&ss+w ", "", "", "", "False"},
        {1, true, " inst-key ", "teacher", "", "inst-key", "True"},
        {1, false, "inst-key", "", "", "", "False"},
    };
    for (const Case &each : cases) {
        // Gives each case a distinct trace number: index times ten plus the save flag, e.g. 11 for
        // the saved SSO case.
        SCOPED_TRACE(each.index * 10 + each.save);
        PluginLogin fixture;
        auto dialog = fixture.dialog(each.index);
        ModalScript script;
        logIn(script, QStringLiteral("  teacher "), each.secret, each.save);
        inPicker(script, 0, QStringLiteral("Select"));
        LogCapture log;
        dialog->exec();
        ASSERT_TRUE(script.finished());
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(each.index, "UserName")), each.user);
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(each.index, "Pwd")), each.pwd);
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(each.index, "instSSOKey")), each.key);
        EXPECT_EQ(fixture.storedFlag("AutoLogin"), each.autoLogin);
        // After the write the wizard file is readable and writable by its owner only.
        EXPECT_EQ(QFile(fixture.folder.filePath("Resources/LMS_Wizard.xml")).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // No form of the password or the SSO key may reach the log, including the base64 text
        // stored in the file.
        for (const QString &line : log.messages()) {
            EXPECT_FALSE(line.contains(QStringLiteral("p&ss+w"))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("inst-key"))) << line.toStdString();
            EXPECT_FALSE(line.contains(LMSConfig::base64_Encode(" p&ss+w "))) << line.toStdString();
        }
    }
}

TEST(LMSLoginDialog, BlankEntriesAndRefusalsKeepTheDialogOpen)
{
    struct Case
    {
        int index;
        QString user, secret;
        // Blank means whitespace only: "  " counts as no user name and " " as no key.
        QString informative; // empty: the connector's refusal
    };
    const QList<Case> cases{
        {0, "  ", "pw", "Username is required and cannot be blank"},
        {0, "teacher", "   ", "Password is required and cannot be blank"},
        {1, "teacher", " ", "SSO Key is required and cannot be blank"},
        {0, "teacher", "wrong", ""},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.informative.toStdString());
        PluginLogin fixture;
        // Taken before the dialog exists so the check at the end proves a rejected log-in writes
        // nothing, even with the save box checked.
        const QByteArray before = fixture.folder.readFile("Resources/LMS_Wizard.xml");
        auto dialog = fixture.dialog(each.index);
        ModalScript script;
        logIn(script, each.user, each.secret, true);
        QString text, informative, title;
        Qt::TextFormat format = Qt::AutoText;
        script.onModal("QMessageBox", [&](QWidget *widget) {
            auto *box = static_cast<QMessageBox *>(widget);
            title = box->windowTitle();
            text = box->text();
            informative = box->informativeText();
            format = box->textFormat();
            box->accept();
        });
        bool enabledAfter = false;
        // Registered after the box handler, it runs when the log-in dialog is back, reads whether
        // Log In is enabled again and cancels.
        script.onModal("LMSLogin", [&](QWidget *d) {
            enabledAfter = standardButton(d, QDialogButtonBox::Ok)->isEnabled();
            standardButton(d, QDialogButtonBox::Cancel)->click();
        });
        dialog->exec();
        ASSERT_TRUE(script.finished());
        EXPECT_TRUE(enabledAfter);
        // Every message box here shows plain text, so markup in a message is not rendered.
        EXPECT_EQ(format, Qt::PlainText);
        if (each.informative.isEmpty()) {
            // The connector's refusal comes in a box without a title.
            EXPECT_TRUE(text.contains("not recognized")) << text.toStdString();
            EXPECT_TRUE(title.isEmpty()) << title.toStdString();
        } else {
            EXPECT_EQ(title, "Learning Management System");
            EXPECT_EQ(text, "Learning Management System");
            EXPECT_EQ(informative, each.informative);
        }
        EXPECT_EQ(fixture.folder.readFile("Resources/LMS_Wizard.xml"), before);
    }
}

// The box shows the connector's message as the connector returned it, in any
// interface language: a request that got no reply at all (refused, unknown
// host) gives the one no-reply message, a refusal the plug-in's own text.
TEST(LMSLoginDialog, ConnectorMessagesAreShownAsReturned)
{
    // The probe closes at the end of this block, so the port is free and a connection to it is
    // refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const QString refused = QStringLiteral("http://127.0.0.1:%1/moodle").arg(closedPort);
    const QString noReply =
        QStringLiteral("The server is not responding and has timed out. Please check your entries and try again.");
    const QString notRecognized = QStringLiteral(
        "The login credentials you entered were not recognized. Please check your entries and try again.");
    struct Case
    {
        QString url; // empty: the plug-in server, refusing a wrong password
        bool portuguese;
        QString expected;
    };
    const QList<Case> cases{
        {refused, false, noReply},
        {QStringLiteral("http://nonexistent.invalid/moodle"), false, noReply},
        {refused, true, noReply},
        {QString(), true, notRecognized},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE((each.url + (each.portuguese ? " pt_BR" : "")).toStdString());
        PluginLogin fixture;
        ASSERT_TRUE(fixture.listening);
        if (!each.url.isEmpty())
            fixture.writeWizard(QStringLiteral(" <CMS Type=\"MOODLE\" URL=\"%1\" Desc=\"Moodle\"/>\n").arg(each.url),
                                false);
        QTranslator translator;
        if (each.portuguese) {
            ASSERT_TRUE(translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
            // The catalogue has a Portuguese text for it, which the box must not use.
            ASSERT_FALSE(translator.translate("LMSIntegrator", each.expected.toUtf8().constData()).isEmpty());
            QCoreApplication::installTranslator(&translator);
        }
        auto dialog = fixture.dialog(0);
        ModalScript script;
        logIn(script, QStringLiteral("teacher"), QStringLiteral("wrong"), false);
        QString title, text;
        script.onModal("QMessageBox", [&](QWidget *widget) {
            auto *box = static_cast<QMessageBox *>(widget);
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        script.onModal("LMSLogin", [](QWidget *d) { standardButton(d, QDialogButtonBox::Cancel)->click(); });
        dialog->exec();
        // Removed before the asserts, so a failing case cannot leave Portuguese installed for the
        // next one.
        QCoreApplication::removeTranslator(&translator);
        ASSERT_TRUE(script.finished());
        EXPECT_EQ(text, each.expected);
        EXPECT_TRUE(title.isEmpty()) << title.toStdString();
    }
}

TEST(LMSLoginDialog, EmptyCourseListKeepsTheDialogOpenForAnotherTry)
{
    // A second server with the account but no courses; the Sakai entry points at it at index 0.
    LmsPluginServer empty;
    empty.addPasswordAccount(QStringLiteral("teacher"), QStringLiteral("pw"));
    ASSERT_TRUE(empty.listen());
    PluginLogin fixture;
    fixture.writeWizard(QStringLiteral(" <CMS Type=\"SAKAI\" URL=\"%1\"/>\n").arg(empty.lmsAddress()), false);
    auto dialog = fixture.dialog(0);
    ModalScript script;
    logIn(script, QStringLiteral("teacher"), QStringLiteral("pw"), false);
    // Once the press is over, Log In is enabled again and the dialog still open.
    QTimer again;
    again.setInterval(5);
    // Waits until the course list was asked for and Log In is enabled again, then cancels; the
    // dialog never closed by itself.
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (empty.requestsTo("courses").isEmpty() || !standardButton(dialog.get(), QDialogButtonBox::Ok)->isEnabled())
            return;
        again.stop();
        standardButton(dialog.get(), QDialogButtonBox::Cancel)->click();
    });
    again.start();
    dialog->exec();
    EXPECT_TRUE(script.finished());
    // Exactly one course request shows the empty list was not fetched again.
    EXPECT_EQ(empty.requestsTo("courses").size(), 1);
    EXPECT_TRUE(dialog->cancelled);
}

TEST(LMSLoginDialog, StoredCourseIsHandedToTheCallersConnector)
{
    struct Case
    {
        QString stored;
        bool handed;
        bool notFound;
    };
    // Only an exact match of code and name is handed: "c2" differs from "C2" by case. A value with
    // no name, or a blank one, is neither handed nor reported.
    const QList<Case> cases{
        {"C2|Zoology", true, false},
        {"C3|Gone", false, true},
        {"c2|Zoology", false, true},
        {"C2", false, false},
        {"C2|  ", false, false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.stored.toStdString());
        PluginLogin fixture;
        fixture.settings.setSelectedCourseMapForLms(each.stored);
        MoodleIntegrator caller(nullptr, fixture.connection(0), 0);
        // Preset so the check can see whether the dialog wrote the course id.
        caller.m_courseId = QStringLiteral("before");
        auto dialog = fixture.dialog(0, true, &caller);
        ModalScript script;
        logIn(script, QStringLiteral("teacher"), QStringLiteral(" p&ss+w "), false);
        QStringList seen;
        // Only cases that are reported register a box handler; the others must end without any
        // box.
        if (each.notFound)
            script.onModal("QMessageBox", [&](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                seen << box->windowTitle() << box->text() << box->informativeText();
                box->accept();
            });
        dialog->exec();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(dialog->cancelled);
        QString course, section;
        // A stored course is handed to the caller and never counts as a selection in this dialog.
        EXPECT_FALSE(dialog->isCourseSelected(course, section));
        EXPECT_EQ(caller.m_courseId, each.handed ? "C2" : "before");
        if (each.handed) {
            EXPECT_EQ(caller.m_userName, "teacher");
            EXPECT_EQ(caller.m_password, " p&ss+w ");
            EXPECT_EQ(caller.m_lmsUrl, fixture.server.lmsAddress());
            EXPECT_EQ(caller.m_coursePath, fixture.coursePath);
        }
        if (each.notFound)
            EXPECT_EQ(seen, (QStringList{"", "Course not found in LMS", "Previously selected course was not found in LMS"}));
    }
}

TEST(LMSLoginDialog, WriteFailureIsShownOnceAndTheLogInGoesOn)
{
    PluginLogin fixture;
    auto dialog = fixture.dialog(0);
    const QString wizard = fixture.folder.filePath("Resources/LMS_Wizard.xml");
    // A folder put where the wizard file was makes the save fail while the log-in itself can still
    // succeed.
    QFile::remove(wizard);
    ASSERT_TRUE(QDir().mkpath(wizard));
    ModalScript script;
    logIn(script, QStringLiteral("teacher"), QStringLiteral(" p&ss+w "), true);
    QString informative;
    script.onModal("QMessageBox", [&](QWidget *w) {
        informative = static_cast<QMessageBox *>(w)->informativeText();
        static_cast<QMessageBox *>(w)->accept();
    });
    inPicker(script, 0, QStringLiteral("Select"));
    dialog->exec();
    EXPECT_TRUE(script.finished());
    // The failure is reported once, naming the file, and the picker after it still yields a
    // course.
    EXPECT_TRUE(informative.contains("LMS_Wizard.xml")) << informative.toStdString();
    QString course, section;
    EXPECT_TRUE(dialog->isCourseSelected(course, section));
}

TEST(LMSLoginDialog, HelpDialogPerType)
{
    PluginLogin fixture;
    // Every entry has an SSO key, so every entry, Canvas included, opens the single-sign-on face
    // with its help link.
    fixture.writeWizard(QStringLiteral(" <CMS Type=\"MOODLE\" ssoKey=\"eA==\"/>\n <CMS Type=\"BB\" ssoKey=\"eA==\"/>\n"
                                       " <CMS Type=\"SAKAI\" ssoKey=\"eA==\"/>\n <CMS Type=\"CANVAS\" ssoKey=\"eA==\"/>\n"),
                        false);
    // The help dialog class expected for each entry index; the Canvas entry at 3 opens none.
    const QList<QPair<int, QString>> expected{{0, "LmsLoginMoodle_WhatIsThis"},
                                              {1, "LmsLoginBB_WhatIsThis"},
                                              {2, "LmsLoginCanvas_WhatIsThis"},
                                              {3, ""}};
    for (const auto &each : expected) {
        SCOPED_TRACE(each.second.toStdString());
        auto dialog = fixture.dialog(each.first);
        dialog->show();
        QString shown;
        QSize size;
        bool fixed = false;
        ModalScript script;
        if (!each.second.isEmpty())
            script.onModal("QDialog", [&](QWidget *help) {
                shown = help->metaObject()->className();
                size = help->size();
                fixed = help->minimumSize() == help->maximumSize();
                if (auto *close = help->findChild<QPushButton *>("cmdClose"))
                    close->click();
            });
        // Fires the help link with an outside URL; the dialog opens its own help whatever the link
        // says.
        QMetaObject::invokeMethod(dialog->findChild<QLabel *>("whatIsThisLabel"), "linkActivated",
                                  Q_ARG(QString, QStringLiteral("https://elsewhere.invalid/")));
        EXPECT_EQ(shown, each.second);
        if (!each.second.isEmpty()) {
            EXPECT_EQ(size, QSize(543, 396));
            EXPECT_TRUE(fixed);
        }
        EXPECT_TRUE(script.finished());
        // The help dialog is gone once the event loop has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog->findChildren<QDialog *>().size(), 0);
    }
}

TEST(LMSSelectCourseDialog, OrderSelectionAndStoredSettings)
{
    LoginFixture fixture;
    // A course key splits on " - ": "B - 7 - x" gives course "B" and section "7", and the third
    // part is dropped.
    const QMap<QString, QString> courses{{"B - 7", "Beta <i>seven</i>"}, {"A", "Alpha"}, {"B - 7 - x", "Beta x"}};
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        fixture.settings.setSelectedCourseMapForLms(QString());
        LMSSelectCourse picker(&fixture.settings, nullptr, courses, save);
        auto *list = picker.findChild<QListWidget *>("lstCourse");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), "Alpha");
        EXPECT_EQ(list->item(1)->text(), "Beta <i>seven</i>");
        EXPECT_EQ(list->item(2)->text(), "Beta x");
        EXPECT_EQ(standardButton(&picker, QDialogButtonBox::Ok)->text(), "Select");
        ModalScript script;
        QString message;
        // The first Select comes with no row chosen and brings the "Please select" box; the
        // inPicker handler then selects row 2 and Select again.
        script.onModal("LMSSelectCourse",
                       [](QWidget *p) { clickLater(standardButton(p, QDialogButtonBox::Ok)); });
        script.onModal("QMessageBox", [&](QWidget *w) {
            message = static_cast<QMessageBox *>(w)->text();
            static_cast<QMessageBox *>(w)->accept();
        });
        inPicker(script, 2, QStringLiteral("Select"));
        picker.exec();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(message, "Please select a course and try again.");
        QString course, section;
        ASSERT_TRUE(picker.isCourseSelected(course, section));
        EXPECT_EQ(course, "B|Beta x");
        EXPECT_EQ(section, "7");
        // The course goes to the settings and the course settings file only when the picker was
        // told to save.
        EXPECT_EQ(fixture.settings.getSelectedCourseMapForLms(), save ? "B|Beta x" : "");
        EXPECT_EQ(fixture.courseSettingsFile().contains("B|Beta x"), save);
        EXPECT_FALSE(picker.cancelled);
        EXPECT_FALSE(picker.loggedOut);
    }
}

TEST(LMSLoginDialog, LanguageSwitchRetranslatesEveryDialog)
{
    PluginLogin fixture;
    fixture.hideSaveOption();
    auto login = fixture.dialog(1);
    // Each of the three dialogs is built once and read again after each language change.
    LMSSelectCourse picker(&fixture.settings, nullptr, {{"A", "Alpha"}}, false);
    LmsLoginD2L d2l(&fixture.settings, nullptr, fixture.connection(0), 0, false, nullptr);
    const auto texts = [&] {
        return QStringList({login->windowTitle(),
                           standardButton(login.get(), QDialogButtonBox::Ok)->text(),
                           login->findChild<QLineEdit *>("txtPassword")->placeholderText(),
                           standardButton(&picker, QDialogButtonBox::Ok)->text(),
                           picker.findChild<QPushButton *>("logOut")->text(),
                           d2l.findChild<QLabel *>("lblMessage")->text()})
            .join(QLatin1Char('|'))
            .toStdString();
    };
    const std::string english = texts();
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // The Desire2Learn dialog's short text, shown when saving is not offered,
    // is fixed English.
    const std::string translated = QStringLiteral("Sistema de Gestão de Aprendizagem|Entrar|Sem senha, login único (SSO) ativado.|"
                                      "Selecionar|Sair|Open your default browser and log into D2L using your D2L "
                                      "credentials before clicking \"Login\" below.")
                                       .toStdString();
    // Retranslation follows the translator's change event, so the texts are polled for up to 1000
    // ms.
    waitFor([&] { return texts() == translated; }, 1000);
    EXPECT_EQ(texts(), translated);
    // With saving hidden the D2L check box is not shown, which is why its short English text
    // appears.
    EXPECT_FALSE(d2l.findChild<QCheckBox *>("chkSaveCredentials")->isVisibleTo(&d2l));
    QCoreApplication::removeTranslator(&portuguese);
    waitFor([&] { return texts() == english; }, 1000);
    EXPECT_EQ(texts(), english);
}

// Every text the log-in dialogs show, read whole, is Portuguese after the
// switch; the LMS products and the course data keep their names.
TEST(LMSLoginDialog, EveryTextTheDialogsShowIsPortuguese)
{
    PluginLogin fixture;
    auto login = fixture.dialog(1);
    LMSSelectCourse picker(&fixture.settings, nullptr, {{"A", "Alpha"}}, false);
    LmsLoginD2L d2l(&fixture.settings, nullptr, fixture.connection(0), 0, false, nullptr);
    const QList<QWidget *> dialogs{login.get(), &picker, &d2l};
    for (QWidget *dialog : dialogs)
        dialog->show();
    // Texts that only name an LMS product, the course "Alpha" or "LMS" itself are not counted as
    // untranslated English.
    const auto alike = [](const QString &text) {
        return text.contains(QRegularExpression(QStringLiteral("Moodle|Sakai|Blackboard|Canvas|D2L|Desire2Learn|Alpha")))
               || text == QLatin1String("LMS");
    };
    const QStringList found = WindowTexts::stillEnglishAfterSwitch(dialogs, alike);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
