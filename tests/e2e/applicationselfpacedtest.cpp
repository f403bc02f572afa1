// A self-paced quiz from start to end over an older-generation HID base (the
// only base that runs quizzes): the instructor writes a key in the editor,
// starts the quiz with it and a time limit, watches the progress window while
// remotes answer, stops the quiz from the toolbar, and the session file
// records the key.
#include "applicationfixture.h"
#include "platform/serialportenumerator.h"
#include "selfpaced/newanswerkey.h"
#include "selfpaced/sppprogress.h"
#include "selfpaced/sqltablemodel.h"
#include "station/stationlib/tallyostation.h"
#include "support/fakehidbus.h"
#include "support/modalscript.h"
#include "support/testlockfolder.h"
#include "votemodel/ivoteconstants.h"
#include "votemodel/ivotesession.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>

#include <cstdint>
#include <string>

namespace {

using Bytes = FakeHidBase::Bytes;

// Three-byte ID for the given remote number. Remotes 0x01 and 0x02 differ only in the last byte,
// and that byte is how the test tells its two remotes apart.
Bytes remoteId(uint8_t remote)
{
    return {0x3C, 0x52, remote};
}

// Text form of a remote's ID. The three ID bytes go into a four-byte buffer whose last byte starts
// at zero, tallyo_remote_id_checksum_write is run on it, and IVoteConstants converts the result.
// The test prefixes this text with '#' in RemoteID.csv and when it matches progress rows.
QString remoteIdText(uint8_t remote)
{
    const Bytes id = remoteId(remote);
    uint8_t full[4] = {id[0], id[1], id[2], 0};
    tallyo_remote_id_checksum_write(full);
    return QString::fromStdString(IVoteConstants::convertCharToStringyClickerID(full));
}

// One letter as the remote's text record codes it ('A' is 3).
Bytes letter(char c)
{
    // Eight bytes, all zero except the first. For example, 'C' gives 3 + 2 = 5 in byte 0.
    Bytes content(8, 0x00);
    content[0] = static_cast<uint8_t>(3 + (c - 'A'));
    return content;
}

// Runs the application over a FakeHidBus that holds one older-kind base. A test calls
// writeKeyInTheEditor before startSelfPacedQuiz, because the quiz settings name the key file that
// the editor saves.
class ApplicationSelfPacedTest : public ApplicationFixture
{
protected:
    // The base, its firmware bytes and its canned reply are all set up before startApplication, so
    // they are in place on the application's first look at the bus. Unsetting the serial override
    // keeps the serial scan from being pointed at another device.
    void SetUp() override
    {
        prepareFolder();
        qunsetenv(SerialPortEnumerator::OverrideVariable);
        base = &bus.add(FakeHidBase::Kind::Older, "older-spp");
        base->setFirmware({0x00, 0x00, 0x05, 0x10});
        // A request of {0x01, 0x2A} is answered with the two listed reports.
        base->setReply({0x01, 0x2A}, {{0x01, 0x2A, 0xAA}, {0x02, 0x2C}});
        const QString locks = folder.filePath(QStringLiteral("locks"));
        QDir().mkpath(locks);
        // m_lockFolder holds the path for the fixture's lifetime, so the pointer passed on the
        // next line stays valid while the test runs.
        m_lockFolder = locks.toStdString();
        tallyo_lock_folder_set(m_lockFolder.c_str());
        startApplication();
    }

    void TearDown() override
    {
        // The application is destroyed before the lock folder is restored, so it never runs under
        // the restored setting.
        application.reset();
        TestLockFolder::restore();
    }

    QAction *mainAction(const char *name) const
    {
        return application->mainWindow()->findChild<QAction *>(QLatin1String(name));
    }

    // A quiz answer record as the older base forwards it.
    void sendQuizAnswer(uint8_t remote, char answer, int question, int quizId)
    {
        const Bytes id = remoteId(remote);
        const Bytes content = letter(answer);
        // Report layout: two header bytes, the packet sequence, a length byte and 0x8A, followed
        // by the ID, the content, the question, the quiz ID and the record sequence. The length
        // byte is 3 + 8 + 4 = 15. Both counters are post-incremented, so the first answer carries
        // 1 and 1; being uint8_t, they wrap after 255.
        Bytes report = {0x02, 0x30, m_packetSequence++, static_cast<uint8_t>(id.size() + content.size() + 4), 0x8A};
        report.insert(report.end(), id.begin(), id.end());
        report.insert(report.end(), content.begin(), content.end());
        // The question number and the quiz ID are each cut to one byte.
        report.push_back(static_cast<uint8_t>(question));
        report.push_back(static_cast<uint8_t>(quizId));
        report.push_back(m_recordSequence++);
        base->queueReport(report);
    }

    void writeKeyInTheEditor(const QString &keyFile)
    {
        // The handler is registered before the action is triggered, so it is waiting when the
        // editor opens as a modal dialog.
        script.onModal("NewAnswerKey", [](QWidget *widget) {
            auto *editor = static_cast<NewAnswerKey *>(widget);
            auto *count = editor->findChild<QSpinBox *>(QStringLiteral("numQSpinBox"));
            count->setValue(3);
            // editingFinished is emitted by hand because setValue does not emit it. Rows 0 to 2
            // are filled right after.
            emit count->editingFinished();
            const QStringList answers = {QStringLiteral("A"), QStringLiteral("b,c"), QStringLiteral("C")};
            const QList<double> points = {1.0, 2.0, 0.5};
            for (int row = 0; row < 3; ++row) {
                // Column 2 takes the answer text and column 3 the points. The lower-case "b,c"
                // comes back as "B|C" in the session file.
                editor->model()->setData(editor->model()->index(row, 2), answers.at(row));
                editor->model()->setData(editor->model()->index(row, 3), points.at(row));
            }
            // Save opens the file dialog; let this step return first so the script can answer it.
            QPushButton *save =
                editor->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save);
            QTimer::singleShot(0, save, &QPushButton::click);
        });
        // Queues the file name for the file dialog that Save opens.
        script.chooseFile(keyFile);
        mainAction("actionNew_Answer_Key")->trigger();
        ASSERT_TRUE(waitFor([this] { return script.finished(); }, BaseTimeoutMs));
        ASSERT_TRUE(QFileInfo::exists(keyFile));
    }

    // Picks open polling for 30 minutes with the given key file, then waits until the application
    // reaches StatePollingVotes.
    void startSelfPacedQuiz(const QString &keyFile)
    {
        script.onModal("SppSettings", [keyFile](QWidget *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("openPollingForRadio"))->click();
            dialog->findChild<QLineEdit *>(QStringLiteral("minutesLineEdit"))->setText(QStringLiteral("30"));
            dialog->findChild<QLineEdit *>(QStringLiteral("answerKeyFilenameLineEdit"))->setText(keyFile);
            QPushButton *start =
                dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, start, &QPushButton::click);
        });
        mainAction("actionStart_Self_Paced_Session")->trigger();
        // This check comes straight after trigger(), so the settings dialog must already have run
        // and closed inside that call.
        ASSERT_TRUE(script.finished());
        ASSERT_TRUE(waitFor(
            [this] {
                // Closes the frequency reminder whenever it is showing while the wait runs.
                closeReminderWhenShown();
                return active("StatePollingVotes");
            },
            BaseTimeoutMs))
            << configuration();
    }

    // Returns the visible message box under the toolbar whose text starts with "Once ended", or
    // null while there is none. The test polls it until the stop question appears.
    QMessageBox *stopPrompt() const
    {
        for (QMessageBox *box : application->toolbar()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->text().startsWith(QStringLiteral("Once ended")))
                return box;
        return nullptr;
    }

    FakeHidBus bus;
    FakeHidBase *base = nullptr;
    std::string m_lockFolder;
    uint8_t m_packetSequence = 1;
    uint8_t m_recordSequence = 1;
    ModalScript script;
};

} // namespace

TEST_F(ApplicationSelfPacedTest, AQuizWithAKeyIsScoredShownAndRecorded)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the HID base did not connect";
    createCourse(QStringLiteral("Quiz Course"));
    const QString course = application->settings()->getCurrentCoursePath();
    // Two students are on the roster, but RemoteID.csv registers only remote 0x01, as "ada";
    // remote 0x02 stays unregistered.
    folder.writeFile(course + QStringLiteral("/roster.txt"), "Lovelace, Ada, ada\nHopper, Grace, grace\n");
    folder.writeFile(course + QStringLiteral("/SessionData/RemoteID.csv"),
                     QStringLiteral("\"#%1\",\"ada\"\n").arg(remoteIdText(0x01)).toUtf8());

    const QString keyFile = course + QStringLiteral("/answerkey.sqlite");
    writeKeyInTheEditor(keyFile);
    if (HasFatalFailure())
        return;

    startSelfPacedQuiz(keyFile);
    if (HasFatalFailure())
        return;
    Controller *controller = application->controller();
    EXPECT_EQ(application->sessionsParameters()->m_voteMode, SessionsParameters::SelfPacedMode);
    EXPECT_EQ(application->voteSessionStack()->getSppVoteSessionNumOfQuestions(), 3);
    EXPECT_EQ(controller->sppAnswerKeyPath, keyFile);
    // Each answer below carries the running quiz's ID, read from the controller.
    const int quizId = controller->sppQuizID;

    // Ada answers all three (two right), the unregistered remote one (right).
    sendQuizAnswer(0x01, 'A', 1, quizId);
    sendQuizAnswer(0x01, 'C', 2, quizId);
    sendQuizAnswer(0x01, 'B', 3, quizId);
    sendQuizAnswer(0x02, 'A', 1, quizId);
    SppProgress *progress = application->sppProgress();
    // The wait ends once both remotes have a row and column 3 of the first row reads 100%, meaning
    // Ada's third answer has been counted.
    ASSERT_TRUE(waitFor([&] { return progress->model()->rowCount() == 2
                                   && progress->model()->index(0, 3).data().toString() == QStringLiteral("100%"); },
                        BaseTimeoutMs))
        << "rows: " << progress->model()->rowCount();

    // The results action shows the student-data warning first, then the window.
    ASSERT_TRUE(waitFor([this] { return actions->action(ActionList::ActionShowHideChart)->isEnabled(); }));
    actions->action(ActionList::ActionShowHideChart)->trigger();
    ASSERT_TRUE(waitFor([&] { return progress->warningBox()->isVisible(); }, BaseTimeoutMs)) << configuration();
    // The progress window stays hidden until the warning's Ok is clicked.
    EXPECT_FALSE(progress->isVisible());
    progress->warningBox()->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(waitFor([&] { return progress->isVisible(); }, BaseTimeoutMs));
    auto cells = [&](int row) {
        QStringList values;
        for (int c = 0; c < 4; ++c)
            values << progress->model()->index(row, c).data().toString();
        return values;
    };
    // Ada answered A (right), C (one of b,c, right) and B (the key is C, wrong). That gives 2 of 3
    // = 67% in column 2 and 3 of 3 answered = 100% in column 3. The unregistered remote has its
    // '#' ID, no name, and 1 of 3 = 33% in both columns.
    EXPECT_EQ(cells(0), (QStringList{"ada", "Lovelace, Ada", "67%", "100%"}));
    EXPECT_EQ(cells(1), (QStringList{QStringLiteral("#") + remoteIdText(0x02), "", "33%", "33%"}));
    // The class average is (2/3 + 1/3) / 2 = 50%. Average completion is (3/3 + 1/3) / 2 ≈ 66.7%,
    // shown as 67%.
    EXPECT_EQ(progress->findChild<QLabel *>(QStringLiteral("classAverageValue"))->text(), QStringLiteral("50%"));
    EXPECT_EQ(progress->findChild<QLabel *>(QStringLiteral("averageCompleteValue"))->text(), QStringLiteral("67%"));

    // The toolbar's start/stop asks before a quiz ends.
    const QString sessionName = application->settings()->getSessionName();
    ASSERT_TRUE(waitFor([this] { return actions->action(ActionList::ActionStartStop)->isEnabled(); }));
    actions->action(ActionList::ActionStartStop)->trigger();
    ASSERT_TRUE(waitFor([this] { return stopPrompt() != nullptr; }, BaseTimeoutMs)) << configuration();
    // The progress window reports the stop question as open while the toolbar's box is showing.
    EXPECT_TRUE(progress->stopConfirmationOpen());
    stopPrompt()->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs))
        << configuration();
    // Waits for the screenshot saves before the session file is read.
    application->screenshot()->waitForSaves();

    QDomDocument document;
    readSessionFile(course + QStringLiteral("/SessionData/"), sessionName, document);
    if (HasFatalFailure())
        return;
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.attribute(QStringLiteral("spp")), QStringLiteral("true"));
    EXPECT_EQ(root.attribute(QStringLiteral("akfile")), keyFile);
    const QList<QDomElement> questions = children(root, QStringLiteral("p"));
    ASSERT_EQ(questions.size(), 3);
    const QStringList correct = {QStringLiteral("A"), QStringLiteral("B|C"), QStringLiteral("C")};
    // Points are written with two decimals, so 0.5 becomes "0.50".
    const QStringList points = {QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("0.50")};
    for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(questions.at(q).attribute(QStringLiteral("cans")), correct.at(q)) << "question " << q + 1;
        EXPECT_EQ(questions.at(q).attribute(QStringLiteral("anspt")), points.at(q)) << "question " << q + 1;
    }
}
