#include "export/csvfilehandler.h"

#include "platform/loghandlers.h"

#include <QFile>

CsvFileHandler::CsvFileHandler(QObject *parent)
    : QObject(parent)
{
}

bool CsvFileHandler::readData(const QString &fileName, QMap<int, QStringList> &rows)
{
    TYO7_DEBUG() << "readData" << QStringLiteral("\"%1\"").arg(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    file.close();

    rows.clear();
    QString text = QString::fromUtf8(data.constData(), data.size());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size(); ++i)
        rows.insert(i, lines.at(i).split(QLatin1Char(','), Qt::SkipEmptyParts));
    return true;
}
