// The Mobile page through the running application over the local cloud
// service and the real cloud base: the course settings are opened from the
// main window, the course is enabled for cloud polling by signing in and
// creating its cloud record, and the main window's cloud indicator turns on.
#include "applicationfixture.h"
#include "cloud/account/nimbopollingpage.h"
#include "cloud/base/connectnimbobase.h"
#include "cloud/base/tallyonimbobase.h"
#include "platform/linkstatusprovider.h"
#include "settings/clsglobalsettingsxml.h"
#include "support/cloudtestservice.h"
#include "mainwindow/settingswidget.h"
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

// The button is clicked from the event loop rather than at once, so the modal script's callback
// returns before the dialog closes. The dialog must hold a QDialogButtonBox named buttonBox that
// has this button.
void clickLater(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QAbstractButton *button = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

// The whole application runs against a local CloudTestService, with a network folder that reports
// one wired link as up.
class ApplicationCloudAccountTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        prepareFolder();
        ASSERT_TRUE(service.start());
        service.writeGlobalConfig(folder.path());
        // The flag is static, so it is reset by hand before the application starts; otherwise a
        // value set in an earlier test of the same process would remain.
        clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
        // One account, one discipline and one institution are registered, so the sign-in and
        // course-detail dialogs below have entries to use.
        service.addAccount(QStringLiteral("ada@example.edu"), QStringLiteral("Secret 1"));
        service.setDisciplines(QJsonArray{"Physics"});
        service.addInstitution(QJsonObject{{"id", "11111111-1111-1111-1111-111111111111"}, {"name", "State University"}});
        // A computer with one wired link that is up.
        const QString eth0 = folder.filePath(QStringLiteral("net/eth0"));
        QDir().mkpath(eth0 + QStringLiteral("/device"));
        // Each file holds one value followed by a newline, laid out like the Linux sysfs network
        // entries that LinkStatusProvider reads from the root set below.
        for (const auto &file : {std::make_pair("carrier", "1"), std::make_pair("operstate", "up"),
                                 std::make_pair("type", "1"), std::make_pair("flags", "0x1003")}) {
            QFile out(eth0 + QLatin1Char('/') + QLatin1String(file.first));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(file.second) + '\n');
        }
        LinkStatusProvider::setDefaultRoot(folder.filePath(QStringLiteral("net")));
        // The base's timings are changed for this test and are put back in TearDown.
        ConnectNimboBase::setTimings(0, 100);
        startApplication();
    }

    void TearDown() override
    {
        // The application is destroyed before the static link root and timings are restored, so it
        // never runs on the restored defaults.
        application.reset();
        LinkStatusProvider::setDefaultRoot(QString());
        ConnectNimboBase::restoreTimings();
    }

    bool indicatorOn() const
    {
        // The indicator counts as on when the main window's vuEnabledToolButton is enabled.
        return application->mainWindow()->findChild<QToolButton *>(QStringLiteral("vuEnabledToolButton"))->isEnabled();
    }

    // Enables the course from the Mobile page: signs in, creates the cloud
    // record; returns the course id the settings hold afterwards.
    QString enableFromTheMobilePage(bool *onAfterEnable)
    {
        QString idAfterEnable;
        // Steps are registered in the order the dialogs are expected to appear. SettingsWidget
        // appears twice: first to press enable, and again after sign-in and course details are
        // done.
        ModalScript script;
        // The course settings run modally; each step acts on the dialog in front.
        script.onModal("SettingsWidget", [](QWidget *settings) {
            auto *page = static_cast<SettingsWidget *>(settings)->mobilePage();
            // The click is queued, so this callback returns before the sign-in dialog opens.
            QTimer::singleShot(0, page->findChild<QPushButton *>(QStringLiteral("enableNimboPolling")),
                               &QPushButton::click);
        });
        script.onModal("LoginNimboPollingAccount", [](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("txtEmail"))->setText(QStringLiteral("ada@example.edu"));
            dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Secret 1"));
            clickLater(dialog, QDialogButtonBox::Ok);
        });
        script.onModal("NimboCourseSettingDetails", [](QWidget *dialog) {
            auto *institution = dialog->findChild<QLineEdit *>(QStringLiteral("InstitutionLineEdit"));
            institution->setText(QStringLiteral("State University"));
            // setText does not emit textEdited, so the signal is emitted by hand to drive what
            // reacts to typing in the institution field.
            emit institution->textEdited(institution->text());
            dialog->findChild<QComboBox *>(QStringLiteral("disciplineComboBox"))
                ->setCurrentText(QStringLiteral("Physics"));
            dialog->findChild<QLineEdit *>(QStringLiteral("courseLineEdit"))->setText(QStringLiteral("Physics 101"));
            clickLater(dialog, QDialogButtonBox::Ok);
        });
        // The indicator and the course id are read while the settings are still open, before they
        // are hidden.
        script.onModal("SettingsWidget", [&](QWidget *settings) {
            *onAfterEnable = indicatorOn();
            idAfterEnable = application->settings()->getCourseId();
            QTimer::singleShot(0, static_cast<SettingsWidget *>(settings), &SettingsWidget::hideSettingsWindow);
        });
        // Triggering the action opens the course settings and starts the script. If a step is
        // never reached, the returned id stays empty.
        actions->action(ActionList::ActionCourseSettings)->trigger();
        EXPECT_TRUE(waitFor([&] { return script.finished(); }, BaseTimeoutMs));
        EXPECT_TRUE(waitFor([this] { return !application->settingsWidget()->isVisible(); }, BaseTimeoutMs));
        return idAfterEnable;
    }

    QByteArray configCsv() const
    {
        QFile config(application->settings()->configFilePath());
        // A config file that cannot be opened yields an empty array rather than failing here.
        return config.open(QIODevice::ReadOnly) ? config.readAll() : QByteArray();
    }

    CloudTestService service;
};

} // namespace

TEST_F(ApplicationCloudAccountTest, TheMobilePageEnablesTheCourseOverTheCloudService)
{
    passLanguageChoice();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return application->controller()->getNimboBaseState() == Controller::Connected; },
                        BaseTimeoutMs))
        << "the cloud base was not reported found and connected";
    createCourse(QStringLiteral("Physics 101"));
    // The new course is not yet enabled for cloud polling, so the indicator must start off.
    EXPECT_FALSE(indicatorOn());

    bool onAfterEnable = false;
    const QString idAfterEnable = enableFromTheMobilePage(&onAfterEnable);
    if (HasFailure())
        return;
    // A UUID written without braces has 36 characters, so this shows a full id was stored.
    EXPECT_EQ(idAfterEnable.size(), 36);
    EXPECT_TRUE(service.courses().contains(idAfterEnable));
    // The indicator may come on only after the settings close, so a later change to on also
    // passes.
    EXPECT_TRUE(onAfterEnable || waitFor([this] { return indicatorOn(); }, BaseTimeoutMs));
    // The id must also be written to config.csv on disk.
    EXPECT_TRUE(configCsv().contains(idAfterEnable.toUtf8()));
}

// Disable asks the service, signed as the stored account, to remove the
// course; the indicator turns off and config.csv no longer holds the id.
TEST_F(ApplicationCloudAccountTest, DisableOnTheMobilePageRemovesTheCourseFromTheCloudService)
{
    passLanguageChoice();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return application->controller()->getNimboBaseState() == Controller::Connected; },
                        BaseTimeoutMs));
    createCourse(QStringLiteral("Physics 101"));
    bool onAfterEnable = false;
    const QString id = enableFromTheMobilePage(&onAfterEnable);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(onAfterEnable || waitFor([this] { return indicatorOn(); }, BaseTimeoutMs));
    ASSERT_TRUE(service.courses().contains(id));

    // With the log cleared, it holds only the requests made by the disable steps, so exactly one
    // DELETE is expected.
    service.clearLog();
    // The value starts non-empty, so an empty value afterwards shows that the step read a cleared
    // course id.
    QString idAfterDisable = QStringLiteral("unread");
    ModalScript script;
    script.onModal("SettingsWidget", [](QWidget *settings) {
        auto *page = static_cast<SettingsWidget *>(settings)->mobilePage();
        QTimer::singleShot(0, page->findChild<QPushButton *>(QStringLiteral("disablePushButton")),
                           &QPushButton::click);
    });
    script.onModal("DisableNimboPolling", [](QWidget *dialog) { clickLater(dialog, QDialogButtonBox::Ok); });
    script.onModal("SettingsWidget", [&](QWidget *settings) {
        idAfterDisable = application->settings()->getCourseId();
        QTimer::singleShot(0, static_cast<SettingsWidget *>(settings), &SettingsWidget::hideSettingsWindow);
    });
    actions->action(ActionList::ActionCourseSettings)->trigger();
    ASSERT_TRUE(waitFor([&] { return script.finished(); }, BaseTimeoutMs));
    ASSERT_TRUE(waitFor([this] { return !application->settingsWidget()->isVisible(); }, BaseTimeoutMs));

    QList<CloudTestService::Received> deletions;
    for (const CloudTestService::Received &received : service.received())
        if (received.request.method == "DELETE")
            deletions << received;
    ASSERT_EQ(deletions.size(), 1);
    EXPECT_EQ(deletions.first().request.path, QStringLiteral("/palvex/v1/account/course/delete/") + id);
    // signatureValid shows the request was signed as the stored account.
    EXPECT_TRUE(deletions.first().signatureValid);
    EXPECT_EQ(deletions.first().status, 200);
    EXPECT_FALSE(service.courses().contains(id));
    EXPECT_TRUE(idAfterDisable.isEmpty());
    EXPECT_TRUE(waitFor([this] { return !indicatorOn(); }, BaseTimeoutMs));
    EXPECT_FALSE(configCsv().contains(id.toUtf8()));
}
