#pragma once

#include "selfpaced/sqltablemodel.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class Controller;
class CourseModel;
class QCloseEvent;
class QKeyEvent;
class QShowEvent;
class QModelIndex;

class TallyoSettings;
class TallyoVariables;
class dbConnection;
namespace Ui {
class NewAnswerKey;
}

// The modal editor of a self-paced answer key: the number of questions and,
// per question, the correct answer and its points, saved as an SQLite key.
// Nothing reaches the key's file before Save, except that lowering the
// count of an opened key writes it at once (Cancel then restores it).
class NewAnswerKey final : public QDialog
{
    Q_OBJECT
public:
    static const int DefaultNumOfQ;
    static const char *const UpArrowToolTip;
    static const char *const DownArrowToolTip;
    static const char *const EmptyCellErrMsg;
    static const char *const RecordsFailedMsg;
    static const char *const OverwriteFailedMsg;
    static const char *const RenameFailedMsg;

    // An empty fileName starts a new key in the course folder; else the
    // ".sqlite" or ".spp" key in fileName is opened.
    NewAnswerKey(CourseModel *courseModel, Controller *controller, TallyoSettings *settings,
                 TallyoVariables *variables, QString fileName, QWidget *parent = nullptr);
    ~NewAnswerKey() override;

    void initializeModel(int numQuestions);
    // Exchanges the answers and points of two rows; question numbers stay.
    void swap(int rowA, int rowB);
    // Asks where to save; empty when the user cancelled.
    QString getFileName();

    SqlTableModel *model() const { return m_model; }
    dbConnection *connection() const { return m_db; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void numOfQChanged();
    void clickedRowHandler(const QModelIndex &index);
    void upArrowPressed();
    void downArrowPressed();
    void cmdSaveClicked();
    void cmdCancelClicked();

private:
    void appendQuestionRow(int question, double points);
    void fillQuestionGaps();
    void renumberQuestions();
    void setupTable();
    void moveCurrentRow(int offset);
    void showWarning(const QString &text);
    void releaseKey();
    QString coursePath() const;

    Ui::NewAnswerKey *m_ui;
    Controller *m_controller;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    dbConnection *m_db = nullptr;
    QPointer<SqlTableModel> m_model;
    int m_numOfQuestions;
    int m_currentRow = 0;
    QString m_fileName;
    bool m_backupTaken = false;
    bool m_shownBefore = false;
};
