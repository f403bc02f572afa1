// Settings read by the running application's objects, through the real files
// of a temporary working folder.
#include "applicationfixture.h"
#include "mainwindow/settingswidget.h"
#include "platform/serialportenumerator.h"
#include "roster/canvasidsetting.h"
#include "roster/rostercanvas.h"
#include "settings/clsglobalsettingsxml.h"
#include "support/modalscript.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QTabWidget>

namespace {

class ApplicationSettingsTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        prepareFolder();
        // No base: the serial scan looks at a device that is not there.
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("none.tty")).toUtf8());
        // The global settings file is checked once per process; this folder is new.
        clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
        startApplication();
    }
    void TearDown() override
    {
        application.reset();
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    }

    // Sets <CanvasID><fillSISID> in the working folder's global_config.xml, as
    // an administrator edits it while the application runs.
    void setFillSISID(const QString &value)
    {
        const QString path = folder.filePath(QStringLiteral("Resources/global_config.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QDomDocument document;
        ASSERT_TRUE(document.setContent(file.readAll()));
        file.close();
        QDomElement fill = document.documentElement()
                               .firstChildElement(QStringLiteral("CanvasID"))
                               .firstChildElement(QStringLiteral("fillSISID"));
        ASSERT_FALSE(fill.isNull());
        while (fill.hasChildNodes())
            fill.removeChild(fill.firstChild());
        fill.appendChild(document.createTextNode(value));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document.toByteArray());
    }

    static QStringList parseStudent()
    {
        RosterCanvas parser;
        parser.parseLine(QStringLiteral("Student,ID,SIS User ID,SIS Login ID,Section"));
        return parser.parseLine(QStringLiteral("\"Doe, John\",40,S100,jdoe,A"));
    }
};

TEST_F(ApplicationSettingsTest, CanvasFillSISIDComesFromTheGlobalSettingsFile)
{
    // The first reading creates the file with its default, false.
    EXPECT_FALSE(CanvasIdSetting::fillSISID());
    EXPECT_EQ(parseStudent(), (QStringList{"Doe", " John", "jdoe", "S100"}));

    setFillSISID(QStringLiteral("true"));
    EXPECT_TRUE(CanvasIdSetting::fillSISID());
    EXPECT_EQ(parseStudent(), (QStringList{"Doe", " John", "jdoe", "S100", "40"}));

    // Read afresh at every use: turning it off again takes effect at once.
    setFillSISID(QStringLiteral("false"));
    EXPECT_EQ(parseStudent().size(), 4);

    // Once the application is gone the setting falls back to its default.
    setFillSISID(QStringLiteral("true"));
    application.reset();
    EXPECT_FALSE(CanvasIdSetting::fillSISID());
}

// The course settings' pages cost start-up time and nothing needs them before
// the instructor opens the dialog: they are built then, all of them.
TEST_F(ApplicationSettingsTest, SettingsPagesAreBuiltWhenTheDialogFirstOpens)
{
    passLanguageChoice();
    const QStringList pageClasses{QStringLiteral("GeneralPage"),         QStringLiteral("InstructorRegistrationPage"),
                                  QStringLiteral("NimboPollingPage"),    QStringLiteral("LMSRegistrationPage"),
                                  QStringLiteral("RollCallRegistrationPage"), QStringLiteral("PollingPage"),
                                  QStringLiteral("ScoringPage"),         QStringLiteral("ResultsPage"),
                                  QStringLiteral("BaseDisplayPage")};
    const auto builtPages = [&pageClasses] {
        QStringList built;
        for (QWidget *widget : QApplication::allWidgets()) {
            for (const QString &name : pageClasses) {
                if (widget->inherits(name.toLatin1().constData()))
                    built << name;
            }
        }
        return built;
    };
    SettingsWidget *dialog = application->settingsWidget();
    EXPECT_TRUE(builtPages().isEmpty()) << builtPages().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialog->findChild<QTabWidget *>(), nullptr);

    QStringList titles;
    ModalScript script;
    script.onModal("SettingsWidget", [dialog, &titles](QWidget *) {
        auto *tabs = dialog->findChild<QTabWidget *>();
        for (int i = 0; tabs && i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QTimer::singleShot(0, dialog, &SettingsWidget::hideSettingsWindow);
    });
    actions->action(ActionList::ActionCourseSettings)->trigger();
    ASSERT_TRUE(waitFor([&script] { return script.finished(); }, BaseTimeoutMs));
    ASSERT_TRUE(waitFor([dialog] { return !dialog->isVisible(); }, BaseTimeoutMs));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("General"), QStringLiteral("Registration"),
                                   QStringLiteral("Gradebook"), QStringLiteral("Roll Call"), QStringLiteral("Toolbar"),
                                   QStringLiteral("Scoring"), QStringLiteral("Results"),
                                   QStringLiteral("Base Display")}));
    EXPECT_EQ(builtPages().size(), titles.size());
}

} // namespace
