/*
 * Drives the roll-call registration window through its fixture. Each test writes a roster and
 * often a remote registry, starts the window with a grid of a chosen size, then types remote
 * codes, ticks the countdown or clicks its buttons. Results are read from the window's labels, the
 * QML cards' properties and positions, the registry file written after finish, and the count of
 * stopVotes commands sent over usb. Tests that start the window more than once call finish and
 * wait until the stack has no vote session before the next start.
 */
#include "rollcallwindowfixture.h"

#include "support/dialoganswerer.h"
#include "support/waitfor.h"
#include "support/windowtexts.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTranslator>

#include "rollcall/loanclicker.h"

namespace {

// 5 columns of 210 px and 4 rows of 120 px (cards with names and IDs): 20 places.
const QSize TwentyPlaces(5 * 210 + 10, 4 * 120 + 10);

class RollCallGUITest : public RollCallWindowFixture
{
};

} // namespace

TEST_F(RollCallGUITest, ShowsTheRosterWithCodesAndTheCounts)
{
    writeRoster(3);
    // The registry pairs remote 11111100 with id01. Surname01's card therefore starts registered,
    // shows the remote ID instead of a two-letter code, and the count reads 1/3.
    writeRegistry("\"#11111100\",\"id01\"\n");
    ASSERT_TRUE(start(TwentyPlaces));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Roll Call Registration"));
    EXPECT_EQ(label("info"),
              QStringLiteral("Register by pressing the 2-letter code shown in your box: unregister by pressing code \"DD\""));
    EXPECT_EQ(label("registered"), QStringLiteral("1/3"));
    EXPECT_EQ(label("group"), QStringLiteral("1/1"));
    EXPECT_EQ(label("timer"), QStringLiteral("30"));
    ASSERT_EQ(cards().size(), 3);
    QQuickItem *registered = cardFor(QStringLiteral("Surname01"));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->property("codeLine").toString(), QStringLiteral("ID:11111100"));
    EXPECT_EQ(registered->state(), QStringLiteral("registered"));
    QQuickItem *other = cardFor(QStringLiteral("Surname02"));
    EXPECT_EQ(other->property("codeLine").toString(), codeOf(2));
    EXPECT_EQ(other->property("idLabel").toString(), QStringLiteral("id02"));
    EXPECT_EQ(other->property("nameLabel").toString(), QStringLiteral("First02"));
}

TEST_F(RollCallGUITest, CardTextsFollowTheDetailsSetting)
{
    // Flags 1 show surname and first name on a 90 px card. Flags 2 put the ID in the surname slot
    // on a 70 px card. Flags 3 show all three on a 120 px card.
    const struct {
        int flags;
        QString surname;
        QString name;
        QString id;
        int height;
    } cases[] = {{1, "Surname00", "First00", "", 90}, {2, "id00", "", "", 70}, {3, "Surname00", "First00", "id00", 120}};
    writeRoster(1);
    for (const auto &c : cases) {
        settings.setLMSRegFlags(c.flags);
        ASSERT_TRUE(start(TwentyPlaces));
        ASSERT_EQ(cards().size(), 1);
        QQuickItem *card = cards().first();
        EXPECT_EQ(card->property("surnameLabel").toString(), c.surname) << c.flags;
        EXPECT_EQ(card->property("nameLabel").toString(), c.name) << c.flags;
        EXPECT_EQ(card->property("idLabel").toString(), c.id) << c.flags;
        EXPECT_EQ(card->height(), c.height) << c.flags;
        // The next iteration starts a new window, so the old session must be gone first.
        finish();
        waitFor([this] { return stack.currentVoteSession() == nullptr; });
    }
}

TEST_F(RollCallGUITest, CountdownButtonsAndPageTurning)
{
    writeRoster(25);
    ASSERT_TRUE(start(TwentyPlaces));
    EXPECT_EQ(places(), 20);
    EXPECT_EQ(cards().size(), 20);
    EXPECT_EQ(label("group"), QStringLiteral("1/2"));
    // Adding time takes the countdown from 30 to 49. Each subtraction removes 21: 49 to 28, then
    // 28 to 7. The third click from 7 runs out the countdown.
    window->findChild<QToolButton *>(QStringLiteral("rollcallAddTime"))->click();
    EXPECT_EQ(label("timer"), QStringLiteral("49"));
    auto *subtract = window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"));
    subtract->click();
    EXPECT_EQ(label("timer"), QStringLiteral("28"));
    subtract->click();
    EXPECT_EQ(label("timer"), QStringLiteral("7"));
    subtract->click();
    EXPECT_EQ(label("timer"), QStringLiteral("30")) << "the page turns and the full time starts again";
    EXPECT_EQ(label("group"), QStringLiteral("2/2"));
    // Page two holds the 25 - 20 = 5 remaining students, starting with Surname20.
    EXPECT_EQ(cards().size(), 5);
    EXPECT_EQ(cards().first()->property("surnameLabel").toString(), QStringLiteral("Surname20"));
    // Running out the countdown on the last page wraps back to page one, because students are
    // still unregistered.
    for (int i = 0; i < 31; ++i)
        tick();
    EXPECT_EQ(label("group"), QStringLiteral("1/2"));
    EXPECT_EQ(cards().size(), 20);
    EXPECT_FALSE(window->isClosing());
}

TEST_F(RollCallGUITest, EndsWhenEveryRosterStudentIsRegistered)
{
    writeRoster(2);
    ASSERT_TRUE(start(TwentyPlaces));
    // The first argument is the remote ID and the second is the two-letter code it presses.
    type(QStringLiteral("11111100"), codeOf(0));
    for (int i = 0; i < 31; ++i)
        tick();
    EXPECT_FALSE(window->isClosing()) << "one student is missing: the page turns";
    EXPECT_EQ(label("timer"), QStringLiteral("30"));
    type(QStringLiteral("22222200"), codeOf(1));
    EXPECT_EQ(label("registered"), QStringLiteral("2/2"));
    for (int i = 0; i < 31; ++i)
        tick();
    EXPECT_TRUE(window->isClosing());
    // A finished roll call sends exactly one stopVotes. The registry then lists each remote with
    // the roster ID it registered against.
    EXPECT_EQ(usb.count(QStringLiteral("stopVotes")), 1);
    EXPECT_TRUE(waitFor([this] { return stack.currentVoteSession()->isVoteFinished(); }));
    finish();
    EXPECT_EQ(registry(), QByteArray("\"#11111100\",\"id00\"\n\"#22222200\",\"id01\"\n"));
}

TEST_F(RollCallGUITest, TwoRemotesOfOneStudentDoNotEndTheRollCall)
{
    writeRoster(2);
    // Both remotes map to id00. The count reaches 2/2 because it counts remotes, yet id01 is still
    // missing, so the countdown's end must not close the window.
    writeRegistry("\"#11111100\",\"id00\"\n\"#22222200\",\"id00\"\n");
    ASSERT_TRUE(start(TwentyPlaces));
    EXPECT_EQ(label("registered"), QStringLiteral("2/2")) << "each remote counts";
    for (int i = 0; i < 31; ++i)
        tick();
    EXPECT_FALSE(window->isClosing());
}

TEST_F(RollCallGUITest, EmptyRosterEndsAtTheFirstCountdown)
{
    writeRoster(0);
    ASSERT_TRUE(start(TwentyPlaces));
    EXPECT_EQ(label("registered"), QStringLiteral("0/0"));
    // With no students the page count is 0, but the current page still reads 1.
    EXPECT_EQ(label("group"), QStringLiteral("1/0"));
    for (int i = 0; i < 31; ++i)
        tick();
    EXPECT_TRUE(window->isClosing());
}

TEST_F(RollCallGUITest, ClosesOnlyOnce)
{
    writeRoster(2);
    ASSERT_TRUE(start(TwentyPlaces));
    // Every close route is tried here: two Escapes, Return, close() and the close button. Only one
    // stopVotes may result.
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_FALSE(window->isClosing()) << "other keys are swallowed";
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Return);
    window->close();
    window->findChild<QPushButton *>(QStringLiteral("close"))->click();
    EXPECT_TRUE(window->isVisible()) << "the window never closes itself";
    EXPECT_EQ(usb.count(QStringLiteral("stopVotes")), 1);
    auto *close = window->findChild<QPushButton *>(QStringLiteral("close"));
    // Until finish, the close button stays disabled and reads "Closing...", and a busy override
    // cursor is set. Finish restores the button and cursor and clears the cards.
    EXPECT_EQ(close->text(), QStringLiteral("Closing..."));
    EXPECT_FALSE(close->isEnabled());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(waitFor([this] { return stack.currentVoteSession()->isVoteFinished(); }));
    finish();
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(cards().isEmpty());
}

TEST_F(RollCallGUITest, PageDisplay)
{
    writeRoster(0);
    ASSERT_TRUE(start(TwentyPlaces));
    const struct {
        int last, students, places;
        const char *shown;
    } cases[] = {{0, 45, 20, "1/3"}, {20, 45, 20, "2/3"}, {40, 45, 20, "3/3"}, {0, 40, 20, "1/2"},
                 {0, 0, 20, "1/0"},  {0, 5, 0, "0/0"},    {3, 5, -1, "0/0"}};
    for (const auto &c : cases) {
        window->getPageInfo(c.last, 0, c.students, c.places);
        EXPECT_EQ(label("group"), QLatin1String(c.shown)) << c.last << " " << c.students << " " << c.places;
    }
}

TEST_F(RollCallGUITest, GridTooSmallForACardShowsNoPage)
{
    writeRoster(3);
    // 200 x 100 is smaller than one 210 x 120 card, so no place fits.
    ASSERT_TRUE(start(QSize(200, 100)));
    EXPECT_EQ(places(), 0);
    EXPECT_EQ(label("group"), QStringLiteral("0/0"));
}

TEST_F(RollCallGUITest, NumberOfPlaces)
{
    // Flags 1 make 90 px cards. 1870 / 210 gives 8 columns and 700 / 90 gives 7 rows, so 56
    // places, and student 57 lands alone on page two.
    settings.setLMSRegFlags(1);
    writeRoster(57);
    ASSERT_TRUE(start(QSize(1870, 700)));
    EXPECT_EQ(places(), 56);
    EXPECT_EQ(cards().size(), 56);
    EXPECT_EQ(label("group"), QStringLiteral("1/2"));
    // Two subtractions (30 to 9, then below zero) end the countdown and turn the page.
    window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
    window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
    ASSERT_EQ(cards().size(), 1);
    EXPECT_EQ(cards().first()->property("surnameLabel").toString(), QStringLiteral("Surname56"));
    EXPECT_EQ(label("group"), QStringLiteral("2/2"));
}

TEST_F(RollCallGUITest, FewStudentsShowAgainOnEveryPage)
{
    // Three students fit one page, so turning the page shows the same three again.
    writeRoster(3);
    ASSERT_TRUE(start(TwentyPlaces));
    window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
    window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
    EXPECT_EQ(cards().size(), 3);
}

TEST_F(RollCallGUITest, DropAndHoldRegisteredStudents)
{
    for (const bool drop : {true, false}) {
        settings.setLMSRegStudentsDrop(drop);
        writeRoster(3);
        ASSERT_TRUE(start(TwentyPlaces));
        type(QStringLiteral("11111100"), codeOf(0));
        EXPECT_EQ(cards().size(), 3) << "a student who registers keeps the card until the page changes";
        window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
        window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
        // With drop set, the registered student is left off the next page. Without it, the card
        // stays.
        EXPECT_EQ(cards().size(), drop ? 2 : 3) << drop;
        EXPECT_EQ(cardFor(QStringLiteral("Surname00")) == nullptr, drop);
        window->closeClicked();
        ASSERT_TRUE(waitFor([this] { return stack.currentVoteSession()->isVoteFinished(); }));
        finish();
        // Clearing the registry lets the next round start with nobody registered.
        writeRegistry(QByteArray());
    }
}

TEST_F(RollCallGUITest, UnregisteredStudentWaitsForTheOthers)
{
    writeRoster(3);
    // 220 x 130 fits exactly one 210 x 120 card.
    ASSERT_TRUE(start(QSize(210 + 10, 120 + 10))); // one place
    type(QStringLiteral("11111100"), codeOf(0));
    // Pressing DD unregisters the remote, so the student's card is no longer registered.
    type(QStringLiteral("11111100"), QStringLiteral("DD"));
    QVariant visual;
    QMetaObject::invokeMethod(window->gridRoot(), "studentVisual", Q_RETURN_ARG(QVariant, visual), Q_ARG(QVariant, 0));
    EXPECT_EQ(visual.toInt(), 1) << "one above the current minimum (0)";
    tick();
    // Each double subtraction turns one page. The unregistered Surname00 returns only after the
    // two students not yet shown.
    for (const char *expected : {"Surname01", "Surname02", "Surname00"}) {
        window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
        window->findChild<QToolButton *>(QStringLiteral("rollcallSubtractTime"))->click();
        ASSERT_EQ(cards().size(), 1);
        EXPECT_EQ(cards().first()->property("surnameLabel").toString(), QLatin1String(expected));
    }
}

TEST_F(RollCallGUITest, MovingRemoteMarksBothCardsAndFadesBack)
{
    writeRoster(2);
    ASSERT_TRUE(start(TwentyPlaces));
    // Registering marks the card registered and starts a flash with a white surname.
    type(QStringLiteral("11111100"), codeOf(0));
    QQuickItem *first = cardFor(QStringLiteral("Surname00"));
    QQuickItem *second = cardFor(QStringLiteral("Surname01"));
    EXPECT_EQ(first->property("codeLine").toString(), QStringLiteral("ID:11111100"));
    EXPECT_EQ(first->state(), QStringLiteral("registered"));
    EXPECT_TRUE(first->property("flashing").toBool());
    EXPECT_EQ(first->property("surnameColor").value<QColor>(), QColor("white"));
    // Moving the same remote to the second student frees the first card: it shows its code again
    // and loses its state. Both cards flash, and the count stays 1/2.
    type(QStringLiteral("11111100"), codeOf(1));
    EXPECT_EQ(first->property("codeLine").toString(), codeOf(0));
    EXPECT_EQ(first->state(), QString());
    EXPECT_TRUE(first->property("flashing").toBool());
    EXPECT_EQ(second->property("codeLine").toString(), QStringLiteral("ID:11111100"));
    EXPECT_EQ(label("registered"), QStringLiteral("1/2"));
    // After the flash each card takes its state's colours again.
    EXPECT_TRUE(waitFor([&] { return first->property("faceColor").value<QColor>() == QColor("white"); }, 5000));
    EXPECT_EQ(first->property("surnameColor").value<QColor>(), QColor("black"));
    EXPECT_TRUE(waitFor([&] { return second->property("faceColor").value<QColor>() == QColor("lightgrey"); }, 5000));
    EXPECT_EQ(second->property("surnameColor").value<QColor>(), QColor("dimgrey"));
}

TEST_F(RollCallGUITest, RegistryStudentOffTheRosterRaisesTheCount)
{
    writeRoster(2);
    writeRegistry("\"#11111100\",\"left the course\"\n");
    ASSERT_TRUE(start(TwentyPlaces));
    // The registry ID matches nobody on the two-student roster. The total rises to 3 while no
    // roster student counts as registered.
    EXPECT_EQ(label("registered"), QStringLiteral("0/3"));
}

TEST_F(RollCallGUITest, AbortedRollCallLeavesTheRegistryByteForByte)
{
    const QByteArray before = "\"#11111100\",\"id00\"\r\n\"#0123456789ABCDEF\",\"web\"\r\n";
    // The CRLF line endings must survive unchanged.
    writeRegistry(before);
    settings.setLMS(3); // Blackboard: its roster file is missing
    DialogAnswerer answerer;
    // The answerer must be armed before start, because start shows the missing-roster dialog and
    // then returns false.
    answerer.answer(QDialogButtonBox::Ok);
    EXPECT_FALSE(start(TwentyPlaces));
    EXPECT_TRUE(answerer.seenTexts().join(QLatin1Char('\n')).contains(QStringLiteral("File gb_export.csv not found")));
    window->closeClicked();
    ASSERT_TRUE(waitFor([this] { return stack.currentVoteSession()->isVoteFinished(); }));
    finish();
    EXPECT_EQ(registry(), before);
}

TEST_F(RollCallGUITest, FailedWriteIsReported)
{
    writeRoster(1);
    // A directory at the registry file's path makes the write at finish fail.
    QDir().mkpath(folder.filePath(QStringLiteral("Course/SessionData/RemoteID.csv")));
    ASSERT_TRUE(start(TwentyPlaces));
    type(QStringLiteral("11111100"), codeOf(0));
    window->closeClicked();
    ASSERT_TRUE(waitFor([this] { return stack.currentVoteSession()->isVoteFinished(); }));
    // Armed only after the session ends, so the single dialog it answers is the write error raised
    // by finish.
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    finish();
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Error writing to disk")));
}

TEST_F(RollCallGUITest, RosterNamesAreShownAsPlainText)
{
    // The surname contains markup tags, and the text item showing it must use plain text format
    // (0), so the tags appear as characters.
    folder.writeFile(QStringLiteral("Course/roster.txt"), "<b>Bold</b>,<i>x</i>,id1\n");
    ASSERT_TRUE(start(TwentyPlaces));
    ASSERT_EQ(cards().size(), 1);
    const QList<QQuickItem *> texts = cards().first()->findChildren<QQuickItem *>();
    bool found = false;
    for (QQuickItem *text : texts) {
        if (text->property("text").toString() == QLatin1String("<b>Bold</b>")) {
            found = true;
            EXPECT_EQ(text->property("textFormat").toInt(), 0) << "Text.PlainText";
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(RollCallGUITest, LanguageSwitchRetranslatesTheWindows)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QWidget toolbar;
    // Created before the translator is installed, so both windows are checked for retranslating on
    // the language change rather than being built in Portuguese.
    LoanClicker loans(&settings, &controller, &capture, &events, nullptr, &toolbar);
    QCoreApplication::installTranslator(&translator);
    // The language-change events are delivered only once the event loop runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Registro de chamada"));
    EXPECT_EQ(label("groupLabel"), QStringLiteral("Grupo:"));
    EXPECT_EQ(loans.windowTitle(), QStringLiteral("Emprestar controle"));
    EXPECT_EQ(loans.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("ID do controle:"));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Roll Call Registration"));
    EXPECT_EQ(loans.windowTitle(), QStringLiteral("Loan Clicker"));
}

TEST_F(RollCallGUITest, CardsFillTheFirstColumnBeforeTheSecond)
{
    writeRoster(6);
    ASSERT_TRUE(start(TwentyPlaces));
    ASSERT_EQ(cards().size(), 6);
    // Roster order down the first column's four places, then the second's.
    const QPointF places[] = {{0, 0}, {0, 120}, {0, 240}, {0, 360}, {210, 0}, {210, 120}};
    for (int i = 0; i < 6; ++i) {
        const QString surname = QStringLiteral("Surname%1").arg(i, 2, 10, QLatin1Char('0'));
        QQuickItem *card = cardFor(surname);
        ASSERT_NE(card, nullptr) << surname.toStdString();
        // The card springs down to its row.
        const QPointF place = places[i];
        // Cards animate into place, so the test waits until each is within 0.5 px of its spot.
        EXPECT_TRUE(waitFor([card, place] { return (card->position() - place).manhattanLength() < 0.5; }))
            << surname.toStdString() << " at " << card->x() << "," << card->y();
        EXPECT_EQ(card->width(), 210);
    }
}

TEST_F(RollCallGUITest, CardTextsStayApartAndWordsStayWhole)
{
    folder.writeFile(QStringLiteral("Course/roster.txt"),
                     "Albuquerquemontenegro,Maria Aparecida,id01\n"
                     "Vasconcelos de Albuquerque,Ana,id02\n"
                     "Li,Bo,id03\n");
    // Registering Ana's ID puts one card in the registered state, so the check covers both
    // layouts.
    writeRegistry("\"#11111100\",\"id02\"\n");
    for (const int flags : {1, 2, 3}) {
        settings.setLMSRegFlags(flags);
        ASSERT_TRUE(start(TwentyPlaces));
        ASSERT_EQ(cards().size(), 3);
        for (QQuickItem *card : cards()) {
            const std::string who = card->property("surnameLabel").toString().toStdString() + " / "
                                    + std::to_string(flags);
            auto part = [card](const char *name) { return card->findChild<QQuickItem *>(QLatin1String(name)); };
            QQuickItem *code = part("codeText");
            ASSERT_NE(code, nullptr);
            // The code text is painted at the bottom of its box. For example, at y 80 with height
            // 30 and painted height 20, the painted text starts at 90.
            const qreal codeTop = code->mapToItem(card, QPointF()).y() + code->height()
                                  - code->property("paintedHeight").toReal();
            for (const char *name : {"surnameText", "nameText", "idText"}) {
                QQuickItem *text = part(name);
                ASSERT_NE(text, nullptr);
                // Hidden or empty texts take no space, so they cannot overlap anything.
                if (!text->isVisible() || text->property("text").toString().isEmpty())
                    continue;
                const qreal bottom = text->mapToItem(card, QPointF()).y() + text->property("paintedHeight").toReal();
                EXPECT_LE(bottom, codeTop + 0.5) << name << " of " << who;
                EXPECT_LE(bottom, card->height()) << name << " of " << who;
                EXPECT_FALSE(text->property("truncated").toBool()) << name << " of " << who;
            }
            QQuickItem *surname = part("surnameText");
            // Only one-word surnames are checked for staying on one line, since a surname with a
            // space may wrap.
            if (!surname->property("text").toString().contains(QLatin1Char(' ')))
                EXPECT_EQ(surname->property("lineCount").toInt(), 1) << "a single word is not broken: " << who;
        }
        finish();
        waitFor([this] { return stack.currentVoteSession() == nullptr; });
    }
}

// Every text the window shows, its cards' frame included, reads in
// Portuguese once the language changes.
TEST_F(RollCallGUITest, EveryTextTheWindowShowsIsPortuguese)
{
    writeRoster(3);
    ASSERT_TRUE(start(TwentyPlaces));
    // Without at least one text, the check below would pass with nothing to compare.
    ASSERT_FALSE(WindowTexts::of(window.get()).isEmpty());
    // The lambda returns false for every string it is given.
    const QStringList found =
        WindowTexts::stillEnglishAfterSwitch({window.get()}, [](const QString &) { return false; });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
