/*
 * Tests for LMSEntry: how copy construction and assignment treat the QObject parent and the five
 * text fields, and how the static comparison functions order entries when passed to std::sort. Two
 * helpers support the sort checks: one builds entries from up to three texts, and the other pulls
 * the surnames back out so a whole order compares as one list.
 */
#include "roster/lmsentry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Leaves internalId and canvasId empty, because the sort checks look only at surname, name and
// nickname.
LMSEntry entry(const QString &surname, const QString &name = QString(), const QString &nickname = QString())
{
    LMSEntry e;
    e.surname = surname;
    e.name = name;
    e.nickname = nickname;
    return e;
}

QStringList surnames(const QList<LMSEntry> &list)
{
    QStringList result;
    for (const LMSEntry &e : list)
        result << e.surname;
    return result;
}
}

TEST(LMSEntry, CopyHasNoParentAndAllTexts)
{
    QObject parent;
    LMSEntry source(&parent);
    source.name = QStringLiteral("John");
    source.surname = QStringLiteral("Doe");
    source.nickname = QStringLiteral("jdoe");
    source.internalId = QStringLiteral("1");
    source.canvasId = QStringLiteral("2");
    // Copy construction must drop the parent, while assignment must keep the target's own parent;
    // both must copy every text field.
    const LMSEntry copy(source);
    EXPECT_EQ(copy.parent(), nullptr);
    LMSEntry assigned(&parent);
    assigned = source;
    EXPECT_EQ(assigned.parent(), &parent);
    for (const LMSEntry *e : std::initializer_list<const LMSEntry *>{&copy, &assigned}) {
        EXPECT_EQ(e->name, source.name);
        EXPECT_EQ(e->surname, source.surname);
        EXPECT_EQ(e->nickname, source.nickname);
        EXPECT_EQ(e->internalId, source.internalId);
        EXPECT_EQ(e->canvasId, source.canvasId);
    }
}

TEST(LMSEntry, SortPredicates)
{
    QList<LMSEntry> list{entry(QStringLiteral("abel")), entry(QStringLiteral("Zorn")), entry(QStringLiteral("Baker"))};
    std::sort(list.begin(), list.end(), LMSEntry::sortBySurname);
    // sortBySurname compares case-sensitively, so both capitalised surnames come before "abel";
    // sortInAlphabeticalBySurname ignores case and puts "abel" first.
    EXPECT_EQ(surnames(list), QStringList({"Baker", "Zorn", "abel"}));
    std::sort(list.begin(), list.end(), LMSEntry::sortInAlphabeticalBySurname);
    EXPECT_EQ(surnames(list), QStringList({"abel", "Baker", "Zorn"}));
    EXPECT_TRUE(LMSEntry::sortByName(entry("", "Ann"), entry("", "Bob")));
    EXPECT_TRUE(LMSEntry::sortByNickname(entry("", "", "a1"), entry("", "", "b1")));
    EXPECT_FALSE(LMSEntry::sortByNickname(entry("", "", "b1"), entry("", "", "a1")));
}
