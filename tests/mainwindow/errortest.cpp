/*
 * Checks that the fatal-error text escapes the message and the course folder as HTML while leaving
 * placeholders such as %2 as they are. Also checks that the modal box appears exactly once without
 * a parent, answered by an answerer queued before the call.
 */
#include "mainwindow/error.h"
#include "support/dialoganswerer.h"

#include <gtest/gtest.h>

TEST(Error, CriticalTextKeepsPlaceholdersOfTheMessageAndEscapesValues)
{
    const QString text = Error::criticalText(QStringLiteral("Unable %2 <b>"), QStringLiteral("/c/<Course>"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<div><small>Unable %2 &lt;b&gt;</small></div>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<div>Course folder: /c/&lt;Course&gt;</div>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Tallyo must now close.</small></div>")));
}

TEST(Error, CriticalShowsAModalBoxWithoutParent)
{
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // The answer is queued before this call because the modal box blocks until it is closed.
    Error::critical(nullptr, QStringLiteral("Error writing to disk"), QStringLiteral("Unable to save screenshot."),
                    QString());
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("<b>Error writing to disk</b>")));
    // An empty course folder still yields the label, with nothing after it.
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("Course folder: </div>")));
}
