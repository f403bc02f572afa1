/*
 * Tests edits made in the session view window: typing or ticking correct answers, editing points,
 * changing significant figures, and deleting or restoring questions. The helpers of
 * SessionViewEditsTest act on the view's widgets as a user would. Results are read from three
 * places: the widgets, the session file through storedQuestion and storedRoot, and the records the
 * fake cloud service keeps in m_questions. The last tests make the session folder read-only or
 * damage the file. They check that each edit is then refused with a box, leaves the file byte for
 * byte as it was, sends nothing and rolls the view back.
 */
#include "sessionviewfixture.h"

#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewscoring.h"
#include "gradebook/sessionview/spinboxwithvalidator.h"
#include "support/readonlyfolder.h"

#include <functional>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Session index 1 is stored in kCloud and talks to the cloud service; index 0 is stored in kLocal.
const QString kCloud = QStringLiteral("L1309231102.xml");
const QString kLocal = QStringLiteral("L1309301102.xml");

} // namespace

// Adds helpers that drive the session view as a user would and read back what the fake service
// received.
class SessionViewEditsTest : public SessionViewFixture
{
protected:
    // Clears the field by select-all and Backspace, then sends real key presses, so the line
    // edit's own handling of typed text, such as upper-casing, runs.
    void typeAnswer(const QString &text)
    {
        auto *edit = child<QLineEdit>("correctAnswer");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Toggles the column-0 check box of the row keyed by that answer text. setCheckState does not
    // emit itemClicked, so the view's handler is called directly. An unknown key yields a null
    // item.
    void tick(const QString &key)
    {
        QTableWidgetItem *box = view->getRowItems().value(key).value(0);
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        view->itemClicked(box);
    }
    // Changing the list's current row switches the view to that question.
    void goTo(int index) { child<QListWidget>("listWidget")->setCurrentRow(index); }
    // The answer text as the line edit reports a user's edit.
    void editAnswer(const QString &text)
    {
        // Sets the text and then calls the edit slot directly, with no key presses.
        child<QLineEdit>("correctAnswer")->setText(text);
        view->correctAnswerEdited(text);
    }
    // Returns an empty map when nothing was sent, so callers' value() lookups give invalid
    // variants instead of calling last() on an empty list.
    QVariantMap lastRecord() const { return cloud.m_questions.isEmpty() ? QVariantMap() : cloud.m_questions.last(); }
};

TEST_F(SessionViewEditsTest, TypedMultipleChoiceAnswerIsUpperCasedStoredAndSent)
{
    makeView();
    // A lower-case letter typed into a multiple-choice answer is shown upper-cased, and its row is
    // ticked.
    typeAnswer(QStringLiteral("d"));
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("D"));
    EXPECT_TRUE(checked("D"));
    EXPECT_FALSE(checked("B"));
    // The correct answer's bar is green; every other bar is dark red.
    EXPECT_EQ(barColour("D"), QColor(40, 205, 40));
    for (const QString key : {"A", "B", "C", "E"})
        EXPECT_EQ(barColour(key), QColor(139, 0, 0)) << key.toStdString();
    EXPECT_EQ(storedQuestion(kCloud, 1).attribute("cans"), QStringLiteral("D"));
    const QVariantMap record = lastRecord();
    // The record sent for a multiple-choice question carries type 1, the question number 1, and
    // both UUIDs from the fixture.
    EXPECT_EQ(record.value("type").toInt(), 1);
    EXPECT_EQ(record.value("number").toInt(), 1);
    EXPECT_EQ(record.value("answers").toStringList(), QStringList({"D"}));
    EXPECT_EQ(record.value("session").toUuid(), QUuid(sessionUuid()));
    EXPECT_EQ(record.value("question").toUuid(), QUuid(questionUuid(1)));
    EXPECT_FALSE(record.value("other").toBool());
}

TEST_F(SessionViewEditsTest, TickingMultipleChoiceKeepsOneAnswer)
{
    makeView();
    // Ticking D clears the stored answer B, so only one row stays ticked.
    tick(QStringLiteral("D"));
    EXPECT_FALSE(checked("B"));
    EXPECT_TRUE(checked("D"));
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("D"));
    EXPECT_EQ(storedQuestion(kCloud, 1).attribute("cans"), QStringLiteral("D"));
    // A second tick on the same row leaves no correct answer: the text, cans and the sent answer
    // list are all empty.
    tick(QStringLiteral("D"));
    EXPECT_TRUE(child<QLineEdit>("correctAnswer")->text().isEmpty());
    for (const QString key : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(barColour(key), QColor(139, 0, 0)) << key.toStdString();
    EXPECT_TRUE(storedQuestion(kCloud, 1).attribute("cans").isEmpty());
    EXPECT_TRUE(lastRecord().value("answers").toStringList().isEmpty());
}

TEST_F(SessionViewEditsTest, TypedAndTickedAnswersOfTypedQuestions)
{
    makeView();
    // Numeric: a typed answer without a row becomes correct too.
    goTo(1);
    // "12" has a row and is ticked; "15" has none but is still sent as an answer. The field keeps
    // the typed text.
    typeAnswer(QStringLiteral("12,15"));
    EXPECT_TRUE(checked("12"));
    EXPECT_FALSE(checked("13"));
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("12,15"));
    EXPECT_EQ(lastRecord().value("type").toInt(), 2);
    EXPECT_EQ(lastRecord().value("answers").toStringList(), QStringList({"12", "15"}));

    // Short answer: empty parts add nothing; ticking two rows stores both.
    goTo(2);
    // The text keeps the doubled comma, but the empty part adds no answer to the record.
    typeAnswer(QStringLiteral("cat,,dog"));
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("CAT,,DOG"));
    EXPECT_TRUE(checked("CAT"));
    EXPECT_TRUE(checked("DOG"));
    EXPECT_EQ(lastRecord().value("answers").toStringList(), QStringList({"CAT", "DOG"}));
    EXPECT_EQ(lastRecord().value("type").toInt(), 3);
    // Unticking rebuilds the text from the ticked rows, and ticking again gives "CAT,DOG", so the
    // empty part is gone.
    tick(QStringLiteral("DOG"));
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("CAT"));
    tick(QStringLiteral("DOG"));
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("CAT,DOG"));
    // Leaving the question and coming back reloads it from the session, and both ticks are still
    // there.
    goTo(0);
    goTo(2);
    EXPECT_TRUE(checked("CAT"));
    EXPECT_TRUE(checked("DOG"));
}

TEST_F(SessionViewEditsTest, LongAnswerOtherRowPointsFollowItsTick)
{
    makeView();
    goTo(3);
    const QString other = QStringLiteral("[ Other Response ]");
    // The "[ Other Response ]" row of the long-answer question is ticked like any other row.
    tick(other);
    // 4.00 equals the session's 1.00 for responding plus 3.00 for a correct answer, as shown by
    // the scoring dialog; unticked, the row falls back to 1.00.
    EXPECT_EQ(view->getRowItems().value(other).value(5)->text(), QStringLiteral("4.00"));
    EXPECT_EQ(lastRecord().value("answers").toStringList(), QStringList({other}));
    // The record's other flag stays false even when the other row is the answer.
    EXPECT_FALSE(lastRecord().value("other").toBool());
    tick(other);
    EXPECT_EQ(view->getRowItems().value(other).value(5)->text(), QStringLiteral("1.00"));
}

TEST_F(SessionViewEditsTest, EditedPointsAreStoredAndUnreadableTextIsRefused)
{
    makeView();
    // Column 5 of a row holds its points; setting its text triggers the store.
    QTableWidgetItem *points = view->getRowItems().value("C").value(5);
    points->setText(QStringLiteral("2.5"));
    // Only the end of resp_c is checked, because the stored value begins with other fields before
    // the points.
    EXPECT_TRUE(storedQuestion(kCloud, 1).attribute("resp_c").endsWith(QStringLiteral("2.50")))
        << storedQuestion(kCloud, 1).attribute("resp_c").toStdString();
    // Editing points leaves the correct answer B alone.
    EXPECT_EQ(storedQuestion(kCloud, 1).attribute("cans"), QStringLiteral("B"));
    const int sent = cloud.m_questions.size();
    EXPECT_GE(sent, 1);

    // "2,5" is no number in English: nothing stored, the stored points come back.
    const QByteArray before = folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + kCloud);
    points = view->getRowItems().value("C").value(5);
    // In the English locale "2,5" is no number, so the cell is reset to the stored 2.50; the file
    // and the sent count do not change.
    points->setText(QStringLiteral("2,5"));
    EXPECT_EQ(points->text(), QStringLiteral("2.50"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + kCloud), before);
    EXPECT_EQ(cloud.m_questions.size(), sent);
}

TEST_F(SessionViewEditsTest, SignificantFiguresAreStoredAndTheQuestionReloaded)
{
    makeView();
    goTo(1);
    // On the numeric question the figures are stored as sig, and the view reloads while staying on
    // the same question.
    child<SpinBoxWithValidator>("significantFigures")->setValue(1);
    EXPECT_EQ(storedQuestion(kCloud, 2).attribute("sig"), QStringLiteral("1"));
    EXPECT_EQ(view->currentQuestionIndex(), 1);
    EXPECT_EQ(child<SpinBoxWithValidator>("significantFigures")->value(), 1);
    goTo(2);
    // On the short-answer question the same spin box sets a character count: with 2, the shown
    // answers become "CA" and "DO".
    child<SpinBoxWithValidator>("significantFigures")->setValue(2);
    EXPECT_EQ(storedQuestion(kCloud, 3).attribute("sig"), QStringLiteral("2"));
    EXPECT_EQ(columnTexts(1), QStringList({"CA", "DO"}));
}

TEST_F(SessionViewEditsTest, DeletesAndRestoresLocalQuestionsWithoutTheCloud)
{
    // Index 0 is the local session, which has no session UUID.
    makeView(0);
    answerer.answer(QStringLiteral("Delete"));
    EXPECT_TRUE(view->deleteButtonClicked());
    // Deleting marks the question with isDel "Y" and sends no cloud request.
    EXPECT_EQ(storedQuestion(kLocal, 1).attribute("isDel"), QStringLiteral("Y"));
    EXPECT_EQ(cloud.count("sendDeleteQuestion"), 0);
    // The list item gets the deleted marker, stays selected, and the button switches to restoring.
    EXPECT_EQ(child<QListWidget>("listWidget")->item(0)->text(), QStringLiteral("First (Deleted) \n"));
    EXPECT_EQ(child<QListWidget>("listWidget")->currentRow(), 0);
    EXPECT_EQ(child<QPushButton>("deleteQuestion")->text(), QStringLiteral("Undelete Question"));
    // No session UUID: restored without a box.
    const int boxes = answerer.answeredCount();
    // A local restore opens no box, so the answered count does not move.
    EXPECT_TRUE(view->deleteButtonClicked());
    EXPECT_EQ(answerer.answeredCount(), boxes);
    EXPECT_EQ(storedQuestion(kLocal, 1).attribute("isDel"), QStringLiteral("N"));
    // Cancel changes nothing; Delete key runs the same flow.
    answerer.answer(QStringLiteral("Cancel"));
    child<QListWidget>("listWidget")->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(storedQuestion(kLocal, 1).attribute("isDel"), QStringLiteral("N"));
    EXPECT_EQ(answerer.answeredCount(), boxes + 1);
}

TEST_F(SessionViewEditsTest, CloudQuestionIsDeletedThereFirst)
{
    makeView();
    // The fake service fails the next request, so the cloud delete is refused and the file is left
    // unmarked.
    cloud.m_reportError = true;
    cloud.m_errorToReport.bErr = true;
    answerer.answer(QStringLiteral("Delete"));
    answerer.answer(QDialogButtonBox::Ok);
    EXPECT_TRUE(view->deleteButtonClicked());
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains(QStringLiteral("Your question will not be deleted.")));
    EXPECT_NE(storedQuestion(kCloud, 1).attribute("isDel"), QStringLiteral("Y"));
    EXPECT_EQ(child<QPushButton>("deleteQuestion")->text(), QStringLiteral("Delete Question"));

    cloud.m_reportError = false;
    answerer.answer(QStringLiteral("Delete"));
    // The delete is retried successfully; the count of 2 includes the failed attempt.
    EXPECT_TRUE(view->deleteButtonClicked());
    EXPECT_EQ(storedQuestion(kCloud, 1).attribute("isDel"), QStringLiteral("Y"));
    EXPECT_EQ(cloud.count("sendDeleteQuestion"), 2);
    EXPECT_EQ(lastRecord().value("type").toInt(), 1);
    EXPECT_EQ(lastRecord().value("question").toUuid(), QUuid(questionUuid(1)));
    // A delete is sent as a record with no answers.
    EXPECT_TRUE(lastRecord().value("answers").toStringList().isEmpty());

    // Long answer goes as type 1, numeric as 2.
    goTo(3);
    answerer.answer(QStringLiteral("Delete"));
    view->deleteButtonClicked();
    EXPECT_EQ(lastRecord().value("type").toInt(), 1);

    // Restoring in a cloud session asks first.
    goTo(0);
    answerer.answer(QStringLiteral("Cancel"));
    EXPECT_FALSE(view->deleteButtonClicked());
    EXPECT_EQ(storedQuestion(kCloud, 1).attribute("isDel"), QStringLiteral("Y"));
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains(QStringLiteral("Questions cannot be undeleted")));
    answerer.answer(QStringLiteral("Undelete"));
    EXPECT_TRUE(view->deleteButtonClicked());
    EXPECT_EQ(storedQuestion(kCloud, 1).attribute("isDel"), QStringLiteral("N"));
}

TEST_F(SessionViewEditsTest, UnwritableSessionFileIsReported)
{
    // A local session with a read-only folder, so the file write itself fails.
    makeView(0);
    ReadOnlyFolder readOnly(coursePath() + QStringLiteral("/SessionData"));
    ASSERT_TRUE(readOnly.isReadOnly());
    answerer.answer(QStringLiteral("Delete"));
    answerer.answer(QDialogButtonBox::Ok);
    view->deleteButtonClicked();
    // Two boxes: the confirmation and the write failure.
    EXPECT_EQ(answerer.answeredCount(), 2);
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains(QStringLiteral("The session file could not be changed.")));
    EXPECT_FALSE(answerer.seenTexts().join(' ').contains(QStringLiteral("must now close")));
    EXPECT_EQ(child<QPushButton>("deleteQuestion")->text(), QStringLiteral("Delete Question"));
    readOnly.makeWritable();
    // The folder is made writable before reading, and the question is still not deleted.
    EXPECT_NE(storedQuestion(kLocal, 1).attribute("isDel"), QStringLiteral("Y"));
}

// Every edit of the session view into a session file that cannot be written:
// the write-failure box, the file as it was, the view showing what the file
// holds, and nothing sent to the cloud service.
TEST_F(SessionViewEditsTest, EditsOfAnUnwritableSessionFileAreReportedAndUndone)
{
    // A row holds the question index to open, the edit to attempt, and the checks of what the view
    // must show afterwards.
    struct Case {
        const char *name;
        int question;
        std::function<void()> edit;
        std::function<void()> shown;
    };
    // The first question as its file stores it: B correct, D unticked, and D's points at 1.00.
    const auto multipleChoiceAsStored = [this]() {
        EXPECT_TRUE(checked("B"));
        EXPECT_FALSE(checked("D"));
        EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("B"));
        EXPECT_EQ(view->getRowItems().value("D").value(5)->text(), QStringLiteral("1.00"));
    };
    const std::vector<Case> cases = {
        {"tick", 0, [this]() { tick(QStringLiteral("D")); }, multipleChoiceAsStored},
        {"type", 0, [this]() { editAnswer(QStringLiteral("D")); }, multipleChoiceAsStored},
        {"type numeric", 1, [this]() { editAnswer(QStringLiteral("13")); },
         [this]() {
             // The numeric question has no stored correct answer, so the rolled-back field is
             // empty.
             EXPECT_FALSE(checked("13"));
             EXPECT_TRUE(child<QLineEdit>("correctAnswer")->text().isEmpty());
         }},
        {"points", 0,
         [this]() { view->getRowItems().value("C").value(5)->setText(QStringLiteral("2.5")); },
         [this]() {
             EXPECT_EQ(view->getRowItems().value("C").value(5)->text(), QStringLiteral("1.00"));
         }},
        {"numeric figures", 1,
         [this]() { child<SpinBoxWithValidator>("significantFigures")->setValue(1); },
         [this]() {
             // The stored figure count for the numeric question is 3.
             EXPECT_EQ(child<SpinBoxWithValidator>("significantFigures")->value(), 3);
         }},
        {"short-answer characters", 2,
         [this]() { child<SpinBoxWithValidator>("significantFigures")->setValue(2); },
         [this]() {
             // The stored character count is 16, so the short answers show in full again.
             EXPECT_EQ(child<SpinBoxWithValidator>("significantFigures")->value(), 16);
             EXPECT_EQ(columnTexts(1), QStringList({"CAT", "DOG"}));
         }},
        {"scoring", 0,
         [this]() {
             SessionViewScoring dialog(QStringLiteral("Biology"), &settings, lectures.get(), 1, false,
                                       view.get());
             dialog.findChild<QLineEdit *>(QStringLiteral("pointsForResponding"))->setText(QStringLiteral("0.5"));
             // saveSettings returns false when the session file cannot be written.
             EXPECT_FALSE(dialog.saveSettings());
             // Reloads the view from the session, so the checks see what the session holds after
             // the failed save.
             view->loadQuestionWindowData(view->currentSession());
         },
         [this]() {
             EXPECT_EQ(view->getRowItems().value("A").value(5)->text(), QStringLiteral("1.00"));
             // The session in memory is rolled back as well, not only the widgets.
             EXPECT_EQ(view->currentSession()->anyResponsePoints, 1.0);
         }},
        {"session name", 0,
         [this]() {
             SessionSummary dialog(&controller, QStringLiteral("Biology"), &settings, lectures.get(), 1, false,
                                   view.get());
             dialog.findChild<QLineEdit *>(QStringLiteral("sessionName"))->setText(QStringLiteral("Renamed"));
             // The rename is refused, and both the session name and the window title keep "Week
             // 3".
             EXPECT_FALSE(dialog.setNewSessionName());
         },
         [this]() {
             EXPECT_EQ(view->currentSession()->sessionName, QStringLiteral("Week 3"));
             EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Week 3 - ")));
         }},
    };
    const QString stored = QStringLiteral("Classes/Biology/SessionData/") + kCloud;
    // Read once; every case must leave exactly these bytes, and cases that write afterwards
    // restore them at the end.
    const QByteArray before = folder.readFile(stored);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view per case, so no case starts from a state another case left behind.
        makeView();
        goTo(c.question);
        const int sent = cloud.m_questions.size();
        const int boxes = answerer.answeredCount();
        // The folder is read-only only within this iteration; makeWritable below lifts it before
        // the file is compared.
        ReadOnlyFolder readOnly(coursePath() + QStringLiteral("/SessionData"));
        ASSERT_TRUE(readOnly.isReadOnly());
        // The reply for the write-failure box each edit must open.
        answerer.answer(QDialogButtonBox::Ok);
        c.edit();
        // Exactly one new box per failed edit.
        EXPECT_EQ(answerer.answeredCount(), boxes + 1);
        EXPECT_TRUE(answerer.seenTexts().join(' ').contains(QStringLiteral("The session file could not be changed.")));
        EXPECT_EQ(cloud.m_questions.size(), sent);
        c.shown();
        readOnly.makeWritable();
        EXPECT_EQ(folder.readFile(stored), before);
        // The next edit that is written carries nothing of the failed one.
        if (c.question == 0 && std::string(c.name) != "session name") {
            tick(QStringLiteral("E"));
            EXPECT_EQ(storedQuestion(kCloud, 1).attribute("cans"), QStringLiteral("E"));
            EXPECT_EQ(storedQuestion(kCloud, 1).attribute("resp_c"), QStringLiteral("0||1.00"));
            EXPECT_EQ(storedRoot(kCloud).attribute("ssnn"), QStringLiteral("Week 3"));
            // Restores the file and makes the session drop its cached data and reread it, in that
            // order, so the next case starts from the same bytes.
            folder.writeFile(stored, before);
            lectures->sessions.at(1)->releaseSessionDataMemoryResource();
            lectures->sessions.at(1)->refresh();
        }
    }
}

TEST_F(SessionViewEditsTest, DamagedSessionFileIsLeftAsItIsAndTheBoxSaysWhy)
{
    const QString stored = QStringLiteral("Classes/Biology/SessionData/") + kLocal;
    QByteArray damaged = folder.readFile(stored);
    // Puts a 0xFF byte into a vote id, which leaves the file unreadable as UTF-8.
    damaged.replace("<v id=\"#1\" ans=\"A\"/><v id=\"#2\" ans=\"B\"/>", "<v id=\"#\xff\x31\" ans=\"A\"/><v id=\"#2\" ans=\"B\"/>");
    folder.writeFile(stored, damaged);
    // The session rereads the damaged file before the view is built.
    lectures->sessions.at(0)->refresh();
    makeView(0);
    answerer.answer(QStringLiteral("Delete"));
    // The second reply dismisses the box explaining that the file could not be read whole.
    answerer.answer(QStringLiteral("OK"));
    view->deleteButtonClicked();
    EXPECT_EQ(answerer.answeredCount(), 2);
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains(QStringLiteral("could not be read whole")));
    // The damaged file is left exactly as it was, and the question is not marked deleted.
    EXPECT_EQ(folder.readFile(stored), damaged);
    EXPECT_EQ(child<QPushButton>("deleteQuestion")->text(), QStringLiteral("Delete Question"));

    answerer.answer(QStringLiteral("OK"));
    // An answer edit on the damaged file is refused with one more box; the file is unchanged and
    // nothing is sent.
    editAnswer(QStringLiteral("A"));
    EXPECT_EQ(answerer.answeredCount(), 3);
    EXPECT_EQ(folder.readFile(stored), damaged);
    EXPECT_TRUE(cloud.m_questions.isEmpty());
}
