/*
 * Table-driven checks of clsSession's static text helpers: clicker IDs padded to '#' plus eight
 * hex digits and shortened again, numbers cut to significant figures, and multiple-choice labels
 * mapped from digits to letters. Each failure streams its input so the broken case names itself.
 */
#include "gradebook/model/clssession.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TextCase
{
    const char *in;
    const char *out;
};

TEST(ClsSessionFormsTest, NormalizeClicker)
{
    // '#' inside an ID is dropped and lowercase is kept as typed ('abc#def' gives '#00abcdef');
    // IDs longer than eight digits are not cut.
    const TextCase cases[] = {{"12AB", "#000012AB"},  {"#1234ABCD", "#1234ABCD"}, {"1234ABCD5", "#1234ABCD5"},
                              {"##12", "#00000012"},  {"abc#def", "#00abcdef"},   {"", "#00000000"},
                              {"#000012AB", "#000012AB"}};
    for (const TextCase &c : cases)
        EXPECT_EQ(clsSession::normalizeClicker(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ClsSessionFormsTest, DeNormalizeClicker)
{
    // Zeros after '#' are stripped, so an all-zero or empty ID shrinks to '#' alone, and a missing
    // '#' is added.
    const TextCase cases[] = {{"#000012AB", "#12AB"}, {"0A0B", "#A0B"}, {"#00000000", "#"}, {"", "#"}};
    for (const TextCase &c : cases)
        EXPECT_EQ(clsSession::deNormalizeClickerID(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ClsSessionFormsTest, DoSigChanges)
{
    struct Case
    {
        double value;
        unsigned int figures;
        const char *text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Positive values lose extra digits (2.678 at 2 gives 2.6, 99.99 gives 99), while negative
    // ones move away from zero (-9.99 gives -10). Trailing zeros are trimmed and 0 figures acts as
    // 1, but E notation keeps padded digits.
    const Case cases[] = {
        {3.14159, 3, "3.14"},
        {2.678, 2, "2.6"},
        {-2.678, 2, "-2.7"},
        {2.5, 3, "2.5"},
        {100, 2, "100"},
        {123456, 2, "120000"},
        {12.5, 1, "10"},
        {99.99, 2, "99"},
        {0.000012345, 3, "0.0000123"},
        {5.5, 0, "5"},
        {0, 4, "0"},
        {1e20, 3, "1.00E+20"},
        {1e-15, 2, "1.0E-15"},
        {1e14, 3, "100000000000000"},
        {1.23456789012345e14, 3, "1.23E+14"},
        {1.005, 3, "1"},
        // Cut from the value's shortest text, as the live chart does.
        {0.29, 2, "0.29"},
        {-9.99, 2, "-10"},
        {-0.29, 2, "-0.29"},
        // Values that are no number count as 0.
        {inf, 3, "0"},
        {-inf, 3, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 3, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsSession::doSigChanges(c.value, c.figures), QString::fromUtf8(c.text))
            << c.value << " with " << c.figures;
}

TEST(ClsSessionFormsTest, VoteLabelMultipleChoice)
{
    // Digits 1 to 5 map to A to E; letters, '?' and ' c ' come back unchanged; '6', '0', 'AB',
    // '49' and empty give an empty label.
    const TextCase cases[] = {{"C", "C"}, {" c ", " c "}, {"?", "?"}, {"3", "C"}, {"1", "A"}, {"5", "E"},
                              {"6", ""},  {"0", ""},      {"AB", ""}, {"", ""},   {"49", ""}};
    for (const TextCase &c : cases)
        EXPECT_EQ(clsSession::voteLabel_MC(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
