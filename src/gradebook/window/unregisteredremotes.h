#pragma once

#include "rollcall/carddata.h"

#include <QDialog>
#include <QList>

#include <functional>

class GradebookWindow;
class QDialogButtonBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class TallyoSettings;
class TallyoVariables;

// "View and Export Unregistered Remote(s)/ Student(s)": the remotes that
// voted but belong to no roster student, and the roster students without a
// registered remote, as the gradebook's last table load left them.
class UnregisteredRemotes final : public QDialog
{
    Q_OBJECT
public:
    UnregisteredRemotes(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window);
    ~UnregisteredRemotes() override;

    void fillData();
    QString getFileName(bool csv);
    // False when the file was not written; the user has been told.
    bool saveDataToFile(const QString &fileName, const QString &text);
    // Picks the export file (caption, proposed path, filter); tests replace it.
    void setFileChooser(std::function<QString(QWidget *, const QString &, const QString &, const QString &)> chooser)
    {
        m_chooser = std::move(chooser);
    }

    QListWidget *clickerList() const { return m_clickerList; }
    QListWidget *studentList() const { return m_studentList; }
    QPushButton *exportTxtButton() const { return m_exportTxt; }
    QPushButton *exportCsvButton() const { return m_exportCsv; }
    QTabWidget *tabWidget() const { return m_tabs; }

public slots:
    int displayStudentsWindow();
    void on_exportToTextFile();
    void on_exportToCsvFile();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void fitTabTitles();

    TallyoSettings *m_settings;
    GradebookWindow *m_window;
    QList<CardData> m_students;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> m_chooser;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_clickersTab = nullptr;
    QWidget *m_studentsTab = nullptr;
    QListWidget *m_clickerList = nullptr;
    QListWidget *m_studentList = nullptr;
    QPushButton *m_exportTxt = nullptr;
    QPushButton *m_exportCsv = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QPushButton *m_exitButton = nullptr;
};
