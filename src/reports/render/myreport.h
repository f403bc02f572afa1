#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Progress;

// The abstract report maker: the process-wide application values and
// last-error record, reading the report definition file and dispatching its
// lines to the maker's operations.
class MyReport : public QObject
{
    Q_OBJECT
public:
    // Error codes beyond those of the working area and the definition run,
    // shared by both makers.
    static constexpr int ErrorUnpacking = -22;
    static constexpr int ErrorRefusedLine = -32;
    static constexpr int ErrorCopy = -33;
    static constexpr int ErrorMissingOutput = -34;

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

protected:
    // Steps the HTML and Excel makers share; the folders passed in are each
    // maker's own (its templates and its output tree).
    static QString appValue(const char *key);
    static QString resourcesFolder();
    static QStringList splitFields(const QString &line);
    static bool isInside(const QString &path, const QString &folder);
    // A new file name directly or deeper inside folder, not yet taken.
    static bool targetInside(const QString &target, const QString &folder);
    // Keeps the run's values, clears the last error, unpacks the templates
    // and writes the definition file; 0 or the failing step's code.
    int prepareReport(const QString &name, const QString &destination, const QString &dataXml,
                      Progress *progress);
    // Checks the report name and copies its template archive to
    // resourcesFolder()/archiveName; 0, -1, -21 or -20.
    static int copyTemplateArchive(const QString &reportName, const QString &archiveName);
    // Unpacks the template archive copy into templates and remembers its
    // files: the only stylesheets a definition may name. 0 or ErrorUnpacking.
    int unpackTemplates(const QString &archiveCopy, const QString &templates);
    const QStringList &unpackedTemplates() const { return m_templates; }
    // Checks every line before any runs: a line that names a stylesheet other
    // than the unpacked templates, or an output or copy target that resolves
    // outside tree, fails the report (ErrorRefusedLine, with its text in the
    // last-error record). Lines that are merely incomplete are left to their
    // operations, which skip them.
    int refuseUnsafeLines(const QList<QString> &lines, const QString &templates, const QString &output,
                          const QString &tree);
    static int writeDefinitionFile(const QString &templates, Progress *progress);
    static void runDefaultLine(const QString &line, const QString &templates, const QString &output,
                               const QString &params, Progress *progress, bool scratchOutput = false);
    // One stylesheet run a question; the parameter is the question number, or
    // its place in the list when numberByPosition is set. With questionView
    // each run sees only its own question of the data (a QuestionDataView).
    static void runQuestionLines(const QString &line, const QString &templates, const QString &output,
                                 bool numberByPosition, Progress *progress, bool scratchOutput = false,
                                 bool questionView = false);
    // The COPY_CMD line's two parenthesised texts become the source (through
    // sourceOf) and a file below output; allowed vets the pair.
    // A copy that is allowed but cannot be written records ErrorCopy.
    static int runCopyCommand(const QString &line, const QString &output,
                              const std::function<QString(const QString &)> &sourceOf,
                              const std::function<bool(const QString &, const QString &)> &allowed,
                              Progress *progress, bool scratchOutput = false);
    // The two parenthesised texts of a copy line (fewer when it has fewer).
    static QStringList copyTexts(const QString &line);
    // The files a plain or per-question line writes below output, one a run.
    static QStringList lineOutputs(const QString &line, const QString &output);
    // Removes what the lines will write, so that afterwards every file there
    // is one this run made.
    static void clearOutputs(const QList<QString> &lines, const QString &output);
    // A file a line names that is not there after the lines ran was not
    // written (a full disk, a missing folder): 0 or ErrorMissingOutput.
    static int checkOutputs(const QList<QString> &lines, const QString &output);
    // 0 when path is a file; otherwise records it as a part not written.
    static int requireFile(const QString &path);

private:
    // Why a line may not run; empty when it may.
    QString lineRefusal(const QString &line, const QString &templates, const QString &output,
                        const QString &tree) const;
    bool isOwnTemplate(const QString &path) const;

    QStringList m_templates;
};
