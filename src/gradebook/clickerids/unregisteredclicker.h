/*
 * Declares the dialog that settles one unregistered remote ID, and the gradebook-window service
 * that opens it. The dialog is given four roster string lists, the session collection and the
 * remote-ID registry. Its two slots do the work, and the caller reads the public flags once the
 * dialog has closed.
 */
#pragma once

#include "gradebook/window/gradebookwindowservices.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class RemoteIDFileHandler;
class TallyoSettings;
class TallyoVuManager;
class clsLectures;

// Assigns one unregistered remote to a roster student (Save) or removes its
// votes from the course's session files (Remove).
class UnregisteredClicker final : public QDialog
{
    Q_OBJECT
public:
    UnregisteredClicker(QString id, QStringList displayNames, QStringList surnames, QStringList firstNames,
                        QStringList studentIDs, TallyoVuManager *vuManager, TallyoSettings *settings,
                        clsLectures *lectures, int unused, RemoteIDFileHandler *registry, QWidget *parent);
    ~UnregisteredClicker() override;

    // Public outcome flags that the caller reads after the dialog closes; both start false.
    bool saved = false;
    bool removed = false;

    // These accessors let a caller drive or inspect the form without going through the slots; each
    // returns null until buildForm has run.
    QComboBox *studentNameList() const { return m_studentNameList; }
    QPushButton *removeButton() const { return m_removeButton; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }
    QLabel *idLabel() const { return m_unregisteredClickerID; }

public slots:
    bool removeClickerID();
    bool saveClickerID();

private:
    void buildForm();

    TallyoVuManager *m_vuManager;
    TallyoSettings *m_settings;
    clsLectures *m_lectures;
    RemoteIDFileHandler *m_registry;
    QString m_id;
    QStringList m_surnames;
    QStringList m_firstNames;
    QStringList m_studentIDs;
    QLabel *m_unregisteredClickerID = nullptr;
    QComboBox *m_studentNameList = nullptr;
    QPushButton *m_removeButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};

// Opens UnregisteredClicker for the gradebook window.
class UnregisteredClickerDialogs final : public IUnregisteredClickerDialogs
{
public:
    UnregisteredClickerResult runUnregisteredClicker(const QString &id, const QStringList &displayNames,
                                                     const QStringList &lastNames, const QStringList &firstNames,
                                                     const QStringList &studentIDs, clsLectures *lectures,
                                                     RemoteIDFileHandler *registry, QWidget *parent) override;
    // The stored pointer stays null until this is called.
    void setSettings(TallyoSettings *settings) { m_settings = settings; }

private:
    TallyoSettings *m_settings = nullptr;
};
