// Session identity (name, UUID, self-paced mark), dates, times and summary figures.
#include "clssession.h"

#include "gradebook/model/sessionfilecontent.h"
#include "platform/xmlsafetext.h"
#include "votemodel/sessionfilenames.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

namespace Names = SessionFileNames;

// cdts when the file has one, otherwise the file name after its first
// character up to the first ".".
static QString dateTimeDigits(const QString &cdts, const QString &path)
{
    if (!cdts.trimmed().isEmpty())
        return cdts;
    const QString name = QFileInfo(path).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name.mid(1) : name.mid(1, qMax(0, dot - 1));
}

QString clsSession::getSessionTimeFromFile()
{
    const QString created = rootAttribute(Names::qRoot_CreatedDateAndTimeSignature_TG);
    const QString t = dateTimeDigits(created, sessionFileName).right(4);
    return t.left(2) + QLatin1Char(':') + t.right(2) + QStringLiteral(":00");
}

QString clsSession::getSessionDateFromFile()
{
    return dateTimeDigits(rootAttribute(Names::qRoot_CreatedDateAndTimeSignature_TG), sessionFileName).left(6);
}

QString clsSession::getSessionTime()
{
    if (sessionTimeText.trimmed().isEmpty()) {
        const QTime time = QTime::fromString(getSessionTimeFromFile(), QStringLiteral("hh:mm:ss"));
        sessionTimeText = time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
    }
    return sessionTimeText;
}

QString clsSession::getSessionAPTime()
{
    if (sessionAPTimeText.trimmed().isEmpty()) {
        const QTime time = QTime::fromString(getSessionTimeFromFile(), QStringLiteral("hh:mm:ss"));
        // The same 12-hour form in every language; the C locale keeps "AM" and
        // "PM" whatever the system's own words for them are.
        sessionAPTimeText = time.isValid() ? QLocale::c().toString(time, QStringLiteral("h:m AP")) : QString();
    }
    return sessionAPTimeText;
}

static QDate dateOfDigits(const QString &digits)
{
    const int year = (QStringLiteral("20") + digits.left(2)).toInt();
    const int month = digits.mid(2, 2).toInt();
    const int day = digits.right(2).toInt();
    return QDate(year, month, day);
}

QString clsSession::getSessionDate()
{
    if (sessionDateText.trimmed().isEmpty()) {
        const QDate date = dateOfDigits(getSessionDateFromFile());
        writeToLogFile(QStringLiteral("Actual Date:") + date.toString());
        sessionDateText = date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
    }
    writeToLogFile(sessionDateText);
    return sessionDateText;
}

QString clsSession::getSessionLongDate()
{
    if (sessionLongDateText.trimmed().isEmpty()) {
        const QDate date = dateOfDigits(getSessionDateFromFile());
        writeToLogFile(QStringLiteral("Actual Date:") + date.toString());
        sessionLongDateText = date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString();
    }
    return sessionLongDateText;
}

double clsSession::getSessionAverage(double &performanceAverage, double &participationAverage)
{
    processScoringInfo();
    performanceAverage = averagePerformanceScore;
    participationAverage = averageParticipationScore;
    return averageScore;
}

double clsSession::getSessionPercentage(double &performancePct, double &participationPct)
{
    const double result = averageScore > 0 && pointsPossible > 0 ? averageScore / pointsPossible * 100.0 : 0.0;
    if (averagePerformanceScore > 0 && performancePointsPossible > 0)
        performancePercentage = averagePerformanceScore / performancePointsPossible * 100.0;
    if (averageParticipationScore > 0 && participationPoints > 0)
        participationPercentage = averageParticipationScore / participationPoints * 100.0;
    performancePct = performancePercentage;
    participationPct = participationPercentage;
    return result;
}

QString clsSession::getSessionName()
{
    processSessionName();
    return sessionName;
}

void clsSession::processSessionName()
{
    const SessionAttributes root = SessionFileContent::readRootAttributes(sessionFileName);
    const QString stored = root.value(Names::qSessionName_TG);
    if (!stored.trimmed().isEmpty()) {
        sessionName = stored;
        return;
    }
    // An unnamed session is called by its number; a blank stored name gets
    // that name written into the file, once.
    sessionName = defaultSessionName();
    if (root.contains(Names::qSessionName_TG))
        setSessionName(sessionName);
}

QString clsSession::defaultSessionName() const
{
    // Not translated: the name is data. The uploads match LMS columns by it
    // and a blank stored name gets it written into the file for good, so it
    // must not depend on the language the instructor reads at the time.
    return QStringLiteral("Session ") + QString::number(m_sessionNumber);
}

bool clsSession::setSessionName(QString name)
{
    if (!readXmlFile()) {
        logWriteFailure(sessionFileName, QStringLiteral("the file was not read whole, so the name is not stored"));
        return false;
    }
    rootElement.setAttribute(Names::qSessionName_TG, XmlSafeText::clean(name));
    const bool saved = saveXmlFile(sessionFileName);
    // The gradebook shows the name the file holds.
    if (saved)
        sessionName = name;
    // No scoring needs the document; edits read the file again.
    releaseSessionDataMemoryResource();
    return saved;
}

QUuid clsSession::getSessionUuid()
{
    processSessionUuid();
    return sessionUuid;
}

void clsSession::processSessionUuid()
{
    const QString text = rootAttribute(Names::Session_UUID).trimmed();
    sessionUuid = QUuid(text);
}

bool clsSession::isSelfPacedPollingSession()
{
    return rootAttribute(Names::qRoot_isSelfPacedSession_TG, QStringLiteral("false")).trimmed().toUpper()
           == QLatin1String("TRUE");
}

QString clsSession::getSessionDateyyyymmdd()
{
    return QStringLiteral("20") + getSessionDateFromFile();
}

QString clsSession::trMyShortDate(QString date, QLocale::FormatType format)
{
    const QDate parsed = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    return parsed.isValid() ? QLocale().toString(parsed, format) : QString();
}

double clsSession::getPerformancePoints() const
{
    const double x = pointsPossible - participationPoints;
    return capSessionPoints > 0 && x > capSessionPoints ? capSessionPoints : x;
}

bool clsSession::isClickerNotLoaned(QString clickerId) const
{
    return studentScores.contains(clickerId) && !loanClickers.contains(clickerId);
}

QMap<QString, QStringList> &clsSession::getStudentIDToLoanClickerIDListMap()
{
    studentLoanClickers.clear();
    for (auto it = loanClickers.cbegin(); it != loanClickers.cend(); ++it) {
        QString remote = it.key();
        remote.remove(QLatin1Char('#'));
        studentLoanClickers[it.value().toLower()].append(remote);
    }
    return studentLoanClickers;
}
