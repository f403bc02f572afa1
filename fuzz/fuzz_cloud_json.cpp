// Replies of the cloud service as the cloud base and the account pages read
// them: course objects, the institution search, the sign-in reply and the
// service's error member.
#include "fuzzsupport.h"

#include "cloud/account/instructoraccount.h"
#include "cloud/account/nimboconfigmanager.h"
#include "cloud/account/nimbocoursesettingdetails.h"
#include "cloud/base/tallyonimbobase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QUuid>

namespace {

// The account pages' reader of the service's error member.
struct ServiceErrorReader : InstructorAccount
{
    using InstructorAccount::readServiceError;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();

    (void)TallyoNimboBase::readCourseObject(object, true);
    (void)TallyoNimboBase::readCourseObject(object, false);
    for (const QJsonValue &course : object.value(QStringLiteral("courses")).toArray())
        (void)TallyoNimboBase::readCourseObject(course.toObject(), false);

    QMap<QString, QUuid> institutions;
    (void)NimboCourseSettingDetails::helperGetInstitutionsFromJson(institutions, object);

    int code = 0;
    QString description;
    (void)ServiceErrorReader::readServiceError(text, code, description);

    static NimboConfigManager *accounts = new NimboConfigManager;
    (void)accounts->getConvertInfoToMAP(text, QStringLiteral("Secret 1"));
    return 0;
}
