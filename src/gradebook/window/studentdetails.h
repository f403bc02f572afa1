/*
 * Declares the student details dialog. It works on its own StudentInfo copy and reports back
 * through two public flags that the caller reads after the dialog closes.
 */
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class IAddClickerIDDialogs;
class QLabel;
class QListWidget;
class QPushButton;
class RemoteIDFileHandler;
class TallyoSettings;
class clsLectures;

// The student's record and registered remote IDs. Additions and removals
// are held until Save; deleting the student from an application-kept roster
// is written at once.
class StudentDetails final : public QDialog
{
    Q_OBJECT
public:
    struct StudentInfo
    {
        QString studentID;
        QString firstName;
        QString lastName;
        QString extra;
        QString email;
    };

    StudentDetails(TallyoSettings *settings, clsLectures *lectures, StudentInfo student,
                   RemoteIDFileHandler *registry, QWidget *parent, IAddClickerIDDialogs *addDialogs = nullptr);
    ~StudentDetails() override;

    bool ifClickerIDAssingedToStudent(const QString &id) const;
    void addClickerIdToListWidget(const QString &id);

    // Set by Save when at least one queued remote change was written to the registry.
    bool registrationChanged = false;
    // Set when the student was deleted from the roster; the dialog has then been rejected.
    bool studentDeleted = false;

    QListWidget *idList() const { return m_list; }
    // Pending changes; Save empties both.
    QStringList addedIds() const { return m_addedIds; }
    QStringList removedIds() const { return m_removedIds; }

public slots:
    void addTallyoID();
    void removeRegisteredTallyoID();
    void deleteStudent();
    void saveButtonClicked();

private:
    void buildForm();
    void retranslateUi();
    QString studentKey() const;

    TallyoSettings *m_settings;
    clsLectures *m_lectures;
    StudentInfo m_student;
    RemoteIDFileHandler *m_registry;
    // May be null, and Add is then disabled.
    IAddClickerIDDialogs *m_addDialogs;
    QStringList m_addedIds;
    QStringList m_removedIds;
    QLabel *m_idValue = nullptr;
    QLabel *m_firstValue = nullptr;
    QLabel *m_lastValue = nullptr;
    QLabel *m_emailValue = nullptr;
    // Captions for the four value rows, then the heading of the remote ID list.
    QLabel *m_captions[5] = {};
    QListWidget *m_list = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
