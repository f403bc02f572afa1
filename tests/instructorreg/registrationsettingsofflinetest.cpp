// The course settings dialog with the registration service out of reach (a
// closed port on 127.0.0.1): what needs no service is saved, what needs it
// is kept and sent by the background send once the service answers again.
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
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

namespace {

const QString Kept = QStringLiteral("Could not reach the Tallyo registration service.");

class RegistrationSettingsOfflineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(chain.started());
        QDir().mkpath(folder().filePath(QStringLiteral("Classes/Biology/SessionData")));
        settings().setCurrentCoursePath(folder().filePath(QStringLiteral("Classes/Biology")));
        ASSERT_FALSE(settings().getCurrentCoursePath().isEmpty());
        pointServiceAt(closedPort());
        reg = chain.make();
        reg->startUp();
        parts.toolbar.show();
        dialog = std::make_unique<SettingsWidget>(&settings(), &chain.fixture.variables, nullptr, nullptr,
                                                  &chain.manager, nullptr, reg.get(), &parts.toolbar);
    }
    void TearDown() override
    {
        dialog.reset();
        reg.reset();
        LMSRegistrationPage::releaseRosterManager();
    }

    static QString closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        server.close();
        return host;
    }
    // Every cloud host of the global settings, the registration's included.
    void pointServiceAt(const QString &host)
    {
        QByteArray config = chain.service.globalConfigXml();
        config.replace(chain.service.hostAndPort().toUtf8(), host.toUtf8());
        folder().writeFile(QStringLiteral("Resources/global_config.xml"), config);
        ServerPath endpoints(&settings());
    }

    TallyoSettings &settings() { return chain.fixture.settings; }
    TempWorkingFolder &folder() { return chain.fixture.folder; }
    QString courseConfig() { return QString::fromUtf8(folder().readFile("Classes/Biology/SessionData/config.csv")); }
    QJsonObject recordFile(const char *part)
    {
        return QJsonDocument::fromJson(chain.fixture.recordBytes()).object().value(QLatin1String(part)).toObject();
    }
    InstructorRegistrationPage *registrationPage()
    {
        return static_cast<InstructorRegistrationPage *>(dialog->registrationPage()->pageWidget());
    }
    QWidget *currentTab() { return dialog->findChild<QTabWidget *>()->currentWidget(); }
    // Save, in either language.
    void save()
    {
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        for (QAbstractButton *button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
    }
    // The application closed and started again once the service answers:
    // what the start-up send gave the service.
    QJsonObject restartWithTheServiceBack()
    {
        reg->waitForSends();
        dialog.reset();
        reg.reset();
        pointServiceAt(chain.service.hostAndPort());
        chain.service.clearLog();
        reg = chain.make();
        reg->startUp();
        EXPECT_TRUE(waitFor([this] { return !chain.registrationRequests().isEmpty(); }, 5000));
        reg->waitForSends();
        const auto requests = chain.registrationRequests();
        return requests.isEmpty() ? QJsonObject() : requests.first().second;
    }
    // A change on the General tab, which needs no service.
    void changeWelcome() { QTest::keyClicks(dialog->findChild<QLineEdit *>("welcome"), QStringLiteral("hi all")); }

    ServiceChain chain;
    PollingToolbar parts{chain.fixture.settings};
    std::unique_ptr<ChainRegistration> reg;
    std::unique_ptr<SettingsWidget> dialog;
};

TEST_F(RegistrationSettingsOfflineTest, GradebookInstitutionIsKeptAndTheOtherTabsAreSaved)
{
    dialog->displaySettingsWindow(true, 0);
    changeWelcome();
    auto *institution = dialog->gradebookPage()->findChild<QLineEdit *>("institutionLineEdit");
    institution->setText(QStringLiteral("Universidade Federal X"));
    save();

    EXPECT_TRUE(courseConfig().contains(QStringLiteral("\"WelcomeMessage\",\"HI ALL\""))) << courseConfig().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(currentTab(), dialog->gradebookPage());
    const QString warning = shownWarning(dialog->gradebookPage()->findChild<QLabel *>("warningLabel"));
    EXPECT_TRUE(warning.startsWith(Kept)) << warning.toStdString();
    EXPECT_EQ(recordFile("api").value("institutionName").toString(), "Universidade Federal X");
    EXPECT_FALSE(recordFile("local").value("sendSuccess").toBool());

    // Saved again, nothing is left to send: the dialog closes.
    save();
    EXPECT_FALSE(dialog->isVisible());

    // The next start-up's send takes the institution to the service.
    const QJsonObject sent = restartWithTheServiceBack();
    EXPECT_EQ(sent.value("institutionName").toString(), "Universidade Federal X");
    EXPECT_TRUE(recordFile("local").value("sendSuccess").toBool());
}

TEST_F(RegistrationSettingsOfflineTest, RegistrationInfoIsKeptAndTheOtherTabsAreSaved)
{
    dialog->displaySettingsWindow(true, 0);
    changeWelcome();
    Ui_InstructorRegistrationPage *ui = registrationPage()->widgets();
    ui->registrationRadioButton->click();
    ui->firstNameLineEdit->setText(QStringLiteral("Ana"));
    ui->lastNameLineEdit->setText(QStringLiteral("Lima"));
    ui->emailLineEdit->setText(QStringLiteral("ana@uni.br"));
    ui->institutionLineEdit->setText(QStringLiteral("Universidade Federal X"));
    save();

    EXPECT_TRUE(courseConfig().contains(QStringLiteral("\"WelcomeMessage\",\"HI ALL\""))) << courseConfig().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(currentTab(), registrationPage());
    EXPECT_TRUE(shownWarning(ui->warningLabel).startsWith(Kept)) << ui->warningLabel->text().toStdString();
    EXPECT_EQ(ui->emailLineEdit->styleSheet(), QStringLiteral("QLineEdit {}"));
    EXPECT_EQ(recordFile("api").value("email").toString(), "ana@uni.br");
    EXPECT_EQ(recordFile("api").value("firstName").toString(), "Ana");
    EXPECT_FALSE(recordFile("local").value("sendSuccess").toBool());

    // Opened again, the page still shows what was typed.
    save();
    EXPECT_FALSE(dialog->isVisible());
    dialog->displaySettingsWindow(true, 1);
    EXPECT_TRUE(ui->registrationRadioButton->isChecked());
    EXPECT_EQ(ui->emailLineEdit->text(), QStringLiteral("ana@uni.br"));
    EXPECT_EQ(ui->institutionLineEdit->text(), QStringLiteral("Universidade Federal X"));
    dialog->hideSettingsWindow();

    const QJsonObject sent = restartWithTheServiceBack();
    EXPECT_EQ(sent.value("email").toString(), "ana@uni.br");
    EXPECT_EQ(sent.value("institutionName").toString(), "Universidade Federal X");
}

TEST_F(RegistrationSettingsOfflineTest, RegistrationChoiceWithTheRequiredFieldsEmptyIsRefused)
{
    dialog->displaySettingsWindow(true, 0);
    changeWelcome();
    Ui_InstructorRegistrationPage *ui = registrationPage()->widgets();
    ui->registrationRadioButton->click();
    save();

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(currentTab(), registrationPage());
    EXPECT_EQ(shownWarning(ui->warningLabel), QStringLiteral("Please enter a valid e-mail address."));
    EXPECT_EQ(ui->emailLineEdit->styleSheet(), QStringLiteral("QLineEdit { border: 2px solid red; }"));
    EXPECT_FALSE(QFile::exists(folder().filePath("Classes/Biology/SessionData/config.csv")));
}

// Pictures of the pages that say what was kept or what is required, in
// both languages, for a look by eye. Runs only when
// TALLYO_SETTINGS_SCREENSHOTS names the folder to write to.
TEST_F(RegistrationSettingsOfflineTest, Screenshots)
{
    const QString target = qEnvironmentVariable("TALLYO_SETTINGS_SCREENSHOTS");
    if (target.isEmpty())
        GTEST_SKIP() << "TALLYO_SETTINGS_SCREENSHOTS is not set";
    QDir().mkpath(target);
    QSettings qtSettings(folder().filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
    SelectLanguage chooser(nullptr, &qtSettings, &settings(), &chain.fixture.variables, nullptr, nullptr);
    const auto grab = [&](const QString &name) {
        QApplication::processEvents();
        ASSERT_TRUE(dialog->grab().save(QDir(target).filePath(name + QStringLiteral(".png")), "PNG"));
    };
    struct Language
    {
        QLocale::Language language;
        const char *suffix;
        const char *institution;
        const char *email;
    };
    const Language languages[] = {{QLocale::English, "", "State University", "ana@uni.br"},
                                  {QLocale::Portuguese, "-pt_BR", "Universidade Federal X", "ana@ufx.br"}};
    for (const Language &l : languages) {
        settings().setLanguage(QLocale::languageToString(l.language));
        chooser.setupLocaleFromSettings();
        // The pages refill themselves when the language change arrives.
        QApplication::processEvents();
        const QString suffix = QString::fromLatin1(l.suffix);
        auto *gradebookInstitution = dialog->gradebookPage()->findChild<QLineEdit *>("institutionLineEdit");

        dialog->displaySettingsWindow(true, 0);
        gradebookInstitution->setText(QString::fromLatin1(l.institution));
        save();
        grab(QStringLiteral("offline-gradebook-kept") + suffix);
        dialog->hideSettingsWindow();

        dialog->displaySettingsWindow(true, 0);
        gradebookInstitution->clear();
        save();
        grab(QStringLiteral("offline-gradebook-required") + suffix);
        dialog->hideSettingsWindow();

        dialog->displaySettingsWindow(true, 0);
        Ui_InstructorRegistrationPage *ui = registrationPage()->widgets();
        ui->registrationRadioButton->click();
        ui->firstNameLineEdit->setText(QStringLiteral("Ana"));
        ui->lastNameLineEdit->setText(QStringLiteral("Lima"));
        ui->emailLineEdit->setText(QString::fromLatin1(l.email));
        ui->institutionLineEdit->setText(QString::fromLatin1(l.institution));
        save();
        grab(QStringLiteral("offline-registration-kept") + suffix);
        dialog->hideSettingsWindow();
    }
}

} // namespace
