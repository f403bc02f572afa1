// Roll call and a loaned remote over the simulated 2.4 GHz base: students
// register their remotes by typing their codes, RemoteID.csv is rewritten,
// then a remote captured in the loan dialog is lent for the session and its
// votes in the session file name the borrower.
#include "applicationfixture.h"
#include "rollcall/loanclicker.h"
#include "rollcall/rollcallgui.h"
#include "support/basesimulator.h"
#include "support/dialoganswerer.h"
#include "votemodel/ivotesession.h"
#include "votemodel/votesessionstack.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQuickItem>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class RollCallLoanTest : public ApplicationFixture
{
protected:
    void SetUp() override { startWithSimulatedBase(); }
    void TearDown() override { stopApplicationAndBase(); }

    // The simulator's three ID bytes for remote n, as text; registry lines and session votes hold
    // this text after a "#".
    static QString remoteId(int n)
    {
        uint8_t id[3];
        BaseSimulator::remoteIdBytes(n, id);
        return QString::fromStdString(BaseSimulator::remoteIdText(id));
    }
    // Each character of keys is a separate key press from that remote, in order.
    void press(int remote, const QString &keys)
    {
        uint8_t id[3];
        BaseSimulator::remoteIdBytes(remote, id);
        for (const QChar key : keys)
            simulator.pressKey(id, key.toLatin1());
    }
    // Calls the QML grid's studentCode function with the student's index; the result is the keys
    // that student's remote must type to register.
    QString code(int student) const
    {
        QVariant result;
        QMetaObject::invokeMethod(application->rollCallWindow()->gridRoot(), "studentCode",
                                  Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, student));
        return result.toString();
    }
    // Text of the roll call's "registered" label, in the form "registered/roster size", e.g.
    // "1/3".
    QString registered() const
    {
        return application->rollCallWindow()->findChild<QLabel *>(QStringLiteral("registered"))->text();
    }
    // Under a display (xvfb-run, QT_QPA_PLATFORM=xcb) the window can be kept
    // as a picture for a person to look at, once the cards have settled.
    void keepPicture(QWidget *window, const char *variable)
    {
        // Does nothing when the variable is unset. Otherwise it waits 2.5 s so the cards settle,
        // then saves the window's image to the path the variable names.
        const QString picture = qEnvironmentVariable(variable);
        if (picture.isEmpty())
            return;
        QTest::qWait(2500);
        EXPECT_TRUE(window->grab().save(picture));
    }
};

} // namespace

TEST_F(RollCallLoanTest, RollCallThenALoanedRemoteVotes)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Biology 7"));
    TallyoSettings *settings = application->settings();
    const QString course = settings->getCurrentCoursePath();
    // Type 1 reads roster.txt, written below as last name, first name, student ID.
    settings->setLMS(1);
    // writeFile takes a path relative to the test folder, so the folder's path and the slash after
    // it are cut from the course path.
    folder.writeFile(course.mid(folder.path().size() + 1) + QStringLiteral("/roster.txt"),
                     "Adams,Ann,s1\nBaker,Bob,s2\nClark,Cy,s3\n");
    const QString registry = course + QStringLiteral("/SessionData/RemoteID.csv");
    // The registry starts with a device line for "web1" and remote 4 registered to s3. That makes
    // the roll call open at 1/3, since only Clark (s3) has a remote.
    const QByteArray device = "\"#0123456789ABCDEF0123\",\"web1\"\n";
    folder.writeFile(registry.mid(folder.path().size() + 1),
                     device + "\"#" + remoteId(4).toUtf8() + "\",\"s3\"\n");

    startClassSession();
    if (HasFatalFailure())
        return;

    // Roll call from the toolbar's menu.
    actions->action(ActionList::ActionRollCall)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateRollCall") && application->rollCallWindow()->isVisible(); },
                        BaseTimeoutMs))
        << configuration();
    EXPECT_EQ(registered(), QStringLiteral("1/3"));
    keepPicture(application->rollCallWindow(), "TALLYO_ROLLCALL_SCREENSHOT");
    press(2, code(0));       // remote 2 takes Adams...
    press(2, code(1));       // ...and moves to Baker
    press(4, QStringLiteral("DD")); // remote 4 gives Clark up
    // Traced: Adams+Clark after remote 2's first code is 2/3; after it moves to Baker it is
    // Baker+Clark, still 2/3; after remote 4 gives Clark up only Baker is left, 1/3.
    ASSERT_TRUE(waitFor([this] { return registered() == QStringLiteral("1/3"); }, BaseTimeoutMs));
    press(3, code(2));
    press(1, code(0));
    // Remote 3 takes Clark and remote 1 takes Adams, so all three are now registered.
    ASSERT_TRUE(waitFor([this] { return registered() == QStringLiteral("3/3"); }, BaseTimeoutMs)) << registered().toStdString();
    // Everyone is registered: roll call ends when the countdown runs out,
    // which the instructor brings forward with the subtract button.
    auto *subtract = application->rollCallWindow()->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"));
    subtract->click();
    subtract->click();
    ASSERT_TRUE(waitFor([this] { return active("Default") && !application->rollCallWindow()->isVisible(); },
                        BaseTimeoutMs))
        << configuration();
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The rewritten registry keeps the device line first, then remotes 1, 2 and 3 for s1, s2 and
    // s3; remote 4, given up, is gone.
    EXPECT_EQ(file.readAll(), device + "\"#" + remoteId(1).toUtf8() + "\",\"s1\"\n\"#" + remoteId(2).toUtf8()
                                  + "\",\"s2\"\n\"#" + remoteId(3).toUtf8() + "\",\"s3\"\n");
    file.close();

    // The loan dialog takes remote 5's ID from its frequency key and lends it for the session.
    LoanClicker *loans = application->loanClicker();
    // During a class session the dialog opens with capture on, so a remote's frequency key fills
    // in the remote ID field.
    actions->action(ActionList::ActionLoanClicker)->trigger();
    ASSERT_TRUE(waitFor([loans] { return loans->isVisible(); }, BaseTimeoutMs));
    EXPECT_TRUE(loans->isCaptureActive());
    press(5, QStringLiteral("F"));
    auto *field = loans->findChild<QLineEdit *>(QStringLiteral("remoteIDLineEdit"));
    ASSERT_TRUE(waitFor([&] { return field->text() == remoteId(5); }, BaseTimeoutMs)) << field->text().toStdString();
    auto *students = loans->findChild<QComboBox *>(QStringLiteral("studentComboBox"));
    // Index 1 is Baker, the second roster line; the next assertion pins that.
    students->setCurrentIndex(1);
    EXPECT_EQ(students->currentText(), QStringLiteral("Baker, Bob (s2)"));
    EXPECT_TRUE(loans->findChild<QRadioButton *>(QStringLiteral("temporaryRadioButton"))->isChecked());
    keepPicture(loans, "TALLYO_LOAN_SCREENSHOT");
    // Baker registered remote 2 in the roll call: the dialog asks first.
    DialogAnswerer answerer;
    // The answerer is set before Save because the question about Baker's roll-call remote shows
    // during the click; answeredCount is read right after it without waiting.
    answerer.answer(QStringLiteral("Assign"));
    loans->findChild<QDialogButtonBox *>(QStringLiteral("cancelSaveBox"))->button(QDialogButtonBox::Save)->click();
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("Bob Baker (#") + remoteId(2)));
    EXPECT_FALSE(loans->isVisible());
    EXPECT_FALSE(loans->isCaptureActive());

    // A poll in which the lent remote and a registered one vote.
    selectQuestionType(IVoteConstants::MultipleChoice);
    startPoll();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return simulator.baseState() == 0x80; }, BaseTimeoutMs));
    // Taken before any key press, so the snapshot counts only this poll's votes: remote 5 (lent)
    // and remote 1.
    IVoteSession *current = application->voteSessionStack()->currentVoteSession();
    press(5, QStringLiteral("C"));
    press(1, QStringLiteral("A"));
    ASSERT_TRUE(waitFor([&] { return current->acceptedVotesSnapshot().size() == 2; }, BaseTimeoutMs));
    stopPoll();
    if (HasFatalFailure())
        return;

    const QString sessionName = settings->getSessionName();
    const QString sessionFolder = course + QStringLiteral("/SessionData/");
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs));
    application->screenshot()->waitForSaves();
    QDomDocument document;
    // The file is read only after the toolbar has closed and pending screenshot saves have
    // finished.
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 1);
    // Maps each vote's id to its lto attribute. A vote without lto maps to an empty string, which
    // is what remote 1, registered but not lent, must show.
    QMap<QString, QString> lentTo;
    for (const QDomElement &vote : children(questions.first(), QStringLiteral("v")))
        lentTo.insert(vote.attribute(QStringLiteral("id")), vote.attribute(QStringLiteral("lto")));
    EXPECT_EQ(lentTo.value(QLatin1Char('#') + remoteId(5)), QStringLiteral("s2"));
    EXPECT_EQ(lentTo.value(QLatin1Char('#') + remoteId(1)), QString());

    // Resuming the session gives the loan back: the lent remote's votes of the
    // old and the new question both name the borrower.
    auto *resume = application->mainWindow()->findChild<QAction *>(QStringLiteral("actionResume_Session"));
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(waitFor([resume] { return resume->isEnabled(); }, BaseTimeoutMs));
    resume->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateToolBarShown"); }, BaseTimeoutMs)) << configuration();
    QString borrower;
    // After the resume the loan dialog again knows remote 5 as lent, to s2, without it being lent
    // again.
    EXPECT_TRUE(loans->getRemoteIDTemporaryRegistered(remoteId(5), borrower));
    EXPECT_EQ(borrower, QStringLiteral("s2"));
    selectQuestionType(IVoteConstants::MultipleChoice);
    startPoll();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return simulator.baseState() == 0x80; }, BaseTimeoutMs));
    // Fetched again because this is a new poll, whose vote session the single expected vote is
    // counted on.
    current = application->voteSessionStack()->currentVoteSession();
    press(5, QStringLiteral("B"));
    ASSERT_TRUE(waitFor([&] { return current->acceptedVotesSnapshot().size() == 1; }, BaseTimeoutMs));
    stopPoll();
    if (HasFatalFailure())
        return;
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs));
    application->screenshot()->waitForSaves();
    QDomDocument resumed;
    readSessionFile(sessionFolder, sessionName, resumed);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> both = children(resumed.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(both.size(), 2);
    for (const QDomElement &question : both) {
        // The placeholder makes a question with no vote from remote 5 fail with a readable value
        // instead of an empty one.
        QString lto = QStringLiteral("(no vote)");
        for (const QDomElement &vote : children(question, QStringLiteral("v")))
            if (vote.attribute(QStringLiteral("id")) == QLatin1Char('#') + remoteId(5))
                lto = vote.attribute(QStringLiteral("lto"));
        EXPECT_EQ(lto, QStringLiteral("s2")) << question.attribute(QStringLiteral("idx")).toStdString();
    }
}

TEST_F(RollCallLoanTest, DuringASessionEveryWayToTheLoanDialogCapturesTheFrequencyKey)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Physics 4"));
    application->settings()->setLMS(1);
    const QString course = application->settings()->getCurrentCoursePath();
    folder.writeFile(course.mid(folder.path().size() + 1) + QStringLiteral("/roster.txt"), "Adams,Ann,s1\n");
    startClassSession();
    if (HasFatalFailure())
        return;
    LoanClicker *loans = application->loanClicker();
    QAction *loan = actions->action(ActionList::ActionLoanClicker);
    ASSERT_TRUE(actions->toolbarMenu->actions().contains(loan));
    // Each entry names a way to open the loan dialog and how to take it; SCOPED_TRACE puts the
    // name on any failure inside the loop.
    const struct {
        const char *place;
        std::function<void()> open;
    } ways[] = {
        {"the toolbar's menu", [&] { actions->toolbarMenu->actions().value(actions->toolbarMenu->actions().indexOf(loan))->trigger(); }},
        {"its keyboard shortcut",
         [&] {
             QWidget *toolbar = application->toolbar();
             // The toolbar is made the active window first, so the shortcut's key sequence reaches
             // it.
             QApplication::setActiveWindow(toolbar);
             QTest::keySequence(toolbar, loan->shortcut());
         }},
    };
    // Each way uses a new remote (5, then 6), so a field still holding the last ID cannot satisfy
    // the wait.
    int remote = 5;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.place);
        way.open();
        ASSERT_TRUE(waitFor([loans] { return loans->isVisible(); }, BaseTimeoutMs));
        EXPECT_TRUE(loans->isCaptureActive());
        EXPECT_TRUE(loans->findChild<QLabel *>(QStringLiteral("reasonTemporaryDisabled"))->isEnabled());
        auto *field = loans->findChild<QLineEdit *>(QStringLiteral("remoteIDLineEdit"));
        // The field starts empty each time, so Cancel on the first way must also clear the ID it
        // captured.
        EXPECT_TRUE(field->text().isEmpty());
        press(remote, QStringLiteral("F"));
        ASSERT_TRUE(waitFor([&] { return field->text() == remoteId(remote); }, BaseTimeoutMs))
            << field->text().toStdString();
        // Cancel must both hide the dialog and end capture; the next way checks that capture
        // starts again.
        loans->findChild<QDialogButtonBox *>(QStringLiteral("cancelSaveBox"))->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(loans->isVisible());
        EXPECT_FALSE(loans->isCaptureActive());
        ++remote;
    }
}

TEST_F(RollCallLoanTest, EveryRollCallEndsBackOnTheToolbar)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Chemistry 2"));
    TallyoSettings *settings = application->settings();
    const QString course = settings->getCurrentCoursePath();
    settings->setLMS(1);
    folder.writeFile(course.mid(folder.path().size() + 1) + QStringLiteral("/roster.txt"), "Adams,Ann,s1\n");
    startClassSession();
    if (HasFatalFailure())
        return;
    RollCallGUI *window = application->rollCallWindow();

    // Escape ends a roll call, however often it is pressed.
    actions->action(ActionList::ActionRollCall)->trigger();
    ASSERT_TRUE(waitFor([&] { return active("StateRollCall") && window->isVisible(); }, BaseTimeoutMs));
    // The loan dialog's capture would take the bases away from the roll call.
    QAction *loan = actions->action(ActionList::ActionLoanClicker);
    EXPECT_FALSE(loan->isEnabled());
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return active("Default") && !window->isVisible(); }, BaseTimeoutMs)) << configuration();
    EXPECT_TRUE(loan->isEnabled());
    EXPECT_TRUE(actions->action(ActionList::ActionCloseToolbar)->isEnabled());
    EXPECT_TRUE(actions->action(ActionList::ActionStartStop)->isEnabled());
    const QString registry = course + QStringLiteral("/SessionData/RemoteID.csv");
    EXPECT_EQ(QFileInfo(registry).size(), 0) << "the new course's empty registry stays empty";
    // Written with CRLF line ends and a twelve-digit device ID, so the byte-for-byte check below
    // also catches rewritten line ends or dropped lines.
    const QByteArray before = "\"#5A00015B\",\"s1\"\r\n\"#0123456789AB\",\"web\"\r\n";
    folder.writeFile(registry.mid(folder.path().size() + 1), before);

    // A roster that cannot be found: the instructor is told, and the roll call ends at once.
    settings->setLMS(3);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    actions->action(ActionList::ActionRollCall)->trigger();
    // The instructor is told through a message box that the answerer closes with Ok; the roll call
    // must then end without showing its window.
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }, BaseTimeoutMs));
    EXPECT_TRUE(answerer.seenTexts().value(0).contains(QStringLiteral("File gb_export.csv not found")));
    ASSERT_TRUE(waitFor([&] { return active("Default") && !window->isVisible(); }, BaseTimeoutMs)) << configuration();
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "an aborted roll call leaves the registry byte for byte";

    // Closing the toolbar ends a roll call too, and the main window can lend remotes again.
    settings->setLMS(1);
    // Back to type 1, whose roster.txt exists, so this roll call opens normally.
    actions->action(ActionList::ActionRollCall)->trigger();
    ASSERT_TRUE(waitFor([&] { return active("StateRollCall") && window->isVisible(); }, BaseTimeoutMs));
    EXPECT_FALSE(loan->isEnabled());
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && !active("StateRollCall"); }, BaseTimeoutMs))
        << configuration();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(loan->isEnabled());
    // As after closing from Ready: the bases wait Idle for the next class session.
    EXPECT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    // Closing the toolbar during a roll call must not leave the bases in Default, the state a roll
    // call ended from the toolbar returns to.
    EXPECT_FALSE(active("Default"));
}

TEST_F(RollCallLoanTest, PermanentLoanFromTheMainWindowRunsModally)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Geology 3"));
    TallyoSettings *settings = application->settings();
    const QString course = settings->getCurrentCoursePath();
    settings->setLMS(1);
    folder.writeFile(course.mid(folder.path().size() + 1) + QStringLiteral("/roster.txt"), "Adams,Ann,S1\n");
    LoanClicker *loans = application->loanClicker();
    // Outside a class session the trigger blocks inside the modal dialog, so the checks and
    // answers run from a single-shot timer on the dialog's own event loop; checked proves they
    // ran.
    bool checked = false;
    // Outside a class session the dialog runs modally: it is answered from the event loop.
    QTimer::singleShot(100, loans, [&] {
        checked = true;
        EXPECT_TRUE(loans->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), loans);
        EXPECT_FALSE(loans->isCaptureActive());
        EXPECT_TRUE(loans->findChild<QRadioButton *>(QStringLiteral("permanentRadioButton"))->isChecked());
        // The ID is typed in lower case, and roster student ID "S1" is chosen. The registry line
        // must hold the ID as remoteId gives it and the student ID as "s1".
        loans->findChild<QLineEdit *>(QStringLiteral("remoteIDLineEdit"))->setText(remoteId(7).toLower());
        loans->findChild<QComboBox *>(QStringLiteral("studentComboBox"))->setCurrentIndex(0);
        loans->findChild<QDialogButtonBox *>(QStringLiteral("cancelSaveBox"))->button(QDialogButtonBox::Save)->click();
    });
    actions->action(ActionList::ActionLoanClicker)->trigger();
    ASSERT_TRUE(waitFor([&] { return checked && !loans->isVisible(); }, BaseTimeoutMs));
    // Once Save has closed it, no modal widget is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QFile file(course + QStringLiteral("/SessionData/RemoteID.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\"#" + remoteId(7).toUtf8() + "\",\"s1\"\n");
    EXPECT_TRUE(active("StateMainWinShown"));
}
