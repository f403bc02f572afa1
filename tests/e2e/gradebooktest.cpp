// Opening the gradebook in the running application: through the duplicate-
// clicker warning into the gradebook window and back to the main window.
#include "applicationfixture.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/unregisteredremotes.h"
#include "support/dialoganswerer.h"
#include "support/gradebookcourse.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>

namespace {

class GradebookApplicationTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        prepareFolder();
        startApplication();
        application->gradebookWindow()->setLoadPollIntervalMs(1);
    }

    void closeWarning()
    {
        MultipleClickersWarning *warning = application->multipleClickersWarning();
        ASSERT_TRUE(waitFor([warning] { return warning->isVisible(); }, BaseTimeoutMs)) << configuration();
        ASSERT_EQ(warning->table()->rowCount(), 1);
        EXPECT_EQ(warning->table()->item(0, 0)->text(), QStringLiteral("s1"));
        EXPECT_EQ(warning->table()->item(0, 1)->text(), QStringLiteral("1A2B3C4D,5E6F7A8B"));
        warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
    }
};

TEST_F(GradebookApplicationTest, OpensThroughTheWarningAndReturnsToTheMainWindow)
{
    passLanguageChoice();
    createCourse(QStringLiteral("Biology"));
    GradebookCourse course(application->settings(), application->settings()->getCurrentCoursePath());
    course.writeStandardCourse();

    application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
    closeWarning();
    GradebookWindow *gradebook = application->gradebookWindow();
    ASSERT_TRUE(waitFor([this] { return active("StateGradebookWinShown"); }, BaseTimeoutMs)) << configuration();
    ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible(); }, BaseTimeoutMs));
    EXPECT_FALSE(application->mainWindow()->isVisible());
    EXPECT_EQ(gradebook->windowTitle(), QStringLiteral("Biology"));
    QStandardItemModel *model = gradebook->tableModel;
    ASSERT_EQ(model->rowCount(), 11);
    ASSERT_EQ(model->columnCount(), 8);
    EXPECT_EQ(model->index(4, 0).data().toString(), QStringLiteral("Unknown NIMBO User"));
    EXPECT_EQ(model->index(7, 0).data().toString(), QStringLiteral("Adams, Ann"));
    EXPECT_EQ(model->index(9, 7).data().toString(), QStringLiteral("3.00"));
    EXPECT_EQ(model->index(10, 5).data().toString(), QStringLiteral("Ab"));

    // The toolbar's Students action opens the unregistered remotes.
    UnregisteredRemotes *students = application->unregisteredRemotes();
    int listed = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, students, [students, &listed] {
        if (!students->isVisible())
            return;
        listed = students->clickerList()->count();
        students->reject();
    });
    closer.start(5);
    actions->action(ActionList::ActionGradebookStudents)->trigger();
    ASSERT_TRUE(waitFor([&listed] { return listed >= 0; }, BaseTimeoutMs));
    closer.stop();
    EXPECT_EQ(listed, 2);

    gradebook->close();
    closeWarning();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs)) << configuration();
    EXPECT_TRUE(application->mainWindow()->isVisible());
    EXPECT_FALSE(gradebook->isVisible());
}

} // namespace
