#pragma once

#include "reports/render/myreport.h"

// Makes an Excel workbook from one report data file: unpacks the report's
// template archive and skeleton, writes the definition file, runs its lines
// into the workbook tree "outrepaired", packs the tree and delivers it.
class MyExcelReport final : public MyReport
{
    Q_OBJECT
public:
    // Error codes beyond those of the working area and the definition run.
    static constexpr int ErrorPacking = -30;
    static constexpr int ErrorDelivery = -31;

    explicit MyExcelReport(QObject *parent = nullptr);
    ~MyExcelReport() override;

    int stepsRequiredToCreateReport(QString reportName, QString destination, QString dataXml,
                                    QString unused, Progress *progress) override;
    // 0 when the workbook was delivered as destination/outputFile; a negative
    // code (with its text in the last-error record) when nothing was
    // delivered; -1 after a stop, which leaves any existing workbook alone.
    int createReport(QString reportName, QString destination, QString dataXml,
                     QString outputFile, QString baseName, Progress *progress) override;
    int setupWorkingArea(QString reportName) override;
    int createReportDefinitionFile(Progress *progress) override;
    void processDefault(QString line, QString baseName, Progress *progress) override;
    // Copies a picture from the course's "Images" folder into the workbook
    // tree: 0 when copied, -2 when not, -1 without the marker, -3 after a stop.
    int processCOPY_CMD(QString line, Progress *progress) override;
    void zipFolder(QString outputFile) override;
    void moveFolder(QString, QString) override;
    void processNumberOfQuestions(QString line, QString baseName, Progress *progress) override;

    // The report name as the application values know it.
    static QString normaliseReportName(const QString &name);
    // The absolute Excel working folder and the workbook tree inside it.
    static QString workingFolder();
    static QString workbookTree();
    static QString packagePath();

private:
    // Leaves out of every drawing the pictures whose file did not reach the
    // media folder, with their relationships, so the package stays whole.
    static void dropMissingPictures(const QString &tree);
    bool copyTargetAllowed(const QString &target) const;
    bool copySourceAllowed(const QString &source) const;
};
