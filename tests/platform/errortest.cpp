/*
 * Checks the HTML that Error builds for its message boxes, and that Error::critical and
 * Error::report each show one box with no parent window, answered through DialogAnswerer.
 * criticalText escapes the caller's message and folder, leaves %-placeholders in the message as
 * written, and ends with a closing sentence. reportText is the same text with only that sentence
 * removed. The fixed template text stays English while a translator is installed.
 */
#include "platform/error.h"
#include "support/dialoganswerer.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

TEST(Error, CriticalTextKeepsPlaceholdersOfTheMessageAndEscapesValues)
{
    // The message holds %2 and a folder is also passed; the folder must not be substituted into
    // it, so placeholder text in a message is shown literally.
    const QString text = Error::criticalText(QStringLiteral("Unable %2 <b>"), QStringLiteral("/c/<Course>"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<div><small>Unable %2 &lt;b&gt;</small></div>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<div>Course folder: /c/&lt;Course&gt;</div>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Tallyo must now close.</small></div>")));
}

TEST(Error, CriticalShowsAModalBoxWithoutParent)
{
    DialogAnswerer answerer;
    // The answer is queued before the call because the modal box blocks the call until it is
    // answered.
    answerer.answer(QDialogButtonBox::Ok);
    Error::critical(nullptr, QStringLiteral("Error writing to disk"), QStringLiteral("Unable to save screenshot."),
                    QString());
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("<b>Error writing to disk</b>")));
    // An empty folder still produces the folder line, with nothing after the label.
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("Course folder: </div>")));
}

// Callers that keep running show the same box without the closing sentence.
TEST(Error, ReportTextIsTheCriticalTextWithoutTheClosingSentence)
{
    const QString message = QStringLiteral("Unable %2 <b>");
    const QString folder = QStringLiteral("/c/<Course>");
    const QString report = Error::reportText(message, folder);
    EXPECT_FALSE(report.contains(QStringLiteral("must now close")));
    // Removing the break and the closing sentence from the critical text must give the report text
    // exactly, so the two share every other part.
    EXPECT_EQ(report, QString(Error::criticalText(message, folder)).remove(QStringLiteral("<br />Tallyo must now close.")));

    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    Error::report(nullptr, QStringLiteral("Error writing to disk"), message, folder);
    ASSERT_EQ(answerer.answeredCount(), 1);
    const QString seen = answerer.seenTexts().first();
    EXPECT_TRUE(seen.contains(QStringLiteral("<b>Error writing to disk</b>")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Course folder: /c/&lt;Course&gt;")));
    EXPECT_FALSE(seen.contains(QStringLiteral("must now close")));
}

// The template is fixed English whatever the language; only the caller's
// headline and message are translated, by the caller.
TEST(Error, TemplatesStayEnglishInPortuguese)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    const QString critical = Error::criticalText(QStringLiteral("m"), QStringLiteral("/f"));
    const QString report = Error::reportText(QStringLiteral("m"), QStringLiteral("/f"));
    // The translator is removed before the checks so that later tests are unaffected; both texts
    // were built while it was installed.
    QCoreApplication::removeTranslator(&portuguese);
    for (const QString &text : {critical, report}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Chances are that:"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("<div>Course folder: /f</div>"))) << text.toStdString();
    }
    EXPECT_EQ(report, QString(critical).remove(QStringLiteral("<br />Tallyo must now close.")));
}
