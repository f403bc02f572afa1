/*
 * Tests InstructorRegistrationPage, the settings-page form of the registration, over the local
 * cloud test service. PageFixture can write an already registered record first. It then makes and
 * starts the registration, waits until the start-up send and its threads are done, and clears the
 * service log. Last it builds the page and loads it from the record with retrieveSettings. Each
 * test switches the radio buttons, edits fields and calls saveSettings(attempted). It then checks
 * the result, the attempted flag, the number of sends (searches and "time" requests not counted),
 * the warning label, the fields' style sheets and the record file.
 */
#include "servicechain.h"

#include "instructorreg/instructorregistrationpage.h"
#include "instructorreg/instructorregistrationpageui.h"
#include "support/dialoganswerer.h"
#include "support/layoutitemof.h"
#include "support/readonlyfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCompleter>
#include <QTest>

namespace {

// The page's marked style has no padding, unlike the dialog's.
const QString Marked = QStringLiteral("QLineEdit { border: 2px solid red; }");
const QString Plain = QStringLiteral("QLineEdit {}");
const QString EmailInvalid = QStringLiteral("Please enter a valid e-mail address.");
const QString InstitutionInvalid = QStringLiteral("Please enter a valid institution.");
const QString CouldNotConnect = QStringLiteral("Could not connect to Tallyo. Please try again.");

// The page over a record on the local cloud test service.
struct PageFixture
{
    explicit PageFixture(bool registered)
    {
        EXPECT_TRUE(chain.started());
        // The record is written before the registration is made, so start-up reads it. %1 is the
        // service's institution id and %2 the fixture's version.
        if (registered)
            chain.fixture.writeRecord(
                QStringLiteral(R"({"api":{"id":"rec-1","email":"ana@uni.br","firstName":"Ana","lastName":"Lima",
            "institutionId":"%1","institutionName":"Universidade Federal X","instructorRemote":[],"lms":[],
            "course":[],"version":"%2","platform":"LINUX","platformVersion":"6.1.0"},
            "local":{"sendSuccess":true,"serverTime":"S0","localTime":"2026-12-01"}})")
                    .arg(ServiceChain::InstitutionUuid, chain.fixture.version())
                    .toUtf8());
        reg = chain.make();
        reg->startUp();
        // The start-up send begins from the event loop.
        QCoreApplication::processEvents();
        // After the event loop has started the send, waitForSends waits for it, then the wait for
        // no QThread children (up to 5000 ms) lets its threads end. The log can then be cleared so
        // counts start at zero.
        reg->waitForSends();
        waitFor([this] { return reg->findChildren<QThread *>().isEmpty(); }, 5000);
        chain.service.clearLog();
        page = std::make_unique<InstructorRegistrationPage>(&chain.manager, nullptr, &chain.fixture.settings,
                                                            &chain.fixture.variables, reg.get(), nullptr, nullptr);
        ui = page->widgets();
        // Fills the page's choice and fields from the registration's record.
        page->retrieveSettings();
    }

    // Sends to the service; none for a search.
    int sends() const
    {
        // Counts every logged request except "time" requests. For example, an insert followed by a
        // time request counts as 1.
        int count = 0;
        for (const auto &r : chain.registrationRequests())
            count += r.first != QLatin1String("time");
        return count;
    }
    int searches() const { return chain.searches(); }
    QString warning() const { return shownWarning(ui->warningLabel); }

    ServiceChain chain;
    std::unique_ptr<ChainRegistration> reg;
    std::unique_ptr<InstructorRegistrationPage> page;
    Ui_InstructorRegistrationPage *ui = nullptr;
};

} // namespace

TEST(InstructorRegistrationPage, NoRecordShowsTheAnonymousChoiceAndSavesNothing)
{
    PageFixture f(false);
    // With no record the anonymous choice is set, and the four fields are empty and disabled.
    EXPECT_TRUE(f.ui->anonymousRadioButton->isChecked());
    for (QLineEdit *field : {f.ui->firstNameLineEdit, f.ui->lastNameLineEdit, f.ui->emailLineEdit,
                             f.ui->institutionLineEdit}) {
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_FALSE(field->isEnabled());
    }
    EXPECT_TRUE(f.ui->warningLabel->isHidden());
    bool attempted = false;
    // saveSettings returns true but leaves attempted false: nothing changed, so nothing is sent.
    EXPECT_TRUE(f.page->saveSettings(attempted));
    EXPECT_FALSE(attempted);
    EXPECT_EQ(f.sends(), 0);
    // The registration choice with the four fields left empty matches the
    // empty record: nothing to check, nothing to send.
    f.ui->registrationRadioButton->click();
    EXPECT_TRUE(f.page->saveSettings(attempted));
    EXPECT_FALSE(attempted);
    EXPECT_EQ(f.sends(), 0);
    EXPECT_EQ(f.searches(), 0);
    EXPECT_TRUE(f.ui->warningLabel->isHidden());
}

TEST(InstructorRegistrationPage, RegisteredRecordFillsTheFieldsWithoutASearch)
{
    PageFixture f(true);
    // The stored institution is loaded without starting a search, so searches stays at 0 before
    // and after saving.
    EXPECT_TRUE(f.ui->registrationRadioButton->isChecked());
    EXPECT_EQ(f.ui->firstNameLineEdit->text(), "Ana");
    EXPECT_EQ(f.ui->lastNameLineEdit->text(), "Lima");
    EXPECT_EQ(f.ui->emailLineEdit->text(), "ana@uni.br");
    EXPECT_EQ(f.ui->institutionLineEdit->text(), "Universidade Federal X");
    EXPECT_TRUE(f.ui->institutionLineEdit->isEnabled());
    EXPECT_EQ(f.searches(), 0);
    bool attempted = false;
    EXPECT_TRUE(f.page->saveSettings(attempted));
    EXPECT_FALSE(attempted);
    EXPECT_EQ(f.sends(), 0);
    EXPECT_EQ(f.searches(), 0);
}

TEST(InstructorRegistrationPage, AnonymousSaveSendsOnceWithoutEmailAndKeepsTheNames)
{
    PageFixture f(true);
    // Switching to anonymous clears and disables the fields on the page.
    f.ui->anonymousRadioButton->click();
    EXPECT_TRUE(f.ui->firstNameLineEdit->text().isEmpty());
    EXPECT_FALSE(f.ui->emailLineEdit->isEnabled());
    bool attempted = false;
    ASSERT_TRUE(f.page->saveSettings(attempted));
    EXPECT_TRUE(attempted);
    const auto requests = f.chain.registrationRequests();
    ASSERT_EQ(requests.size(), 1);
    // The update sends an empty e-mail but keeps the names and institution id from the record.
    EXPECT_EQ(requests[0].first, "update");
    EXPECT_EQ(requests[0].second.value("email").toString(), "");
    EXPECT_EQ(requests[0].second.value("firstName").toString(), "Ana");
    EXPECT_EQ(requests[0].second.value("institutionId").toString(), ServiceChain::InstitutionUuid);
    EXPECT_EQ(f.reg->email(), "");
    EXPECT_EQ(f.reg->institutionName(), "Universidade Federal X");
    // Reloading shows the anonymous choice again, with the fields empty.
    f.page->retrieveSettings();
    EXPECT_TRUE(f.ui->anonymousRadioButton->isChecked());
    EXPECT_TRUE(f.ui->lastNameLineEdit->text().isEmpty());
}

TEST(InstructorRegistrationPage, ChangedEmailIsSentWithTheInstitutionAsTheServiceNamesIt)
{
    PageFixture f(true);
    f.ui->emailLineEdit->setText("ana.lima@uni.br");
    // The stored institution, retyped in other letter case.
    f.ui->institutionLineEdit->setText("universidade federal x");
    bool attempted = false;
    ASSERT_TRUE(f.page->saveSettings(attempted)) << f.warning().toStdString();
    EXPECT_TRUE(attempted);
    EXPECT_EQ(f.sends(), 1);
    EXPECT_EQ(f.reg->email(), "ana.lima@uni.br");
    // The lower-case name is matched to the service's "Universidade Federal X" and its id, and one
    // send goes out.
    EXPECT_EQ(f.reg->institutionName(), "Universidade Federal X");
    EXPECT_EQ(f.reg->institutionId(), ServiceChain::InstitutionUuid);
    EXPECT_TRUE(f.ui->warningLabel->isHidden());
}

TEST(InstructorRegistrationPage, InputTable)
{
    struct Case
    {
        const char *name;
        const char *email;
        const char *institution;
        int searchStatus; // 0: the service answers the search
        QString message;
        const char *marked; // object name, or "" for none
        bool sent;
    };
    // A nonzero searchStatus puts a fault on the search path. The empty e-mail case with "xy"
    // shows the e-mail is checked before the institution. "  St  " trims to two characters, too
    // short. A failed search gives CouldNotConnect but still marks the institution. The lower-case
    // valid name is resolved to "State University" with OtherUuid.
    const Case cases[] = {
        {"e-mail without dot after the at sign", "ana@uni", "State University", 0, EmailInvalid, "emailLineEdit",
         false},
        {"empty e-mail, before any institution check", "", "xy", 0, EmailInvalid, "emailLineEdit", false},
        {"institution of two characters", "bea@uni.br", "  St  ", 0, InstitutionInvalid, "institutionLineEdit",
         false},
        {"institution the service does not know", "bea@uni.br", "Nowhere College", 0, InstitutionInvalid,
         "institutionLineEdit", false},
        {"search failed otherwise", "bea@uni.br", "State University", 503, CouldNotConnect, "institutionLineEdit",
         false},
        {"valid details", "bea@uni.br", "state university", 0, QString(), "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f(false);
        if (c.searchStatus) {
            CloudTestService::Fault fault;
            fault.status = c.searchStatus;
            fault.body = R"({"error":{"code":1,"desc":"no"}})";
            f.chain.service.setFault("/palvex/v1/search", fault);
        }
        f.ui->registrationRadioButton->click();
        f.ui->firstNameLineEdit->setText("Bea");
        f.ui->lastNameLineEdit->setText("Souza");
        f.ui->emailLineEdit->setText(QString::fromUtf8(c.email));
        f.ui->institutionLineEdit->setText(QString::fromUtf8(c.institution));
        bool attempted = false;
        // saveSettings returns true and sets attempted only in the case that sends.
        EXPECT_EQ(f.page->saveSettings(attempted), c.sent);
        EXPECT_EQ(attempted, c.sent);
        // Waits for pending requests so the send count below is final.
        f.reg->waitForSends();
        EXPECT_EQ(f.sends(), c.sent ? 1 : 0);
        EXPECT_EQ(f.warning(), c.message);
        // The label counts as shown when it is visible or not hidden, and it must be shown exactly
        // when a message is expected.
        EXPECT_EQ(f.ui->warningLabel->isVisible() || !f.ui->warningLabel->isHidden(), !c.message.isEmpty());
        for (QLineEdit *field : {f.ui->emailLineEdit, f.ui->institutionLineEdit})
            EXPECT_EQ(field->styleSheet(), field->objectName() == QLatin1String(c.marked) ? Marked : Plain)
                << field->objectName().toStdString();
        if (c.sent) {
            EXPECT_EQ(f.reg->institutionName(), "State University");
            EXPECT_EQ(f.reg->institutionId(), ServiceChain::OtherUuid);
        } else {
            EXPECT_TRUE(f.reg->email().isEmpty());
        }
    }
}

// The warning line is an empty, hidden label: it takes room only while a
// refused save shows its warning.
TEST(InstructorRegistrationPage, TheWarningTakesRoomOnlyWhileShown)
{
    PageFixture f(false);
    // The label's layout item reports empty while the label is hidden, so the layout gives it no
    // room; page size hints are compared to show that.
    QLayoutItem *warning = layoutItemOf(f.ui->warningLabel);
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isEmpty());
    const int quiet = f.page->sizeHint().height();
    f.ui->registrationRadioButton->click();
    f.ui->emailLineEdit->setText(QStringLiteral("ana@uni"));
    bool attempted = false;
    EXPECT_FALSE(f.page->saveSettings(attempted));
    EXPECT_EQ(f.warning(), EmailInvalid);
    EXPECT_FALSE(warning->isEmpty());
    EXPECT_GT(f.page->sizeHint().height(), quiet);
    // The anonymous choice clears the marks.
    f.ui->anonymousRadioButton->click();
    EXPECT_TRUE(warning->isEmpty());
    EXPECT_EQ(f.page->sizeHint().height(), quiet);
}

TEST(InstructorRegistrationPage, FailedSendWarnsWithoutMarkAndKeepsTheRecord)
{
    PageFixture f(true);
    const QByteArray before = f.chain.fixture.recordBytes();
    CloudTestService::Fault fault;
    fault.status = 500;
    // Update fails with status 500. The generic warning is shown but neither field is marked,
    // unlike a bad institution.
    fault.body = R"({"error":"down"})";
    f.chain.service.setFault("/v1/instructor/registration/application/update", fault);
    f.ui->emailLineEdit->setText("other@uni.br");
    bool attempted = false;
    EXPECT_FALSE(f.page->saveSettings(attempted));
    EXPECT_TRUE(attempted);
    EXPECT_EQ(f.warning(), CouldNotConnect);
    EXPECT_EQ(f.ui->emailLineEdit->styleSheet(), Plain);
    EXPECT_EQ(f.ui->institutionLineEdit->styleSheet(), Plain);
    // Nothing was kept to be sent later: the record and its file are as they were.
    f.reg->waitForSends();
    EXPECT_EQ(f.reg->email(), "ana@uni.br");
    EXPECT_EQ(f.reg->institutionId(), ServiceChain::InstitutionUuid);
    // One send was made, yet the e-mail, institution id and file bytes are as before the attempt.
    EXPECT_EQ(f.chain.fixture.recordBytes(), before);
    EXPECT_EQ(f.sends(), 1);
    // The next attempt starts clean and sends.
    f.chain.service.clearFaults();
    EXPECT_TRUE(f.page->saveSettings(attempted));
    EXPECT_TRUE(f.ui->warningLabel->isHidden());
    EXPECT_EQ(f.reg->email(), "other@uni.br");
    EXPECT_EQ(f.sends(), 2);
}

// A record whose institution has no id was never accepted by the service:
// the page offers the anonymous choice, as the reminder offers the dialog.
TEST(InstructorRegistrationPage, InstitutionWithoutIdIsNotRegistered)
{
    PageFixture f(false);
    // An e-mail and a name are set but no institution id, so reloading shows the anonymous choice
    // with the e-mail field empty and disabled.
    f.reg->setEmail(QStringLiteral("ana@uni.br"));
    f.reg->setInstitutionName(QStringLiteral("Universidade Federal X"));
    f.page->retrieveSettings();
    EXPECT_TRUE(f.ui->anonymousRadioButton->isChecked());
    EXPECT_TRUE(f.ui->emailLineEdit->text().isEmpty());
    EXPECT_FALSE(f.ui->emailLineEdit->isEnabled());
}

TEST(InstructorRegistrationPage, SentButNotSavedShowsTheWriteFailureBox)
{
    PageFixture f(true);
    const QByteArray before = f.chain.fixture.recordBytes();
    f.ui->emailLineEdit->setText("other@uni.br");
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    bool attempted = false;
    {
        // The Resources folder is read-only only inside this block: the send goes out but the
        // record cannot be saved. That raises one message box and leaves the file's bytes
        // unchanged.
        ReadOnlyFolder locked(f.chain.fixture.folder.filePath(QStringLiteral("Resources")));
        EXPECT_FALSE(f.page->saveSettings(attempted));
    }
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_EQ(f.chain.fixture.recordBytes(), before);
}

TEST(InstructorRegistrationPage, ChoicesAndValidators)
{
    PageFixture f(true);
    // Going anonymous and back to registration leaves all four fields enabled and empty.
    f.ui->anonymousRadioButton->click();
    f.ui->registrationRadioButton->click();
    for (QLineEdit *field : {f.ui->firstNameLineEdit, f.ui->lastNameLineEdit, f.ui->emailLineEdit,
                             f.ui->institutionLineEdit}) {
        EXPECT_TRUE(field->isEnabled());
        EXPECT_TRUE(field->text().isEmpty());
    }
    // Fifty-one characters are typed but fifty are kept, the field's limit.
    QTest::keyClicks(f.ui->firstNameLineEdit, QString(51, QLatin1Char('a')));
    EXPECT_EQ(f.ui->firstNameLineEdit->text().size(), 50);
    QTest::keyClicks(f.ui->emailLineEdit, "a b@c");
    EXPECT_EQ(f.ui->emailLineEdit->text(), "ab@c");
    EXPECT_TRUE(f.page->validateEmailFailed());
    QTest::keyClicks(f.ui->emailLineEdit, ".org");
    EXPECT_FALSE(f.page->validateEmailFailed());
}

TEST(InstructorRegistrationPage, TypingSearchesAndOffersTheServiceNames)
{
    PageFixture f(false);
    f.ui->registrationRadioButton->click();
    // setText here also starts a search: "Fe" has two characters and starts none, "Fed" has three
    // and starts one, whose single result fills the completer.
    f.ui->institutionLineEdit->setText("Fe");
    EXPECT_EQ(f.searches(), 0);
    f.ui->institutionLineEdit->setText("Fed");
    EXPECT_EQ(f.searches(), 1);
    QCompleter *completer = f.ui->institutionLineEdit->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->model()->rowCount(), 1);
    EXPECT_EQ(completer->model()->index(0, 0).data().toString(), "Universidade Federal X");
}
