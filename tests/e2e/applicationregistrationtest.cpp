// The instructor registration in the running application, over the local
// cloud test service: the reminder at the main window's first show, the
// background sends that follow the courses, and the settings dialog's
// Registration page.
#include "applicationfixture.h"
#include "cloud/account/iinstructorregistrationpage.h"
#include "instructorreg/instructorregistration.h"
#include "instructorreg/instructorregistrationpage.h"
#include "instructorreg/instructorregistrationpageui.h"
#include "instructorreg/instructorregistrationui.h"
#include "mainwindow/settingswidget.h"
#include "platform/serialportenumerator.h"
#include "settings/clsglobalsettingsxml.h"
#include "support/cloudtestservice.h"
#include "support/dialoganswerer.h"
#include "support/modalscript.h"
#include "support/registrationrequests.h"

#include <QCompleter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// A JSON file whose "api" object holds the stored registration; fileApi reads it.
const QString RecordFile = QStringLiteral("Resources/instructor_registration.json");
// The service path that the failure cases make fail.
const QString UpdatePath = QStringLiteral("/v1/instructor/registration/application/update");

class ApplicationRegistrationTest : public ApplicationFixture
{
protected:
    // Starts no application: each test does that itself, so it can remove the record file first.
    // The service must be started before writing the global config, which then points the
    // application at it.
    void SetUp() override
    {
        prepareFolder();
        ASSERT_TRUE(service.start());
        service.writeGlobalConfig(folder.path());
        clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
        service.addInstitution(QJsonObject{{"id", "0a1b2c3d-0000-4000-8000-0000000000e2"}, {"name", "Example University"}});
        service.addInstitution(QJsonObject{{"id", "11111111-1111-4111-8111-111111111111"}, {"name", "State University"}});
        // Fixes the time the service reports.
        service.setServerTime(R"({"serverTime":"2026-12-14T08:00:00Z"})");
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("none.tty")).toUtf8());
    }
    void TearDown() override
    {
        application.reset();
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    }

    InstructorRegistration *registration() const { return application->instructorRegistration(); }

    QList<QPair<QString, QJsonObject>> registrationRequests() const
    {
        return registrationRequestsTo(service);
    }
    // Counts requests of the "update" kind; the comparison adds 0 or 1 per request.
    int updates() const
    {
        int count = 0;
        for (const auto &r : registrationRequests())
            count += r.first == QLatin1String("update");
        return count;
    }
    QJsonObject fileApi() const
    {
        // A missing or unreadable file gives an empty document, so every value read from it is
        // empty.
        return QJsonDocument::fromJson(folder.readFile(RecordFile)).object().value("api").toObject();
    }

    // Starts with the language chosen and waits until the main window or the
    // registration dialog above it is up.
    void startToMainWindow()
    {
        startApplication();
        ASSERT_TRUE(waitFor(
            [this] {
                return application->selectLanguage()->isVisible() || active("StateMainWinShown")
                       || active("Registration");
            },
            BaseTimeoutMs));
        if (application->selectLanguage()->isVisible())
            application->selectLanguage()->clickOkButton();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") || active("Registration"); },
                            BaseTimeoutMs));
    }

    // Opens the course settings on the Registration page, lets `act` work on
    // the page, presses Save and, once the save has run, hands the dialog to
    // `after` if it stayed open.
    void onRegistrationPage(const std::function<void(InstructorRegistrationPage *)> &act,
                            const std::function<void(SettingsWidget *)> &after)
    {
        bool saved = false;
        ModalScript script;
        script.onModal("SettingsWidget", [&](QWidget *widget) {
            auto *settings = static_cast<SettingsWidget *>(widget);
            auto *page = static_cast<InstructorRegistrationPage *>(settings->registrationPage()->pageWidget());
            act(page);
            // The save waits for the service in event loops of its own.
            // The dialog runs modally: what stays open is handled from inside.
            QTimer::singleShot(0, settings, [settings, &saved, &after] {
                QMetaObject::invokeMethod(settings, "saveClicked", Qt::DirectConnection);
                saved = true;
                if (settings->isVisible())
                    after(settings);
            });
        });
        actions->action(ActionList::ActionCourseSettings)->trigger();
        ASSERT_TRUE(waitFor([&] { return script.finished() && saved; }, BaseTimeoutMs));
    }

    CloudTestService service;
};

} // namespace

TEST_F(ApplicationRegistrationTest, FirstStartShowsTheDialogAndRegisters)
{
    // Without the record file, start-up counts as a first start and shows the registration dialog.
    QFile::remove(folder.filePath(RecordFile));
    startToMainWindow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return registration()->isVisible(); }, BaseTimeoutMs)) << configuration();
    EXPECT_TRUE(active("Registration")) << configuration();
    // It opens over the main window, not at the screen's corner.
    const QPoint offset = registration()->frameGeometry().center() - application->mainWindow()->frameGeometry().center();
    // The two centres may differ by at most 2 pixels in Manhattan distance.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    // The reminder asked nothing of the service.
    EXPECT_TRUE(registrationRequests().isEmpty());

    Ui_InstructorRegistration *ui = registration()->widgets();
    QTest::keyClicks(ui->firstNameLineEdit, "Ines");
    QTest::keyClicks(ui->lastNameLineEdit, "Rocha");
    QTest::keyClicks(ui->emailLineEdit, "ines@example.edu");
    // Typing part of a name makes the completer offer matches; the first match is then set as the
    // text. The checks below expect the first of the two institutions added in SetUp.
    QTest::keyClicks(ui->institutionLineEdit, "exam");
    ASSERT_NE(ui->institutionLineEdit->completer(), nullptr);
    ui->institutionLineEdit->setText(ui->institutionLineEdit->completer()->model()->index(0, 0).data().toString());
    // Only the confirmation is answered: the dialog itself is modal too.
    ModalScript confirmation;
    confirmation.onModal("InstructorRegistrationConfirm", [](QWidget *confirm) {
        confirm->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    // Register opens a modal confirmation, which the hook above answers. Its finished state is
    // checked once the click returns.
    ui->registerButton->click();
    EXPECT_TRUE(confirmation.finished());
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs)) << configuration();
    EXPECT_FALSE(registration()->isVisible());

    const auto requests = registrationRequests();
    // A first registration sends exactly one insert, without an id; the id stored in the file
    // afterwards is non-empty.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "insert");
    EXPECT_EQ(requests[0].second.value("email").toString(), "ines@example.edu");
    EXPECT_EQ(requests[0].second.value("institutionId").toString(), "0a1b2c3d-0000-4000-8000-0000000000e2");
    EXPECT_FALSE(requests[0].second.contains("id"));
    EXPECT_EQ(fileApi().value("institutionName").toString(), "Example University");
    EXPECT_FALSE(fileApi().value("id").toString().isEmpty());

    // The Registration page, tab 1 of the course settings, shows the details.
    QString shownEmail;
    QString tabTitle;
    ModalScript script;
    // The settings dialog's second tab must be the Registration page, already filled from the
    // stored record.
    script.onModal("SettingsWidget", [&](QWidget *widget) {
        auto *settings = static_cast<SettingsWidget *>(widget);
        auto *tabs = settings->findChild<QTabWidget *>();
        tabTitle = tabs->tabText(1);
        auto *page = static_cast<InstructorRegistrationPage *>(settings->registrationPage()->pageWidget());
        EXPECT_EQ(tabs->widget(1), page);
        EXPECT_TRUE(page->widgets()->registrationRadioButton->isChecked());
        shownEmail = page->widgets()->emailLineEdit->text();
        QTimer::singleShot(0, settings, &SettingsWidget::hideSettingsWindow);
    });
    actions->action(ActionList::ActionCourseSettings)->trigger();
    ASSERT_TRUE(waitFor([&] { return script.finished(); }, BaseTimeoutMs));
    EXPECT_EQ(tabTitle, "Registration");
    EXPECT_EQ(shownEmail, "ines@example.edu");
}

TEST_F(ApplicationRegistrationTest, RemindLaterAndEscapeReturnToTheMainWindow)
{
    // Both ways of closing the dialog run in one test. The record file is removed and the
    // application reset on each pass, so each pass is a first start.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Remind me later");
        QFile::remove(folder.filePath(RecordFile));
        service.clearLog();
        startToMainWindow();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitFor([this] { return active("Registration"); }, BaseTimeoutMs)) << configuration();
        if (escape)
            QTest::keyClick(registration(), Qt::Key_Escape);
        else
            registration()->widgets()->remindButton->click();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs)) << configuration();
        EXPECT_FALSE(registration()->isVisible());
        // Waits for background sends to finish before counting. Remind later sends an insert and
        // then a time request; Escape sends nothing.
        registration()->waitForSends();
        const auto requests = registrationRequests();
        if (escape) {
            EXPECT_TRUE(requests.isEmpty());
        } else {
            ASSERT_EQ(requests.size(), 2);
            EXPECT_EQ(requests[0].first, "insert");
            EXPECT_EQ(requests[1].first, "time");
        }
        // The main window still answers: the course settings open and close.
        ModalScript script;
        script.onModal("SettingsWidget", [](QWidget *settings) {
            QTimer::singleShot(0, static_cast<SettingsWidget *>(settings), &SettingsWidget::hideSettingsWindow);
        });
        actions->action(ActionList::ActionCourseSettings)->trigger();
        ASSERT_TRUE(waitFor([&] { return script.finished(); }, BaseTimeoutMs));
        application.reset();
    }
}

TEST_F(ApplicationRegistrationTest, SecondStartUpdatesOnceAndFollowsTheCourses)
{
    // The record file is left in place, so start-up sends one update and shows no dialog; the
    // update carries the record's id.
    startToMainWindow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return updates() == 1; }, BaseTimeoutMs));
    EXPECT_FALSE(registration()->isVisible());
    EXPECT_EQ(registrationRequests().first().second.value("id").toString(), "e2e-record");

    // Creating a course sends a second update listing it; deleting it sends a third with an empty
    // list.
    createCourse(QStringLiteral("Biology"));
    ASSERT_TRUE(waitFor([this] { return updates() == 2; }, BaseTimeoutMs));
    EXPECT_EQ(registrationRequests().last().second.value("course").toArray(), QJsonArray{"Biology"});

    // Answers the confirmation that the delete button opens.
    DialogAnswerer answerer;
    answerer.answer("Delete Course");
    auto *remove = application->mainWindow()->findChild<QToolButton *>(QStringLiteral("deleteCourse"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    ASSERT_TRUE(waitFor([this] { return updates() == 3; }, BaseTimeoutMs));
    EXPECT_EQ(registrationRequests().last().second.value("course").toArray(), QJsonArray());
    registration()->waitForSends();
    EXPECT_EQ(fileApi().value("course").toArray(), QJsonArray());
    // Once all sends are done, no update beyond the third has gone out.
    EXPECT_EQ(updates(), 3);
}

TEST_F(ApplicationRegistrationTest, RegistrationPageSavesAndStaysOpenOnFailures)
{
    // Lets the start-up update and the course update settle first, so the e-mail change is the
    // third update.
    startToMainWindow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return updates() == 1; }, BaseTimeoutMs));
    registration()->waitForSends();
    createCourse(QStringLiteral("Biology"));
    ASSERT_TRUE(waitFor([this] { return updates() == 2; }, BaseTimeoutMs));
    registration()->waitForSends();

    // A changed e-mail address.
    onRegistrationPage([](InstructorRegistrationPage *page) { page->widgets()->emailLineEdit->setText("ines@uni.edu"); },
                       [](SettingsWidget *) { ADD_FAILURE() << "the dialog stayed open"; });
    ASSERT_TRUE(waitFor([this] { return !application->settingsWidget()->isVisible(); }, BaseTimeoutMs));
    EXPECT_EQ(updates(), 3);
    EXPECT_EQ(registrationRequests().last().second.value("email").toString(), "ines@uni.edu");
    EXPECT_EQ(fileApi().value("email").toString(), "ines@uni.edu");

    // Each failure keeps the dialog open on the Registration tab, with its
    // message, and leaves the record as it was.
    struct Failure
    {
        const char *name;
        const char *email;
        const char *institution;
        bool serviceDown;
        const char *message;
    };
    // An invalid address, an unknown institution and an unreachable service; each must keep the
    // dialog on tab 1 with its message.
    const Failure failures[] = {
        {"bad e-mail", "ines@uni", "Example University", false, "Please enter a valid e-mail address."},
        {"unknown institution", "ines@uni.br", "Nowhere College", false, "Please enter a valid institution."},
        {"service down", "ines@uni.br", "State University", true, "Could not connect to Tallyo. Please try again."},
    };
    for (const Failure &failure : failures) {
        SCOPED_TRACE(failure.name);
        // A 503 on the update path makes the send fail.
        if (failure.serviceDown) {
            CloudTestService::Fault down;
            down.status = 503;
            service.setFault(UpdatePath, down);
        }
        int currentTab = -1;
        QString warning;
        onRegistrationPage(
            [&](InstructorRegistrationPage *page) {
                page->widgets()->emailLineEdit->setText(failure.email);
                page->widgets()->institutionLineEdit->setText(failure.institution);
            },
            [&](SettingsWidget *settings) {
                currentTab = settings->findChild<QTabWidget *>()->currentIndex();
                auto *page = static_cast<InstructorRegistrationPage *>(settings->registrationPage()->pageWidget());
                warning = page->widgets()->warningLabel->text();
                settings->hideSettingsWindow();
            });
        ASSERT_TRUE(waitFor([this] { return !application->settingsWidget()->isVisible(); }, BaseTimeoutMs));
        EXPECT_EQ(currentTab, 1);
        // Only the message's end is checked, so any text before it in the label is allowed.
        EXPECT_TRUE(warning.endsWith(QLatin1String(failure.message))) << warning.toStdString();
        registration()->waitForSends();
        // A failed save leaves the stored address as the successful change set it.
        EXPECT_EQ(fileApi().value("email").toString(), "ines@uni.edu");
        // Clearing the fault after each case keeps it from reaching later saves.
        service.clearFaults();
    }

    // The anonymous choice sends the record once more, without the address.
    const int before = updates();
    onRegistrationPage([](InstructorRegistrationPage *page) { page->widgets()->anonymousRadioButton->click(); },
                       [](SettingsWidget *) { ADD_FAILURE() << "the dialog stayed open"; });
    ASSERT_TRUE(waitFor([this] { return !application->settingsWidget()->isVisible(); }, BaseTimeoutMs));
    EXPECT_EQ(updates(), before + 1);
    EXPECT_EQ(registrationRequests().last().second.value("email").toString(), "");
    EXPECT_EQ(fileApi().value("email").toString(), "");
    EXPECT_EQ(fileApi().value("firstName").toString(), "Ines");
}
