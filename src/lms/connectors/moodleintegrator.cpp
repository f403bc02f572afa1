/*
 * Configures the shared Moodle and Sakai connector for Moodle: endpoint paths under
 * "blocks/tallyo/rest.php", the roster file's name, header and line template, the credential
 * refusal texts, and formatters that keep TABs out of roster values. The constructor passes this
 * flavour to the base class and sets the type number. processResponse maps known error texts in a
 * server reply to messages for the user and otherwise returns the reply unchanged.
 */
#include "moodleintegrator.h"

#include "platform/loghandlers.h"
#include "roster/rosterfields.h"

const QString MoodleIntegrator::EndPoint_validateCredentials = QStringLiteral("blocks/tallyo/rest.php/authenticate");
const QString MoodleIntegrator::EndPoint_getCourseList = QStringLiteral("blocks/tallyo/rest.php/courses");
// The roster and upload paths end in "/", unlike the credential and course-list paths.
const QString MoodleIntegrator::EndPoint_getClassRoster = QStringLiteral("blocks/tallyo/rest.php/students/");
const QString MoodleIntegrator::EndPoint_UploadGrades = QStringLiteral("blocks/tallyo/rest.php/gradebook/");
const QString MoodleIntegrator::RosterFile_Name = QStringLiteral("MoodleRoster.txt");
// The header names four columns while the line template has three placeholders; the fourth, the
// internal ID, is added by tabColumn.
const QString MoodleIntegrator::RosterFile_Header = QStringLiteral("First name \t Surname \t Email address \t Internal ID");
const QString MoodleIntegrator::RosterFile_LineItem = QStringLiteral(":first:\t :last:\t :studentid:");

namespace {
// The Moodle roster is split at TABs and has no quoting: a TAB in a value becomes a blank.
QString tabSafe(const QString &text)
{
    // After RosterFields::oneLine, every remaining TAB becomes a blank.
    return RosterFields::oneLine(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QString tabColumn(const QString &id)
{
    // The leading TAB separates the internal-ID column from the line it follows: "a\tb" becomes
    // "\ta b".
    return QLatin1Char('\t') + tabSafe(id);
}

MoodleSakaiIntegrator::Flavour moodle()
{
    MoodleSakaiIntegrator::Flavour flavour;
    flavour.validateCredentials = MoodleIntegrator::EndPoint_validateCredentials;
    flavour.courseList = MoodleIntegrator::EndPoint_getCourseList;
    flavour.classRoster = MoodleIntegrator::EndPoint_getClassRoster;
    flavour.uploadGrades = MoodleIntegrator::EndPoint_UploadGrades;
    flavour.rosterFileName = MoodleIntegrator::RosterFile_Name;
    flavour.rosterFileHeader = MoodleIntegrator::RosterFile_Header;
    flavour.rosterFileLineItem = MoodleIntegrator::RosterFile_LineItem;
    flavour.credentialRefusalPhrase = QStringLiteral("Forbidden");
    flavour.credentialRefusalSuffix = QStringLiteral(" : tallyo_service.php:820");
    flavour.internalIdColumn = tabColumn;
    // Names and student IDs pass through the same TAB-safe formatter, so no value can split a
    // roster column.
    flavour.lastNameValue = tabSafe;
    flavour.firstNameValue = tabSafe;
    flavour.studentIdValue = tabSafe;
    return flavour;
}
} // namespace

MoodleIntegrator::MoodleIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                                   QObject *parent)
    : MoodleSakaiIntegrator(window, std::move(config), connectionIndex, parent, moodle())
{
    // Moodle's type number among the connectors.
    m_lmsType = 6;
}

const QString MoodleIntegrator::processResponse(QString text)
{
    const QString notDeployed = QStringLiteral("The Tallyo integrate plug-in is not deployed on this LMS server.");
    const QString sso = QStringLiteral(
        "This LMS server is configured to use single sign-on. Please check your SSO settings and try again.");
    // The first two groups of tests match the lower-cased text and the later ones match the
    // original case; the first test that matches sets the message.
    const QString lower = text.toLower();
    QString result = text;
    if (containsAfterStart(lower, QStringLiteral("<title>404 - file or directory not found.</title>"))
        || containsAfterStart(lower, QStringLiteral("object not found!")))
        result = notDeployed;
    else if (containsAfterStart(lower, QStringLiteral("tallyo_service.php:791"))
             || containsAfterStart(lower, QStringLiteral("tallyo_service.php:789")))
        result = sso;
    else if (text.trimmed() == QLatin1String("title=\"Site Unavailable\""))
        result = noReplyMessage();
    else if (containsAfterStart(text, QStringLiteral("tallyo_service.php:822")))
        result = QStringLiteral(
            "The key entered does not match the shared key on the LMS. Please check your entry and try again.");
    else if (containsAfterStart(text, QStringLiteral("tallyo_service.php:289")))
        result = QStringLiteral("The login credentials entered are not valid. Please check your entries and try again.");
    else if (containsAfterStart(text, QStringLiteral("SSL_REQUIRED")))
        result = QStringLiteral("The server you have specified requires SSL encryption. Please update the URL to use "
                                "https or specify a different server.");
    else if (text.startsWith(QLatin1String("403")))
        result = QStringLiteral(
            "The login credentials you entered were not recognized. Please check your entries and try again.");
    // Logs both the raw reply and the message returned for it.
    TYO7_DEBUG() << "processResponse" << text << "->" << result;
    return result;
}
