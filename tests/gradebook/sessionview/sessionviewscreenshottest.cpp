// Pictures of the session view and its dialogs, for a person to look at.
// Runs only when TALLYO_GRADEBOOK_SCREENSHOTS names a folder.
#include "sessionviewfixture.h"

#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewscoring.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QTranslator>

class SessionViewScreenshot : public SessionViewFixture
{
protected:
    void SetUp() override
    {
        target = qEnvironmentVariable("TALLYO_GRADEBOOK_SCREENSHOTS");
        if (target.isEmpty())
            GTEST_SKIP() << "TALLYO_GRADEBOOK_SCREENSHOTS is not set";
        QDir().mkpath(target);
        // Saved screens of the questions, as a class session leaves them.
        QDir().mkpath(coursePath() + QStringLiteral("/Images"));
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
    void save(QWidget *widget, const QString &name)
    {
        QApplication::processEvents();
        widget->grab().save(target + QLatin1Char('/') + name);
    }
    QString target;
};

TEST_F(SessionViewScreenshot, SessionViewAndDialogs)
{
    SessionViewWindow *w = makeView();
    w->resize(1200, 760);
    w->show();
    save(w, QStringLiteral("sessionview-multiple-choice.png"));
    child<QListWidget>("listWidget")->setCurrentRow(3);
    save(w, QStringLiteral("sessionview-long-answer.png"));
    child<QListWidget>("listWidget")->setCurrentRow(4);
    save(w, QStringLiteral("sessionview-deleted.png"));
    SessionViewScoring scoring(QStringLiteral("Biology"), &settings, lectures.get(), 1, false, w);
    scoring.show();
    save(&scoring, QStringLiteral("sessionview-scoring.png"));
    SessionSummary summary(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 1, false, w);
    summary.show();
    save(&summary, QStringLiteral("sessionview-summary.png"));
}

// The box a session view shows when its session file is damaged, in English
// and in Portuguese.
TEST_F(SessionViewScreenshot, DamagedSessionFileBox)
{
    const QString stored = QStringLiteral("Classes/Biology/SessionData/L1309301102.xml");
    QByteArray damaged = folder.readFile(stored);
    damaged.replace("<v id=\"#1\" ans=\"A\"/>", "<v id=\"#\xff\x31\" ans=\"A\"/>");
    folder.writeFile(stored, damaged);
    lectures->sessions.at(0)->refresh();
    SessionViewWindow *w = makeView(0);
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const QString language : {"en", "pt_BR"}) {
        if (language == QLatin1String("pt_BR"))
            QCoreApplication::installTranslator(&portuguese);
        QTimer::singleShot(50, [this, language] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            save(box, QStringLiteral("sessionview-damaged-file-%1.png").arg(language));
            box->close();
        });
        SessionViewWindow::reportFileError(w, w->currentSession());
    }
    QCoreApplication::removeTranslator(&portuguese);
}
