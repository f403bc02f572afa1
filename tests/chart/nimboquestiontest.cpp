/*
 * Checks the values a fresh NimboQuestion starts with, and that assigning one question to another
 * copies every data field while leaving the target's QObject name alone.
 */
#include <gtest/gtest.h>

#include "cloud/client/nimboquestion.h"
#include "qtprinters.h"

TEST(NimboQuestionTest, freshRecordHasTheNeutralValues)
{
    NimboQuestion question;
    EXPECT_TRUE(question.getQuestionId().isNull());
    EXPECT_TRUE(question.getSessionId().isNull());
    // The question type starts at 1, not 0.
    EXPECT_EQ(question.getQuestionType(), 1);
    EXPECT_EQ(question.getQuestionNumber(), 0);
    EXPECT_TRUE(question.getCorrectAnswers().isEmpty());
    EXPECT_FALSE(question.getCorrectAnswerOther());
}

TEST(NimboQuestionTest, assignmentCopiesEveryFieldButNotTheObjectIdentity)
{
    NimboQuestion source;
    source.setObjectName("source");
    source.setQuestionId(QUuid::createUuid());
    source.setSessionId(QUuid::createUuid());
    source.setQuestionType(2);
    source.setQuestionNumber(7);
    source.setAnswerSignificant(3);
    source.setImageURL("http://example.invalid/q.png");
    source.setCorrectAnswerOther(true);
    source.setCorrectAnswers({"2", "9.5"});
    source.setAnswerScores({{"2", 1.5f}});
    source.setEndDate(11);
    source.setDeletedDate(12);

    NimboQuestion target;
    // Assignment copies the data fields into an already built object.
    target = source;
    // Changed after the assignment, to show that the target's list does not follow later changes
    // to the source.
    source.setCorrectAnswers({"changed"});

    // objectName stays empty: the source's QObject name is not taken over by the assignment.
    EXPECT_EQ(target.objectName(), QString());
    EXPECT_EQ(target.getQuestionId(), source.getQuestionId());
    EXPECT_EQ(target.getSessionId(), source.getSessionId());
    EXPECT_EQ(target.getQuestionType(), 2);
    EXPECT_EQ(target.getQuestionNumber(), 7);
    // getAnswerSignificant returns an unsigned value, hence 3u.
    EXPECT_EQ(target.getAnswerSignificant(), 3u);
    EXPECT_EQ(target.getImageURL(), "http://example.invalid/q.png");
    EXPECT_TRUE(target.getCorrectAnswerOther());
    EXPECT_EQ(target.getCorrectAnswers(), QList<QString>({"2", "9.5"}));
    EXPECT_EQ(target.getAnswerScores().value("2"), 1.5f);
    EXPECT_EQ(target.getEndDate(), 11);
    EXPECT_EQ(target.getDeletedDate(), 12);
}
