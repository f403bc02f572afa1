/*
 * Drives the session view's dialogs through the shared SessionViewFixture: the scoring dialog, the
 * session summary, the results chart and the question thumbnail text. Each test builds the view
 * with makeView and opens a dialog on the Biology course for session index 1, stored in kCloud, or
 * index 0, stored in kLocal. It then changes widgets found by object name and reads the session
 * file back through storedRoot or storedQuestion. Replies to message boxes are queued with
 * answerer before the action that opens them. The fake cloud service's error flags and call counts
 * let a test force a failure and check what was sent. Tests that install the Portuguese translator
 * remove it again before they end.
 */
#include "sessionviewfixture.h"

#include "gradebook/sessionview/gradebookresultschart.h"
#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewscoring.h"
#include "gradebook/window/gradebookwindow.h"
#include "support/readonlyfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

namespace {
// The fixture course's two session files: kCloud belongs to session index 1 and kLocal to index 0,
// as the tests below pair them.
const QString kCloud = QStringLiteral("L1309231102.xml");
const QString kLocal = QStringLiteral("L1309301102.xml");

// Looks a child up by object name and type. findChild gives null when none matches, and callers
// dereference the result at once, so every name used here must exist in the dialog's form.
template <typename T>
T *in(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}
} // namespace

// The five requirement choices are plain English items, in Portuguese too and
// across a language switch; the chosen text is what the session stores.
TEST_F(SessionViewFixture, ScoringRequirementChoicesStayEnglishInPortuguese)
{
    makeView();
    QTranslator portuguese;
    // ASSERT rather than EXPECT, because the title check below only means something if the
    // translation really loaded.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    const QStringList english{"100% of questions", "all but one question", "at least 75% of the questions",
                              "at least 50% of the questions", "at least one question"};
    // Collects every item's text and requires that no item carries data, so the visible English
    // text is the only thing the dialog can store.
    const auto items = [](QComboBox *list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->itemText(i);
            EXPECT_FALSE(list->itemData(i).isValid()) << i;
        }
        return texts;
    };
    // Installed before the dialog is built, so the constructor already runs in Portuguese.
    QCoreApplication::installTranslator(&portuguese);
    {
        SessionViewScoring dialog(QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
        auto *requirement = in<QComboBox>(&dialog, "cmbPartRequirement");
        // A title that differs from the English one proves the translator is active while the
        // items stay English.
        EXPECT_NE(dialog.windowTitle(), QStringLiteral("Session Scoring"));
        EXPECT_EQ(items(requirement), english);
        EXPECT_EQ(requirement->currentText(), QStringLiteral("at least 75% of the questions"));
        // Removing and reinstalling the translator makes Qt send a language-change event, so this
        // checks that retranslating does not replace the items.
        QCoreApplication::removeTranslator(&portuguese);
        QCoreApplication::installTranslator(&portuguese);
        EXPECT_EQ(items(requirement), english);
        // Index 4 is the last of the five items, "at least one question".
        requirement->setCurrentIndex(4);
        dialog.saveSettings();
    }
    // Removed only after the dialog's scope has closed, so the save above ran in Portuguese and
    // later tests see English.
    QCoreApplication::removeTranslator(&portuguese);
    // MinPart_S on the session file's root element must hold the English item text, not a
    // translation.
    EXPECT_EQ(storedRoot(kCloud).attribute("MinPart_S"), QStringLiteral("at least one question"));
}

TEST_F(SessionViewFixture, ScoringDialogShowsEditsAndSavesTheSessionScoring)
{
    makeView();
    SessionViewScoring dialog(QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Session Scoring"));
    // Initial figures come from the fixture's session file, shown with two decimals.
    EXPECT_EQ(in<QLineEdit>(&dialog, "partPoints")->text(), QStringLiteral("2.00"));
    EXPECT_EQ(in<QComboBox>(&dialog, "cmbPartRequirement")->currentText(),
              QStringLiteral("at least 75% of the questions"));
    EXPECT_EQ(in<QLineEdit>(&dialog, "pointsForResponding")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(in<QLineEdit>(&dialog, "correctAnswerPoints")->text(), QStringLiteral("3.00"));
    // The total is responding points plus correct-answer points: 1.00 + 3.00 = 4.00.
    EXPECT_EQ(in<QLabel>(&dialog, "totalPoints")->text(), QStringLiteral("4.00"));
    EXPECT_FALSE(in<QCheckBox>(&dialog, "limitTotal")->isChecked());
    // With the limit unchecked, the maximum field is disabled and greyed, yet it still shows its
    // stored value.
    EXPECT_FALSE(in<QLineEdit>(&dialog, "maxPoints")->isEnabled());
    EXPECT_EQ(in<QLineEdit>(&dialog, "maxPoints")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(in<QLineEdit>(&dialog, "maxPoints")->styleSheet(), QStringLiteral("color: grey"));
    EXPECT_EQ(in<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Done"));

    // The total updates as the text changes, before any save: 0.5 + 3.00 = 3.50.
    in<QLineEdit>(&dialog, "pointsForResponding")->setText(QStringLiteral("0.5"));
    EXPECT_EQ(in<QLabel>(&dialog, "totalPoints")->text(), QStringLiteral("3.50"));
    in<QCheckBox>(&dialog, "limitTotal")->setChecked(true);
    EXPECT_TRUE(in<QLineEdit>(&dialog, "maxPoints")->isEnabled());
    EXPECT_EQ(in<QLineEdit>(&dialog, "maxPoints")->styleSheet(), QStringLiteral("color: black"));
    in<QLineEdit>(&dialog, "maxPoints")->setText(QStringLiteral("6"));
    in<QComboBox>(&dialog, "cmbPartRequirement")->setCurrentIndex(4);
    // Scoring edits alone never ask the main window to refresh.
    EXPECT_FALSE(dialog.needUpdateGradebookMainWin());
    dialog.saveSettings();
    const QDomElement root = storedRoot(kCloud);
    EXPECT_EQ(root.attribute("MinPart_S"), QStringLiteral("at least one question"));
    // perf holds the limit, typed as "6" and stored with two decimals; part keeps its unedited
    // 2.00.
    EXPECT_EQ(root.attribute("perf"), QStringLiteral("6.00"));
    EXPECT_EQ(root.attribute("part"), QStringLiteral("2.00"));
    // The responding points are stored on the first question element as anypt, not on the root.
    EXPECT_EQ(storedQuestion(kCloud, 1).attribute("anypt"), QStringLiteral("0.50"));

    // Cancel writes nothing; an unchecked limit saves 0.
    const QByteArray before = folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + kCloud);
    {
        // A fresh dialog reads the saved limit back, so its checkbox starts checked.
        SessionViewScoring again(QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
        EXPECT_TRUE(in<QCheckBox>(&again, "limitTotal")->isChecked());
        // The Cancel reply is queued first because exec blocks until the dialog closes.
        answerer.answer(QDialogButtonBox::Cancel);
        again.exec();
    }
    // Byte-for-byte equal: cancelling writes nothing, not even the same values again.
    EXPECT_EQ(folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + kCloud), before);
    SessionViewScoring third(QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
    // Unchecking the limit saves perf as 0.00, although the maximum field still holds 6.
    in<QCheckBox>(&third, "limitTotal")->setChecked(false);
    third.saveSettings();
    EXPECT_EQ(storedRoot(kCloud).attribute("perf"), QStringLiteral("0.00"));
}

TEST_F(SessionViewFixture, SummaryShowsFiguresInTheLocale)
{
    makeView();
    // Run under an English and a German locale; setDefault changes how the dialog built next
    // formats numbers.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        SessionSummary dialog(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
        double performance = 0.0;
        double participation = 0.0;
        // The average comes from the session's own method and is formatted with the locale here,
        // so the test holds no hard-coded figures.
        const double average = lectures->sessions.at(1)->getSessionAverage(performance, participation);
        EXPECT_EQ(in<QLabel>(&dialog, "courseTitle")->text(), QStringLiteral("Biology"));
        EXPECT_EQ(in<QLineEdit>(&dialog, "sessionName")->text(), QStringLiteral("Week 3"));
        // The object name is spelled as the form defines it.
        EXPECT_EQ(in<QLabel>(&dialog, "nmberOfStudents")->text(), QStringLiteral("4"));
        EXPECT_EQ(in<QLabel>(&dialog, "numberOfQuestions")->text(), QStringLiteral("4"));
        EXPECT_EQ(in<QLabel>(&dialog, "classAverage")->text(), locale.toString(average, 'f', 2));
        EXPECT_EQ(in<QLabel>(&dialog, "totalPointsAvail")->text(),
                  locale.toString(lectures->sessions.at(1)->getPointsPossible(), 'f', 2));
        // 'f' with two decimals always prints a decimal separator, so a comma here proves the
        // German locale reached the label.
        if (locale.language() == QLocale::German)
            EXPECT_TRUE(in<QLabel>(&dialog, "totalPointsAvail")->text().contains(QLatin1Char(',')));
    }
}

TEST_F(SessionViewFixture, SummaryRenamesOnlyAChangedName)
{
    makeView();
    {
        SessionSummary dialog(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
        const QByteArray before = folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + kCloud);
        // An unchanged name returns false and leaves the file as it was.
        EXPECT_FALSE(dialog.setNewSessionName());
        EXPECT_EQ(folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + kCloud), before);
        // A change only in letter case still counts as a new name.
        in<QLineEdit>(&dialog, "sessionName")->setText(QStringLiteral("week 3"));
        EXPECT_TRUE(dialog.setNewSessionName());
        EXPECT_EQ(storedRoot(kCloud).attribute("ssnn"), QStringLiteral("week 3"));
    }
    // Through the window: Done applies and retitles.
    QTimer::singleShot(0, [this] {
        auto *dialog = qobject_cast<SessionSummary *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Markup is stored literally and starts the window title as typed.
        in<QLineEdit>(dialog, "sessionName")->setText(QStringLiteral("<b>Quiz</b>"));
        dialog->accept();
    });
    view->openSessionSummary();
    EXPECT_EQ(storedRoot(kCloud).attribute("ssnn"), QStringLiteral("<b>Quiz</b>"));
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("<b>Quiz</b> - ")));
}

TEST_F(SessionViewFixture, SummaryDeletesLocalAndCloudSessions)
{
    makeView();
    // Cloud unreachable: the session stays and the dialog stays open.
    cloud.m_reportError = true;
    cloud.m_errorToReport.bErr = true;
    {
        SessionSummary dialog(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
        // The first reply confirms in the delete box; the second dismisses the error box that
        // follows.
        answerer.answer(QStringLiteral("Delete"));
        answerer.answer(QDialogButtonBox::Ok);
        dialog.deleteButtonClicked();
        EXPECT_TRUE(answerer.seenTexts().join(' ').contains(QStringLiteral("Your session will not be deleted.")));
        EXPECT_FALSE(dialog.needUpdateGradebookMainWin());
        EXPECT_TRUE(QFile::exists(file(kCloud)));
        // The failed request still carried the session's UUID.
        EXPECT_EQ(cloud.m_lastSessionUuid, QUuid(sessionUuid()));
        // Cancel sends nothing.
        const int sent = cloud.count("sendDeleteSession");
        // Cancelling at the confirmation box sends no further request.
        answerer.answer(QStringLiteral("Cancel"));
        dialog.deleteButtonClicked();
        EXPECT_EQ(cloud.count("sendDeleteSession"), sent);
    }
    cloud.m_reportError = false;
    {
        SessionSummary dialog(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 1, false, view.get());
        answerer.answer(QStringLiteral("Delete"));
        // A successful delete renames the file with an "x" prefix instead of removing it, and asks
        // the main window to refresh.
        dialog.deleteButtonClicked();
        EXPECT_TRUE(dialog.needUpdateGradebookMainWin());
        EXPECT_FALSE(QFile::exists(file(kCloud)));
        EXPECT_TRUE(QFile::exists(file(QStringLiteral("x") + kCloud)));
    }
    // A session that never ran on the cloud service: no request.
    const int sent = cloud.count("sendDeleteSession");
    // Index 0 is the local session, so deleting it makes no cloud request.
    SessionSummary local(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 0, false, view.get());
    answerer.answer(QStringLiteral("Delete"));
    local.deleteButtonClicked();
    EXPECT_EQ(cloud.count("sendDeleteSession"), sent);
    EXPECT_TRUE(local.needUpdateGradebookMainWin());
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("x") + kLocal)));
}

TEST_F(SessionViewFixture, SummaryKeepsTheSessionWhenItsFileCannotBeRenamed)
{
    makeView();
    // A read-only session folder makes renaming the session file fail.
    ReadOnlyFolder readOnly(coursePath() + QStringLiteral("/SessionData"));
    ASSERT_TRUE(readOnly.isReadOnly());
    SessionSummary dialog(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 0, false, view.get());
    answerer.answer(QStringLiteral("Delete"));
    answerer.answer(QDialogButtonBox::Ok);
    dialog.deleteButtonClicked();
    // Exactly two boxes: the confirmation and the rename failure.
    EXPECT_EQ(answerer.answeredCount(), 2);
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains(QStringLiteral("could not be marked deleted")));
    // The failure is reported without the message that the window must close, and no refresh is
    // requested.
    EXPECT_FALSE(answerer.seenTexts().join(' ').contains(QStringLiteral("must now close")));
    EXPECT_FALSE(dialog.needUpdateGradebookMainWin());
    readOnly.makeWritable();
    // The file keeps its original name, so the session is not marked deleted.
    EXPECT_TRUE(QFile::exists(file(kLocal)));
}

TEST_F(SessionViewFixture, ChartDialogShowsTheStoredImageAndNeverGrowsTall)
{
    // The image is 900 pixels tall, far more than the height the dialog may reach.
    QImage image(800, 900, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = folder.filePath(QStringLiteral("chart.jpg"));
    ASSERT_TRUE(image.save(path));
    GradebookResultsChart dialog(path, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Chart"));
    EXPECT_FALSE(in<QLabel>(&dialog, "imageLabel")->pixmap()->isNull());
    dialog.show();
    // Shown with a 900-pixel image, the dialog must still be at most 424 pixels tall.
    EXPECT_LE(dialog.height(), 424);
    dialog.hide();
    // Close is queued before exec, which blocks until a button ends the dialog.
    answerer.answer(QDialogButtonBox::Close);
    dialog.exec();
    GradebookResultsChart missing(folder.filePath(QStringLiteral("none.jpg")), nullptr);
    // For a missing file, the label may hold either no pixmap or an empty one; either counts as
    // showing no image.
    EXPECT_TRUE(in<QLabel>(&missing, "imageLabel")->pixmap() == nullptr
                || in<QLabel>(&missing, "imageLabel")->pixmap()->isNull());
}

TEST(SessionViewThumbnails, GeneratedQuestionNamesFollowTheLanguage)
{
    // Only names of the "Question N" form are translated. The deleted marker is translated for any
    // name, and every text ends in a newline.
    const struct {
        QString name;
        bool deleted;
        QString english, portuguese;
    } cases[] = {{"Question 3", false, "Question 3\n", "Pergunta 3\n"},
                 {"Question 12", true, "Question 12 (Deleted) \n", "Pergunta 12 (Excluída) \n"},
                 {"Question of the day", false, "Question of the day\n", "Question of the day\n"},
                 {"First", true, "First (Deleted) \n", "First (Excluída) \n"}};
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const auto &c : cases) {
        // thumbnailText is static, so it is checked without building a view.
        EXPECT_EQ(SessionViewWindow::thumbnailText(c.name, c.deleted), c.english);
        QCoreApplication::installTranslator(&portuguese);
        EXPECT_EQ(SessionViewWindow::thumbnailText(c.name, c.deleted), c.portuguese);
        QCoreApplication::removeTranslator(&portuguese);
    }
}
