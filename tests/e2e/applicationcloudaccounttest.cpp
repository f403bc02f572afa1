// The Mobile page through the running application: the course settings are
// opened from the main window, the course is enabled for cloud polling by
// signing in and creating its cloud record, and disabled again; the main
// window's cloud indicator follows.
#include "applicationfixture.h"
#include "cloud/account/nimbopollingpage.h"
#include "mainwindow/settingswidget.h"
#include "platform/serialportenumerator.h"
#include "support/basesimulator.h"
#include "support/fakevotebase.h"
#include "support/modalscript.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kCourseId = QStringLiteral("6f1d2c3b-4a59-4e68-9d7c-0b1a2c3d4e5f");

void clickLater(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QAbstractButton *button = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

class ApplicationCloudAccountTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        prepareFolder();
        simulator.setListenDurationMs(100);
        simulator.setFirmware(0x05, 0x10);
        std::string error;
        ASSERT_TRUE(simulator.start(folder.filePath(QStringLiteral("base.tty")).toStdString(), &error)) << error;
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("base.tty")).toUtf8());
        startApplication();
    }

    void TearDown() override
    {
        application.reset();
        simulator.stop();
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    }

    bool indicatorOn() const
    {
        return application->mainWindow()->findChild<QToolButton *>(QStringLiteral("vuEnabledToolButton"))->isEnabled();
    }

    BaseSimulator simulator;
    FakeVoteBase cloud{TallyoInterface::NimboBase};
};

} // namespace

TEST_F(ApplicationCloudAccountTest, TheMobilePageEnablesAndDisablesTheCourse)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    application->controller()->addNimboBase(&cloud);
    createCourse(QStringLiteral("Physics 101"));
    cloud.m_replies.insert(QStringLiteral("login"),
                           QStringLiteral("{\"userid\":\"u-1\",\"email\":\"ada@example.edu\",\"firstName\":\"Ada\","
                                          "\"lastName\":\"Lovelace\"}"));
    cloud.m_disciplines = QJsonArray{"Physics"};
    cloud.m_searchResult = QJsonObject{{"institutions", QJsonArray{QJsonObject{
                                                            {"id", "11111111-1111-1111-1111-111111111111"},
                                                            {"name", "State University"}}}}};
    cloud.m_createdCourseId = QUuid(kCourseId);
    EXPECT_FALSE(indicatorOn());

    WebServerCourse record;
    record.m_name = QStringLiteral("Physics 101");
    record.m_id = QUuid(kCourseId);
    bool onAfterEnable = false;
    bool onAfterDisable = true;
    QString idAfterEnable;
    ModalScript script;
    // The course settings run modally; each step acts on the dialog in front.
    script.onModal("SettingsWidget", [](QWidget *settings) {
        auto *page = static_cast<SettingsWidget *>(settings)->mobilePage();
        QTimer::singleShot(0, page->findChild<QPushButton *>(QStringLiteral("enableNimboPolling")),
                           &QPushButton::click);
    });
    script.onModal("LoginNimboPollingAccount", [](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmail"))->setText(QStringLiteral("ada@example.edu"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Secret 1"));
        clickLater(dialog, QDialogButtonBox::Ok);
    });
    script.onModal("NimboCourseSettingDetails", [this, record](QWidget *dialog) {
        auto *institution = dialog->findChild<QLineEdit *>(QStringLiteral("InstitutionLineEdit"));
        institution->setText(QStringLiteral("State University"));
        emit institution->textEdited(institution->text());
        dialog->findChild<QComboBox *>(QStringLiteral("disciplineComboBox"))->setCurrentText(QStringLiteral("Physics"));
        dialog->findChild<QLineEdit *>(QStringLiteral("courseLineEdit"))->setText(QStringLiteral("Physics 101"));
        cloud.m_courses = {record};
        clickLater(dialog, QDialogButtonBox::Ok);
    });
    script.onModal("SettingsWidget", [&](QWidget *settings) {
        onAfterEnable = indicatorOn();
        idAfterEnable = application->settings()->getCourseId();
        auto *page = static_cast<SettingsWidget *>(settings)->mobilePage();
        cloud.m_courses.clear();
        QTimer::singleShot(0, page->findChild<QPushButton *>(QStringLiteral("disablePushButton")),
                           &QPushButton::click);
    });
    script.onModal("DisableNimboPolling", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Ok); });
    script.onModal("SettingsWidget", [&](QWidget *settings) {
        onAfterDisable = indicatorOn();
        QTimer::singleShot(0, static_cast<SettingsWidget *>(settings), &SettingsWidget::hideSettingsWindow);
    });
    actions->action(ActionList::ActionCourseSettings)->trigger();
    ASSERT_TRUE(waitFor([&] { return script.finished(); }, BaseTimeoutMs));
    ASSERT_TRUE(waitFor([this] { return !application->settingsWidget()->isVisible(); }, BaseTimeoutMs));
    EXPECT_EQ(idAfterEnable, kCourseId);
    EXPECT_TRUE(onAfterEnable);
    EXPECT_FALSE(onAfterDisable);
    EXPECT_TRUE(application->settings()->getCourseId().isEmpty());
    QFile config(application->settings()->configFilePath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_FALSE(config.readAll().contains(kCourseId.toUtf8()));
}
