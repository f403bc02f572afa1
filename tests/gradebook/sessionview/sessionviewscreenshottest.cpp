// The session view and its dialogs, in English and in Portuguese, show their
// texts whole and inside their windows. Pictures for a person to look at are
// written only when TALLYO_GRADEBOOK_SCREENSHOTS names a folder.
#include "sessionviewfixture.h"

#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewscoring.h"
#include "support/waitfor.h"
#include "support/windowcheck.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QTranslator>

namespace {

// Looks a source text up through the installed translators, so the expected texts follow the
// language under test.
QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

} // namespace

class SessionViewScreenshot : public SessionViewFixture
{
protected:
    void SetUp() override
    {
        // Empty when the variable is unset, and WindowCheck then writes no pictures.
        target = qEnvironmentVariable("TALLYO_GRADEBOOK_SCREENSHOTS");
        // Saved screens of the questions, as a class session leaves them.
        QDir().mkpath(coursePath() + QStringLiteral("/Images"));
        // Five pictures named after Week 3's file, one per question, written before the base SetUp
        // loads the course.
        for (int n = 1; n <= 5; ++n) {
            QImage image(640, 480, QImage::Format_RGB32);
            image.fill(QColor(240, 244, 248));
            QPainter painter(&image);
            painter.setFont(QFont(QStringLiteral("Sans"), 40));
            painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Question %1").arg(n));
            painter.end();
            image.save(coursePath() + QStringLiteral("/Images/L1309231102_Q%1.jpg").arg(n));
        }
        SessionViewFixture::SetUp();
    }
    void save(QWidget *widget, const QString &name, const QStringList &expected = {})
    {
        // An EXPECT records a failure and carries on, so one bad screen does not hide the checks
        // on the rest.
        EXPECT_TRUE(WindowCheck::shownRight(widget, expected, target, name));
    }

    void checkViewAndDialogs(const QString &suffix)
    {
        SessionViewWindow *w = makeView();
        w->resize(1200, 760);
        const QStringList buttons{text("SessionViewWindow", "Delete Question"),
                                  text("SessionViewWindow", "View Chart")};
        save(w, QStringLiteral("sessionview-multiple-choice") + suffix, buttons);
        // Row 3 is the long answer and row 4 the deleted question. The deleted question's screen
        // is checked without the two button texts.
        child<QListWidget>("listWidget")->setCurrentRow(3);
        save(w, QStringLiteral("sessionview-long-answer") + suffix, buttons);
        child<QListWidget>("listWidget")->setCurrentRow(4);
        save(w, QStringLiteral("sessionview-deleted") + suffix);
        // Both dialogs get Week 3 at index 1, with the view as parent.
        SessionViewScoring scoring(QStringLiteral("Biology"), &settings, lectures.get(), 1, false, w);
        save(&scoring, QStringLiteral("sessionview-scoring") + suffix,
             {text("SessionViewScoring", "Participation:"), text("SessionViewScoring", "Performance:")});
        SessionSummary summary(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 1, false, w);
        save(&summary, QStringLiteral("sessionview-summary") + suffix,
             {text("SessionSummary", "Course Title:"), text("SessionSummary", "Class Average:")});
    }
    QString target;
};

TEST_F(SessionViewScreenshot, SessionViewAndDialogs)
{
    checkViewAndDialogs(QString());
}

TEST_F(SessionViewScreenshot, SessionViewAndDialogsInPortuguese)
{
    QTranslator portuguese;
    // Installed before the view is built, so its texts come up translated. Removed at the end so
    // later tests run in English.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    checkViewAndDialogs(QStringLiteral("-pt_BR"));
    QCoreApplication::removeTranslator(&portuguese);
}

// The box a session view shows when its session file is damaged, in English
// and in Portuguese.
TEST_F(SessionViewScreenshot, DamagedSessionFileBox)
{
    const QString stored = QStringLiteral("Classes/Biology/SessionData/L1309301102.xml");
    QByteArray damaged = folder.readFile(stored);
    // Damages Week 4's file by putting a byte that is not valid UTF-8 into its first vote id.
    // refresh makes the session read the file again.
    damaged.replace("<v id=\"#1\" ans=\"A\"/>", "<v id=\"#\xff\x31\" ans=\"A\"/>");
    folder.writeFile(stored, damaged);
    lectures->sessions.at(0)->refresh();
    SessionViewWindow *w = makeView(0);
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const QString language : {"en", "pt_BR"}) {
        if (language == QLatin1String("pt_BR"))
            QCoreApplication::installTranslator(&portuguese);
        // reportFileError opens a modal box and waits in it, so this check is queued first and
        // runs inside that box's event loop. Closing the box lets reportFileError return, and the
        // loop then moves on to the next language.
        QTimer::singleShot(0, [this, language] {
            ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            QWidget *box = QApplication::activeModalWidget();
            save(box, QStringLiteral("sessionview-damaged-file-%1").arg(language),
                 {text("SessionViewWindow", "Session file damaged"), text("SessionViewWindow", "OK")});
            box->close();
        });
        SessionViewWindow::reportFileError(w, w->currentSession());
    }
    QCoreApplication::removeTranslator(&portuguese);
}
