/*
 * Checks a remote ID: it must decode to exactly four bytes, and the fourth byte must equal the XOR
 * of the first three.
 */
#include "gradebook/clickerids/tallyoremoteidvalidator.h"

#include "platform/loghandlers.h"

#include <QByteArray>

bool tallyoRemoteIDValidator::checkSum(const QString &id)
{
    const QByteArray bytes = QByteArray::fromHex(id.toLatin1());
    if (bytes.size() != 4) {
        TYO7_DEBUG() << "data size is not correct and unexpected " << bytes.size();
        return false;
    }
    const auto byte = [&bytes](int i) { return quint8(bytes.at(i)); };
    // "01020300" passes: 0x01 ^ 0x02 = 0x03, and 0x03 ^ 0x03 = 0x00, which equals the last byte.
    return quint8(byte(0) ^ byte(1) ^ byte(2)) == byte(3);
}
