// Self-paced answer keys: the older text key (.spp) converted on opening,
// and the SQLite key the self-paced screens open and score from.
#include "fuzzsupport.h"

#include "selfpaced/correctpoints.h"
#include "selfpaced/dbconnection.h"
#include "selfpaced/sqltablemodel.h"

#include <QMap>

namespace {

void openKey(const QString &path)
{
    {
        dbConnection db(path, true);
        // The connection owns the model.
        (void)db.getSppTable()->rowCount();
    }
    QMap<int, CorrectPoints> map;
    (void)dbConnection::getAnswerKeyMap(path, true, map);
    dbConnection::removeOpenConnections();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzSupport::Split input = FuzzSupport::split(data, size, 2);
    FuzzSupport::remove(QStringLiteral("keys"));
    const QString name = input.choice == 0 ? QStringLiteral("keys/quiz.spp") : QStringLiteral("keys/quiz.db");
    openKey(FuzzSupport::writeFile(name, input.rest));
    return 0;
}
