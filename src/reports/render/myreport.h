#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class Progress;

// The abstract report maker: the process-wide application values and
// last-error record, reading the report definition file and dispatching its
// lines to the maker's operations.
class MyReport : public QObject
{
    Q_OBJECT
public:
    explicit MyReport(QObject *parent = nullptr);
    ~MyReport() override;

    // Stores the last error code in *code and returns the accumulated text.
    virtual QString getLastError(int *code);
    virtual int stepsRequiredToCreateReport(QString reportName, QString destination,
                                            QString dataXml, QString unused, Progress *progress) = 0;
    // Makes one report; 0 on success, a negative code otherwise.
    virtual int createReport(QString reportName, QString destination, QString dataXml,
                             QString outputFile, QString baseName, Progress *progress) = 0;
    virtual void resetLastError();
    virtual void performSteps(QList<QString> &lines, QString baseName, Progress *progress);
    virtual void processDefs(QList<QString> lines, QString baseName, Progress *progress);
    // The trimmed lines of the definition file that are neither empty nor
    // comments; an empty list when the file cannot be read.
    virtual QList<QString> readReportDef(QString path);
    virtual void copyPath(QString src, QString dst);
    virtual void copyFiles(QString);
    virtual int setupWorkingArea(QString reportName) = 0;
    virtual int createReportDefinitionFile(Progress *progress) = 0;
    virtual void processDefault(QString line, QString baseName, Progress *progress) = 0;
    virtual int processCOPY_CMD(QString line, Progress *progress) = 0;
    virtual void zipFolder(QString outputFile) = 0;
    virtual void moveFolder(QString, QString) = 0;
    virtual void processNumberOfQuestions(QString line, QString baseName, Progress *progress) = 0;

    static QMap<QString, QString> ApplicationValues();
    // Moves a file or a directory tree; emptied source folders stay.
    static bool renameRecursively(const QString &src, const QString &dst);
    // A relative application path ("./Resources/Excel") inside the working folder.
    static QString resolve(const QString &path);
    // Appends a line to the error text and records its code.
    static void appendError(int code, const QString &text);

    // The application values; besides ApplicationValues() a run keeps
    // "DataXmlPath" and "ReportDestination" here, and the report run sets
    // "ImagesPath", the current course's "Images" folder: pictures are copied
    // into a workbook only from inside it.
    static QMap<QString, QString> App;
    static int gErrorNo;
    static QString gErrorMsg;
};
