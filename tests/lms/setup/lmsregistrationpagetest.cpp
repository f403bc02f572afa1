/*
 * Tests the page that chooses a course's roster source and institution, built and driven through
 * LmsPageFixture. Each test sets up settings, an optional connection file (writeWizard) and roster
 * files in the fixture folder, then calls build(). It changes the widgets, which it finds by
 * object name, and calls saveSettings. It then checks the settings store, the registration object,
 * the dialogs DialogAnswerer answered, and the layout. Without a connection file the page shows
 * the box with the rosterSource list. With one it shows the connection box, either the lmsNames
 * list or a single description label. retrieveSettings refills the page and re-judges which box to
 * show.
 */
#include "lmspagefixture.h"

#include "support/dialoganswerer.h"
#include "support/layoutitemof.h"
#include "support/waitfor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QStandardItemModel>
#include <QTranslator>

using namespace lmspagetest;

namespace {

// Connection entries for writeWizard. The cases below show that the Type name, not the list
// position, decides the saved type: kMoodle saves 6 and kCanvas saves 4.
const Connection kMoodle{{"Type", "MOODLE"}, {"URL", "https://moodle.example.edu"}, {"Desc", "Campus Moodle"}};
const Connection kCanvas{{"Type", "CANVAS"}, {"URL", "https://canvas.example.edu"}, {"Desc", "Canvas Cloud"}};
// A Type name with no entry in the rosterSource list. The test that chooses it expects it to be
// saved as type 3.
const Connection kOther{{"Type", "XYZ"}, {"URL", "https://other.example.edu"}, {"Desc", "Something Else"}};

// Adds widget lookups by object name, a roster-file writer and a dialog answerer to
// LmsPageFixture.
class LMSRegistrationPageTest : public LmsPageFixture
{
protected:
    // A null box counts as not shown, so a missing widget fails the check instead of crashing.
    // isHidden is used rather than isVisible because the page is never shown in most tests, and
    // isVisible would then be false for every child.
    bool boxShown(QGroupBox *box) const { return box && !box->isHidden(); }
    QGroupBox *noConfigBox() const { return child<QGroupBox>("lmsNoConfigFileBox"); }
    QGroupBox *configBox() const { return child<QGroupBox>("lmsConfigFileBox"); }
    // institution serves the mode without a connection file and institution2 the mode with one;
    // the institution test picks between them by withFile.
    QLineEdit *institution() const { return child<QLineEdit>("institutionLineEdit"); }
    QLineEdit *institution2() const { return child<QLineEdit>("institutionLineEdit2"); }
    // Writes an empty file named by LMSManagement::getFileName(type) into the course's class
    // folder. A save for that type then finds a roster file and asks no "Roster File Not Found"
    // question. The tests that write one see zero dialogs, so the file's presence is what counts
    // here, not its content.
    void writeRosterFile(unsigned int type) const
    {
        m_folder.writeFile(QStringLiteral("Classes/") + cloudaccounttest::kCourse + QLatin1Char('/')
                               + LMSManagement::getFileName(type),
                           QByteArray());
    }

    // Answers queued with answer() are used by later modal dialogs. answeredCount and seenTexts
    // show how many dialogs came up and what they said.
    DialogAnswerer answerer;
};

TEST_F(LMSRegistrationPageTest, WithoutConnectionFileTheRosterSourceListIsShown)
{
    // Default settings and no connection file, so the no-connection box is expected.
    build();
    EXPECT_TRUE(boxShown(noConfigBox()));
    EXPECT_FALSE(boxShown(configBox()));
    EXPECT_FALSE(child<QPushButton>("selectCourse")->isEnabled());
    // The text comes from the registration passed to build(); with build(nullptr) the field stays
    // empty (see the last institution test).
    EXPECT_EQ(institution()->text(), QStringLiteral("Old College"));
    QStringList entries;
    for (int i = 0; i < rosterSource()->count(); ++i)
        entries << rosterSource()->itemText(i);
    // Entry 1 is an empty separator between the general entry and the named sources.
    EXPECT_EQ(entries, (QStringList{"General (No LMS)", "", "ANGEL", "Blackboard Learn", "Canvas", "Desire2Learn",
                                    "Moodle", "Sakai"}));
    auto *model = qobject_cast<QStandardItemModel *>(rosterSource()->model());
    ASSERT_NE(model, nullptr);
    // The separator can be neither selected nor enabled, so it cannot be picked as a roster
    // source.
    EXPECT_FALSE(model->item(1)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(model->item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(warning()->isHidden());
    // The page's size after build() is checked exactly.
    EXPECT_EQ(page->size(), QSize(737, 622));
}

TEST_F(LMSRegistrationPageTest, StoredTypeSelectsItsEntryAndSavingWritesTheEntrysType)
{
    // Maps a stored LMS type to the list index it selects.
    struct Case {
        unsigned int stored;
        int index;
    };
    // Stored types 1 and 0 both select entry 0; types 2 to 7 select the entry with the same index.
    for (const Case c : {Case{1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{6, 6},
                         Case{7, 7}}) {
        settings.setLMS(c.stored);
        build();
        EXPECT_EQ(rosterSource()->currentIndex(), c.index) << c.stored;
    }
    // The reverse direction: the type a save writes for each list index. Entry 0 saves 1, and
    // index 1, the separator, is never used, so the loop below skips it.
    const unsigned int kTypeOf[] = {1, 0, 2, 3, 4, 5, 6, 7};
    for (int index : {0, 2, 3, 4, 5, 6, 7}) {
        writeRosterFile(kTypeOf[index]);
        rosterSource()->setCurrentIndex(index);
        ASSERT_TRUE(page->saveSettings(false));
        EXPECT_EQ(settings.getLMSType(), kTypeOf[index]) << index;
        // After each save, the page's static manager pointer is set and matches LMSManagement's
        // current pointer.
        ASSERT_NE(LMSRegistrationPage::LMSmanager, nullptr);
        EXPECT_EQ(LMSManagement::getCurrentPointer(), LMSRegistrationPage::LMSmanager);
    }
    EXPECT_EQ(answerer.answeredCount(), 0);
}

TEST_F(LMSRegistrationPageTest, MissingRosterFileWarnsOnceAndTheSaveStillGoesThrough)
{
    // Type 1 selects entry 0, the general entry. Even so, build() already leaves a manager in
    // place.
    settings.setLMS(1);
    build();
    LMSManagement *before = LMSRegistrationPage::LMSmanager;
    ASSERT_NE(before, nullptr);
    // Entry 4 is chosen; the manager captured right after the change is the one expected after the
    // save.
    rosterSource()->setCurrentIndex(4);
    LMSManagement *canvasManager = LMSRegistrationPage::LMSmanager;
    // The spaces are deliberate: the saved WebCode keeps them, so the address is stored untrimmed.
    child<QLineEdit>("webAddress")->setText(QStringLiteral(" https://reg.example.edu "));
    child<QCheckBox>("uploadZeroScoresAsZero")->setChecked(true);
    child<QCheckBox>("uploadAbsentScoresAsZero")->setChecked(true);
    // One Ok is queued for the missing-roster dialog, because no roster file for type 4 was
    // written.
    answerer.answer(QDialogButtonBox::Ok);
    EXPECT_TRUE(page->saveSettings(false));
    EXPECT_EQ(answerer.answeredCount(), 1);
    ASSERT_EQ(answerer.seenTexts().size(), 1);
    const QString seen = answerer.seenTexts().first();
    // The dialog text as DialogAnswerer records it, with its parts joined by newlines.
    EXPECT_EQ(seen, QStringLiteral("Roster File Not Found\nRoster File Not Found\nYour course roster will not appear "
                                   "in the gradebook until you sync it from your LMS or get the correct file in your "
                                   "course folder."));
    // Saving does not replace the manager that selecting the entry created.
    EXPECT_EQ(LMSRegistrationPage::LMSmanager, canvasManager);
    // Writes the course configuration so the saved keys can be read back from the CSV.
    ASSERT_TRUE(settings.savePersistence(coursePath()));
    const QString config = configCsv();
    EXPECT_TRUE(config.contains(QStringLiteral("\"CMS\",\"CANVAS\""))) << config.toStdString();
    EXPECT_TRUE(config.contains(QStringLiteral("\"WebCode\",\" https://reg.example.edu \"")));
    EXPECT_TRUE(config.contains(QStringLiteral("\"UploadZeroAsZero\",\"true\"")));
    EXPECT_TRUE(config.contains(QStringLiteral("\"UploadAbsentAsZero\",\"true\"")));

    // "General" never looks for a roster file.
    rosterSource()->setCurrentIndex(0);
    EXPECT_TRUE(page->saveSettings(false));
    // The count stays at 1: the save with entry 0 asked no second question.
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_EQ(settings.getLMSType(), 1u);
}

TEST_F(LMSRegistrationPageTest, RosterAlertSwitchedOffInTheGlobalSettingsShowsNothing)
{
    // Rewrites the global settings file in place, switching the roster-not-found alert off before
    // the page is built.
    QString global = QString::fromUtf8(m_folder.readFile(QStringLiteral("Resources/global_config.xml")));
    global.replace(QStringLiteral("<showSettingsRosterNotFoundAlert>true"),
                   QStringLiteral("<showSettingsRosterNotFoundAlert>false"));
    m_folder.writeFile(QStringLiteral("Resources/global_config.xml"), global.toUtf8());
    // Confirms the global settings reader sees the change before the page reads it.
    ASSERT_FALSE(clsGlobalSettingsXml::getShowSettingRosterNotFoundAlert());
    build();
    // No roster file for type 7 exists, yet with the alert off the save goes through silently.
    rosterSource()->setCurrentIndex(7);
    EXPECT_TRUE(page->saveSettings(false));
    EXPECT_EQ(settings.getLMSType(), 7u);
    EXPECT_EQ(answerer.answeredCount(), 0);
}

TEST_F(LMSRegistrationPageTest, ConnectionFileShowsTheConnectionBoxWithOneDescriptionAsLabel)
{
    writeWizard({kMoodle});
    settings.setLMSAdminWizardIndex(4);
    build();
    EXPECT_FALSE(boxShown(noConfigBox()));
    EXPECT_TRUE(boxShown(configBox()));
    EXPECT_TRUE(child<QPushButton>("selectCourse")->isEnabled());
    // With one connection the list stays hidden and the description label names it.
    EXPECT_TRUE(lmsNames()->isHidden());
    EXPECT_EQ(child<QLabel>("lmsAdminWizardDescLabel")->text(), QStringLiteral("Campus Moodle"));
    EXPECT_EQ(institution2()->text(), QStringLiteral("Old College"));
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("[No Course Selected]"));
    // Saved while another tab is in front: still the one connection.
    EXPECT_FALSE(page->isVisible());
    // kMoodle saves type 6, so that roster file keeps the save quiet.
    writeRosterFile(6);
    EXPECT_TRUE(page->saveSettings(false));
    EXPECT_EQ(settings.getLMSAdminWizardIndex(), 0u);
    EXPECT_EQ(settings.getLMSType(), 6u);
}

TEST_F(LMSRegistrationPageTest, ConnectionIndexAndTypeNameDecideTheSavedIndexAndType)
{
    writeWizard({kMoodle, kCanvas, kOther});
    settings.setLMSAdminWizardIndex(5);
    build();
    EXPECT_FALSE(lmsNames()->isHidden());
    EXPECT_TRUE(child<QLabel>("lmsAdminWizardDescLabel")->isHidden());
    EXPECT_EQ(lmsNames()->count(), 3);
    EXPECT_EQ(lmsNames()->currentIndex(), 0);

    struct Case {
        int chosen;
        unsigned int type;
    };
    // One Ok per save: no roster file is written for types 4, 6 or 3, so each save asks once.
    answerer.answer(QDialogButtonBox::Ok);
    answerer.answer(QDialogButtonBox::Ok);
    answerer.answer(QDialogButtonBox::Ok);
    // For example, choosing 1 (kCanvas) stores wizard index 1 and type 4, and choosing 2 (kOther)
    // stores index 2 and type 3.
    for (const Case c : {Case{1, 4}, Case{0, 6}, Case{2, 3}}) {
        lmsNames()->setCurrentIndex(c.chosen);
        EXPECT_TRUE(page->saveSettings(false));
        EXPECT_EQ(settings.getLMSAdminWizardIndex(), unsigned(c.chosen));
        EXPECT_EQ(settings.getLMSType(), c.type) << c.chosen;
    }
    EXPECT_EQ(answerer.answeredCount(), 3);
}

TEST_F(LMSRegistrationPageTest, MappedCourseShowsItsNameAndSavesBack)
{
    writeWizard({kMoodle});
    // Each case holds the stored course map, the label it shows, the id savedCourseId() reports,
    // and the map the save writes back.
    struct Case {
        QString stored;
        QString shown;
        QString id;
        QString saved;
    };
    // The maps split at the first "|". " C-17 |Biology 101" shows "Biology 101" with id "C-17" and
    // saves "C-17 |Biology 101": the leading space goes, the one before "|" stays. "C-18|Part
    // <b>two</b>|x" shows only the middle part, as plain text, and saves the whole map. An empty
    // or placeholder map shows the placeholder and saves empty, while the id keeps "C-18" from the
    // case before.
    const Case cases[] = {
        {QStringLiteral(" C-17 |Biology 101"), QStringLiteral("Biology 101"), QStringLiteral("C-17"),
         QStringLiteral("C-17 |Biology 101")},
        {QStringLiteral("C-18|Part <b>two</b>|x"), QStringLiteral("Part <b>two</b>"), QStringLiteral("C-18"),
         QStringLiteral("C-18|Part <b>two</b>|x")},
        {QString(), QStringLiteral("[No Course Selected]"), QStringLiteral("C-18"), QString()},
        {QStringLiteral("[No Course Selected]"), QStringLiteral("[No Course Selected]"), QStringLiteral("C-18"),
         QString()},
    };
    // A single kMoodle connection saves type 6, so this file avoids the roster dialog in every
    // case.
    writeRosterFile(6);
    for (const Case &c : cases) {
        settings.setSelectedCourseMapForLms(c.stored);
        settings.setSelectedSectionMapForLms(QStringLiteral("S-1"));
        build();
        EXPECT_EQ(courseLabel()->text(), c.shown) << c.stored.toStdString();
        EXPECT_EQ(courseLabel()->textFormat(), Qt::PlainText);
        // savedCourseId is static, which is why the empty cases still report the previous id.
        EXPECT_EQ(LMSRegistrationPage::savedCourseId(), c.id);
        EXPECT_TRUE(page->saveSettings(false));
        EXPECT_EQ(settings.getSelectedCourseMapForLms(), c.saved);
        EXPECT_EQ(settings.getSelectedSectionMapForLms(), QStringLiteral("S-1"));
    }
    // Without "|" the label keeps what it showed.
    page->setCourseNameOnUI(QStringLiteral("C-19|Chemistry"), QString());
    // The first call sets the label to "Chemistry". This call has no "|", so the label is left
    // unchanged.
    page->setCourseNameOnUI(QStringLiteral("no separator"), QString());
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("Chemistry"));
}

TEST_F(LMSRegistrationPageTest, ChoosingAnotherConnectionForgetsTheShownCourse)
{
    writeWizard({kMoodle, kCanvas});
    settings.setLMSAdminWizardIndex(0);
    settings.setSelectedCourseMapForLms(QStringLiteral("C-1|Algebra"));
    build();
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("Algebra"));
    // Switching to connection 1 clears the label.
    lmsNames()->setCurrentIndex(1);
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("[No Course Selected]"));
    // Returning to connection 0 does not bring the stored course back, because the choice has
    // already dropped it.
    lmsNames()->setCurrentIndex(0);
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("[No Course Selected]"));
    writeRosterFile(6);
    EXPECT_TRUE(page->saveSettings(false));
    // The save writes the cleared label back as empty course and section maps.
    EXPECT_TRUE(settings.getSelectedCourseMapForLms().isEmpty());
    EXPECT_TRUE(settings.getSelectedSectionMapForLms().isEmpty());

    // With no stored course even the stored connection shows none.
    build();
    // The slot is called directly with an empty description, the way a connection change would.
    page->lmsAdminWizardDescriptionChanged(QString());
    EXPECT_EQ(courseLabel()->text(), QStringLiteral("[No Course Selected]"));
}

TEST_F(LMSRegistrationPageTest, ConnectionFileAppearingOrGoingSwitchesTheBoxesAtTheNextFill)
{
    build();
    EXPECT_TRUE(boxShown(noConfigBox()));
    // The file appears after build(). Only retrieveSettings re-reads it.
    writeWizard({kMoodle, kCanvas});
    page->retrieveSettings();
    EXPECT_TRUE(boxShown(configBox()));
    EXPECT_FALSE(boxShown(noConfigBox()));
    // The refill switches the boxes but, as shown, neither fills the connection list nor enables
    // course selection.
    EXPECT_FALSE(child<QPushButton>("selectCourse")->isEnabled());
    EXPECT_EQ(lmsNames()->count(), 0);
    // Removing the file and refilling returns the page to the no-connection box.
    QFile::remove(m_folder.filePath(QStringLiteral("Resources/LMS_Wizard.xml")));
    page->retrieveSettings();
    EXPECT_TRUE(boxShown(noConfigBox()));
    EXPECT_FALSE(boxShown(configBox()));
}

// How the institution field is judged at a save, in both modes.
TEST_F(LMSRegistrationPageTest, InstitutionIsCheckedAndSentOnlyWhenChanged)
{
    // The two warning endings the page can show.
    const QString kInvalid = QStringLiteral("Please enter a valid institution.");
    const QString kNoConnection = QStringLiteral("Could not connect to Tallyo. Please try again.");
    // registrationSent is passed to saveSettings. searchCode, when nonzero, makes base answer
    // searchInstitutions with that error code. saved is the expected return value, message the
    // expected warning ending (empty for none), and sent whether the registration received the
    // institution.
    struct Case {
        const char *name;
        QString typed;
        bool registrationSent;
        int searchCode; // 0: the search answers
        bool sendFails;
        bool saved;
        QString message;
        bool sent;
    };
    // Traces: " St " trims to two letters and is refused without a search. Error 400 reads as an
    // invalid institution, while 503 reads as no connection. "state university" matches regardless
    // of case and is sent. When the send fails, the institution was still sent once but the save
    // refuses. With registrationSent true, any text passes and nothing is sent.
    const Case cases[] = {
        {"unchanged", QStringLiteral("Old College"), false, 0, false, true, QString(), false},
        {"emptied", QString(), false, 0, false, false, kInvalid, false},
        {"two letters", QStringLiteral(" St "), false, 0, false, false, kInvalid, false},
        {"not found", QStringLiteral("State Univ"), false, 0, false, false, kInvalid, false},
        {"refused by service", QStringLiteral("State University"), false, 400, false, false, kInvalid, false},
        {"no service", QStringLiteral("State University"), false, 503, false, false, kNoConnection, false},
        {"found, case ignored", QStringLiteral("state university"), false, 0, false, true, QString(), true},
        {"send fails", QStringLiteral("State University"), false, 0, true, false, kNoConnection, true},
        {"already sent", QStringLiteral("Anything"), true, 0, false, true, QString(), false},
    };
    // The second pass writes the connection file, which then stays for all of that pass's cases.
    for (bool withFile : {false, true}) {
        if (withFile)
            writeWizard({kMoodle});
        // In the connection pass kMoodle saves type 6, so this roster file keeps every save free
        // of the roster dialog.
        writeRosterFile(6);
        for (const Case &c : cases) {
            // Fresh registration state per case, starting from the stored "Old College" that the
            // "unchanged" case matches.
            registration = FakeInstructorRegistration();
            registration.storedInstitution = QStringLiteral("Old College");
            registration.sendSucceeds = !c.sendFails;
            // Errors are keyed by call name, so clearing them first keeps one case's search
            // failure out of the next.
            base.m_errors.clear();
            if (c.searchCode) {
                ErrResp err;
                err.bErr = true;
                err.errCode = c.searchCode;
                base.m_errors.insert(QStringLiteral("searchInstitutions"), err);
            }
            // Clears recorded calls so the search check at the end counts this case only.
            base.clearCalls();
            build();
            QLineEdit *field = withFile ? institution2() : institution();
            field->setText(c.typed);
            EXPECT_EQ(page->saveSettings(c.registrationSent), c.saved) << c.name << withFile;
            EXPECT_EQ(warning()->isHidden(), c.message.isEmpty()) << c.name;
            if (!c.message.isEmpty()) {
                EXPECT_TRUE(warning()->text().endsWith(c.message)) << c.name << warning()->text().toStdString();
                EXPECT_TRUE(warning()->text().startsWith(QStringLiteral("<img src=\":/resources/images/nimbo_warning.png\"> ")));
            }
            // The red border marks a refused institution. A failed send also shows a warning but
            // leaves the field unmarked.
            const bool redField = field->styleSheet().contains(QStringLiteral("2px solid red"));
            EXPECT_EQ(redField, !c.message.isEmpty() && !c.sent) << c.name;
            EXPECT_EQ(registration.sent.size(), c.sent ? 1 : 0) << c.name;
            // A refused or failed institution leaves the registration's as it was.
            if (!c.saved)
                EXPECT_EQ(registration.storedInstitution, QStringLiteral("Old College")) << c.name;
            if (c.sent) {
                EXPECT_EQ(registration.sent.first().first, QUuid(kInstitutionId));
                EXPECT_EQ(registration.sent.first().second, c.typed);
            }
            // Example: "Anything" is longer than two letters and differs from the stored name, so
            // typing it searched even though the save never judged it.
            const bool searched = base.count(QStringLiteral("searchInstitutions")) > 0;
            // Typing searches; the save searches only when typing did not.
            EXPECT_EQ(searched, c.typed.trimmed().size() > 2 && c.typed != "Old College")
                << c.name;
        }
    }
}

// The warning line is an empty, hidden label: it takes room only while a
// refused institution shows its warning, and the next fill hides it again.
TEST_F(LMSRegistrationPageTest, TheWarningTakesRoomOnlyWhileShown)
{
    writeRosterFile(6);
    build();
    // While the warning is hidden its layout item is empty, so it adds no height.
    QLayoutItem *item = layoutItemOf(warning());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEmpty());
    const int quiet = page->sizeHint().height();
    // Two letters are refused at the save, which shows the warning.
    institution()->setText(QStringLiteral("St"));
    EXPECT_FALSE(page->saveSettings(false));
    EXPECT_FALSE(item->isEmpty());
    EXPECT_GT(page->sizeHint().height(), quiet);
    // Refilling the page hides the warning and the height returns to the baseline.
    page->retrieveSettings();
    EXPECT_TRUE(item->isEmpty());
    EXPECT_EQ(page->sizeHint().height(), quiet);
}

// With the service out of reach the page refuses and keeps its other
// settings out of the store too, so the dialog saves nothing.
TEST_F(LMSRegistrationPageTest, InstitutionWithoutTheServiceWritesNothingOfThePage)
{
    writeRosterFile(6);
    registration.storedInstitution = QStringLiteral("Old College");
    ErrResp unreachable;
    unreachable.bErr = true;
    // Error code 1 gives the connection warning, not the invalid-institution one that code 400
    // gives.
    unreachable.errCode = 1;
    base.m_errors.insert(QStringLiteral("searchInstitutions"), unreachable);
    build();
    // Entry 6 and the other fields are changed only to prove none of them reach the store.
    child<QComboBox>("LMS")->setCurrentIndex(6);
    child<QLineEdit>("webAddress")->setText(QStringLiteral("https://reg.example.edu"));
    child<QCheckBox>("uploadZeroScoresAsZero")->setChecked(true);
    institution()->setText(QStringLiteral("State University"));
    EXPECT_FALSE(page->saveSettings(false));
    EXPECT_TRUE(warning()->text().endsWith(QStringLiteral("Could not connect to Tallyo. Please try again.")));
    // The stored type is still 1 and the other fields keep their defaults, so the refusal happened
    // before any setting was written.
    EXPECT_EQ(settings.getLMSType(), 1u);
    EXPECT_TRUE(settings.getLMSWebAddress().isEmpty());
    EXPECT_FALSE(settings.getUploadZeroAsZero());
    EXPECT_TRUE(registration.sent.isEmpty());
    EXPECT_EQ(registration.storedInstitution, QStringLiteral("Old College"));
}

TEST_F(LMSRegistrationPageTest, WithoutRegistrationTheInstitutionIsLeftAlone)
{
    // Built with no registration: the field is empty and no institution check runs.
    build(nullptr);
    EXPECT_TRUE(institution()->text().isEmpty());
    institution()->setText(QStringLiteral("St"));
    // Two letters would be refused with a registration; without one the save accepts them.
    EXPECT_TRUE(page->saveSettings(false));
    EXPECT_TRUE(warning()->isHidden());
}

TEST_F(LMSRegistrationPageTest, LanguageSwitchRetranslatesAndKeepsListLinksAndSelection)
{
    // Type 5 selects entry 5, which the retranslation has to keep.
    settings.setLMS(5);
    build();
    // The page is shown so the retranslation runs on a visible page.
    page->show();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&translator);
    // Outside a running event loop the switch is announced by hand.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page.get(), &change);
    // Retranslation rebuilds the texts but keeps all 8 entries, the blank separator and the
    // selection.
    EXPECT_EQ(rosterSource()->count(), 8);
    EXPECT_TRUE(rosterSource()->itemText(1).isEmpty());
    EXPECT_EQ(rosterSource()->currentIndex(), 5);
    EXPECT_EQ(rosterSource()->itemText(0), QStringLiteral("Geral (sem LMS)"));
    EXPECT_EQ(child<QLabel>("label_2")->text(), QStringLiteral("Origem da lista de alunos:"));
    // Both institution links keep their external-link markup and still open externally after the
    // switch.
    for (const char *name : {"institutionHyperlinkLabel", "institutionHyperlinkLabel2"}) {
        auto *link = child<QLabel>(name);
        EXPECT_TRUE(link->text().startsWith(QStringLiteral("<a href=\"https://"))) << name;
        EXPECT_TRUE(link->text().contains(QStringLiteral("institution-request")));
        EXPECT_TRUE(link->openExternalLinks());
    }
    // Removing the translator and announcing again brings the English texts back, with the
    // selection unchanged.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendEvent(page.get(), &change);
    EXPECT_EQ(rosterSource()->itemText(0), QStringLiteral("General (No LMS)"));
    EXPECT_EQ(rosterSource()->currentIndex(), 5);
}

} // namespace
