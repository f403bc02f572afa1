#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class GradebookWindow;
class MultipleClickersWarning;
class MyExcelReport;
class MyHtmlReport;
class MyReport;
class Progress;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;
class TallyoSettings;
class TallyoVariables;

// The form of the Report Settings dialog.
class Ui_Reports
{
    Q_DECLARE_TR_FUNCTIONS(Reports)

public:
    QVBoxLayout *verticalLayout_4 = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *reportLabel = nullptr;
    QCheckBox *overallSummary = nullptr;
    QCheckBox *sessionSummary = nullptr;
    QCheckBox *studentSummary = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label = nullptr;
    QCheckBox *studentName = nullptr;
    QCheckBox *studentID = nullptr;
    QCheckBox *clickerID = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *label_3 = nullptr;
    QRadioButton *excelRadioButton = nullptr;
    QRadioButton *htmlRadioButton = nullptr;
    QButtonGroup *formatButtonGroup = nullptr;
    QFrame *line = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *selectAll = nullptr;
    QPushButton *unselectAll = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The gradebook's Report Settings dialog: which reports, which student
// information, Excel or HTML. "Next" runs the report run: data files, the
// reports made from them, the data archived, one report opened.
class Reports final : public QDialog
{
    Q_OBJECT
public:
    // The record of one session report made in a run.
    struct ExportedReportFileNames
    {
        int sessionIndex = 0;
        QString reportFileName; // the session report's file name, no folder
        QString xmlFileName;    // the session's data file name, no folder
    };

    static const QString xmlFileNamePfxOverallSumary;
    static const QString xmlFileNamePfxSessionSummary;
    static const QString xmlFileNamePfxStudentSummary;
    static const QString xmlFileArchiveFolderName;

    Reports(TallyoSettings *settings, TallyoVariables *variables, MultipleClickersWarning *warning,
            GradebookWindow *window);
    ~Reports() override;

    void setDefaultSettingsOnOpeningUI();

    // The steps of the run, in the order it takes them.
    int helper_GetSessionFromUser(QList<int> &sessions);
    QString helper_GetStudentLabels() const;
    QString createAndSetReportPath();
    int createSessionSummaryExcelReport(const QStringList &entries, const QString &destination);
    int createSessionSummaryHtmlReport(const QStringList &entries, const QString &destination);
    int createStudentSummaryExcelReport(const QStringList &names, const QString &destination);
    int createStudentSummaryHtmlReport(const QStringList &names, const QString &destination);
    int createOverallSummaryExcelReport(const QString &destination, const QString &dataFile);
    int createOverallSummaryHtmlReport(const QString &destination, const QString &dataFile);
    int callCreateExcelReport(QString reportName, QString destination, QString dataFile, QString outputFile,
                              QString baseName);
    int callCreateHtmlReport(QString reportName, QString destination, QString dataFile, QString outputFile,
                             QString baseName);
    QString SelectFiles(QString folder, int format);
    void removeOldXmlFiles();

    // The groups value and the progress maximum of the current choices.
    int studentGroups() const;
    int progressMaximum(int groups);

    Ui_Reports *form() const { return m_ui; }
    Progress *progress() const { return m_progress; }
    const QList<ExportedReportFileNames> &sessionReportFileLogs() const { return m_sessionReportFiles; }
    // The report files the last run made, and those it could not make.
    QStringList madeReports() const { return m_madeReports; }
    QStringList failedReports() const { return m_failedReports; }
    QString destinationFolder() const { return m_destinationFolder; }
    int lastProgressMaximum() const { return m_lastProgressMaximum; }

    // Tests fix the clock of the data builders and of the archive names.
    void setCurrentDateTime(const QDateTime &now) { m_fixedNow = now; }

public slots:
    void displayReportsWindow();
    void reportFormatChanged(int id);
    void selectAllButtonClicked();
    void unselectAllButtonClicked();
    void okButtonClicked();
    void cancelButtonClicked();
    void studentInfoCheckBoxClicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitLabels();
    void relabelNext();
    void saveChoices();
    void applyChoicesToBoxes();
    bool choiceIncomplete() const;
    bool stopped() const;
    void runSessionStep(const QList<int> &sessions, bool html, int maximum, int groups, int &result,
                        bool &ended);
    void runStudentStep(bool html, int maximum, int groups, bool &started, int &result);
    void runOverallStep(bool html, int maximum, bool &started, int &result);
    // One report a session entry ("base|index") or a student data file name;
    // every result is kept (noteResult); the result is 0 when every report
    // was made, otherwise the first failure's code.
    int createSessionSummaryReports(MyReport *maker, const QString &reportName, const QString &extension,
                                    const QStringList &entries, const QString &destination);
    int createStudentSummaryReports(MyReport *maker, const QString &reportName, const QString &extension,
                                    const QStringList &names, const QString &destination);
    // The overall report through one maker; a failure the stop did not cause
    // is logged and shown in the maker error box titled errorTitle, its
    // detail naming makerCall.
    int callCreateReport(MyReport *maker, const QString &makerCall, const QString &errorTitle,
                         const QString &reportName, const QString &destination, const QString &dataFile,
                         const QString &outputFile, const QString &baseName);
    // Keeps what a maker call made or why it could not.
    void noteResult(MyReport *maker, const QString &reportFile, int result);
    // One box naming every report the run could not make, with the reason.
    void showFailedReports(bool html);
    void offerReport(int format);
    void showMakerError(const QString &title, const QString &detail);
    QDateTime now() const;

    Ui_Reports *m_ui = nullptr;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    MultipleClickersWarning *m_warning;
    GradebookWindow *m_window;
    Progress *m_progress = nullptr;
    MyExcelReport *m_excelReport = nullptr;
    MyHtmlReport *m_htmlReport = nullptr;
    QString m_courseFolder;
    QString m_destinationFolder;
    bool m_studentName = false;
    bool m_studentId = false;
    bool m_clickerId = false;
    bool m_overallSummary = false;
    bool m_sessionSummary = false;
    bool m_studentSummary = false;
    QList<ExportedReportFileNames> m_sessionReportFiles;
    QStringList m_madeReports;
    QStringList m_failedReports;   // file name, a line feed, the reason
    bool m_overallFailed = false;
    QDateTime m_fixedNow;
    int m_lastProgressMaximum = 0;
};
