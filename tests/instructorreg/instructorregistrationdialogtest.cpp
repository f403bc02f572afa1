/*
 * Tests the instructor registration dialog against a local cloud test service reached through
 * ServiceChain. Each test builds a DialogFixture, which starts the chain, makes a registration
 * over "Physics", starts it up, takes its widgets and counts uiClosed emissions. The tests type
 * into the fields as a user would, so the institution search runs, then press Register, close the
 * dialog or press Remind. They then check the warning text, the fields' style sheets, the requests
 * the service logged and the bytes of the record file. Table tests build a fresh fixture per case,
 * so no state carries from one case to the next.
 */
#include "servicechain.h"

#include "instructorreg/instructorregistrationui.h"
#include "support/modalscript.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QCompleter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Marked is the style sheet of the field a warning points at, and Plain that of any other field;
// both keep the 3-pixel left padding.
const QString Marked = QStringLiteral("QLineEdit { padding-left: 3px; border: 2px solid red; }");
const QString Plain = QStringLiteral("QLineEdit { padding-left: 3px; }");

// The dialog over a record with no file, on the local cloud test service.
struct DialogFixture
{
    DialogFixture()
    {
        EXPECT_TRUE(chain.started());
        reg = chain.make({"Physics"});
        reg->startUp();
        ui = reg->widgets();
        // The lambda captures this and counts every uiClosed emission. Since reg is declared after
        // chain, it is destroyed first, before the chain it was made from.
        QObject::connect(reg.get(), &InstructorRegistration::uiClosed, [this] { ++closed; });
    }

    // Types as the instructor does, so the institution search runs on edits.
    void fill(const QString &email, const QString &institution)
    {
        // keyClicks sends real keystrokes, so handlers that react to typed edits run, unlike
        // setText.
        QTest::keyClicks(ui->firstNameLineEdit, "Ana");
        QTest::keyClicks(ui->lastNameLineEdit, "Lima");
        QTest::keyClicks(ui->emailLineEdit, email);
        QTest::keyClicks(ui->institutionLineEdit, institution);
    }
    int searches() const { return chain.searches(); }
    QString warning() const { return shownWarning(ui->warningLabel); }

    ServiceChain chain;
    std::unique_ptr<ChainRegistration> reg;
    Ui_InstructorRegistration *ui = nullptr;
    int closed = 0;
};

} // namespace

TEST(InstructorRegistrationDialog, RegisterCreatesTheRecordConfirmsAndCloses)
{
    DialogFixture f;
    f.reg->show();
    EXPECT_FALSE(f.ui->registerButton->isEnabled());
    // "fede" is four characters, enough to start a search, which enables Register and fills the
    // completer.
    f.fill("ana@uni.br", "fede");
    EXPECT_TRUE(f.ui->registerButton->isEnabled());
    ASSERT_NE(f.ui->institutionLineEdit->completer(), nullptr);
    EXPECT_EQ(f.ui->institutionLineEdit->completer()->model()->index(0, 0).data().toString(),
              "Universidade Federal X");
    // The instructor takes the name from the list, in other letter case.
    f.ui->institutionLineEdit->setText("UNIVERSIDADE FEDERAL X ");
    // Only the confirmation is answered: the dialog itself is modal too.
    ModalScript confirmation;
    // Only the dialog with this object name is answered, by clicking its pushButton, so the
    // registration dialog's own modal loop is left alone.
    confirmation.onModal("InstructorRegistrationConfirm", [](QWidget *confirm) {
        confirm->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    f.ui->registerButton->click();
    EXPECT_TRUE(confirmation.finished());
    EXPECT_EQ(f.closed, 1);
    EXPECT_FALSE(f.reg->isVisible());
    EXPECT_EQ(f.reg->result(), QDialog::Accepted);
    // Exactly one request, an insert, goes out for one Register click.
    const auto requests = f.chain.registrationRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "insert");
    EXPECT_EQ(requests[0].second.value("institutionId").toString(), ServiceChain::InstitutionUuid);
    EXPECT_EQ(requests[0].second.value("firstName").toString(), "Ana");
    // The record file's api part holds the typed name and the registration's id, and its local
    // part marks the send as successful.
    const QJsonObject file = QJsonDocument::fromJson(f.chain.fixture.recordBytes()).object();
    EXPECT_EQ(file.value("api").toObject().value("institutionName").toString(), "UNIVERSIDADE FEDERAL X");
    EXPECT_EQ(file.value("api").toObject().value("id").toString(), f.reg->id());
    EXPECT_TRUE(file.value("local").toObject().value("sendSuccess").toBool());
}

TEST(InstructorRegistrationDialog, SearchesStartAtThreeCharactersAndNotAgainForTheSameText)
{
    DialogFixture f;
    // "Un" is two characters and starts no search; the third key makes "Uni" and starts one.
    QTest::keyClicks(f.ui->institutionLineEdit, "Un");
    EXPECT_EQ(f.searches(), 0);
    QTest::keyClicks(f.ui->institutionLineEdit, "i");
    EXPECT_EQ(f.searches(), 1);
    f.ui->institutionLineEdit->clear();
    // Typed key by key, "UNI" reaches three characters only at its last key. The count stays at 1,
    // so a text equal to the last search apart from letter case starts no new search.
    QTest::keyClicks(f.ui->institutionLineEdit, "UNI");
    EXPECT_EQ(f.searches(), 1);
    // Spaces only keep the button off.
    f.ui->institutionLineEdit->clear();
    QTest::keyClicks(f.ui->emailLineEdit, "a@b.c");
    // Three spaces count as no institution, so Register stays off even with an e-mail typed.
    QTest::keyClicks(f.ui->institutionLineEdit, "   ");
    EXPECT_FALSE(f.ui->registerButton->isEnabled());
}

TEST(InstructorRegistrationDialog, InputTable)
{
    struct Case
    {
        const char *name;
        const char *email;
        const char *institution;
        const char *message;
        const char *marked;
    };
    // Each case gives the expected warning and the one field that should be marked. The second
    // case shows the e-mail is checked first: with both wrong, only the e-mail is reported.
    const Case cases[] = {
        {"no dot after the at sign", "ana@uni", "Universidade Federal X", "Please enter a valid e-mail address.",
         "emailLineEdit"},
        {"bad e-mail and unknown institution: only the e-mail", "ana@uni", "Nowhere",
         "Please enter a valid e-mail address.", "emailLineEdit"},
        {"institution too short", "ana@uni.br", "Un", "Please enter a valid institution.", "institutionLineEdit"},
        {"institution not from the search", "ana@uni.br", "Universidade Federal", "Please enter a valid institution.",
         "institutionLineEdit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.reg->show();
        f.fill(QString::fromUtf8(c.email), QString::fromUtf8(c.institution));
        f.ui->registerButton->click();
        EXPECT_EQ(f.warning(), QString::fromUtf8(c.message));
        EXPECT_FALSE(f.ui->warningLabel->isHidden());
        // Exactly the named field carries Marked; the other keeps Plain.
        for (QLineEdit *field : {f.ui->emailLineEdit, f.ui->institutionLineEdit})
            EXPECT_EQ(field->styleSheet(), field->objectName() == QLatin1String(c.marked) ? Marked : Plain);
        // Refused input sends nothing, keeps the dialog open, emits no uiClosed and writes no
        // record file.
        EXPECT_TRUE(f.chain.registrationRequests().isEmpty());
        EXPECT_TRUE(f.reg->isVisible());
        EXPECT_EQ(f.closed, 0);
        EXPECT_TRUE(f.chain.fixture.recordBytes().isEmpty());
    }
}

TEST(InstructorRegistrationDialog, FailedRegistrationsKeepTheDialogOpenAndTheRecordUnchanged)
{
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
        bool noAnswer;
        const char *message;
    };
    // The first case shows the service's error string HTML-escaped, so its markup appears as text.
    // An error object, a failed status, an "Exception thrown" body or no answer before the
    // time-out all give the generic message.
    const Case cases[] = {
        {"service error text", 200, R"({"error":"<b>Closed</b> for maintenance"})", false,
         "&lt;b&gt;Closed&lt;/b&gt; for maintenance"},
        {"error object", 200, R"({"error":{"code":9,"desc":"x"}})", false,
         "Could not connect to Tallyo. Please try again."},
        {"failed status", 503, "", false, "Could not connect to Tallyo. Please try again."},
        {"Exception thrown", 200, "Exception thrown", false, "Could not connect to Tallyo. Please try again."},
        {"silence past the time-out", 200, "", true, "Could not connect to Tallyo. Please try again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        CloudTestService::Fault fault;
        fault.status = c.status;
        fault.body = c.body;
        fault.noAnswer = c.noAnswer;
        // The fault is set only on the insert path, so the institution search still answers
        // normally.
        f.chain.service.setFault("/v1/instructor/registration/application/insert", fault);
        f.reg->show();
        f.fill("ana@uni.br", "Universidade Federal X");
        f.ui->registerButton->click();
        EXPECT_EQ(f.warning(), QString::fromUtf8(c.message));
        // After a failed send the institution field is the one marked.
        EXPECT_EQ(f.ui->institutionLineEdit->styleSheet(), Marked);
        EXPECT_TRUE(f.reg->isVisible());
        EXPECT_EQ(f.closed, 0);
        // The registration keeps no e-mail, institution id or id, and no record file is written.
        EXPECT_TRUE(f.reg->email().isEmpty());
        EXPECT_TRUE(f.reg->institutionId().isEmpty());
        EXPECT_TRUE(f.reg->id().isEmpty());
        EXPECT_TRUE(f.chain.fixture.recordBytes().isEmpty());
    }
}

TEST(InstructorRegistrationDialog, EveryWayOfClosingSignalsOnceAndOnlyRemindSends)
{
    enum Way { Escape, CloseButton, Remind };
    // The input is invalid on purpose: closing must not validate, show a warning or keep what was
    // typed.
    for (Way way : {Escape, CloseButton, Remind}) {
        SCOPED_TRACE(int(way));
        DialogFixture f;
        f.reg->show();
        f.fill("not an address", "Uni");
        if (way == Escape)
            QTest::keyClick(f.reg.get(), Qt::Key_Escape);
        else if (way == CloseButton)
            f.reg->close();
        else
            f.ui->remindButton->click();
        // waitForSends lets any pending request finish, so the request list below is complete.
        f.reg->waitForSends();
        EXPECT_EQ(f.closed, 1);
        EXPECT_FALSE(f.reg->isVisible());
        EXPECT_TRUE(f.ui->warningLabel->isHidden());
        EXPECT_TRUE(f.reg->email().isEmpty());
        const auto requests = f.chain.registrationRequests();
        // Only Remind sends: an insert followed by a time request. The other two ways send nothing
        // and write no file.
        if (way == Remind) {
            ASSERT_EQ(requests.size(), 2);
            EXPECT_EQ(requests[0].first, "insert");
            EXPECT_EQ(requests[1].first, "time");
        } else {
            EXPECT_TRUE(requests.isEmpty());
            EXPECT_TRUE(f.chain.fixture.recordBytes().isEmpty());
        }
    }
}
