// The course settings dialog with the registration service out of reach (a
// closed port on 127.0.0.1): a page that needs the service refuses, the
// dialog stays open on it, and nothing is written, neither the course's
// settings nor the registration record.
#include "servicechain.h"

#include "instructorreg/instructorregistrationpage.h"
#include "instructorreg/instructorregistrationpageui.h"
#include "lms/setup/lmsregistrationpage.h"
#include "mainwindow/selectlanguage.h"
#include "mainwindow/settingspages/settingspagesfixture.h"
#include "mainwindow/settingswidget.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QHostAddress>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

namespace {

// The warning each refused page shows in English.
const QString CouldNotConnect = QStringLiteral("Could not connect to Tallyo. Please try again.");
// The style a refused registration field gets.
const QString Marked = QStringLiteral("QLineEdit { border: 2px solid red; }");

class RegistrationSettingsOfflineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(chain.started());
        // A course with a SessionData folder, where a save would write config.csv.
        QDir().mkpath(folder().filePath(QStringLiteral("Classes/Biology/SessionData")));
        settings().setCurrentCoursePath(folder().filePath(QStringLiteral("Classes/Biology")));
        ASSERT_FALSE(settings().getCurrentCoursePath().isEmpty());
        // From here every cloud host in the config, the registration's included, names a port
        // nobody listens on.
        pointServiceAt(closedPort());
        reg = chain.make();
        reg->startUp();
        parts.toolbar.show();
        // The dialog uses the registration through a raw pointer, so TearDown destroys the dialog
        // first.
        dialog = std::make_unique<SettingsWidget>(&settings(), &chain.fixture.variables, nullptr, nullptr,
                                                  &chain.manager, nullptr, reg.get(), &parts.toolbar);
    }
    void TearDown() override
    {
        dialog.reset();
        reg.reset();
        // Releases the roster manager the LMS registration page keeps in a static, so the next
        // test starts without it.
        LMSRegistrationPage::releaseRosterManager();
    }

    static QString closedPort()
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port; closing the server right away leaves it with no
        // listener, so connecting there is refused.
        server.listen(QHostAddress::LocalHost, 0);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        server.close();
        return host;
    }
    // Every cloud host of the global settings, the registration's included.
    void pointServiceAt(const QString &host)
    {
        QByteArray config = chain.service.globalConfigXml();
        // Every occurrence of the test service's host and port is replaced, which covers all cloud
        // hosts in the file.
        config.replace(chain.service.hostAndPort().toUtf8(), host.toUtf8());
        folder().writeFile(QStringLiteral("Resources/global_config.xml"), config);
        ServerPath endpoints(&settings());
    }
    // A record the service once accepted, then the start-up's background
    // send (which fails) has ended: what is on disk from here on.
    void registered()
    {
        // Start-up's failing send must end before the old objects go, and the dialog goes before
        // the registration it points to.
        reg->waitForSends();
        dialog.reset();
        reg.reset();
        // Written while no registration exists, so nothing overwrites it before the new one reads
        // it at start-up.
        chain.fixture.writeRecord(
            QStringLiteral(R"({"api":{"id":"rec-1","email":"ana@uni.br","firstName":"Ana","lastName":"Lima",
            "institutionId":"%1","institutionName":"Universidade Federal X","instructorRemote":[],"lms":[],
            "course":[],"version":"%2","platform":"LINUX","platformVersion":"6.1.0"},
            "local":{"sendSuccess":true,"serverTime":"S0","localTime":"2026-12-01"}})")
                .arg(ServiceChain::InstitutionUuid, chain.fixture.version())
                .toUtf8());
        reg = chain.make();
        reg->startUp();
        QCoreApplication::processEvents();
        // The new start-up's send also fails against the closed port; waiting here keeps it out of
        // the test's snapshot.
        reg->waitForSends();
        dialog = std::make_unique<SettingsWidget>(&settings(), &chain.fixture.variables, nullptr, nullptr,
                                                  &chain.manager, nullptr, reg.get(), &parts.toolbar);
    }

    TallyoSettings &settings() { return chain.fixture.settings; }
    TempWorkingFolder &folder() { return chain.fixture.folder; }
    bool courseConfigWritten() { return QFile::exists(folder().filePath("Classes/Biology/SessionData/config.csv")); }
    InstructorRegistrationPage *registrationPage()
    {
        return static_cast<InstructorRegistrationPage *>(dialog->registrationPage()->pageWidget());
    }
    QWidget *currentTab() { return dialog->findChild<QTabWidget *>()->currentWidget(); }
    // Save, in either language.
    void save()
    {
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // Clicked by role, not by label, so the same code saves in English and Portuguese.
        for (QAbstractButton *button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
    }
    // The record as the dialog left it, once every send it may have started has ended.
    QByteArray recordAfterSends()
    {
        // A refused save may still have started a send; reading only after all have ended keeps a
        // late write from escaping the comparison.
        reg->waitForSends();
        return chain.fixture.recordBytes();
    }
    // A change on the General tab, which needs no service.
    void changeWelcome() { QTest::keyClicks(dialog->findChild<QLineEdit *>("welcome"), QStringLiteral("hi all")); }

    ServiceChain chain;
    PollingToolbar parts{chain.fixture.settings};
    std::unique_ptr<ChainRegistration> reg;
    std::unique_ptr<SettingsWidget> dialog;
};

TEST_F(RegistrationSettingsOfflineTest, GradebookInstitutionIsRefusedAndNothingIsWritten)
{
    registered();
    // Snapshot taken once start-up's sends have ended.
    const QByteArray before = recordAfterSends();
    dialog->displaySettingsWindow(true, 0);
    changeWelcome();
    auto *institution = dialog->gradebookPage()->findChild<QLineEdit *>("institutionLineEdit");
    // A new institution is a change only the service can accept.
    institution->setText(QStringLiteral("Universidade Federal Y"));
    save();

    EXPECT_TRUE(dialog->isVisible());
    // The dialog turned to the tab that refused.
    EXPECT_EQ(currentTab(), dialog->gradebookPage());
    EXPECT_EQ(shownWarning(dialog->gradebookPage()->findChild<QLabel *>("warningLabel")), CouldNotConnect);
    // The gradebook field keeps its padding rule in front of the red border, unlike Marked.
    EXPECT_EQ(institution->styleSheet(), QStringLiteral("QLineEdit { padding-left: 3px; border: 2px solid red; }"));
    EXPECT_FALSE(courseConfigWritten());
    EXPECT_EQ(recordAfterSends(), before);
    EXPECT_EQ(reg->institutionName(), QStringLiteral("Universidade Federal X"));
    EXPECT_EQ(reg->institutionId(), ServiceChain::InstitutionUuid);
}

TEST_F(RegistrationSettingsOfflineTest, RegistrationDetailsAreRefusedAndNothingIsWritten)
{
    registered();
    const QByteArray before = recordAfterSends();
    dialog->displaySettingsWindow(true, 0);
    changeWelcome();
    Ui_InstructorRegistrationPage *ui = registrationPage()->widgets();
    // The record is registered, so the page opens on the registration choice.
    ASSERT_TRUE(ui->registrationRadioButton->isChecked());
    ui->emailLineEdit->setText(QStringLiteral("ana.lima@uni.br"));
    ui->institutionLineEdit->setText(QStringLiteral("Universidade Federal Y"));
    save();

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(currentTab(), registrationPage());
    EXPECT_EQ(shownWarning(ui->warningLabel), CouldNotConnect);
    // Only the institution field is checked for the mark.
    EXPECT_EQ(ui->institutionLineEdit->styleSheet(), Marked);
    EXPECT_FALSE(courseConfigWritten());
    EXPECT_EQ(recordAfterSends(), before);
    EXPECT_EQ(reg->email(), QStringLiteral("ana@uni.br"));
    EXPECT_EQ(reg->institutionName(), QStringLiteral("Universidade Federal X"));
    EXPECT_EQ(reg->institutionId(), ServiceChain::InstitutionUuid);

    // Going anonymous needs the service too.
    ui->anonymousRadioButton->click();
    save();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(currentTab(), registrationPage());
    EXPECT_EQ(shownWarning(ui->warningLabel), CouldNotConnect);
    EXPECT_FALSE(courseConfigWritten());
    EXPECT_EQ(recordAfterSends(), before);
}

// An empty record with the registration choice and all four fields left
// empty has nothing to send: the save needs no service and the dialog closes.
TEST_F(RegistrationSettingsOfflineTest, EmptyRecordWithEmptyFieldsSavesWithoutTheService)
{
    // This test skips registered(), so the snapshot is of whatever the record file holds after
    // start-up in SetUp.
    const QByteArray before = recordAfterSends();
    dialog->displaySettingsWindow(true, 0);
    changeWelcome();
    Ui_InstructorRegistrationPage *ui = registrationPage()->widgets();
    // The registration choice with all four fields left empty.
    ui->registrationRadioButton->click();
    save();

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(ui->warningLabel->isHidden());
    // The save went through: the welcome text typed as hi all is stored upper-cased.
    EXPECT_TRUE(QString::fromUtf8(folder().readFile("Classes/Biology/SessionData/config.csv"))
                    .contains(QStringLiteral("\"WelcomeMessage\",\"HI ALL\"")));
    EXPECT_EQ(recordAfterSends(), before);
}

// Pictures of the pages that refuse without the service, in both
// languages, for a look by eye. Runs only when TALLYO_SETTINGS_SCREENSHOTS
// names the folder to write to.
TEST_F(RegistrationSettingsOfflineTest, Screenshots)
{
    const QString target = qEnvironmentVariable("TALLYO_SETTINGS_SCREENSHOTS");
    // The environment variable names the folder for the pictures; without it the test is skipped.
    if (target.isEmpty())
        GTEST_SKIP() << "TALLYO_SETTINGS_SCREENSHOTS is not set";
    QDir().mkpath(target);
    QSettings qtSettings(folder().filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
    // Applies the language stored in the settings to the running application at each turn of the
    // loop.
    SelectLanguage chooser(nullptr, &qtSettings, &settings(), &chain.fixture.variables, nullptr, nullptr);
    const auto grab = [&](const QString &name) {
        // The warning's room reaches the dialog's size through posted layout requests.
        EXPECT_TRUE(waitFor([&] { return dialog->size() == dialog->sizeHint(); }, 5000)) << name.toStdString();
        // An ASSERT in the lambda leaves only the lambda, so a failed save does not stop the other
        // pictures.
        ASSERT_TRUE(dialog->grab().save(QDir(target).filePath(name + QStringLiteral(".png")), "PNG"));
    };
    struct Language
    {
        QLocale::Language language;
        const char *suffix;
        const char *institution;
        const char *email;
    };
    // The suffix tells the pictures apart by language; English has none.
    const Language languages[] = {{QLocale::English, "", "State University", "ana@uni.br"},
                                  {QLocale::Portuguese, "-pt_BR", "Universidade Federal X", "ana@ufx.br"}};
    for (const Language &l : languages) {
        settings().setLanguage(QLocale::languageToString(l.language));
        chooser.setupLocaleFromSettings();
        // The pages refill themselves when the language change arrives.
        QApplication::processEvents();
        const QString suffix = QString::fromLatin1(l.suffix);

        dialog->displaySettingsWindow(true, 0);
        dialog->gradebookPage()->findChild<QLineEdit *>("institutionLineEdit")->setText(
            QString::fromLatin1(l.institution));
        save();
        // Taken after the refused save, so the picture shows the warning and the marked field.
        grab(QStringLiteral("offline-gradebook-refused") + suffix);
        // Hidden so the next displaySettingsWindow opens the dialog afresh.
        dialog->hideSettingsWindow();

        dialog->displaySettingsWindow(true, 0);
        Ui_InstructorRegistrationPage *ui = registrationPage()->widgets();
        ui->registrationRadioButton->click();
        ui->firstNameLineEdit->setText(QStringLiteral("Ana"));
        ui->lastNameLineEdit->setText(QStringLiteral("Lima"));
        ui->emailLineEdit->setText(QString::fromLatin1(l.email));
        ui->institutionLineEdit->setText(QString::fromLatin1(l.institution));
        save();
        grab(QStringLiteral("offline-registration-refused") + suffix);
        dialog->hideSettingsWindow();
    }
}

} // namespace
