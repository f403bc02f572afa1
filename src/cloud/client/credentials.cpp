/*
 * Keeps the account record, which owns one exchange, made in the constructor and deleted in the
 * destructor, that carries every account request. Login and account creation both pass through
 * signIn, which sends an unsigned PUT, waits, and then either stores the user id and security key
 * read from the reply or clears both. A successful sign-in then fetches the discipline list signed
 * with the new keys and caches it. requestServerResponse sends a bare HEAD only to judge whether
 * the service can be reached.
 */
#include "cloud/client/credentials.h"

#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/serverpath.h"
#include "cloud/client/type.h"
#include "platform/loghandlers.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUrl>

// JSON keys of the request bodies; UserId and SecKey are also the reply members signIn reads the
// keys from.
const QString Credentials::FirstName = QStringLiteral("firstName");
const QString Credentials::LastName = QStringLiteral("lastName");
const QString Credentials::Email = QStringLiteral("email");
const QString Credentials::Password = QStringLiteral("password");
const QString Credentials::InstitutionId = QStringLiteral("institutionId");
const QString Credentials::Discipline = QStringLiteral("discipline");
const QString Credentials::InstructorRemote = QStringLiteral("instructorRemote");
const QString Credentials::UserId = QStringLiteral("userid");
const QString Credentials::SecKey = QStringLiteral("seckey");
// Text looked for in an error string to tell that the service did answer.
const QString Credentials::ServerReplied = QStringLiteral("server replied");
const QString Credentials::AccountPath = QStringLiteral("/account/");
const QString Credentials::GetCredentialsPath = QStringLiteral("/account/create");
const QString Credentials::CreateNewAccountPath = QStringLiteral("/account/create/facilitator");
const QString Credentials::LoginPath = QStringLiteral("/account/login");
const QString Credentials::ResetAccountPath = QStringLiteral("/account/password/reset");
const QString Credentials::DisciplineList = QStringLiteral("disciplineList");
const QString Credentials::CourseGetDisciplines = QStringLiteral("/course/disciplines");

namespace {
// Text that is not a JSON object, such as an empty reply or an array, gives an empty object, so
// every later lookup reads an undefined value.
QJsonObject replyObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}
} // namespace

Credentials::Credentials(QObject *parent)
    : QObject(parent)
    , m_asynchHttpReq(new AsynchHttpRequest)
{
}

Credentials::~Credentials()
{
    delete m_asynchHttpReq;
}

// The copy gets a fresh exchange from the constructor and an empty discipline cache; only names,
// e-mail and keys carry over.
Credentials *Credentials::clone() const
{
    auto *copy = new Credentials;
    copy->m_firstName = m_firstName;
    copy->m_lastName = m_lastName;
    copy->m_email = m_email;
    copy->m_userId = m_userId;
    copy->m_secKey = m_secKey;
    return copy;
}

Credentials *Credentials::createDummy()
{
    auto *dummy = new Credentials;
    dummy->m_firstName = QStringLiteral("First");
    dummy->m_lastName = QStringLiteral("Last");
    dummy->m_email = QStringLiteral("instructor@example.com");
    return dummy;
}

// Only 36-character (plain) or 38-character (braced) text is parsed. A missing member reads as ""
// of length 0 and gives a null UUID, as does text of the right length that QUuid cannot parse.
QUuid Credentials::uuidMember(const QJsonObject &object, const QString &key)
{
    const QString text = object.value(key).toString();
    if (text.size() != 36 && text.size() != 38)
        return QUuid();
    return QUuid(text);
}

QString Credentials::signIn(const QString &url, const QJsonObject &body, bool jsonContentType,
                            IDelayAnimation *animation, Callback *callback, ErrResp &err)
{
    // The wait for the reply lets the user go on (a nested event loop), so
    // requests made meanwhile keep the keys of whoever is signed in; they
    // change only once this attempt's reply decides.
    QNetworkRequest request{QUrl(url)};
    if (jsonContentType)
        request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
    const Type type;
    // Credentials are nullptr, so the attempt goes out unsigned whatever keys are held.
    const QString result =
        m_asynchHttpReq->httpPutRequest(request, nullptr, &body, callback, type, animation, false, err, false, nullptr);
    const QJsonObject reply = replyObject(result);
    const QUuid userId = uuidMember(reply, UserId);
    const QUuid secKey = uuidMember(reply, SecKey);
    // A transport error or a reply lacking either key counts as failure, so a reply with only a
    // user id does not half sign the account in.
    if (err.bErr || userId.isNull() || secKey.isNull()) {
        // Whoever was signed in before is signed out by a failed attempt,
        // so no later request goes signed as an earlier account.
        m_userId = QUuid();
        m_secKey = QUuid();
        TYO7_DEBUG() << "sign-in did not succeed";
        return result;
    }
    m_userId = userId;
    m_secKey = secKey;
    // The discipline fetch gets its own ErrResp, so its failure cannot turn a successful sign-in
    // into an error for the caller; it is signed by this account, which now holds the new keys.
    ErrResp ignored;
    requestCourseDisciplines(QString(), QString(), animation, callback, ignored);
    return result;
}

QString Credentials::requestLogin(QString email, QString password, IDelayAnimation *animation, Callback *callback,
                                  ErrResp &err)
{
    const QJsonObject body{{Email, email}, {Password, password}};
    // Login goes to the plain base without the JSON content-type header, unlike account creation.
    return signIn(ServerPath::GET_HTTP_BASE() + LoginPath, body, false, animation, callback, err);
}

QString Credentials::requestAccountCreation(QString institutionId, QString discipline, QString firstName,
                                            QString lastName, QString email, QString password,
                                            IDelayAnimation *animation, Callback *callback, ErrResp &err)
{
    QJsonObject body{{FirstName, firstName},
                     {LastName, lastName},
                     {Email, email},
                     {Password, password},
                     {InstitutionId, institutionId}};
    // An empty discipline leaves the key out of the body rather than sending an empty string.
    if (!discipline.isEmpty())
        body.insert(Discipline, discipline);
    return signIn(ServerPath::GET_HTTP_BASE_V3() + CreateNewAccountPath, body, true, animation, callback, err);
}

QJsonArray Credentials::requestCourseDisciplines(QString, QString, IDelayAnimation *animation, Callback *callback,
                                                 ErrResp &err)
{
    // A request is made only while the cache is empty: once a non-empty list is held it is
    // returned as is, even after another account signs in.
    if (!m_disciplines.isEmpty())
        return m_disciplines;
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE() + CourseGetDisciplines)};
    const QJsonObject body;
    const Type type;
    const QString result =
        m_asynchHttpReq->httpGetRequest(request, this, &body, callback, type, animation, false, err, false, nullptr);
    const QJsonObject reply = replyObject(result);
    const QJsonValue list = reply.value(DisciplineList);
    // A reply without disciplineList, or with null there, keeps whatever was cached; an empty
    // array is stored and leaves the next call to ask again.
    if (!list.isUndefined() && !list.isNull())
        m_disciplines = list.toArray();
    return m_disciplines;
}

QString Credentials::requestKeepConnectionAlive(QString email, QString password, IDelayAnimation *, Callback *,
                                                ErrResp &)
{
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE() + LoginPath)};
    const QJsonObject body{{Email, email}, {Password, password}};
    const Type type;
    Q_UNUSED(request)
    Q_UNUSED(body)
    return QString();
}

bool Credentials::requestServerResponse(QString, QString, IDelayAnimation *animation, Callback *callback,
                                        ErrResp &err)
{
    const QNetworkRequest request{QUrl(ServerPath::GET_HTTP_BASE())};
    // A HEAD carries no body: the sign-in details never leave the computer here.
    const QJsonObject body;
    const Type type;
    // The HEAD goes unsigned, and only err is read afterwards; the reply text is dropped.
    m_asynchHttpReq->httpHeadRequest(request, nullptr, &body, callback, type, animation, false, err);
    // Any HTTP answer, a success as much as an error status, means the
    // service is there; only no connection or a time-out means it is not.
    if (!err.bErr)
        return true;
    // These are QNetworkReply's content-error and server-error ranges, which arise only once an
    // HTTP status came back; connection, proxy and time-out errors lie outside both.
    const bool contentError = err.errCode >= QNetworkReply::ContentAccessDenied
                              && err.errCode <= QNetworkReply::UnknownContentError;
    const bool serverError = err.errCode >= QNetworkReply::InternalServerError
                             && err.errCode <= QNetworkReply::UnknownServerError;
    return err.errStr.contains(ServerReplied) || contentError || serverError;
}

QString Credentials::requestResetPassword(QString email, IDelayAnimation *, Callback *)
{
    const QJsonObject body{{Email, email}};
    Q_UNUSED(body)
    return QString();
}

QString Credentials::requestAccountUpdate(Credentials &account, QString password, IDelayAnimation *, Callback *)
{
    const QJsonObject body{{FirstName, account.getFirstName()},
                           {LastName, account.getLastName()},
                           {Email, account.getEmail()},
                           {Password, password}};
    Q_UNUSED(body)
    return QString();
}

QString Credentials::requestNewCredentialsFromExisting(const Credentials &, IDelayAnimation *, Callback *)
{
    return QString();
}

QString Credentials::requestNewCredentialsAsync(IDelayAnimation *, Callback *)
{
    return QString();
}
