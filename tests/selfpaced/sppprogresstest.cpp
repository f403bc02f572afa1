/*
 * Checks the self-paced progress window. It covers the row built for each remote, the percentages
 * and averages with and without an answer key, clearing, the student-data warning and its stored
 * choice, visibility during polls, and the reaction to language changes. Votes go in through the
 * fixture's session, and results are read back from the model and the named labels.
 */
#include "sppprogressfixture.h"
#include "qtprinting.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <cmath>
#include <limits>

TEST_F(SppProgressTest, RowsShowTheRegisteredStudentAndTheirName)
{
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Self-Paced Polling Results"));
    EXPECT_EQ(progress.model()->columnCount(), 4);
    EXPECT_EQ(progress.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Complete"));
    startQuiz(4, keyPath());
    answer("11111100", "A", 1);
    answer("22222200", "C", 2);
    answer("33333300", "X", 1);
    answer("44444400", "D", 4);
    ASSERT_EQ(progress.model()->rowCount(), 4);
    // One correct answer out of the four questions shows 25% score, and one answered question out
    // of four shows 25% complete.
    EXPECT_EQ(row(0), (QStringList{"ada", "Lovelace, Ada", "25%", "25%"}));
    // "C" is one of question 2's accepted answers. The registered ID shows in lower case, although
    // the registration file and the roster spell it otherwise.
    EXPECT_EQ(row(1), (QStringList{"bob7", "Builder, Bob", "25%", "25%"}));
    // A registered ID with no roster student gets no name; the wrong answer scores 0%.
    EXPECT_EQ(row(2), (QStringList{"ghost", "", "0%", "25%"}));
    // An unregistered remote shows its own number with a leading "#".
    EXPECT_EQ(row(3), (QStringList{"#44444400", "", "25%", "25%"}));
    // (25 + 25 + 0 + 25) / 4 = 18.75, shown rounded as 19%.
    EXPECT_EQ(label("classAverageValue"), QStringLiteral("19%"));
    EXPECT_EQ(label("averageCompleteValue"), QStringLiteral("25%"));
    EXPECT_EQ(progress.averageCompleteText(), QStringLiteral("25%"));

    // The same remote again rewrites its row.
    answer("11111100", "B", 2);
    ASSERT_EQ(progress.model()->rowCount(), 4);
    // A second correct answer from the same remote updates its row in place: 2 of 4 gives 50% on
    // both counts.
    EXPECT_EQ(row(0), (QStringList{"ada", "Lovelace, Ada", "50%", "50%"}));
}

TEST_F(SppProgressTest, TheKeyIsLoadedForScoringAndHandedOutAsCopies)
{
    startQuiz(4, keyPath());
    EXPECT_TRUE(progress.hasAnswerKey());
    // The BLANK question 3 is left out, and "B,C" is split into two accepted answers.
    const QMap<int, QStringList> expected = {{1, {"A"}}, {2, {"B", "C"}}, {4, {"D"}}};
    EXPECT_EQ(progress.answerKeyCorrectAnswers(), expected);
    EXPECT_DOUBLE_EQ(progress.answerKey().value(4).points, 1.0);
    // Loading the key leaves no named database connection open.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST_F(SppProgressTest, AQuizWithoutKeyShowsNAForScores)
{
    startQuiz(2, QString());
    EXPECT_FALSE(progress.hasAnswerKey());
    EXPECT_TRUE(progress.answerKeyCorrectAnswers().isEmpty());
    answer("11111100", "A", 1);
    answer("22222200", "A", 1);
    answer("22222200", "B", 2);
    EXPECT_EQ(row(0), (QStringList{"ada", "Lovelace, Ada", "NA", "50%"}));
    // With no key, scores are NA, while completion still counts: 2 of 2 is 100%, 1 of 2 is 50%,
    // and the average complete is 75%.
    EXPECT_EQ(row(1), (QStringList{"bob7", "Builder, Bob", "NA", "100%"}));
    EXPECT_EQ(label("classAverageValue"), QStringLiteral("NA"));
    EXPECT_EQ(label("averageCompleteValue"), QStringLiteral("75%"));

    // A remote without self-paced answers adds no row and leaves the averages.
    progress.updateGUI(QStringLiteral("55555500"), false, 0);
    progress.updateGUI(QString(), false, 0);
    EXPECT_EQ(progress.model()->rowCount(), 2);
    EXPECT_EQ(label("averageCompleteValue"), QStringLiteral("75%"));
}

TEST_F(SppProgressTest, ClearEmptiesTheTableAndTheAverages)
{
    startQuiz(4, keyPath());
    answer("11111100", "A", 1);
    progress.setProperty("stopConfirmationOpen", true);
    EXPECT_TRUE(progress.stopConfirmationOpen());
    // clear is reached through the meta-object, and it also resets the stop-confirmation flag.
    QMetaObject::invokeMethod(&progress, "clear");
    EXPECT_EQ(progress.model()->rowCount(), 0);
    EXPECT_TRUE(label("classAverageValue").isEmpty());
    EXPECT_TRUE(label("averageCompleteValue").isEmpty());
    EXPECT_TRUE(progress.averageCompleteText().isEmpty());
    EXPECT_FALSE(progress.stopConfirmationOpen());
}

TEST(SppProgressRounding, WholePercentHalfAwayFromZero)
{
    // Half away from zero: 66.67 becomes 67%, 12.5 becomes 13% and -2.5 becomes -3%. NaN and
    // infinity give NA.
    const QList<QPair<double, QString>> cases = {
        {200.0 / 3, "67%"}, {12.5, "13%"}, {0.0, "0%"}, {12.49, "12%"}, {-2.5, "-3%"}, {100.0, "100%"},
        {std::numeric_limits<double>::quiet_NaN(), "NA"}, {std::numeric_limits<double>::infinity(), "NA"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SppProgress::percentText(c.first), c.second) << c.first;
}

TEST_F(SppProgressTest, AQuizOfZeroQuestionsShowsNoNumbersThatAreNone)
{
    // With zero questions, any division by the question count must not surface as "nan" text in a
    // cell or a label.
    startQuiz(0, keyPath());
    answer("11111100", "A", 1);
    for (int r = 0; r < progress.model()->rowCount(); ++r)
        for (const QString &cell : row(r))
            EXPECT_FALSE(cell.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << cell.toStdString();
    EXPECT_FALSE(label("averageCompleteValue").contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

TEST_F(SppProgressTest, TheWarningComesFirstAndItsChoiceIsStored)
{
    settings.setSelfPacedProgressAlertShow(true);
    // Counts the times the warning is answered.
    QSignalSpy answered(&progress, &SppProgress::on_closePriorToOpeningSppProgressWarning);

    // Left unticked: it is shown again next time.
    progress.displayProgressWindow();
    ASSERT_TRUE(progress.warningBox()->isVisible());
    EXPECT_FALSE(progress.isProgressWindowVisible());
    EXPECT_EQ(progress.warningBox()->text(),
              QStringLiteral("You are about to display student data. Make sure that your screen is not viewable by "
                             "students before continuing."));
    EXPECT_EQ(progress.warningCheckBox()->text(), QStringLiteral("Don't show this message again."));
    progress.warningBox()->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(waitFor([&] { return progress.isProgressWindowVisible(); }));
    EXPECT_EQ(answered.count(), 1);
    // OK with the box unticked keeps the warning on for next time.
    EXPECT_TRUE(settings.getSelfPacedProgressAlertShow());

    progress.hideProgressWindow();
    progress.displayProgressWindow();
    ASSERT_TRUE(progress.warningBox()->isVisible());
    EXPECT_FALSE(progress.warningCheckBox()->isChecked());
    progress.warningCheckBox()->setChecked(true);
    progress.warningBox()->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(waitFor([&] { return progress.isProgressWindowVisible(); }));
    EXPECT_FALSE(settings.getSelfPacedProgressAlertShow());
    bool stored = true;
    // The stored choice is also readable through the invokable getter.
    QMetaObject::invokeMethod(&progress, "getSelfPacedProgressAlertShow", Q_RETURN_ARG(bool, stored));
    EXPECT_FALSE(stored);

    progress.hideProgressWindow();
    progress.displayProgressWindow();
    // Once turned off, the warning is skipped and the window opens directly.
    EXPECT_FALSE(progress.warningBox()->isVisible());
    EXPECT_TRUE(progress.isProgressWindowVisible());
}

TEST_F(SppProgressTest, CloseWarningAnswersAnOpenWarning)
{
    settings.setSelfPacedProgressAlertShow(true);
    QSignalSpy answered(&progress, &SppProgress::on_closePriorToOpeningSppProgressWarning);
    progress.displayProgressWindow();
    ASSERT_TRUE(progress.warningBox()->isVisible());
    // closeWarning counts as an answer, just like OK.
    QMetaObject::invokeMethod(&progress, "closeWarning");
    EXPECT_FALSE(progress.warningBox()->isVisible());
    EXPECT_EQ(answered.count(), 1);
}

TEST_F(SppProgressTest, AnOpenStopPromptKeepsTheWindowHidden)
{
    settings.setSelfPacedProgressAlertShow(false);
    QSignalSpy closed(&progress, &SppProgress::windowClosed);
    progress.setProperty("stopConfirmationOpen", true);
    progress.displayProgressWindow();
    // While a stop prompt is open, the window stays hidden. Outside a poll, this emits no
    // windowClosed.
    EXPECT_FALSE(progress.isProgressWindowVisible());
    EXPECT_EQ(closed.count(), 0);

    controller.setPolling(true);
    progress.displayProgressWindow();
    EXPECT_FALSE(progress.isProgressWindowVisible());
    // During a poll, the same refusal emits windowClosed once.
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(SppProgressTest, ClosingTheWindowDuringAPollTogglesTheResults)
{
    settings.setSelfPacedProgressAlertShow(false);
    QSignalSpy closed(&progress, &SppProgress::windowClosed);
    progress.displayProgressWindow();
    // Closing outside a poll hides the window without a windowClosed signal.
    progress.reject();
    EXPECT_FALSE(progress.isProgressWindowVisible());
    EXPECT_EQ(closed.count(), 0);

    controller.setPolling(true);
    progress.displayProgressWindow();
    progress.reject();
    // During a poll, closing emits windowClosed once.
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(SppProgressTest, ALanguageChangeEmptiesTheValues)
{
    startQuiz(2, QString());
    answer("11111100", "A", 1);
    ASSERT_FALSE(label("averageCompleteValue").isEmpty());
    QEvent change(QEvent::LanguageChange);
    // The event is sent straight to the window, with no translator installed. The value labels
    // empty, and the headers are set again in English.
    QCoreApplication::sendEvent(&progress, &change);
    EXPECT_TRUE(label("classAverageValue").isEmpty());
    EXPECT_TRUE(label("averageCompleteValue").isEmpty());
    EXPECT_EQ(progress.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Student ID"));
}

TEST_F(SppProgressTest, TheWarningAndTheHeadersFollowALanguageChange)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // Processing events delivers the language change caused by installing the translator.
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.warningBox()->windowTitle(), QStringLiteral("Votação em ritmo próprio"));
    EXPECT_TRUE(progress.warningBox()->text().startsWith(QStringLiteral("Você está prestes a exibir dados dos alunos")))
        << progress.warningBox()->text().toStdString();
    EXPECT_EQ(progress.warningCheckBox()->text(), QStringLiteral("Não mostrar esta mensagem novamente."));
    EXPECT_EQ(progress.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID do aluno"));
    EXPECT_EQ(progress.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Concluído"));
    // Removing the translator brings the headers and the checkbox back to English.
    QCoreApplication::removeTranslator(&portuguese);
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Complete"));
    EXPECT_EQ(progress.warningCheckBox()->text(), QStringLiteral("Don't show this message again."));
}
