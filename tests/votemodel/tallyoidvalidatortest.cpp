/*
 * Checks how TallyoIdValidator classifies typed clicker ids, and how it marks a rejected key on
 * its line edit and label and later clears the marks.
 */
#include "votemodel/tallyoidvalidator.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(TallyoIdValidatorTest, StatesOfTypedTexts)
{
    // Partial text is Intermediate; eight hex digits with the right check byte are Acceptable in
    // either case; a wrong check byte is still Intermediate so it can be edited; a ninth or
    // non-hex character is Invalid.
    TallyoIdValidator validator(nullptr, nullptr, nullptr);
    const struct {
        const char *text;
        QValidator::State state;
    } cases[] = {
        {"", QValidator::Intermediate},          {"1a2b", QValidator::Intermediate},
        {"1A2B3C0D", QValidator::Acceptable},     {"1a2b3c0d", QValidator::Acceptable},
        {"1A2B3C1D", QValidator::Intermediate},   {"1A2B3C0D9", QValidator::Invalid},
        {"1G", QValidator::Invalid},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = text.size();
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.text;
    }
    EXPECT_FALSE(validator.checkSum("1A2B3C"));
    EXPECT_TRUE(validator.checkSum("12345670"));
}

TEST(TallyoIdValidatorTest, InvalidKeyShowsRedThenRecovers)
{
    QLineEdit edit;
    QLabel label;
    TallyoIdValidator validator(nullptr, &edit, &label);
    // 20 ms shortens the wait before the red marks are cleared.
    validator.setRestoreInterval(20);
    edit.setValidator(&validator);
    edit.setText("1A2B");
    // Z is rejected: the text stays, the edit gets a red border and the label red text until the
    // interval ends.
    QTest::keyClick(&edit, Qt::Key_Z);
    EXPECT_EQ(edit.text(), "1A2B");
    EXPECT_EQ(edit.styleSheet(), "border: 2px solid red");
    EXPECT_EQ(label.styleSheet(), "color: red");
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.styleSheet().isEmpty(); }, 1000));
    EXPECT_EQ(label.styleSheet(), "color: black");

    edit.setText("1A2B3C1");
    // A wrong final digit is Intermediate, so it is typed in without red marks but the input is
    // not acceptable; keyClick may type a lower-case letter, hence toUpper.
    QTest::keyClick(&edit, Qt::Key_D);
    EXPECT_EQ(edit.text().toUpper(), "1A2B3C1D");
    EXPECT_TRUE(edit.styleSheet().isEmpty());
    EXPECT_FALSE(edit.hasAcceptableInput());
}
