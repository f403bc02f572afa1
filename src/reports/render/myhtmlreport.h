#pragma once

#include "reports/render/myreport.h"

// Makes an HTML page set from one report data file: unpacks the report's
// template archive, writes the definition file, runs its lines into
// "outrepaired" (the top page and its "_files" companion folder) and moves
// the finished set into the destination folder.
class MyHtmlReport final : public MyReport
{
    Q_OBJECT
public:
    static constexpr int ErrorDelivery = -31;

    explicit MyHtmlReport(QObject *parent = nullptr);
    ~MyHtmlReport() override;

    int stepsRequiredToCreateReport(QString reportName, QString destination, QString dataXml,
                                    QString unused, Progress *progress) override;
    // 0 when destination/topPage and destination/baseName + "_files" hold the
    // new pages; a negative code (with its text in the last-error record)
    // otherwise. After a stop nothing is delivered, the report already there
    // stays, and the result is -1 without error text.
    int createReport(QString reportName, QString destination, QString dataXml,
                     QString topPage, QString baseName, Progress *progress) override;
    int setupWorkingArea(QString reportName) override;
    int createReportDefinitionFile(Progress *progress) override;
    void processDefault(QString line, QString baseName, Progress *progress) override;
    // 0 when copied, -2 when not, -1 without the marker, -3 after a stop. A
    // bare source name is read from the unpacked archive, any other source
    // only from inside the course's "Images" folder.
    int processCOPY_CMD(QString line, Progress *progress) override;
    void zipFolder(QString outputFile) override;
    // Puts the finished page set in place of the old one in one swap; on a
    // failure the old report stays and the error is recorded (-31).
    void moveFolder(QString topPage, QString baseName) override;
    void processNumberOfQuestions(QString line, QString baseName, Progress *progress) override;

    // The report name as the application values know it.
    static QString normaliseReportName(const QString &name);
    // The absolute HTML working folder and the page set inside it.
    static QString workingFolder();
    static QString pageSetFolder();

private:
    static void removeWorkingFolder();
    bool copySourceAllowed(const QString &source) const;
    bool copyTargetAllowed(const QString &target) const;
    void recordDeliveryFailure(const QString &what);
};
