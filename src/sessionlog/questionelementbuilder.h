#pragma once

#include "sessionlog/sessionrows.h"
#include "sessionlog/xmlnode.h"

#include <QList>
#include <QString>
#include <QStringList>

// Builds the p element of one question (its attributes, response summary
// and voter elements) from the session's rows.
class QuestionElementBuilder final
{
public:
    // answerKey holds the self-paced key rows; keyed says whether they apply.
    QuestionElementBuilder(const SessionRows &rows, const QList<QStringList> &answerKey, bool keyed);

    // The p element of the question at column c (c = 3 + 6k).
    XmlNode build(int column) const;

    // Number of questions the question row holds.
    static int questionCount(const QStringList &questionRow);

    // Two decimals, "." as separator, no grouping.
    static QString twoDecimals(double value);
    // Reads a decimal in C or US English form ("1,250.00" too); 0 when unreadable.
    static double toDecimal(const QString &text);

private:
    struct Descriptor
    {
        QString name;
        QString type = QStringLiteral("MC");
        QString sig = QStringLiteral("16");
        bool selfPaced = false;
        bool anonymous = false;
        bool deleted = false;
    };

    static Descriptor parseDescriptor(const QString &cell);
    static QString responseLabel(const QString &cell0);
    bool hasKeyRow(int question) const;
    QString correctAnswerText(int column, int question, const QString &type) const;
    void addMultipleChoiceResponses(XmlNode &poll, int column) const;
    void addTypedResponses(XmlNode &poll, int column, int question) const;
    void addCorrectAnswerList(XmlNode &poll, const QString &correctText) const;
    void addVoters(XmlNode &poll, int column) const;

    const SessionRows &m_rows;
    const QList<QStringList> &m_answerKey;
    bool m_keyed = false;
};
