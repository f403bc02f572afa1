/*
 * Turns one question's group of six columns in the session rows into a question XmlNode with its
 * attributes, response tallies and one vote child per voter row. build takes the group's first
 * column, reads the descriptor cell of the question row, the times, the UUID and the correct
 * answer, then makes a letter tally for "MC" or a typed response list for any other type, and
 * appends the voters last. When keyed, the answer-key row at the question's index supplies the
 * correct answer and points; questions past the key's end fall back to the rows.
 */
#include "questionelementbuilder.h"

#include "platform/loghandlers.h"
#include "sessionlog/clsxml.h"

#include <QLocale>
#include <QMap>

namespace {

const QString kTypes[] = {QStringLiteral("MC"), QStringLiteral("AN"), QStringLiteral("NU"),
                          QStringLiteral("AN_QUIZ"), QStringLiteral("LA")};
const QString kResponseTitle = QStringLiteral("Response");
const QString kLetters = QStringLiteral("abcde");

bool isType(const QString &token)
{
    for (const QString &type : kTypes) {
        if (token == type)
            return true;
    }
    return false;
}

// Text that is not a whole number, such as "" or "2.5", counts as 0.
int toWhole(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

struct TypedResponse
{
    int count = 0;
    QString points;
    QString value;
    QString label;
};

} // namespace

QuestionElementBuilder::QuestionElementBuilder(const SessionRows &rows, const QList<QStringList> &answerKey,
                                               bool keyed)
    : m_rows(rows)
    , m_answerKey(answerKey)
    , m_keyed(keyed)
{
}

// Counts the groups of six, starting at column 3, whose six cells all fit: 9 cells give 1 (column
// 3), 8 give 0, and 15 give 2 (columns 3 and 9).
int QuestionElementBuilder::questionCount(const QStringList &questionRow)
{
    int count = 0;
    for (int c = 3; c < questionRow.size() - 5; c += 6)
        ++count;
    return count;
}

QString QuestionElementBuilder::twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Tries the C locale first, then US English; text that neither accepts, blank text included,
// counts as 0.0.
double QuestionElementBuilder::toDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        return value;
    value = QLocale(QLocale::English, QLocale::UnitedStates).toDouble(trimmed, &ok);
    return ok ? value : 0.0;
}

// Tokens after the first "|" are uppercased and may come in any order; later ones overwrite
// earlier ones, and numbers outside 1..15 and unknown tokens are ignored. Example:
// "Capital|mc|4|ap" gives name "Capital", type "MC", sig "4" and anonymous set.
QuestionElementBuilder::Descriptor QuestionElementBuilder::parseDescriptor(const QString &cell)
{
    Descriptor d;
    const QStringList tokens = cell.split(QLatin1Char('|'));
    d.name = tokens.value(0).trimmed();
    for (int i = 1; i < tokens.size(); ++i) {
        const QString token = tokens.at(i).trimmed().toUpper();
        bool isNumber = false;
        const int number = token.toInt(&isNumber);
        if (isType(token))
            d.type = token;
        else if (isNumber && number >= 1 && number <= 15)
            d.sig = QString::number(number);
        else if (token == QLatin1String("AP"))
            d.anonymous = true;
        else if (token == QLatin1String("SPP"))
            d.selfPaced = true;
        else if (token == QLatin1String("YY"))
            d.deleted = true;
    }
    return d;
}

// Only the leading row title goes: an answer that itself contains the word
// "Response" keeps it.
QString QuestionElementBuilder::responseLabel(const QString &cell0)
{
    QString label = cell0.trimmed();
    // The prefix check is case-sensitive, so "response a" is kept whole.
    if (label.startsWith(kResponseTitle))
        label.remove(0, kResponseTitle.size());
    return label.trimmed();
}

// Any question beyond the key's last row, and every question when unkeyed, uses the CSV rows.
bool QuestionElementBuilder::hasKeyRow(int question) const
{
    return m_keyed && question < m_answerKey.size();
}

// Key text is uppercased with commas turned into "|", so "a,b" becomes "A|B"; a CSV cell is
// uppercased only for "LA".
QString QuestionElementBuilder::correctAnswerText(int column, int question, const QString &type) const
{
    if (hasKeyRow(question)) {
        return m_answerKey.at(question).value(ClsXml::sppCorrectAnswerIndex).toUpper().replace(
            QLatin1Char(','), QLatin1Char('|'));
    }
    const QString cans = m_rows.correctRow.value(column).trimmed();
    return type == QLatin1String("LA") ? cans.toUpper() : cans;
}

XmlNode QuestionElementBuilder::build(int column) const
{
    // Column 9 gives question 1, which is written with index "2" and, when unnamed, the name
    // "Question 2".
    const int question = (column - 3) / 6;
    const Descriptor d = parseDescriptor(m_rows.questionRow.value(column));
    const auto flag = [](bool on) { return on ? ClsXml::qBoolFlagConstant : QStringLiteral("N"); };

    XmlNode poll(ClsXml::qPoll_TG);
    poll.setAttribute(ClsXml::qName_TG,
                      d.name.isEmpty() ? QStringLiteral("Question %1").arg(question + 1) : d.name);
    poll.setAttribute(ClsXml::qIdx_TG, QString::number(question + 1));
    poll.setAttribute(ClsXml::qType_TG, d.type);
    poll.setAttribute(ClsXml::qSigChar_TG, d.sig);
    poll.setAttribute(ClsXml::qIsSpp_TG, flag(d.selfPaced));
    poll.setAttribute(ClsXml::qIsAnon_TG, flag(d.anonymous));
    poll.setAttribute(ClsXml::qIsDeleted_TG, flag(d.deleted));
    poll.setAttribute(ClsXml::qStartTime_TG, m_rows.startRow.value(column).trimmed());
    poll.setAttribute(ClsXml::qStopTime_TG, m_rows.stopRow.value(column).trimmed());
    // Written only when the UUID row reaches this column, and written untrimmed.
    if (column < m_rows.uuidRow.size())
        poll.setAttribute(ClsXml::Question_UUID, m_rows.uuidRow.at(column));
    poll.setAttribute(ClsXml::qCorrectAnswer_TG, correctAnswerText(column, question, d.type));
    // With a key row, the key's points are reformatted to two decimals; otherwise every question
    // gets the same correctPoints text.
    poll.setAttribute(ClsXml::qCorrectAnswerPoints_TG,
                      hasKeyRow(question)
                          ? twoDecimals(toDecimal(
                                m_answerKey.at(question).value(ClsXml::sppCorrectAnswerPointsIndex)))
                          : m_rows.correctPoints);
    if (!m_rows.anyPoints.trimmed().isEmpty())
        poll.setAttribute(ClsXml::qAnyResponsePoints, m_rows.anyPoints);

    // Every type other than "MC", a blank type included, goes to the typed response list.
    if (d.type == QLatin1String("MC"))
        addMultipleChoiceResponses(poll, column);
    else
        addTypedResponses(poll, column, question);
    addVoters(poll, column);
    return poll;
}

void QuestionElementBuilder::addMultipleChoiceResponses(XmlNode &poll, int column) const
{
    // Each of the five letter attributes is seeded with the default value unless already set, so
    // choices nobody picked still appear.
    for (const QChar letter : kLetters) {
        const QString name = ClsXml::qResponsePfx_TG + QLatin1Char('_') + letter;
        if (!poll.hasAttribute(name))
            poll.setAttribute(name, ClsXml::responseTag_DefaultValue);
    }
    for (const QStringList &cells : m_rows.responseRows) {
        TYO7_DEBUG() << "response row" << cells;
        const QString letter = responseLabel(cells.value(0)).toLower();
        // A row counts only when its label is one letter from a to e in either case and the row
        // reaches the question's column.
        if (letter.size() != 1 || !kLetters.contains(letter) || cells.size() <= column)
            continue;
        const QString name = ClsXml::qResponsePfx_TG + QLatin1Char('_') + letter;
        TYO7_DEBUG() << "choice" << letter << "attribute" << name;
        // A row that ends at this column has no points cell, so its count cell is copied as it
        // stands.
        if (cells.size() == column + 1) {
            poll.setAttribute(name, cells.at(column).trimmed());
            continue;
        }
        QString count = cells.at(column).trimmed();
        QString points = cells.at(column + 1).trimmed();
        if (count.isEmpty())
            count = QStringLiteral("0");
        if (points.isEmpty())
            points = QStringLiteral("0.00");
        const QStringList current = poll.attribute(name, ClsXml::responseTag_DefaultValue)
                                        .trimmed()
                                        .split(ClsXml::responseTag_Delimiter);
        const bool higherCount = toWhole(count) > toWhole(current.value(ClsXml::responseTag_CountIndex));
        const bool higherPoints =
            toDecimal(points) > toDecimal(current.value(ClsXml::responseTag_PointsIndex));
        // The pair replaces the stored one when either value is higher, so counts are not summed:
        // a stored count of 3 with 1.00 and a row of 2 with 2.00 leave 2 with 2.00.
        if (higherCount || higherPoints)
            poll.setAttribute(name, count + ClsXml::responseTag_Delimiter + points);
    }
}

void QuestionElementBuilder::addCorrectAnswerList(XmlNode &poll, const QString &correctText) const
{
    // Blank correct text adds no list; otherwise there is one row per "|"-separated answer, so
    // "A|B" gives two.
    if (correctText.isEmpty())
        return;
    XmlNode list(ClsXml::qCorrectAnswerList_TG);
    for (const QString &answer : correctText.split(QLatin1Char('|'))) {
        XmlNode row(ClsXml::qCorrectAnswerRow_TG);
        row.setAttribute(ClsXml::qCorrectAnswer_TG, answer);
        list.children.append(std::move(row));
    }
    poll.children.append(std::move(list));
}

void QuestionElementBuilder::addTypedResponses(XmlNode &poll, int column, int question) const
{
    // Passed a blank type, so the LA-only uppercasing inside is skipped and done here for every
    // type instead.
    const QString correctText = correctAnswerText(column, question, QString()).trimmed().toUpper();
    addCorrectAnswerList(poll, correctText);
    const QStringList correctLower = correctText.toLower().split(QLatin1Char('|'));

    QMap<QString, TypedResponse> table;
    for (const QStringList &cells : m_rows.responseRows) {
        // A row needs both the count cell and the points cell of this question.
        if (cells.size() <= column + 1)
            continue;
        QString count = cells.at(column).trimmed();
        QString points = cells.at(column + 1).trimmed();
        const QString label = responseLabel(cells.value(0));
        const QString key = label.toLower();
        // With a key row, a correct answer's non-blank points become the any-response points plus
        // the key points: "0.5" and "2" give "2.50". Labels are compared in lowercase.
        if (hasKeyRow(question) && !points.isEmpty() && !label.isEmpty() && correctLower.contains(key)) {
            points = twoDecimals(toDecimal(m_rows.anyPoints)
                                 + toDecimal(m_answerKey.at(question).value(ClsXml::sppCorrectAnswerPointsIndex)));
        }
        // Skipped when the points are blank or both values are zero or less; a blank count with
        // positive points is kept as "0".
        if (points.isEmpty() || (toDecimal(count) <= 0.0 && toDecimal(points) <= 0.0))
            continue;
        if (count.isEmpty())
            count = QStringLiteral("0");
        // Labels that differ only in case share one entry: counts add up, the higher points stay
        // and the last exact label wins.
        auto it = table.find(key);
        if (it == table.end()) {
            // The first entry keeps the count text as written; merged entries rebuild it from the
            // summed whole number.
            table.insert(key, {toWhole(count), points, count + ClsXml::responseTag_Delimiter + points, label});
            continue;
        }
        it->count += toWhole(count);
        it->points = twoDecimals(qMax(toDecimal(it->points), toDecimal(points)));
        it->value = QString::number(it->count) + ClsXml::responseTag_Delimiter + it->points;
        it->label = label;
    }
    if (table.isEmpty())
        return;
    XmlNode list(ClsXml::qResponseList_TAG);
    // QMap iteration writes the rows sorted by lowercase label.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        XmlNode row(ClsXml::qResponseRow_TAG);
        row.setAttribute(ClsXml::qResponseLowerString_TAG, it.key());
        row.setAttribute(ClsXml::qResponseCountPoint_TAG, it->value);
        row.setAttribute(ClsXml::qResponseExactString_TAG, it->label);
        list.children.append(std::move(row));
    }
    poll.children.append(std::move(list));
}

void QuestionElementBuilder::addVoters(XmlNode &poll, int column) const
{
    poll.children.reserve(poll.children.size() + m_rows.voterRows.size());
    for (const QStringList &cells : m_rows.voterRows) {
        // A row needs all six cells of this question's group, and shorter rows add no vote. The
        // first three cells, the uppercased remote id, the loan and the total score, are shared by
        // every question.
        if (cells.size() < column + 6)
            continue;
        XmlNode vote(ClsXml::qVoting_TG);
        vote.attributes.reserve(9);
        vote.addAttribute(ClsXml::qClickerId_TG, cells.at(ClsXml::qTallyo_Index).trimmed().toUpper());
        vote.addAttribute(ClsXml::qLoanedTo_TG, cells.at(ClsXml::qLoan_Index).trimmed());
        vote.addAttribute(ClsXml::qtScore_TG, cells.at(ClsXml::qTotalScore_Index).trimmed());
        vote.addAttribute(ClsXml::qFinalAnswer_TG, cells.at(column).trimmed());
        vote.addAttribute(ClsXml::qScore_TG, cells.at(column + 1).trimmed());
        vote.addAttribute(ClsXml::qFinalAnswerTime_TG, cells.at(column + 2).trimmed());
        vote.addAttribute(ClsXml::qNumberAttempts_TG, cells.at(column + 3).trimmed());
        vote.addAttribute(ClsXml::qFirstResponse_TG, cells.at(column + 4).trimmed());
        vote.addAttribute(ClsXml::qTime_TG, cells.at(column + 5).trimmed());
        poll.children.append(std::move(vote));
    }
}
