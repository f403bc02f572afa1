/*
 * Takes one toolbar through a series of layouts for each look. Each step is checked with
 * WindowCheck. When the environment names a folder, a framed PNG of the step is also saved there.
 */
#include "support/windowcheck.h"
#include "toolbar/pollingvotestatewidget.h"
#include "toolbar/toolbarfixture.h"
#include "toolbar/votecontrolwidget.h"
#include "votemodel/ivotesession.h"
#include "votemodel/totalanswers.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

namespace {

// The toolbar in each of its layouts, normal and small, in English and in
// Portuguese, shows its texts whole and inside its window. Pictures for a
// person to look at are written only when TALLYO_TOOLBAR_SHOTS names the
// folder (scripts/screenshot-toolbar.sh).
class ToolbarScreenshotTest : public ToolbarFixture
{
protected:
    // An empty folder means the checks run and no files are written.
    void SetUp() override { m_folder = qEnvironmentVariable("TALLYO_TOOLBAR_SHOTS"); }

    void shoot(TallyoLite &t, const QString &name, const QStringList &expected = {})
    {
        WindowCheck::showAndSettle(&t);
        // The shot name is streamed into the failure message, so a failed check says which layout
        // it was. The check runs whether or not pictures are saved.
        EXPECT_TRUE(WindowCheck::looksRight(&t, expected)) << name.toStdString();
        if (m_folder.isEmpty())
            return;
        // mkpath creates any missing parent folders and does nothing if the folder already exists.
        QDir().mkpath(m_folder);
        const QPixmap picture = t.grab();
        // On a desktop-like backdrop, so the rounded, translucent corners show.
        QImage canvas(picture.size() + QSize(40, 40), QImage::Format_ARGB32);
        // The canvas is 40 pixels larger in each direction and the grab is drawn at (20, 20),
        // leaving a 20-pixel border. For example, a 300x50 grab gives a 340x90 image.
        canvas.fill(QColor(QStringLiteral("#6f8190")));
        QPainter painter(&canvas);
        painter.drawPixmap(20, 20, picture);
        // Painting is ended before the image is saved, so the saved file holds the finished
        // drawing.
        painter.end();
        ASSERT_TRUE(canvas.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    }

    void pollWithVotes(TallyoLite &t)
    {
        // The session is a multiple-choice session holding 27 answers for "A".
        stack.newVoteSession(IVoteConstants::MultipleChoice, false);
        stack.currentVoteSession()->ptrTotalAnswers()->insertAnswers(QStringLiteral("A"), 27, 0, 0);
        // The timer reads time from m_now rather than the wall clock, so the elapsed time shown is
        // fixed at 83000 clock units on every run.
        timer.setClock([this] { return m_now; });
        // Stopping first means the timer starts over even if it was left running.
        timer.stop();
        m_now = 0;
        timer.start();
        m_now = 83000;
        t.setWidgetLayout(4);
        t.pollingPanel()->refreshLcd();
        t.newVoteReceived(QString());
    }

    QString m_folder;
    qint64 m_now = 0;
};

} // namespace

TEST_F(ToolbarScreenshotTest, NormalAndSmallStyles)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    // Each pair is (normal, translated), in this order: normal English, small English, normal
    // Portuguese, small Portuguese. The translator stays installed from the first translated look
    // until it is removed after the loop.
    const QList<QPair<bool, bool>> looks = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto &[normal, translated] : looks) {
        if (translated)
            QCoreApplication::installTranslator(&portuguese);
        // The size is set before build(), and each look gets a freshly built toolbar.
        settings.setToolBarSize(normal);
        TallyoLite &t = build();
        const QString size = (normal ? QStringLiteral("normal") : QStringLiteral("small"))
                             + (translated ? QStringLiteral("-pt") : QString());
        t.setWidgetLayout(2);
        shoot(t, QStringLiteral("toolbar-%1-searching").arg(size));
        t.setWidgetLayout(0);
        shoot(t, QStringLiteral("toolbar-%1-ready").arg(size));
        // Anonymous polling is switched on only for the polling shot and switched off again before
        // the next one.
        actions.action(ActionList::ActionAnonymousPolling)->setChecked(true);
        pollWithVotes(t);
        shoot(t, QStringLiteral("toolbar-%1-polling").arg(size));
        actions.action(ActionList::ActionAnonymousPolling)->setChecked(false);
        t.setWidgetLayout(5);
        shoot(t, QStringLiteral("toolbar-%1-stopped").arg(size));
        t.setWidgetLayout(0);
        t.setMinimized(true);
        shoot(t, QStringLiteral("toolbar-%1-minimized").arg(size));
        t.setMinimized(false);
        t.switchSppNormalStyle();
        if (!normal)
            t.switchSppSmallStyle();
        t.setWidgetLayout(4);
        shoot(t, QStringLiteral("toolbar-%1-selfpaced").arg(size));
        // Stopping here leaves the next look's pollWithVotes starting from a stopped timer.
        timer.stop();
    }
    QCoreApplication::removeTranslator(&portuguese);
}
