// The session view in the running application over a session that ran on
// the cloud service: every correction shows in the session file, on the
// local cloud service and, once the view is hidden, in the gradebook.
#include "cloudapplicationfixture.h"
#include "sessionviewsteps.h"

#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewscoring.h"
#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/sessionview/spinboxwithvalidator.h"
#include "support/dialoganswerer.h"
#include "support/gradebookcourse.h"

#include <QDialogButtonBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The session file that every step reads and writes. signInAndWriteCourse puts it in the course's
// session-data folder, and the last step expects it to be gone under this name and present with an
// "x" in front.
const QString kFile = QStringLiteral("L1309231102.xml");

// The fixture runs the whole application against a local cloud test service. SetUp starts it and
// signInAndWriteCourse builds the course. The helpers then read back the three places a correction
// lands: the session file through stored, the service through onService, and the gradebook column
// through sessionColumn.
class SessionViewApplicationTest : public CloudApplicationFixture
{
protected:
    void SetUp() override
    {
        // Fixes the default locale before the application starts, so the texts the checks compare
        // do not depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_NO_FATAL_FAILURE(prepareCloudFolder());
        // The account is registered on the test service before the application starts, so
        // signInAndWriteCourse can sign in with it.
        service.addAccount(QStringLiteral("prof@school.edu"), QStringLiteral("Secret99"));
        TallyoNimboBase::setTimings(400, 100);
        useCloudBase();
        startApplication();
        // Shortens the gradebook's load polling, so each reload that waitForGradebook waits for
        // ends sooner.
        application->gradebookWindow()->setLoadPollIntervalMs(1);
        // Five fresh question ids, one for each <p> in session(). Entry n-1 belongs to question
        // idx n, and onService relies on that mapping.
        for (int n = 1; n <= 5; ++n)
            questionIds << QUuid::createUuid();
    }

    // The service keys questions and sessions by the id text without braces, while session()
    // writes ids with braces through toString().
    static QString text(const QUuid &id) { return id.toString(QUuid::WithoutBraces); }

    // "Week 3": a multiple-choice question with correct answer B, a
    // numeric, a short-answer and a long-answer question and a deleted
    // question, each known to the cloud service. Adams, Baker, Clark and
    // Dunn voted with their registered remotes.
    QByteArray session() const
    {
        // A vote element: %1 is a remote id, written after a literal "#", and %2 is the answer
        // given.
        const QString v = QStringLiteral("<v id=\"#%1\" ans=\"%2\"/>");
        // Remote ids of the four voters, in the same order that writeRemoteIds pairs them with s1
        // to s4.
        const QString s1 = QStringLiteral("1A2B3C4D"), s2 = QStringLiteral("0A0B0C0D"), s3 = QStringLiteral("5E6F7A8B"),
                      s4 = QStringLiteral("12345678");
        // The tag is left open so each question can add its own attributes before ">". anypt is
        // the value the rescoring step later changes to 0.50.
        const QString question = QStringLiteral("<p idx=\"%1\" qType=\"%2\" qn=\"%3\" anspt=\"3\" anypt=\"1\" quuid=\"%4\"");
        // Worked case for question 1: the correct answer is B, and s1, s2 and s3 voted A while s4
        // voted B. Switching the answer to A therefore raises Adams and lowers Dunn, which is what
        // the first correction checks.
        return (QStringLiteral("<ssn ssnn=\"Week 3\" part=\"0.00\" MinPart_S=\"100% of questions\" minrep=\"2\" "
                               "suuid=\"%1\">").arg(sessionId.toString())
                + question.arg("1", "MC", "Capital", questionIds[0].toString())
                + QStringLiteral(" cans=\"B\" resp_a=\"3||1.00\" resp_b=\"1||4.00\" resp_c=\"0||1.00\" "
                                 "resp_d=\"0||1.00\" resp_e=\"0||1.00\">")
                + v.arg(s1, "A") + v.arg(s2, "A") + v.arg(s3, "A") + v.arg(s4, "B") + QStringLiteral("</p>")
                + question.arg("2", "NU", "Length", questionIds[1].toString()) + QStringLiteral(" sig=\"3\">")
                + v.arg(s1, "12") + v.arg(s2, "12") + v.arg(s3, "13")
                + QStringLiteral("<respLs><respR respS=\"12\" respLS=\"12\" respCP=\"2||1.00\"/>"
                                 "<respR respS=\"13\" respLS=\"13\" respCP=\"1||1.00\"/></respLs></p>")
                + question.arg("3", "AN", "Animal", questionIds[2].toString()) + QStringLiteral(" sig=\"16\">")
                + v.arg(s1, "CAT") + v.arg(s2, "cat") + v.arg(s3, "DOG")
                + QStringLiteral("<respLs><respR respS=\"CAT\" respLS=\"cat\" respCP=\"2||1.00\"/>"
                                 "<respR respS=\"DOG\" respLS=\"dog\" respCP=\"1||1.00\"/></respLs></p>")
                + question.arg("4", "LA", "Essay", questionIds[3].toString()) + QStringLiteral(">")
                + v.arg(s1, "long b") + v.arg(s2, "long b") + v.arg(s3, "long a")
                + QStringLiteral("<respLs><respR respS=\"long a\" respLS=\"long a\" respCP=\"1||1.00\"/>"
                                 "<respR respS=\"long b\" respLS=\"long b\" respCP=\"2||1.00\"/></respLs></p>")
                + question.arg("5", "MC", "Dropped", questionIds[4].toString())
                + QStringLiteral(" isDel=\"Y\" resp_a=\"1||1.00\">") + v.arg(s1, "A")
                + QStringLiteral("</p></ssn>\n"))
            .toUtf8();
    }

    // The order matters. The course must exist before GradebookCourse takes its path, and the
    // roster and remote ids go in before the session file. The service then gets the session and
    // its five questions, numbered 1 to 5, so every later correction has something there to
    // update.
    void signInAndWriteCourse()
    {
        passLanguageChoice();
        ASSERT_NO_FATAL_FAILURE(signInToCloud());
        createCourse(QStringLiteral("Biology"));
        course = std::make_unique<GradebookCourse>(application->settings(),
                                                   application->settings()->getCurrentCoursePath());
        course->writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, S2"),
                                    QStringLiteral("Clark, Cid, S3"), QStringLiteral("Dunn, Dee, S4")});
        course->writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")},
                                {QStringLiteral("0A0B0C0D"), QStringLiteral("s2")},
                                {QStringLiteral("5E6F7A8B"), QStringLiteral("s3")},
                                {QStringLiteral("12345678"), QStringLiteral("s4")}});
        // writeFile takes a path relative to the cloud folder, so the absolute session-data path
        // is converted first.
        folder.writeFile(QDir(folder.path()).relativeFilePath(course->sessionData() + QLatin1Char('/') + kFile),
                         session());
        // The session is registered under the same id that the file's suuid carries.
        service.addSession(text(sessionId), text(QUuid::createUuid()));
        for (int n = 0; n < questionIds.size(); ++n)
            service.addQuestion(text(questionIds[n]), text(sessionId), n + 1);
    }

    GradebookWindow *gradebook() const { return application->gradebookWindow(); }

    // Ready means visible, not loading, and with at least one row. Reading the column during a
    // reload could see stale or empty cells.
    bool waitForGradebook() const
    {
        GradebookWindow *window = gradebook();
        return waitFor([window] { return window->isVisible() && !window->isLoadRunning()
                                         && window->tableModel->rowCount() > 0; },
                       BaseTimeoutMs);
    }

    // The session's column of the gradebook, by row ("Adams, Ann=5.00; ...").
    std::string sessionColumn() const
    {
        // Column 0 holds the student, and column numOfFixedColumns is the first one after the
        // fixed columns. It is the only session column in this course.
        QStringList cells;
        QStandardItemModel *model = gradebook()->tableModel;
        for (int row = 0; row < model->rowCount(); ++row)
            cells << model->index(row, 0).data().toString() + QLatin1Char('=')
                         + model->index(row, GradebookWindow::numOfFixedColumns).data().toString();
        return cells.join(QStringLiteral("; ")).toStdString();
    }

    // One student's points in a session column as sessionColumn() gives it.
    static double points(const std::string &column, const QString &student)
    {
        // Matching the name plus "=" keeps a name from matching a longer one that starts with it.
        // The rest of the cell is parsed as the points.
        for (const QString &cell : QString::fromStdString(column).split(QStringLiteral("; "))) {
            if (cell.startsWith(student + QLatin1Char('=')))
                return cell.mid(student.size() + 1).toDouble();
        }
        // -1.0 stands for a student who has no cell in the column.
        return -1.0;
    }

    // Clicking the first row's session cell opens the session view in place of the gradebook. Rows
    // of the thumbnail list are zero-based, so openView(0) shows question idx 1.
    void openView(int questionIndex)
    {
        gradebook()->itemClicked(gradebook()->tableModel->index(0, GradebookWindow::numOfFixedColumns));
        ASSERT_TRUE(view()->isVisible());
        EXPECT_FALSE(gradebook()->isVisible());
        view()->findChild<QListWidget *>(QStringLiteral("listWidget"))->setCurrentRow(questionIndex);
        ASSERT_EQ(view()->currentQuestionIndex(), questionIndex);
    }

    // Hides the view and returns the gradebook's refreshed session column.
    std::string hideView()
    {
        // Closing the view brings the gradebook back to reload, and the column is read only after
        // waitForGradebook.
        view()->close();
        EXPECT_FALSE(view()->isVisible());
        EXPECT_TRUE(waitForGradebook());
        return sessionColumn();
    }

    // Looked up through the gradebook on each call rather than kept in a field.
    SessionViewWindow *view() const { return dynamic_cast<SessionViewWindow *>(gradebook()->sessionView()); }
    template <typename T>
    T *child(const char *name) const
    {
        return view()->findChild<T *>(QString::fromLatin1(name));
    }

    // Rereads the file from disk on each call, so checks see what the view has saved. An idx of 0
    // returns the <ssn> root, any other value returns the <p> with that idx, and a null element
    // comes back if none matches.
    QDomElement stored(int idx) const
    {
        QDomDocument doc;
        doc.setContent(folder.readFile(
            QDir(folder.path()).relativeFilePath(course->sessionData() + QLatin1Char('/') + kFile)));
        if (idx == 0)
            return doc.documentElement();
        const QDomNodeList list = doc.elementsByTagName(QStringLiteral("p"));
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).toElement().attribute(QStringLiteral("idx")).toInt() == idx)
                return list.at(i).toElement();
        }
        return QDomElement();
    }

    // Returns an empty object once the service no longer has the question, which the delete step
    // checks for.
    QJsonObject onService(int n) const { return service.questions().value(text(questionIds[n - 1])); }

    // Select-all followed by Backspace clears the old answer before the new one is typed. Real key
    // events are used, so the view reacts as it does to typing.
    void typeAnswer(const QString &answer)
    {
        auto *edit = child<QLineEdit>("correctAnswer");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, answer);
    }

    // Ticks a response row's box as the instructor's click does.
    void tick(const QString &key)
    {
        // Column 0 of a response row holds its check box. A missing row gives null, and the
        // assertion then names the key.
        QTableWidgetItem *box = view()->getRowItems().value(key).value(0);
        ASSERT_NE(box, nullptr) << key.toStdString();
        // Flips the state and then calls itemClicked, since setting the state alone does not run
        // the view's click handling.
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        view()->itemClicked(box);
    }

    // Each test gets a fresh session id, which is written into the file's suuid and registered on
    // the service.
    QUuid sessionId = QUuid::createUuid();
    QList<QUuid> questionIds;
    std::unique_ptr<GradebookCourse> course;
};

} // namespace

TEST_F(SessionViewApplicationTest, EveryCorrectionReachesTheFileTheServiceAndTheGradebook)
{
    // A fatal assertion inside a helper only returns from that helper, so the test stops here.
    signInAndWriteCourse();
    if (HasFatalFailure())
        return;
    application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateGradebookWinShown"); }, BaseTimeoutMs)) << configuration();
    ASSERT_TRUE(waitForGradebook());
    // The baseline points. After every correction, the new column is compared with it and then
    // replaces it.
    std::string column = sessionColumn();
    // Answers message boxes with the queued button text and records their texts for seenTexts.
    // Each answer is queued before the action that opens the modal box.
    DialogAnswerer answerer;

    // Navigation: the arrows and the thumbnails.
    openView(0);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(child<QLabel>("questionNum")->text(), QStringLiteral("Question 1"));
    child<QPushButton>("nextButton")->click();
    EXPECT_EQ(child<QLabel>("questionNum")->text(), QStringLiteral("Question 2"));
    EXPECT_EQ(child<QLabel>("typeOfQuestion")->text(), QStringLiteral("Numeric"));
    child<QPushButton>("prevButton")->click();
    EXPECT_EQ(view()->currentQuestionIndex(), 0);

    // Typed correct answer A instead of B.
    typeAnswer(QStringLiteral("a"));
    // A typed answer is saved at once: the file's cans and the service's correctAnswerData both
    // become A, and questionType stays 1.
    EXPECT_EQ(stored(1).attribute(QStringLiteral("cans")), QStringLiteral("A"));
    EXPECT_EQ(onService(1).value(QStringLiteral("correctAnswerData")).toArray(), QJsonArray({"A"}));
    EXPECT_EQ(onService(1).value(QStringLiteral("questionType")).toInt(), 1);
    std::string now = hideView();
    EXPECT_GT(points(now, QStringLiteral("Adams, Ann")), points(column, QStringLiteral("Adams, Ann"))) << now;
    EXPECT_LT(points(now, QStringLiteral("Dunn, Dee")), points(column, QStringLiteral("Dunn, Dee"))) << now;
    column = now;

    // A ticked row of the short-answer question.
    openView(2);
    // Ticking "DOG" makes it question 3's correct answer. Clark voted DOG, so his points rise.
    tick(QStringLiteral("DOG"));
    EXPECT_EQ(stored(3).attribute(QStringLiteral("cans")), QStringLiteral("DOG"));
    EXPECT_EQ(onService(3).value(QStringLiteral("correctAnswerData")).toArray(), QJsonArray({"DOG"}));
    EXPECT_EQ(onService(3).value(QStringLiteral("questionType")).toInt(), 3);
    now = hideView();
    EXPECT_GT(points(now, QStringLiteral("Clark, Cid")), points(column, QStringLiteral("Clark, Cid"))) << now;
    column = now;

    // Points of the numeric question's "13".
    openView(1);
    // Column 5 of a row holds its points. "13" was voted only by Clark, so raising it from 1.00 to
    // 2.50 adds exactly 1.5 to his total. The file keeps the new points after "||" in respCP.
    view()->getRowItems().value(QStringLiteral("13")).value(5)->setText(QStringLiteral("2.5"));
    EXPECT_TRUE(stored(2).toElement().elementsByTagName(QStringLiteral("respR")).at(1).toElement()
                    .attribute(QStringLiteral("respCP")).endsWith(QStringLiteral("||2.50")));
    now = hideView();
    EXPECT_DOUBLE_EQ(points(now, QStringLiteral("Clark, Cid")), points(column, QStringLiteral("Clark, Cid")) + 1.5)
        << now;
    column = now;

    // Significant figures of the numeric question: its rows are scored
    // anew, so the hand-set points of "13" give way to the scoring's.
    openView(1);
    // With 2 significant figures the numeric rows are scored anew. "13" falls back to 1.00, so
    // Clark loses the 1.5 again.
    child<SpinBoxWithValidator>("significantFigures")->setValue(2);
    EXPECT_EQ(stored(2).attribute(QStringLiteral("sig")), QStringLiteral("2"));
    EXPECT_EQ(view()->getRowItems().value(QStringLiteral("13")).value(5)->text(), QStringLiteral("1.00"));
    now = hideView();
    EXPECT_DOUBLE_EQ(points(now, QStringLiteral("Clark, Cid")), points(column, QStringLiteral("Clark, Cid")) - 1.5)
        << now;
    column = now;

    // Deleting the long-answer question: on the service first.
    openView(3);
    answerer.answerWhenOffered(QStringLiteral("Delete"));
    EXPECT_TRUE(view()->deleteButtonClicked());
    EXPECT_EQ(stored(4).attribute(QStringLiteral("isDel")), QStringLiteral("Y"));
    // The question is removed from the service and marked isDel="Y" in the file. Baker loses what
    // his "long b" answer was worth.
    EXPECT_TRUE(onService(4).isEmpty());
    now = hideView();
    EXPECT_LT(points(now, QStringLiteral("Baker, Bob")), points(column, QStringLiteral("Baker, Bob"))) << now;
    column = now;

    // Restoring the deleted question asks first, since the session ran on the cloud.
    openView(4);
    answerer.answerWhenOffered(QStringLiteral("Undelete"));
    // openView(4) shows question 5, which is already deleted, so the same button restores it after
    // a warning. Adams, its only voter, gains its points back.
    EXPECT_TRUE(view()->deleteButtonClicked());
    EXPECT_TRUE(answerer.seenTexts().last().contains(QStringLiteral("Questions cannot be undeleted")));
    EXPECT_EQ(stored(5).attribute(QStringLiteral("isDel")), QStringLiteral("N"));
    now = hideView();
    EXPECT_GT(points(now, QStringLiteral("Adams, Ann")), points(column, QStringLiteral("Adams, Ann"))) << now;
    column = now;

    // The service unreachable: a question delete is refused and nothing changes.
    openView(0);
    CloudTestService::Fault dropped;
    dropped.dropConnection = true;
    // A dropped connection on the question-delete route. The view reports the failure, answered
    // with OK, and both the file and the service keep the question. clearFaults lets the later
    // steps reach the service again.
    service.setFault(QStringLiteral("/palvex/v1/question/delete/*"), dropped);
    answerer.answerWhenOffered(QStringLiteral("Delete"));
    answerer.answerWhenOffered(QStringLiteral("OK"));
    view()->deleteButtonClicked();
    EXPECT_TRUE(answerer.seenTexts().last().contains(QStringLiteral("Your question will not be deleted.")));
    EXPECT_NE(stored(1).attribute(QStringLiteral("isDel")), QStringLiteral("Y"));
    EXPECT_FALSE(onService(1).isEmpty());
    service.clearFaults();

    // Rescoring: half a point for responding.
    setPointsForRespondingLater(QStringLiteral("0.5"));
    // The scoring sets anypt to 0.50. Dunn's only vote is the now-wrong B on question 1, so his
    // sole point for responding drops from 1 to 0.5.
    view()->openSessionScoring();
    EXPECT_EQ(stored(1).attribute(QStringLiteral("anypt")), QStringLiteral("0.50"));
    now = hideView();
    EXPECT_LT(points(now, QStringLiteral("Dunn, Dee")), points(column, QStringLiteral("Dunn, Dee"))) << now;
    column = now;
    openView(0);

    // Renaming through the summary.
    QTimer::singleShot(0, [] {
        // The summary is modal, so the rename is queued on the event loop and runs once the dialog
        // is open. If no summary is active, it does nothing.
        auto *dialog = qobject_cast<SessionSummary *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(QStringLiteral("sessionName"))->setText(QStringLiteral("Renamed"));
        dialog->accept();
    });
    view()->openSessionSummary();
    EXPECT_EQ(stored(0).attribute(QStringLiteral("ssnn")), QStringLiteral("Renamed"));
    hideView();
    QList<bool> flags;
    // Only the labels are checked; the flags are filled but not read.
    EXPECT_TRUE(gradebook()->getHorizontalHeaderLabelsSession(flags).join(' ').contains(QStringLiteral("Renamed")));

    // Deleting the session with the service unreachable keeps it everywhere;
    // then, reachable, it goes on the service and here.
    const int columns = gradebook()->tableModel->columnCount();
    openView(0);
    CloudTestService::Fault refused;
    refused.dropConnection = true;
    service.setFault(QStringLiteral("/palvex/v1/session/delete/*"), refused);
    bool kept = false;
    answerer.answerWhenOffered(QStringLiteral("Delete"));
    answerer.answerWhenOffered(QStringLiteral("OK"));
    // Inside the open summary, with session delete failing: the refusal message is answered with
    // OK, and needUpdateGradebookMainWin staying false shows nothing changed. reject closes the
    // dialog so that openSessionSummary returns.
    QTimer::singleShot(0, [&kept] {
        auto *dialog = qobject_cast<SessionSummary *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->deleteButtonClicked();
        kept = !dialog->needUpdateGradebookMainWin();
        dialog->reject();
    });
    view()->openSessionSummary();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(answerer.seenTexts().last().contains(QStringLiteral("Your session will not be deleted.")));
    EXPECT_TRUE(service.sessions().contains(text(sessionId)));
    EXPECT_FALSE(stored(0).isNull());
    service.clearFaults();

    // With the service reachable again, the same delete succeeds. It closes both the summary and
    // the view and sends the gradebook back to reload.
    answerer.answerWhenOffered(QStringLiteral("Delete"));
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<SessionSummary *>(QApplication::activeModalWidget()))
            dialog->deleteButtonClicked();
    });
    view()->openSessionSummary();
    EXPECT_FALSE(view()->isVisible());
    ASSERT_TRUE(waitForGradebook());
    EXPECT_FALSE(service.sessions().contains(text(sessionId)));
    EXPECT_FALSE(QFile::exists(course->sessionData() + QLatin1Char('/') + kFile));
    // The file is kept under an "x" prefix rather than removed, and the gradebook loses exactly
    // its one column.
    EXPECT_TRUE(QFile::exists(course->sessionData() + QStringLiteral("/x") + kFile));
    EXPECT_EQ(gradebook()->tableModel->columnCount(), columns - 1);
}
