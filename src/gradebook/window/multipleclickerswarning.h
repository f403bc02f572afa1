#pragma once

#include "gradebook/model/sessionvoters.h"

#include <QDialog>
#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QStringList>

#include <functional>

class GradebookWindow;
class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QSettings;
class QTableWidget;
class QTableWidgetItem;
class RemoteIDFileHandler;
class TallyoSettings;
class TallyoVariables;

// "Duplicate Clicker Warning": roster students registered to two or more
// remotes of which at least two voted in one session. One instance is
// driven by the state machine (its signals pick the next state); the other,
// with the gradebook window, is a blocking step before exports and reports.
class MultipleClickersWarning final : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool displayWin READ getDisplayWin WRITE setDisplayWin)
    Q_PROPERTY(int showInitiator READ getShowInitiator WRITE setShowInitiator)
    Q_PROPERTY(bool startPolling READ getStartPolling WRITE setStartPolling)
public:
    static constexpr int numOfFixedColumns = 3;
    static constexpr int numOfFixedRows = 0;

    MultipleClickersWarning(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window);
    ~MultipleClickersWarning() override;

    bool isMultipleClickersInSession();
    // Before a step that would count a student's two remotes twice: shows
    // the warning and waits for it when the session has such students,
    // otherwise frees the table. `initiator` names the step.
    void warnBefore(int initiator);
    bool loadTableData();
    bool releaseMemoryResource();
    bool getDisplayWin() const { return m_displayWin; }
    void setDisplayWin(bool value);
    int getShowInitiator() const { return m_showInitiator; }
    void setShowInitiator(int value) { m_showInitiator = value; }
    bool getStartPolling() const { return m_startPolling; }
    void setStartPolling(bool value) { m_startPolling = value; }
    int runEventLoop();
    void quitEventLoop();
    void actionUponHidden();
    QStringList getHeaderLabels() const;
    void updateHorizontalHeader();
    void retranslate();
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_urlOpener = std::move(opener); }

    QTableWidget *table() const { return m_table; }
    QDialogButtonBox *closeButtonBox() const { return m_closeButtonBox; }
    const QStringList &findingStudents() const { return m_findingStudents; }
    const QList<QStringList> &findingIds() const { return m_findingIds; }
    const QList<QStringList> &findingSessions() const { return m_findingSessions; }

signals:
    void on_mainWinShown();
    void on_openGradebook();
    void on_closeGradebook();

public slots:
    void setVisible(bool visible) override;
    void supportTallyoHyperlinkClicked(const QString &link);
    void closeButtonClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslateUi();
    void freeRows();
    QString supportAddress() const;

    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    GradebookWindow *m_window;
    RemoteIDFileHandler *m_registry;
    QList<SessionVoters::Session> m_sessions;
    QMap<QString, QStringList> m_studentRemotes;
    QStringList m_findingStudents;
    QList<QStringList> m_findingIds;
    QList<QStringList> m_findingSessions;
    bool m_placed = false;
    QRect m_lastGeometry;
    QMultiMap<QString, QTableWidgetItem *> m_rows;
    bool m_displayWin = false;
    int m_showInitiator = 0;
    bool m_startPolling = false;
    QEventLoop m_eventLoop;
    std::function<void(const QUrl &)> m_urlOpener;
    QLabel *m_warning = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_hyperlink = nullptr;
    QTableWidget *m_table = nullptr;
    QDialogButtonBox *m_closeButtonBox = nullptr;
};
