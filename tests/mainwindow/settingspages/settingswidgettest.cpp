/*
 * Tests the course settings dialog as a whole: pages built on first opening, the two opening
 * modes, and the save and cancel paths with their settingsUpdatedSignal announcement and course
 * config file. It also covers refusals from single pages, scan-status locks, keys, frequency
 * letters, the remote id and LMS marks, language changes and sizing. Most tests use the fixture's
 * dialog. Some build their own to choose the store, the language chooser or the registration
 * object. Message boxes are closed by a primed answerer. Modal waits and posted layout requests
 * are driven through single-shot timers and waitFor.
 */
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/ipollingtoolbarstyles.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "core/votetimer.h"
#include "lms/setup/lmsregistrationpage.h"
#include "mainwindow/mainwindowfakes.h"
#include "mainwindow/selectlanguage.h"
#include "platform/cocoaalwaysontop.h"
#include "roster/lmsmanagement.h"
#include "settingswidgetfixture.h"
#include "support/dialoganswerer.h"
#include "support/fakevotebase.h"
#include "support/layoutitemof.h"
#include "support/waitfor.h"
#include "votemodel/votesessionstack.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyovupage.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QToolButton>

namespace {

// Every style switch does nothing, which is enough to construct the Controller.
class NoToolbarStyles final : public IPollingToolbarStyles
{
public:
    void switchNoneSppNormalStyle() override {}
    void switchNoneSppSmallStyle() override {}
    void switchSppNormalStyle() override {}
    void switchSppSmallStyle() override {}
};

using SettingsWidgetTest = SettingsWidgetFixture;

TEST_F(SettingsWidgetTest, TabsFollowTheFrameOrder)
{
    m_dialog.displaySettingsWindow();
    QStringList titles;
    for (int i = 0; i < tabs()->count(); ++i)
        titles << tabs()->tabText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("General"), QStringLiteral("Gradebook"), QStringLiteral("Roll Call"),
                                   QStringLiteral("Toolbar"), QStringLiteral("Scoring"), QStringLiteral("Results"),
                                   QStringLiteral("Base Display")}));
    // The Gradebook tab sits at index 1 of the seven.
    EXPECT_EQ(m_dialog.gradebookTabIndex(), 1);
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Course Settings"));
    EXPECT_TRUE(saveButton()->autoDefault());
}

TEST_F(SettingsWidgetTest, OpeningBelowTheToolbarDisablesItAndReturnsAtOnce)
{
    // Opening with a tab index selects that tab. While the dialog is open the shown toolbar is
    // disabled.
    m_dialog.displaySettingsWindow(true, 2);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(tabs()->currentIndex(), 2);
    EXPECT_FALSE(m_toolbar.isEnabled());
    // An out-of-range index of 42 leaves the current tab at 2.
    m_dialog.displaySettingsWindow(true, 42);
    EXPECT_EQ(tabs()->currentIndex(), 2);

    // Cancel hides the dialog and enables the toolbar again.
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_toolbar.isEnabled());
}

TEST_F(SettingsWidgetTest, OpeningFromTheMainWindowBlocksUntilTheDialogCloses)
{
    // With the toolbar hidden, displaySettingsWindow takes its modal path and returns only when
    // the dialog closes.
    m_toolbar.hide();
    bool visibleWhileOpen = false;
    // Fires during that modal wait, records whether the dialog is shown modal, then cancels to end
    // the wait.
    QTimer::singleShot(30, [this, &visibleWhileOpen] {
        visibleWhileOpen = m_dialog.isVisible() && m_dialog.isModal();
        cancelButton()->click();
    });
    m_dialog.displaySettingsWindow();
    EXPECT_TRUE(visibleWhileOpen);
    EXPECT_FALSE(m_dialog.isVisible());

    // Asked to open again while it runs modally, it reloads, turns to the tab
    // and runs a modal wait of its own, which the dialog's closing ends; the
    // first wait goes on until its own run is stopped.
    bool innerReturned = false;
    int tabWhileOpen = -1;
    // The outer timer reopens the dialog inside the first wait. The inner one cancels from inside
    // the second wait and reads the tab it turned to.
    QTimer::singleShot(30, [this, &innerReturned, &tabWhileOpen] {
        QTimer::singleShot(30, [this, &tabWhileOpen] {
            tabWhileOpen = tabs()->currentIndex();
            cancelButton()->click();
        });
        m_dialog.displaySettingsWindow(true, 1);
        innerReturned = true;
        EXPECT_FALSE(m_dialog.isVisible());
        // Without this call the outer displaySettingsWindow would not return and the test would
        // not finish.
        CocoaAlwaysOnTop(&m_dialog, CocoaAlwaysOnTop::StopModal);
    });
    m_dialog.displaySettingsWindow();
    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(tabWhileOpen, 1);
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(SettingsWidgetTest, SaveWritesConfigAndAnnouncesTheChangeToToolbarTimerAndController)
{
    // The objects start-up wires to the store's announcement.
    TallyoSettingsCoreView coreSettings(&m_settings);
    VoteSessionStack stack(nullptr, &m_settings, nullptr, nullptr);
    ActionList actions(QStringLiteral("Tallyo Classic"));
    NoToolbarStyles styles;
    Controller controller(&coreSettings, &stack, new SessionsParameters, nullptr, nullptr, &actions, &styles);
    FakeVoteBase base(TallyoInterface::UsbBase);
    // The base records what the controller last sent it, which the checks after the save read.
    controller.addBaseInterface(&base);
    VoteTimer timer(0, 10);
    timer.setSettings(&m_settings);
    // Connected by hand, as start-up does, so the timer reloads its wished duration when the store
    // announces.
    QObject::connect(&m_settings, &TallyoSettings::settingsUpdatedSignal, &timer, &VoteTimer::retrieveSettings);
    QSignalSpy announced(&m_settings, &TallyoSettings::settingsUpdatedSignal);

    m_dialog.displaySettingsWindow();
    QTest::keyClicks(remoteField(), QStringLiteral("12345670"));
    QTest::keyClicks(child<QLineEdit>("welcome"), QStringLiteral("hi all"));
    child<QRadioButton>("f1C")->click();
    child<QRadioButton>("f2D")->click();
    child<QRadioButton>("countDown")->setChecked(true);
    // 1:30 is written to the config as 01:30 and read by the timer as 90 seconds.
    child<QComboBox>("timerComboBox")->setEditText(QStringLiteral("1:30"));
    // Index 0 of the toolbar list gives the small style sheet, checked through m_parts.isSmall.
    child<QComboBox>("toolbar")->setCurrentIndex(0);
    QTest::mouseClick(saveButton(), Qt::LeftButton);

    EXPECT_FALSE(m_dialog.isVisible());
    ASSERT_EQ(announced.count(), 1);
    // The one announcement carries two arguments, both true.
    EXPECT_EQ(announced.first(), (QList<QVariant>{true, true}));

    const QString config = courseConfig();
    EXPECT_TRUE(config.contains(QStringLiteral("\"InstructorRemote\",\"12345670\""))) << config.toStdString();
    // The welcome text is stored in capitals, so hi all becomes HI ALL.
    EXPECT_TRUE(config.contains(QStringLiteral("\"WelcomeMessage\",\"HI ALL\""))) << config.toStdString();
    EXPECT_TRUE(config.contains(QStringLiteral("\"Timer\",\"01:30\""))) << config.toStdString();

    EXPECT_TRUE(m_parts.isSmall());
    EXPECT_EQ(timer.getWishedDuration(), 90u);
    EXPECT_EQ(base.m_lastInstructorId, std::string("12345670"));
    EXPECT_EQ(base.m_lastFirst, 'C');
    EXPECT_EQ(base.m_lastSecond, 'D');
    EXPECT_EQ(base.m_lastWelcome, std::string("HI ALL"));
}

TEST_F(SettingsWidgetTest, SaveWithoutCourseWarnsClosesAndStillAnnounces)
{
    // A store with no current course path, so Save has nowhere to write the config.
    TallyoSettings noCourse(&m_variables);
    SettingsWidget dialog(&noCourse, &m_variables, nullptr, nullptr, nullptr, nullptr, nullptr, &m_toolbar);
    QSignalSpy announced(&noCourse, &TallyoSettings::settingsUpdatedSignal);
    dialog.displaySettingsWindow();
    // Primes the answer for the warning about the missing course.
    m_answerer.answer(QDialogButtonBox::Ok);
    dialog.findChild<QRadioButton *>(QStringLiteral("countUp"))->setChecked(true);
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("Save"))
            b->click();
    }
    EXPECT_EQ(m_answerer.answeredCount(), 1);
    EXPECT_TRUE(m_answerer.seenTexts().first().contains(QStringLiteral("the course is not set yet")));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(announced.count(), 1);
    // The fixture's course folder exists, but this store does not point at it, so no file appears
    // there.
    EXPECT_FALSE(QFile::exists(m_coursePath + QStringLiteral("/SessionData/config.csv")));
}

TEST_F(SettingsWidgetTest, FailedWriteIsReportedAndTheDialogStaysOpen)
{
    // A file where the SessionData folder should be: config.csv cannot be written.
    QDir(m_coursePath).removeRecursively();
    QDir().mkpath(m_coursePath);
    // A plain file named SessionData stands where the folder should be, so config.csv cannot be
    // created.
    m_folder.writeFile(QStringLiteral("Classes/Biology/SessionData"), "not a folder");
    QSignalSpy announced(&m_settings, &TallyoSettings::settingsUpdatedSignal);

    m_dialog.displaySettingsWindow();
    m_answerer.answer(QDialogButtonBox::Ok);
    saveButton()->click();

    ASSERT_EQ(m_answerer.answeredCount(), 1);
    EXPECT_TRUE(m_answerer.seenTexts().first().contains(QStringLiteral("could not be saved")));
    // After a failed write the dialog stays open, the toolbar stays disabled and nothing is
    // announced.
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_FALSE(m_toolbar.isEnabled());
    EXPECT_EQ(announced.count(), 0);
}

TEST_F(SettingsWidgetTest, RefusingPageKeepsTheDialogOpenOnItsTab)
{
    struct Case {
        const char *tab;
        std::function<void(SettingsWidgetTest &)> spoil;
    };
    // The dialog opens on tab 4, Scoring, each time. A refusal from General or Toolbar must
    // therefore switch the tab, while Scoring stays put.
    const Case cases[] = {
        {"General", [](SettingsWidgetTest &t) { QTest::keyClicks(t.remoteField(), QStringLiteral("1234")); }},
        {"Toolbar",
         [](SettingsWidgetTest &t) {
             t.child<QRadioButton>("countDown")->setChecked(true);
             // An empty countdown time is refused.
             t.child<QComboBox>("timerComboBox")->setEditText(QString());
         }},
        {"Scoring", [](SettingsWidgetTest &t) { t.child<QLineEdit>("PerformanceScore")->clear(); }},
    };
    QSignalSpy announced(&m_settings, &TallyoSettings::settingsUpdatedSignal);
    for (const Case &c : cases) {
        m_dialog.displaySettingsWindow(true, 4);
        c.spoil(*this);
        m_answerer.answer(QDialogButtonBox::Ok);
        saveButton()->click();
        EXPECT_TRUE(m_dialog.isVisible()) << c.tab;
        EXPECT_EQ(tabs()->tabText(tabs()->currentIndex()), QLatin1String(c.tab));
        // Cancelling between cases makes each opening start again from the store.
        cancelButton()->click();
    }
    EXPECT_EQ(m_answerer.answeredCount(), 3);
    EXPECT_EQ(announced.count(), 0);
    // Three refusals give three answered warnings, no announcement and no config file.
    EXPECT_FALSE(QFile::exists(m_coursePath + QStringLiteral("/SessionData/config.csv")));
}

TEST_F(SettingsWidgetTest, CancelDropsEditsAtTheNextOpening)
{
    m_dialog.displaySettingsWindow();
    // Cancel drops the edit, and the next opening reloads the page from the unchanged store.
    QTest::keyClicks(child<QLineEdit>("welcome"), QStringLiteral("EDIT"));
    cancelButton()->click();
    m_dialog.displaySettingsWindow();
    EXPECT_TRUE(child<QLineEdit>("welcome")->text().isEmpty());
    EXPECT_TRUE(m_settings.getWelcome().isEmpty());
}

// A running scan disables Save and Cancel and refuses the title-bar close;
// Escape and Return still reach Cancel and Save through the key handler.
TEST_F(SettingsWidgetTest, ScanLocksButtonsAndTitleBarCloseButNotTheKeys)
{
    QSignalSpy announced(&m_settings, &TallyoSettings::settingsUpdatedSignal);
    m_dialog.displaySettingsWindow();
    m_dialog.setProperty("scanStatus", 2u);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_FALSE(cancelButton()->isEnabled());
    EXPECT_FALSE(child("freqGroupBox")->isEnabled());
    // close() sends the same close event a title-bar click does, so it takes that click's place
    // here.
    m_dialog.close();
    EXPECT_TRUE(m_dialog.isVisible());

    // Escape cancels even though the Cancel button is disabled. Nothing is announced and the
    // toolbar is enabled again.
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(announced.count(), 0);
    EXPECT_TRUE(m_toolbar.isEnabled());

    m_dialog.displaySettingsWindow();
    // Return saves while the buttons are still locked, giving the first announcement.
    QTest::keyClick(&m_dialog, Qt::Key_Return);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_FALSE(m_dialog.isVisible());

    // Status 6 locks Save as well. Status 3 unlocks it together with the frequency group.
    m_dialog.setScanStatus(6);
    EXPECT_FALSE(saveButton()->isEnabled());
    m_dialog.setScanStatus(3);
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_TRUE(child("freqGroupBox")->isEnabled());
    m_dialog.displaySettingsWindow();
    // The keypad Enter key saves like Return.
    QTest::keyClick(&m_dialog, Qt::Key_Enter);
    EXPECT_EQ(announced.count(), 2);
    EXPECT_FALSE(m_dialog.isVisible());

    m_dialog.displaySettingsWindow();
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(announced.count(), 2);
}

TEST_F(SettingsWidgetTest, TitleBarCloseOutsideAScanClosesWithoutSaving)
{
    QSignalSpy announced(&m_settings, &TallyoSettings::settingsUpdatedSignal);
    m_dialog.displaySettingsWindow();
    m_dialog.close();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_toolbar.isEnabled());
    EXPECT_EQ(announced.count(), 0);
}

TEST_F(SettingsWidgetTest, PageKeysWrapAroundTheTabs)
{
    m_dialog.displaySettingsWindow(true, 0);
    // PageUp from the first tab wraps to the last, and PageDown from the last wraps to the first.
    QTest::keyClick(&m_dialog, Qt::Key_PageUp);
    EXPECT_EQ(tabs()->currentIndex(), tabs()->count() - 1);
    QTest::keyClick(&m_dialog, Qt::Key_PageDown);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    // With tab 1 disabled, PageDown from 0 skips to 2, and PageUp from 2 skips back to 0.
    tabs()->setTabEnabled(1, false);
    QTest::keyClick(&m_dialog, Qt::Key_PageDown);
    EXPECT_EQ(tabs()->currentIndex(), 2);
    QTest::keyClick(&m_dialog, Qt::Key_PageUp);
    EXPECT_EQ(tabs()->currentIndex(), 0);
}

TEST_F(SettingsWidgetTest, FrequencyButtonsSetTheLettersAndScanOnlyWhileTheToolbarIsInFront)
{
    QSignalSpy scans(&m_dialog, &SettingsWidget::scanNeededSignal);
    m_dialog.displaySettingsWindow();
    // Both the first and the second frequency start at A.
    EXPECT_EQ(m_dialog.getHotFreq(1), 'A');
    EXPECT_EQ(m_dialog.getHotFreq(2), 'A');

    child<QRadioButton>("f1B")->click();
    EXPECT_EQ(m_dialog.getHotFreq(1), 'B');
    // In the default mode a frequency click sets the letter but asks for no scan.
    EXPECT_EQ(scans.count(), 0);

    // In mode 1, set through the property system, each click emits scanNeededSignal, even a second
    // click on the same button.
    m_dialog.setProperty("mode", 1u);
    child<QRadioButton>("f2D")->click();
    child<QRadioButton>("f2D")->click();
    EXPECT_EQ(m_dialog.getHotFreq(2), 'D');
    // Only indices 1 and 2 carry letters. Index 3 gives the null character.
    EXPECT_EQ(m_dialog.getHotFreq(3), '\0');
    EXPECT_EQ(scans.count(), 2);
    // The store keeps its letters until Save.
    EXPECT_EQ(m_settings.getFrequency(2), QLatin1Char('A'));

    // With the first letter written directly as E, a direct scanNeeded call emits nothing, so the
    // count stays at 2.
    m_dialog.m_firstFrequency = 'E';
    m_dialog.scanNeeded();
    EXPECT_EQ(scans.count(), 2);
}

TEST_F(SettingsWidgetTest, ChangedRemoteIdHasTheRegistrationSentAgain)
{
    QSignalSpy resend(&m_dialog, &SettingsWidget::sendAndSaveRegistrationRequested);
    m_dialog.displaySettingsWindow();
    // Saving with the remote id unchanged asks for no resend.
    saveButton()->click();
    EXPECT_EQ(resend.count(), 0);

    m_dialog.displaySettingsWindow();
    QTest::keyClicks(remoteField(), QStringLiteral("12345670"));
    saveButton()->click();
    // A changed id sets the dialog's mark and asks once for the registration to be sent and saved.
    EXPECT_EQ(resend.count(), 1);
    EXPECT_TRUE(m_dialog.m_instructorRemoteChanged);
}

TEST_F(SettingsWidgetTest, RejectedCourseNameLocksSaveUntilCleared)
{
    m_dialog.displaySettingsWindow();
    // The error flag is set directly. checkForErrors then disables Save and colours it red.
    m_dialog.m_courseNameError = true;
    m_dialog.checkForErrors();
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_EQ(saveButton()->styleSheet(), QStringLiteral("color:red"));
    // Return still reaches Save: with the name field not in focus the other
    // settings are saved and the dialog closes.
    QSignalSpy announced(&m_settings, &TallyoSettings::settingsUpdatedSignal);
    QTest::keyClick(&m_dialog, Qt::Key_Return);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_FALSE(saveButton()->isEnabled());

    // Reopening and cancelling clears both the lock and the red style.
    m_dialog.displaySettingsWindow();
    cancelButton()->click();
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_TRUE(saveButton()->styleSheet().isEmpty());
}

// The pages translate themselves at once; the frame keeps the texts of the
// language it was built in.
TEST_F(SettingsWidgetTest, LanguageChosenOnTheGeneralPageTranslatesThePagesButNotTheFrame)
{
    QSettings qtSettings(m_folder.filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
    SelectLanguage chooser(nullptr, &qtSettings, &m_settings, &m_variables, nullptr, nullptr);
    // The chooser is handed to the dialog, so the General page's language list drives it.
    SettingsWidget dialog(&m_settings, &m_variables, nullptr, nullptr, nullptr, &chooser, nullptr, &m_toolbar);
    dialog.displaySettingsWindow();
    // Status 4 fills the scanFreq label, whose Portuguese text is checked below.
    dialog.setScanStatus(4);
    dialog.findChild<QLineEdit *>(QStringLiteral("welcome"))->setText(QStringLiteral("UNSAVED"));

    // Only the list selection changes. The store takes Portuguese and the translation is
    // installed. processEvents then delivers the language-change events that make the pages
    // translate and reload.
    SelectLanguage::showLanguage(dialog.findChild<QComboBox *>(QStringLiteral("selectLanguage")),
                                      QLocale::languageToString(QLocale::Portuguese));
    QApplication::processEvents();

    EXPECT_EQ(m_settings.getLanguage(), QLocale::languageToString(QLocale::Portuguese));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Course Settings"));
    EXPECT_EQ(dialog.findChild<QTabWidget *>()->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("scanFreq"))->text(),
              QStringLiteral("Aviso: esta frequência é usada por outro dispositivo.\n Altere as subfrequências"));
    // The pages read the store again, so unsaved edits go.
    EXPECT_TRUE(dialog.findChild<QLineEdit *>(QStringLiteral("welcome"))->text().isEmpty());
    QStringList buttons;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Save"))) << buttons.join('|').toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Salvar"))) << buttons.join('|').toStdString();
}

// Built in one language and first shown in another, the frame shows the
// texts of the language it was built in.
TEST_F(SettingsWidgetTest, FrameTextsAreThoseOfTheLanguageTheDialogWasBuiltIn)
{
    QSettings qtSettings(m_folder.filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
    SelectLanguage chooser(nullptr, &qtSettings, &m_settings, &m_variables, nullptr, nullptr);
    SettingsWidget dialog(&m_settings, &m_variables, nullptr, nullptr, nullptr, &chooser, nullptr, &m_toolbar);
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // This first opening builds the pages while Portuguese is installed. The translator is removed
    // again right after the tab title is read.
    dialog.displaySettingsWindow();
    const QString firstTab = dialog.findChild<QTabWidget *>()->tabText(0);
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_EQ(firstTab, QStringLiteral("General"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Course Settings"));
}

// On every tab and in either language the dialog is the size its contents
// ask for, and every tab shows its whole name.
TEST_F(SettingsWidgetTest, TakesTheSizeItsContentsAskForAndShowsEveryTabWholeInEitherLanguage)
{
    QSettings qtSettings(m_folder.filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
    SelectLanguage chooser(nullptr, &qtSettings, &m_settings, &m_variables, nullptr, nullptr);
    SettingsWidget dialog(&m_settings, &m_variables, nullptr, nullptr, nullptr, &chooser, nullptr, &m_toolbar);
    dialog.displaySettingsWindow(true, 0);
    for (const QLocale::Language language : {QLocale::English, QLocale::Portuguese}) {
        if (language == QLocale::Portuguese) {
            SelectLanguage::showLanguage(dialog.findChild<QComboBox *>(QStringLiteral("selectLanguage")),
                                      QLocale::languageToString(QLocale::Portuguese));
            QApplication::processEvents();
        }
        auto *tabWidget = dialog.findChild<QTabWidget *>();
        QTabBar *bar = tabWidget->tabBar();
        for (int i = 0; i < tabWidget->count(); ++i) {
            tabWidget->setCurrentIndex(i);
            const std::string what = tabWidget->tabText(i).toStdString();
            // The fixed-size layout takes its new size when its request comes round.
            EXPECT_TRUE(waitFor([&dialog] { return dialog.size() == dialog.sizeHint(); }))
                << what << " " << dialog.size().width() << "x" << dialog.size().height() << " against "
                << dialog.sizeHint().width() << "x" << dialog.sizeHint().height();
            // Each tab's rectangle must lie inside the bar, be wider than its text, and end inside
            // the dialog.
            const QRect tab = bar->tabRect(i);
            EXPECT_TRUE(bar->rect().contains(tab)) << what;
            EXPECT_GT(tab.width(), bar->fontMetrics().horizontalAdvance(tabWidget->tabText(i))) << what;
            EXPECT_LE(bar->mapTo(&dialog, tab.topRight()).x(), dialog.width()) << what;
        }
    }
    // After the language change the frame's first tab still reads General.
    EXPECT_EQ(dialog.findChild<QTabWidget *>()->tabText(0), QStringLiteral("General"));
}

TEST_F(SettingsWidgetTest, SitsBelowItsNeighbour)
{
    // The toolbar is placed before the dialog is built, and the dialog's constructor places it at
    // the toolbar's left edge, 100 pixels below its frame bottom.
    m_toolbar.setGeometry(300, 50, 200, 40);
    SettingsWidget dialog(&m_settings, &m_variables, nullptr, nullptr, nullptr, nullptr, nullptr, &m_toolbar);
    EXPECT_EQ(dialog.pos().x(), m_toolbar.frameGeometry().left());
    EXPECT_EQ(dialog.pos().y(), m_toolbar.frameGeometry().bottom() + 100);
}

} // namespace

// A settings dialog that the test can destroy before its settings.
struct SettingsWidgetFixtureHost {
    // Makes the protected store and variables reachable from outside. TestBody is defined because
    // testing::Test declares it pure virtual, so the fixture can be built outside TEST_F.
    struct Fixture : SettingsPagesFixture {
        void TestBody() override {}
        using SettingsPagesFixture::m_settings;
        using SettingsPagesFixture::m_variables;
    } fixture;
    // Built after the fixture and before the dialog, which keeps the toolbar's address. The dialog
    // is held in a unique_ptr so it can be reset while the store still lives.
    PollingToolbar parts{fixture.m_settings};
    std::unique_ptr<SettingsWidget> dialog = std::make_unique<SettingsWidget>(
        &fixture.m_settings, &fixture.m_variables, nullptr, nullptr, nullptr, nullptr, nullptr, &parts.toolbar);
};

// The dialog keeps a web-voting page that nothing creates; given one, it
// forwards its mode to the page and deletes it with itself.
TEST(SettingsWidgetVuPage, ModeReachesThePageAndThePageGoesWithTheDialog)
{
    SettingsWidgetFixtureHost host;
    SettingsWidget &dialog = *host.dialog;
    EXPECT_EQ(dialog.tallyoVuPage(), nullptr);
    dialog.setMode(1);   // nothing happens without a page

    TallyoVuManager manager(&host.fixture.m_settings);
    // Parented to the dialog. The QPointer turns null when the page is deleted, which the last
    // check relies on.
    QPointer<TallyoVuPage> page = new TallyoVuPage(&host.fixture.m_settings, &manager, &dialog);
    dialog.setTallyoVuPage(page);
    DialogAnswerer answerer;
    // Mode 1, forwarded to the page, makes its Edit button show a message mentioning Close
    // Polling.
    dialog.setMode(1);
    answerer.answer(QDialogButtonBox::Ok);
    page->form()->Edit->click();
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().join('|').contains(QStringLiteral("Close Polling")));
    // In mode 0 the same button opens a different box, closed with its Cancel button, whose texts
    // include the page's settings title.
    dialog.setMode(0);
    answerer.answer(QStringLiteral("Cancel"));
    page->form()->Edit->click();
    ASSERT_EQ(answerer.answeredCount(), 2);
    EXPECT_TRUE(answerer.seenTexts().join('|').contains(QStringLiteral("Tallyo Vu Settings")));
    dialog.setMode(2);
    // Destroying the dialog deletes the page with it.
    host.dialog.reset();
    EXPECT_TRUE(page.isNull());
}

namespace {

class SettingsWidgetLmsTest : public SettingsWidgetFixture
{
protected:
    ~SettingsWidgetLmsTest() override
    {
        // Releases the shared roster manager that updateLMSModel and the Gradebook page create, so
        // no later test inherits it.
        LMSRegistrationPage::releaseRosterManager();
    }
    QComboBox *rosterSource() const { return child<QComboBox>("LMS"); }
};

TEST_F(SettingsWidgetLmsTest, GradebookAndRollCallPagesAreFilledAndSavedWithTheDialog)
{
    // LMS type 3 and 40 seconds are stored before the first opening, so the Gradebook and Roll
    // Call pages show them.
    m_settings.setLMS(3);
    m_settings.setLMSRegSeconds(40);
    m_dialog.displaySettingsWindow(true, m_dialog.gradebookTabIndex());
    EXPECT_EQ(tabs()->currentWidget(), m_dialog.gradebookPage());
    EXPECT_EQ(rosterSource()->currentIndex(), 3);
    EXPECT_EQ(child<QLineEdit>("seconds")->text(), QStringLiteral("40"));

    // Moving the roster source to index 0 marks the LMS as changed and asks once for a resend. The
    // config then stores it as General.
    rosterSource()->setCurrentIndex(0);
    child<QLineEdit>("seconds")->setText(QStringLiteral("15"));
    child<QRadioButton>("dropStudent")->setChecked(true);
    QSignalSpy resend(&m_dialog, &SettingsWidget::sendAndSaveRegistrationRequested);
    saveButton()->click();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_dialog.m_lmsChanged);
    EXPECT_EQ(resend.count(), 1);
    const QString config = courseConfig();
    EXPECT_TRUE(config.contains(QStringLiteral("\"CMS\",\"General\""))) << config.toStdString();
    EXPECT_TRUE(config.contains(QStringLiteral("\"CLASSREGISTRATIONSeconds\",\"15\"")));
    EXPECT_TRUE(config.contains(QStringLiteral("\"CLASSREGISTRATIONStudents\",\"Drop\"")));

    // The same type again leaves the mark clear.
    m_dialog.displaySettingsWindow();
    saveButton()->click();
    EXPECT_FALSE(m_dialog.m_lmsChanged);
    EXPECT_EQ(resend.count(), 1);
}

// Nothing needs the pages before the dialog first opens: what the states set
// meanwhile (scan status, language, the roster manager) waits for them or
// goes on without them.
TEST_F(SettingsWidgetLmsTest, PagesAreBuiltWhenTheDialogFirstOpens)
{
    // Before the first opening the dialog has no child widgets at all, yet its title is already
    // set.
    EXPECT_EQ(tabs(), nullptr);
    EXPECT_TRUE(m_dialog.findChildren<QWidget *>().isEmpty());
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Course Settings"));
    // Each of these calls arrives before any page exists and must neither fail nor be lost. Status
    // 3 later appears as the scanFreq text and LMS 6 as the roster index.
    m_dialog.setScanStatus(3);
    m_dialog.setMode(1);
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&m_dialog, &languageChange);
    m_settings.setLMS(6);
    m_dialog.updateLMSModel();
    // updateLMSModel still creates the roster manager and makes it LMSManagement's current
    // pointer.
    ASSERT_NE(LMSRegistrationPage::LMSmanager, nullptr);
    EXPECT_EQ(LMSManagement::getCurrentPointer(), LMSRegistrationPage::LMSmanager);
    EXPECT_EQ(tabs(), nullptr);

    m_dialog.displaySettingsWindow(true, 2);
    ASSERT_NE(tabs(), nullptr);
    EXPECT_EQ(tabs()->count(), 7);
    EXPECT_EQ(tabs()->currentIndex(), 2);
    EXPECT_EQ(child<QLabel>("scanFreq")->text(), QStringLiteral("Selected frequency works properly"));
    EXPECT_EQ(rosterSource()->currentIndex(), 6);
}

TEST_F(SettingsWidgetLmsTest, UpdateLmsModelRebuildsTheRosterManagerForTheStoredType)
{
    // There is no displaySettingsWindow call. updateFormValues alone must leave a roster list for
    // the checks below.
    m_dialog.updateFormValues();
    m_settings.setLMS(6);
    m_dialog.updateLMSModel();
    EXPECT_EQ(rosterSource()->currentIndex(), 6);
    ASSERT_NE(LMSRegistrationPage::LMSmanager, nullptr);
    EXPECT_EQ(LMSManagement::getCurrentPointer(), LMSRegistrationPage::LMSmanager);
}

// A dialog given the instructor registration but no cloud manager, so no
// institution can be looked up.
class SettingsWidgetRegistrationTest : public SettingsPagesFixture
{
protected:
    // The toolbar is shown, as in SettingsWidgetFixture.
    SettingsWidgetRegistrationTest() { m_parts.toolbar.show(); }
    ~SettingsWidgetRegistrationTest() override
    {
        LMSRegistrationPage::releaseRosterManager();
    }
    PollingToolbar m_parts{m_settings};
    // The registration starts with a stored institution, which the page shows and which every
    // refused save must leave unchanged.
    FakeInstructorRegistration m_registration = [] {
        FakeInstructorRegistration stored;
        stored.storedInstitution = QStringLiteral("Old College");
        return stored;
    }();
    SettingsWidget m_dialog{&m_settings, &m_variables, nullptr, nullptr, nullptr, nullptr, &m_registration,
                            &m_parts.toolbar};
};

// Without the cloud manager no institution can be looked up, as when the
// service is out of reach. A refused institution keeps the dialog open on
// the Gradebook tab and writes nothing: no course settings, no registration.
TEST_F(SettingsWidgetRegistrationTest, RefusedInstitutionKeepsTheDialogOnTheGradebookTabAndSavesNothing)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString message;
    };
    // A full name fails as unreachable because no lookup is possible. Two letters and empty text
    // get the invalid-institution message.
    const Case cases[] = {
        {"service out of reach", QStringLiteral("Somewhere Else"),
         QStringLiteral("Could not connect to Tallyo. Please try again.")},
        {"two letters", QStringLiteral("St"), QStringLiteral("Please enter a valid institution.")},
        {"emptied", QString(), QStringLiteral("Please enter a valid institution.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog.displaySettingsWindow(true, 0);
        auto *field = m_dialog.findChild<QLineEdit *>(QStringLiteral("institutionLineEdit"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QStringLiteral("Old College"));
        field->setText(c.typed);
        // The welcome edit gives the save something to write, so the missing config file shows
        // that nothing was written.
        QTest::keyClicks(m_dialog.findChild<QLineEdit *>(QStringLiteral("welcome")), QStringLiteral("hi all"));
        QSignalSpy announced(&m_settings, &TallyoSettings::settingsUpdatedSignal);
        for (QPushButton *b : m_dialog.findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("Save"))
                b->click();
        }
        EXPECT_TRUE(m_dialog.isVisible());
        EXPECT_EQ(m_dialog.findChild<QTabWidget *>()->currentWidget(), m_dialog.gradebookPage());
        auto *warning = m_dialog.gradebookPage()->findChild<QLabel *>(QStringLiteral("warningLabel"));
        EXPECT_TRUE(warning->text().endsWith(c.message)) << warning->text().toStdString();
        // Nothing was sent, stored or sent in the background.
        EXPECT_TRUE(m_registration.sent.isEmpty());
        EXPECT_EQ(m_registration.storedInstitution, QStringLiteral("Old College"));
        EXPECT_EQ(m_registration.backgroundSends, 0);
        EXPECT_EQ(announced.count(), 0);
        EXPECT_FALSE(QFile::exists(m_coursePath + QStringLiteral("/SessionData/config.csv")));
        // Hiding ends the case, and the next opening refills the institution field with Old
        // College.
        m_dialog.hideSettingsWindow();
    }
}

// The Gradebook page's warning is an empty, hidden label that takes no room
// until a refused save shows it; the dialog then grows to what its contents
// ask for, and is back at its first size once the page is filled again.
TEST_F(SettingsWidgetRegistrationTest, AWarningTakesRoomOnlyWhileShown)
{
    const auto save = [this] {
        for (QPushButton *b : m_dialog.findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("Save"))
                b->click();
        }
    };
    // A change of the contents reaches the dialog's size through posted
    // layout requests.
    const auto fitted = [this] { return waitFor([this] { return m_dialog.size() == m_dialog.sizeHint(); }, 5000); };
    const auto open = [this] {
        m_dialog.displaySettingsWindow();
        m_dialog.findChild<QTabWidget *>()->setCurrentWidget(m_dialog.gradebookPage());
    };
    open();
    EXPECT_TRUE(fitted());
    QWidget *page = m_dialog.gradebookPage();
    // layoutItemOf finds the label's item in the page layout. isEmpty being true means the hidden
    // label takes no space.
    QLayoutItem *warning = layoutItemOf(page->findChild<QLabel *>(QStringLiteral("warningLabel")));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isEmpty());
    const QSize opened = m_dialog.size();
    // The page's height hint without the warning, compared after the refusal and after reopening.
    const int quietPage = page->sizeHint().height();

    // Two letters make the save refuse and show the warning, which raises the page's height hint.
    m_dialog.findChild<QLineEdit *>(QStringLiteral("institutionLineEdit"))->setText(QStringLiteral("St"));
    save();
    ASSERT_TRUE(m_dialog.isVisible());
    EXPECT_FALSE(warning->isEmpty());
    EXPECT_GT(page->sizeHint().height(), quietPage);
    EXPECT_TRUE(fitted());

    // Reopening refills the page and hides the warning, so the page hint and the dialog size
    // return to their first values.
    m_dialog.hideSettingsWindow();
    open();
    EXPECT_TRUE(warning->isEmpty());
    EXPECT_EQ(page->sizeHint().height(), quietPage);
    EXPECT_TRUE(fitted());
    EXPECT_EQ(m_dialog.size(), opened);
    // A valid edit lets the save succeed and close the dialog. The next opening still has the
    // first size.
    m_dialog.findChild<QLineEdit *>(QStringLiteral("welcome"))->setText(QStringLiteral("HI"));
    save();
    EXPECT_FALSE(m_dialog.isVisible());
    open();
    EXPECT_TRUE(fitted());
    EXPECT_EQ(m_dialog.size(), opened);
}

} // namespace
