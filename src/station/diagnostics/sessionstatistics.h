#pragma once

#include <QDialog>

class QListWidgetItem;
class TallyoSettings;

namespace Ui {
class SessionStatistics;
}

// Lets the user pick a session of the current course that has a
// received-vote history file and shows its statistics.
class SessionStatistics : public QDialog
{
    Q_OBJECT
public:
    explicit SessionStatistics(QWidget *parent = nullptr);
    ~SessionStatistics() override;

    void setSessionList(QStringList names, TallyoSettings *settings);
    void sessionChanged(const QString &name);
    Ui::SessionStatistics *form() const { return m_ui; }

    // The history file of a session of the settings' current course; empty
    // without settings or course.
    static QString historyFilePath(TallyoSettings *settings, const QString &sessionName);

public slots:
    void sessionChanged(QListWidgetItem *current, QListWidgetItem *previous);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::SessionStatistics *m_ui;
    TallyoSettings *m_settings = nullptr;
};
