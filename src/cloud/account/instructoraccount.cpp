/*
 * Implements the shared account logic: the institution search, the completer models and the
 * password rule. A search asks the manager for institutions and rebuilds m_institutions, a map
 * from name to QUuid, from the reply's "institutions" array. Completer models are built from those
 * names or from a word file. A typed name is then matched against the map case-insensitively to
 * get its id. The same four regular-expression tests decide whether a password is secure and which
 * rule indicators show as met.
 */
#include "cloud/account/instructoraccount.h"

#include "cloud/account/tallyonimbomanager.h"
#include "core/errresp.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QStringListModel>

// The completer has no parent; the destructor deletes it.
InstructorAccount::InstructorAccount(TallyoNimboManager *manager)
    : m_manager(manager)
    , m_completer(new QCompleter)
    , m_upperPattern(QStringLiteral("[A-Z]{1,}"), Qt::CaseSensitive)
    , m_lowerPattern(QStringLiteral("[a-z]{1,}"), Qt::CaseSensitive)
    , m_otherPattern(QStringLiteral("[^a-zA-Z]"), Qt::CaseSensitive)
{
}

// The dialogs give the completer to a line edit, which does not own it; the
// completer goes with the account object here so nothing leaks.
InstructorAccount::~InstructorAccount()
{
    delete m_completer;
}

int InstructorAccount::getInstitutionsFromNimbo(const QString &text, ErrResp &err)
{
    QJsonObject reply;
    // A page built without the cloud manager cannot search: the caller sees
    // the same outcome as an unreachable service.
    if (!m_manager) {
        err.bErr = true;
        m_institutions.clear();
        return 0;
    }
    m_manager->searchInstitutions(reply, text, err);
    TYO7_DEBUG() << "XXXnimbocoursesettingsdetals institutions = "
                 << reply.value(QStringLiteral("institutions")).toArray().size();
    // The count comes from the reply's array, not from the map: two entries with the same name
    // collapse to one map key, so the map can be smaller.
    return helperGetInstitutionsFromJson(m_institutions, reply);
}

int InstructorAccount::helperGetInstitutionsFromJson(QMap<QString, QUuid> &map, QJsonObject reply)
{
    // Cleared first, so a reply without an "institutions" array leaves an empty map and yields 0.
    map.clear();
    const QJsonValue list = reply.value(QStringLiteral("institutions"));
    if (!list.isArray())
        return 0;
    const QJsonArray array = list.toArray();
    for (const QJsonValue &value : array) {
        // An entry lacking a name or an id still adds a map entry, with an empty name or a null
        // QUuid, since QUuid turns unparsable text into a null id.
        const QJsonObject institution = value.toObject();
        map.insert(institution.value(QStringLiteral("name")).toString(),
                   QUuid(institution.value(QStringLiteral("id")).toString()));
    }
    return array.size();
}

QStringListModel *InstructorAccount::modelFromNimbo(const QString &text, bool &isEmpty, ErrResp &err)
{
    // The count is not used; emptiness is read from the map itself.
    getInstitutionsFromNimbo(text, err);
    isEmpty = m_institutions.isEmpty();
    // The model has no parent, so the caller must own it; InstitutionId parents it to the
    // completer. Names come in QMap key order, which is case-sensitive.
    return new QStringListModel(m_institutions.keys());
}

QAbstractItemModel *InstructorAccount::modelFromFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty model owned by the completer.
    if (!file.open(QIODevice::ReadOnly))
        return new QStringListModel(m_completer);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList entries;
    // Each line is trimmed, which also drops a trailing carriage return, and blank lines are
    // skipped.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            entries << line.trimmed();
    }
    QApplication::restoreOverrideCursor();
    // Only a path containing "countries.txt" gets two columns: the last two characters go to
    // column 1 and the rest, trimmed, to column 0, so "France FR" becomes "France" and "FR".
    if (!path.contains(QLatin1String("countries.txt")))
        return new QStringListModel(entries, m_completer);
    auto *model = new QStandardItemModel(entries.size(), 2, m_completer);
    for (int row = 0; row < entries.size(); ++row) {
        model->setData(model->index(row, 0), entries.at(row).left(entries.at(row).size() - 2).trimmed());
        model->setData(model->index(row, 1), entries.at(row).right(2));
    }
    return model;
}

// Linear scan ignoring case; on a match the argument is rewritten to the stored spelling, so
// "biology dept" becomes "Biology Dept" when that is the key.
QUuid InstructorAccount::helperLookupInstitutionId(QString &name)
{
    for (auto it = m_institutions.constBegin(); it != m_institutions.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            name = it.key();
            return it.value();
        }
    }
    return QUuid();
}

void InstructorAccount::changeMode(int mode)
{
    if (!m_completer)
        return;
    // 0 gives inline completion, 1 a filtered popup and any other value an unfiltered popup.
    m_completer->setCompletionMode(mode == 0   ? QCompleter::InlineCompletion
                                   : mode == 1 ? QCompleter::PopupCompletion
                                               : QCompleter::UnfilteredPopupCompletion);
}

void InstructorAccount::changeCase(int caseSensitive)
{
    if (m_completer)
        m_completer->setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

bool InstructorAccount::isPasswordSecure(const QString &password)
{
    // Needs eight characters plus an upper-case letter, a lower-case letter and a non-letter:
    // "Password" fails for want of a non-letter, "Passw0rd" passes.
    return password.size() >= 8 && m_upperPattern.indexIn(password) >= 0 && m_lowerPattern.indexIn(password) >= 0
           && m_otherPattern.indexIn(password) >= 0;
}

QIcon InstructorAccount::indicatorIcon(bool met)
{
    return QIcon(met ? QStringLiteral(":/resources/Icons/verified_circle.png")
                     : QStringLiteral(":/resources/Icons/unverified_circle.png"));
}

// Uses the same four tests as isPasswordSecure; the two must change together or the indicators and
// the check will disagree.
bool InstructorAccount::showPasswordRules(const QString &password, QToolButton *length, QToolButton *upper,
                                          QToolButton *lower, QToolButton *special) const
{
    const bool lengthMet = password.size() >= 8;
    const bool upperMet = m_upperPattern.indexIn(password) >= 0;
    const bool lowerMet = m_lowerPattern.indexIn(password) >= 0;
    const bool otherMet = m_otherPattern.indexIn(password) >= 0;
    length->setIcon(indicatorIcon(lengthMet));
    upper->setIcon(indicatorIcon(upperMet));
    lower->setIcon(indicatorIcon(lowerMet));
    special->setIcon(indicatorIcon(otherMet));
    // The dynamic property lets a style sheet select indicators by their verified state.
    length->setProperty("verified", lengthMet);
    upper->setProperty("verified", upperMet);
    lower->setProperty("verified", lowerMet);
    special->setProperty("verified", otherMet);
    return lengthMet && upperMet && lowerMet && otherMet;
}

bool InstructorAccount::readServiceError(const QString &reply, int &code, QString &description)
{
    // A reply that is not a JSON object parses to an empty object, which reports no error.
    const QJsonObject object = QJsonDocument::fromJson(reply.toUtf8()).object();
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (error.isUndefined() || error.isNull())
        return false;
    const QJsonObject details = error.toObject();
    const QJsonValue codeValue = details.value(QStringLiteral("code"));
    // An absent code or description leaves the caller's value untouched, so callers reset them
    // first, as InstitutionId::parseResponse does.
    if (!codeValue.isUndefined() && !codeValue.isNull())
        code = codeValue.toInt();
    const QJsonValue descValue = details.value(QStringLiteral("desc"));
    if (!descValue.isUndefined() && !descValue.isNull())
        description = descValue.toString();
    return true;
}

bool InstructorAccount::emailInvalid(QLineEdit *email, QValidator *validator)
{
    QString text = email->text();
    int position = 0;
    return validator->validate(text, position) != QValidator::Acceptable;
}
