#include "reports/render/myzip.h"

#include "platform/loghandlers.h"

#include <QFileInfo>
#include <QRegExp>
#include <QStringList>

#include <JlCompress.h>
#include <quazip.h>

int MyZip::zipFolder(QString, QString packagePath, QString folder)
{
    TYO7_DEBUG() << "::MyZip::zipFolder(void) \t\t" << __FILE__ << "(" << __LINE__ << ")"
                 << __DATE__ << __TIME__;
    JlCompress::compressDir(packagePath, folder, true);
    const QStringList entries = JlCompress::getFileList(packagePath);
    TYO7_DEBUG() << entries;
    const QRegExp rels(QStringLiteral("^_rels/.rels"), Qt::CaseInsensitive);
    // A failed walk leaves no package; nothing is added to an empty one.
    const QString relsFile = folder + QStringLiteral("/_rels/.rels");
    if (!entries.isEmpty() && entries.indexOf(rels) < 0 && QFileInfo(relsFile).isFile()) {
        QuaZip zip(packagePath);
        if (zip.open(QuaZip::mdAdd)) {
            JlCompress::compressFile(&zip, relsFile,
                                     QStringLiteral("_rels/.rels"));
            zip.close();
        }
    }
    return 123;
}
