#pragma once

#include "sessionlog/sessionrows.h"
#include "sessionlog/xmlnode.h"

#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class IAnswerKeySource;

// The vocabulary of the session file and the three operations that build a
// session document: naming comments, root attributes, question and voter
// elements (written to the file and its copy at the end).
class ClsXml final : public QObject
{
    Q_OBJECT
public:
    explicit ClsXml(QObject *parent = nullptr);
    ~ClsXml() override;

    // Replaces the reader of self-paced answer keys (an SQLite reader by default).
    void setAnswerKeySource(std::shared_ptr<const IAnswerKeySource> source);

    // Appends the 43 naming-convention comments to the document node.
    void addNamingComments(QDomDocument doc);

    // Sets the root's attributes from the scoring summary line and the other
    // arguments; correctPoints is not used.
    void formatRootNode(QDomElement root, QString &scoring, QString correctPoints, QString requirement,
                        QString sourcePath, QString sessionUuid, bool selfPaced, QString answerKeyFile,
                        QString extra);

    // Builds the p and v elements from comma-separated response and voter
    // rows and writes the file and, when copyPath is not blank, its copy.
    // True when written (or nothing to write), false when a write failed.
    bool formatPollingAndVotes(QDomDocument doc, QDomElement root, const QStringList &questionRow,
                               const QString &correctPoints, const QStringList &startRow,
                               const QStringList &stopRow, const QStringList &correctRow,
                               const QStringList &responseRows, const QStringList &voterRows, QString path,
                               QString copyPath, const QString &anyPoints, const QStringList &uuidRow);

    // The same with every row already split into cells.
    bool formatPollingAndVotes(QDomDocument doc, QDomElement root, const SessionRows &rows,
                               const QString &path, const QString &copyPath);

    // Writes the same file as formatPollingAndVotes, streaming the question
    // and voter elements instead of adding them to the document; for large
    // sessions. The document holds the comments and the root with its attributes.
    bool writePollingAndVotes(const QDomDocument &doc, const QDomElement &root, const SessionRows &rows,
                              const QString &path, const QString &copyPath);

    // The same where each question's v elements come already serialised
    // (votes[i] for the i-th question, its rows' voter rows left empty).
    bool writePollingAndVotes(const QDomDocument &doc, const QDomElement &root, const SessionRows &rows,
                              const QVector<QByteArray> &votes, const QString &path, const QString &copyPath);

    static const QString qSession_TG;
    static const QString qSessionName_TG;
    static const QString qPart_TG;
    static const QString qPerf_TG;
    static const QString qMinRep_TG;
    static const QString qRoot_MinParticipationRequiredSetting_TG;
    static const QString qRoot_isSelfPacedSession_TG;
    static const QString qRoot_sppAnswerKeyFilePath_TG;
    static const QString qRoot_MiscInfo;
    static const QString qRoot_CreatedDateAndTimeSignature_TG;
    static const QString Session_UUID;
    static const QString qPoll_TG;
    static const QString qName_TG;
    static const QString Question_UUID;
    static const QString qIdx_TG;
    static const QString qType_TG;
    static const QString qSigChar_TG;
    static const QString qIsSpp_TG;
    static const QString qIsAnon_TG;
    static const QString qIsDeleted_TG;
    static const QString qStartTime_TG;
    static const QString qStopTime_TG;
    static const QString qCorrectAnswer_TG;
    static const QString qCorrectAnswerPoints_TG;
    static const QString qAnyResponsePoints;
    static const QString qResponsePfx_TG;
    static const QString qCorrectAnswerList_TG;
    static const QString qCorrectAnswerRow_TG;
    static const QString qResponseList_TAG;
    static const QString qResponseRow_TAG;
    static const QString qResponseLowerString_TAG;
    static const QString qResponseExactString_TAG;
    static const QString qResponseCountPoint_TAG;
    static const QString qVoting_TG;
    static const QString qClickerId_TG;
    static const QString qLoanedTo_TG;
    static const QString qtScore_TG;
    static const QString qFinalAnswer_TG;
    static const QString qFirstResponse_TG;
    static const QString qScore_TG;
    static const QString qFinalAnswerTime_TG;
    static const QString qNumberAttempts_TG;
    static const QString qTime_TG;
    static const QString qBoolFlagConstant;
    static const QString responseTag_Delimiter;
    static const QString responseTag_DefaultValue;
    static const QString responseTag_ObsoleteDelimiter;
    static const QString responseTag_ObsoleteDefaultValue;

    static constexpr int qTallyo_Index = 0;
    static constexpr int qLoan_Index = 1;
    static constexpr int qTotalScore_Index = 2;
    static constexpr int responseTag_CountIndex = 0;
    static constexpr int responseTag_PointsIndex = 1;
    static constexpr int sppCorrectAnswerIndex = 0;
    static constexpr int sppCorrectAnswerPointsIndex = 1;

private:
    QList<QStringList> answerKeyFor(const QDomElement &root) const;
    QVector<XmlNode> buildPolls(const QDomElement &root, const SessionRows &rows) const;

    std::shared_ptr<const IAnswerKeySource> m_answerKeys;
};
