/*
 * Tests the institution lookup field through a subclass that exposes its protected state. Typing
 * into a line edit runs institution searches on the fixture's fake service, attaches a completer
 * holding the returned names to that edit, and lets a typed name resolve back to its id. The
 * fixture's call counter shows how many searches ran, and its error map makes a search fail so the
 * kept error response can be checked.
 */
#include "cloud/account/institutionid.h"

#include "cloudaccountfixture.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

using namespace cloudaccounttest;

namespace {

// The institution field support as a page uses it.
class Field final : public InstitutionId
{
public:
    // Null is passed for the four other constructor arguments, so only the manager is wired in.
    explicit Field(TallyoNimboManager *manager)
        : InstitutionId(manager, nullptr, nullptr, nullptr, nullptr)
    {
    }
    using InstitutionId::m_errCode;
    using InstitutionId::m_errDesc;
    using InstitutionId::m_errResp;
    using InstitutionId::m_lineEdit;
    using InstitutionId::m_lookupDone;
    // Reads the names the completer currently offers, or an empty list when its model is not a
    // string list model.
    QStringList names() const
    {
        auto *model = qobject_cast<QStringListModel *>(m_completer->model());
        return model ? model->stringList() : QStringList();
    }
};

class InstitutionIdTest : public CloudAccountFixture
{
protected:
    InstitutionIdTest()
    {
        // A single institution gives both the completer list and the id lookup one known entry.
        base.m_searchResult = QJsonObject{
            {"institutions", QJsonArray{QJsonObject{{"id", "11111111-1111-1111-1111-111111111111"},
                                                    {"name", "State University"}}}}};
    }
    // Counts the search calls that reached the fake service.
    int searches() const { return base.count(QStringLiteral("searchInstitutions")); }

    // Declared before the field so it is destroyed after it, since the field keeps a pointer to
    // this edit.
    QLineEdit edit;
    Field field{&manager};
};

TEST_F(InstitutionIdTest, StartsEmpty)
{
    EXPECT_EQ(field.m_lineEdit, nullptr);
    EXPECT_EQ(field.m_errCode, -1);
    EXPECT_TRUE(field.m_errDesc.isEmpty());
    EXPECT_FALSE(field.m_errResp.bErr);
    EXPECT_FALSE(field.m_lookupDone);
}

TEST_F(InstitutionIdTest, SearchesFromThreeCharactersAndHangsTheCompleterOnTheField)
{
    struct Case {
        QString text;
        int searchesAfter;
    };
    // The counts add up across cases: "  St  " trims to two characters and does not search, "Sta"
    // reaches three and searches, and the repeated "Stat" searches again, so identical text on
    // this path is not skipped.
    const Case cases[] = {{QStringLiteral("  St  "), 0},
                          {QStringLiteral("Sta"), 1},
                          {QStringLiteral("Stat"), 2},
                          {QStringLiteral("Stat"), 3}};
    for (const Case &c : cases) {
        field.institutionTextChanged(&edit, c.text);
        EXPECT_EQ(searches(), c.searchesAfter) << c.text.toStdString();
        // The field must not leave the edit's signals blocked after handling a change.
        EXPECT_FALSE(edit.signalsBlocked());
    }
    EXPECT_EQ(base.m_lastText, QStringLiteral("Stat"));
    EXPECT_EQ(field.m_lineEdit, &edit);
    ASSERT_NE(edit.completer(), nullptr);
    EXPECT_EQ(edit.completer()->completionMode(), QCompleter::UnfilteredPopupCompletion);
    EXPECT_EQ(edit.completer()->caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(edit.completer()->maxVisibleItems(), 100);
    EXPECT_EQ(field.names(), QStringList{QStringLiteral("State University")});
    // The lookup ignores case and rewrites its argument to the stored spelling.
    QString typed = QStringLiteral("state university");
    EXPECT_EQ(field.helperLookupInstitutionId(typed), QUuid(QStringLiteral("11111111-1111-1111-1111-111111111111")));
    EXPECT_EQ(typed, QStringLiteral("State University"));
}

TEST_F(InstitutionIdTest, FailedSearchIsKeptForThePageAndClearedBeforeTheNext)
{
    base.m_errors.insert(QStringLiteral("searchInstitutions"), failed());
    field.institutionTextChanged(&edit, QStringLiteral("State"));
    EXPECT_TRUE(field.m_errResp.bErr);
    // The test expects the code 99 from the failed search to be kept on the field.
    EXPECT_EQ(field.m_errResp.errCode, 99);
    base.m_errors.clear();
    field.institutionTextChanged(&edit, QStringLiteral("State"));
    // A later successful search clears the kept error.
    EXPECT_FALSE(field.m_errResp.bErr);

    // Without a cloud manager no search can run: reported as unreachable.
    Field alone(nullptr);
    alone.institutionTextChanged(&edit, QStringLiteral("State"));
    EXPECT_TRUE(alone.m_errResp.bErr);
    EXPECT_TRUE(alone.names().isEmpty());
}

TEST_F(InstitutionIdTest, TimerSearchSkipsTheTextSearchedLast)
{
    // " STATE " trims to "State" and matches the last search without regard to case, so the timer
    // skips it, while "States" differs and searches.
    field.institutionTextChanged(&edit, QStringLiteral("State"));
    edit.setText(QStringLiteral(" STATE "));
    field.timerCallback();
    EXPECT_EQ(searches(), 1);
    edit.setText(QStringLiteral("States"));
    field.timerCallback();
    EXPECT_EQ(searches(), 2);
}

TEST_F(InstitutionIdTest, ParseResponseReadsTheErrorObject)
{
    ErrResp ok;
    // An error object gives false and copies its code and description onto the field.
    EXPECT_FALSE(field.parseResponse(QStringLiteral("{\"error\":{\"code\":12,\"desc\":\"Bad name\"}}"), ok));
    EXPECT_EQ(field.m_errCode, 12);
    EXPECT_EQ(field.m_errDesc, QStringLiteral("Bad name"));
    ErrResp broken;
    broken.bErr = true;
    // Without an error object the code resets to 0 and the description empties; the same text
    // gives false for a response already marked failed and true for the other.
    EXPECT_FALSE(field.parseResponse(QStringLiteral("{}"), broken));
    EXPECT_EQ(field.m_errCode, 0);
    EXPECT_TRUE(field.m_errDesc.isEmpty());
    EXPECT_TRUE(field.parseResponse(QStringLiteral("{}"), ok));
}

} // namespace
