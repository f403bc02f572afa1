#include "mainwindow/beepregexpvalidator.h"
#include "mainwindow/settingspages/generalpage.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString kRed = QStringLiteral("border: 2px solid red");

// A field with the welcome-message validator, a feedback label and a beep counter.
struct ValidatedField {
    explicit ValidatedField(const QString &pattern, bool withLabel = true)
    {
        if (withLabel)
            label = std::make_unique<QLabel>();
        validator = new BeepRegExpValidator(QRegExp(pattern), &edit, label.get(), false);
        validator->setRestoreInterval(40);
        validator->setBeep([this] { ++beeps; });
        edit.setValidator(validator);
    }
    QLineEdit edit;
    std::unique_ptr<QLabel> label;
    BeepRegExpValidator *validator;
    int beeps = 0;
};

TEST(BeepRegExpValidatorTest, RefusedKeystrokeBeepsMarksAndClearsAfterTheInterval)
{
    ValidatedField field(GeneralPage::welcomePattern());
    QTest::keyClicks(&field.edit, QStringLiteral("ab!"));

    EXPECT_EQ(field.edit.text(), QStringLiteral("ab"));
    EXPECT_EQ(field.beeps, 1);
    EXPECT_EQ(field.edit.styleSheet(), kRed);
    EXPECT_EQ(field.label->styleSheet(), QStringLiteral("color: red"));

    EXPECT_TRUE(waitFor([&] { return field.edit.styleSheet().isEmpty(); }, 1000));
    EXPECT_EQ(field.label->styleSheet(), QStringLiteral("color: black"));
    EXPECT_EQ(field.beeps, 1);
}

// A second refusal keeps the field marked a whole interval after it, not only
// what was left of the first one. Only lower bounds on the clock are taken, as
// a timer never fires early but a loaded machine may deliver it late; a round
// in which the first mark ran out before the second key came shows nothing
// about the restart and is tried again.
TEST(BeepRegExpValidatorTest, EachRefusalBeepsAndRestartsTheInterval)
{
    constexpr int kIntervalMs = 200;
    constexpr int kGapMs = 60;
    // Coarse timers may fire up to 5% of their interval early.
    constexpr int kEarliestClearMs = kIntervalMs - kIntervalMs / 20;
    bool restartSeen = false;
    for (int round = 0; round < 5 && !restartSeen; ++round) {
        ValidatedField field(GeneralPage::welcomePattern());
        field.validator->setRestoreInterval(kIntervalMs);
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        QTest::keyClicks(&field.edit, QStringLiteral("!"));
        ASSERT_TRUE(waitFor([&] { return sinceFirst.elapsed() >= kGapMs; }));
        if (field.edit.styleSheet() != kRed)
            continue;
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        QTest::keyClicks(&field.edit, QStringLiteral("."));
        EXPECT_EQ(field.edit.styleSheet(), kRed);
        EXPECT_EQ(field.beeps, 2);
        ASSERT_TRUE(waitFor([&] { return field.edit.styleSheet().isEmpty(); }));
        EXPECT_GE(sinceSecond.elapsed(), kEarliestClearMs) << "cleared by the first refusal's interval";
        restartSeen = true;
    }
    EXPECT_TRUE(restartSeen) << "the first mark never lasted until the second key";
}

TEST(BeepRegExpValidatorTest, WithoutLabelOnlyTheFieldIsMarked)
{
    ValidatedField field(GeneralPage::courseNamePattern(), false);
    QTest::keyClicks(&field.edit, QStringLiteral("Bio/"));
    EXPECT_EQ(field.edit.text(), QStringLiteral("Bio"));
    EXPECT_EQ(field.edit.styleSheet(), kRed);
    EXPECT_TRUE(waitFor([&] { return field.edit.styleSheet().isEmpty(); }, 1000));
}

TEST(BeepRegExpValidatorTest, IntermediateTextIsNeitherMarkedNorFinished)
{
    ValidatedField field(GeneralPage::courseNamePattern(), false);
    QTest::keyClicks(&field.edit, QStringLiteral("B"));
    QTest::keyClick(&field.edit, Qt::Key_Backspace);
    EXPECT_TRUE(field.edit.text().isEmpty());
    EXPECT_FALSE(field.edit.hasAcceptableInput());
    EXPECT_EQ(field.beeps, 0);
    EXPECT_TRUE(field.edit.styleSheet().isEmpty());
}

// The field takes text the program sets without refusing it, so an invalid
// name read from disk stays in the field and is beeped at every interval
// until the text changes; the field need not even be shown.
TEST(BeepRegExpValidatorTest, InvalidTextSetByTheProgramBeepsAndMarksUntilTheTextChanges)
{
    ValidatedField field(GeneralPage::courseNamePattern());
    ASSERT_FALSE(field.edit.isVisible());
    field.edit.setText(QStringLiteral("Bio.101"));
    EXPECT_EQ(field.edit.text(), QStringLiteral("Bio.101"));
    EXPECT_EQ(field.beeps, 1);
    EXPECT_EQ(field.edit.styleSheet(), kRed);

    EXPECT_TRUE(waitFor([&] { return field.beeps >= 3; }));
    EXPECT_EQ(field.edit.styleSheet(), kRed);
    EXPECT_EQ(field.label->styleSheet(), QStringLiteral("color: red"));

    field.edit.setText(QStringLiteral("Bio 101"));
    EXPECT_TRUE(field.edit.styleSheet().isEmpty());
    EXPECT_EQ(field.label->styleSheet(), QStringLiteral("color: black"));
    const int beepsBeforeTheChange = field.beeps;
    auto *timer = field.validator->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(waitFor([&] { return !timer->isActive(); }));
    EXPECT_EQ(field.beeps, beepsBeforeTheChange);
    EXPECT_TRUE(field.edit.styleSheet().isEmpty());
}

TEST(BeepRegExpValidatorTest, PatternsAcceptWhatTheFieldsAllow)
{
    struct Case {
        QString pattern;
        QString text;
        QValidator::State state;
    };
    const QString welcome = GeneralPage::welcomePattern();
    const QString course = GeneralPage::courseNamePattern();
    const Case cases[] = {
        {welcome, QStringLiteral("HI ALL+="), QValidator::Acceptable},
        {welcome, QStringLiteral("a?_-9"), QValidator::Acceptable},
        {welcome, QStringLiteral("TOOLONGXX"), QValidator::Invalid},
        {welcome, QStringLiteral("CAFÉ"), QValidator::Invalid},
        {course, QStringLiteral("Physics 101 - Fall"), QValidator::Acceptable},
        {course, QStringLiteral(""), QValidator::Intermediate},
    };
    for (const Case &c : cases) {
        QRegExpValidator validator{QRegExp(c.pattern)};
        QString text = c.text;
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.text.toStdString();
    }
    for (QChar excluded : QStringLiteral("%/!{.}@#=:+]^[()&\"'*$")) {
        QRegExpValidator validator{QRegExp(course)};
        QString text = QStringLiteral("A") + excluded;
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid) << QString(excluded).toStdString();
    }
}

} // namespace
