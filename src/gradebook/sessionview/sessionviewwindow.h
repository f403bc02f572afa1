#pragma once

#include "gradebook/sessionview/igradebooksessionview.h"

#include <QColor>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class ActionList;
class Controller;
class CourseModel;
class IDesignStyle;
class IGradebookWindow;
class QGraphicsScene;
class QGraphicsView;
class QListWidgetItem;
class QSettings;
class QTableWidgetItem;
class TallyoSettings;
class TallyoVariables;
class clsLectures;
class clsSession;

// One stored session, question by question: thumbnails on the left, the
// current question's correct answers, significant figures and response
// table on the right. Built once by the gradebook window, re-targeted by
// setSession for each "View" click; every edit goes through clsSession,
// which writes the session file. Shown in turn with the gradebook window,
// which follows visibilitySet.
class SessionViewWindow : public QMainWindow, public IGradebookSessionView
{
    Q_OBJECT
    Q_PROPERTY(bool displayWin READ getDisplayWin WRITE setDisplayWin)
public:
    SessionViewWindow(IGradebookWindow *gradebookWindow, CourseModel *courseModel, Controller *controller,
                      TallyoSettings *settings, QSettings *qtSettings, ActionList *actionList,
                      IDesignStyle *designStyle, TallyoVariables *variables, QWidget *parent = nullptr);
    ~SessionViewWindow() override;

    static const QString numericSignificantFiguresLabelText;
    static const QString shortAnswerSignificantFiguresLabelText;

    void setSession(const QString &courseName, clsLectures *lectures, int sessionIndex) override;
    bool getDisplayWin() const { return displayWin; }
    void setDisplayWin(bool value);

    void setSessionViewWindowTitle(clsSession *s);
    void fillData(clsSession *s);
    // A thumbnail's caption: the question's name, a generated "Question N" in
    // the current language, and the deleted mark.
    static QString thumbnailText(const QString &name, bool deleted);
    void loadQuestionWindowData(clsSession *s);
    void updateQuestionUI();
    QString questionTypeDisplay(unsigned questionIndex);
    void updateWholeUI(clsSession *s);

    // Row builders of the response table.
    QString getRowKey(int row, const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                      const QStringList &order, bool otherRow, bool otherCorrect);
    int getRowBar(int row, const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                  const QStringList &order, bool otherRow, bool otherCorrect);
    QString getRowVotePercent(int row, const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                              const QStringList &order, bool otherRow, bool otherCorrect);
    QString getRowVotes(int row, const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                        const QStringList &order, bool otherRow, bool otherCorrect);
    QString getRowPoints(int row, const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                         const QStringList &order, bool otherRow, bool otherCorrect);

    // Editing steps shared by the slots.
    void updateCheckBoxAndBarGraphUI(QStringList answers);
    void updateCorrectAnswerAndBarGraphUI();
    void updatePointsValueUI(QString key, Qt::CheckState state);
    bool sendCorrectAnswer(int questionNumber, QMap<QString, double> answers);
    bool sendDeleteQuestion(int questionNumber);

    // Read by tests and by the editing flows.
    int currentQuestionIndex() const { return questionIndex; }
    int currentSessionIndex() const { return sessionIndex; }
    clsSession *currentSession() const { return session; }
    const QMap<QString, QVector<QTableWidgetItem *>> &getRowItems() const { return rowItems; }
    const QMap<QString, QPair<QGraphicsScene *, QGraphicsView *>> &getRowBars() const { return rowBars; }
    const QMap<QString, bool> &getRowCorrect() const { return rowCorrect; }

    // The cloud service's question type of a stored question's type code.
    static int cloudQuestionType(const QString &typeCode);
    // The box shown when an edit did not reach the session file: the
    // write-failure box, or why a damaged file is left as it is.
    static void reportFileError(QWidget *parent, clsSession *session);
    static QColor rowColour(int row);
    static QColor correctColour();
    static QColor incorrectColour();
    static QColor neutralColour();

signals:
    // Every show and hide, after the window has changed; a hide has already
    // refreshed the gradebook table.
    void visibilitySet(bool visible);

public slots:
    void setVisible(bool visible) override;
    void prevButtonClicked();
    void nextButtonClicked();
    void questionImageSelectChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void sortChanged(int column, Qt::SortOrder order);
    void itemDoubleClicked(QListWidgetItem *item);
    void viewChartButtonClicked();
    void openSessionSummary();
    void openSessionScoring();
    bool deleteButtonClicked();
    void correctAnswerEdited(const QString &text);
    void itemClicked(QTableWidgetItem *item);
    void itemChanged(QTableWidgetItem *item);
    void significantFigureChanged(int value);
    void actionVideo_TutorialsRequest();
    void actionCustomer_SupportRequest();
    void actionDownloadsRequest();
    void actionTallyo_HelpRequest();
    void actionUser_GuideRequest();
    void retranslate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Form;
    void buildForm();
    void retranslateUi();
    void setUpTable();
    void connectForm();
    void clearRows();
    void buildRows(const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                   const QStringList &order, const QStringList &correctAnswers, bool answerTextSet,
                   bool otherCorrect);
    void buildBar(int row, const QString &key, int width, bool correct, bool answerTextSet);
    void paintBar(const QString &key, const QColor &colour);
    void setCorrectAnswerValidator(const QString &type);
    QString currentType();
    int questionCount() const;
    void selectRow(int row);
    void showFileError();
    // False, after the box and with the question shown as the file holds it,
    // when an edit was not written.
    bool editStored(bool written);
    bool confirm(const QString &title, const QString &text, const QString &acceptText);
    void warn(const QString &title, const QString &text);

    QString getMultipleChoiceRowKey(int row);
    int getMultipleChoiceRowBar(int row, const QMap<QString, QMap<QString, double>> &responses);
    QString getMultipleChoiceRowVotePercent(int row, const QMap<QString, QMap<QString, double>> &responses);
    QString getMultipleChoiceRowVotes(int row, const QMap<QString, QMap<QString, double>> &responses);
    QString getMultipleChoiceRowPoints(int row, const QMap<QString, QMap<QString, double>> &responses);
    QString getGenericRowKey(int row, const QMap<QString, QMap<QString, double>> &responses, const QString &type,
                             const QStringList &order, bool otherRow);
    int getGenericRowBar(int row, const QMap<QString, QMap<QString, double>> &responses, const QStringList &order,
                         bool otherRow);
    QString getGenericRowVotePercent(int row, const QMap<QString, QMap<QString, double>> &responses,
                                     const QStringList &order, bool otherRow);
    QString getGenericRowVotes(int row, const QMap<QString, QMap<QString, double>> &responses,
                               const QStringList &order, bool otherRow);
    QString getGenericRowPoints(int row, const QMap<QString, QMap<QString, double>> &responses,
                                const QStringList &order, bool otherRow, bool otherCorrect);
    static QString genericResponseAt(int row, const QMap<QString, QMap<QString, double>> &responses,
                                     const QStringList &order);

    Form *ui = nullptr;
    IGradebookWindow *gradebookWindow = nullptr;
    QString courseName;
    CourseModel *courseModel = nullptr;
    Controller *controller = nullptr;
    TallyoSettings *settings = nullptr;
    QSettings *qtSettings = nullptr;
    ActionList *actionList = nullptr;
    IDesignStyle *designStyle = nullptr;
    TallyoVariables *variables = nullptr;
    bool displayWin = false;
    clsLectures *lectures = nullptr;
    clsSession *session = nullptr;
    int sessionIndex = -1;
    QMap<QString, QVector<QTableWidgetItem *>> rowItems;
    QMap<QString, QPair<QGraphicsScene *, QGraphicsView *>> rowBars;
    QMap<QString, bool> rowCorrect;
    int questionIndex = 0;
};
