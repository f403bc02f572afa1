/*
 * Declares the web-registration matching dialog. Its load and row-text methods are public, so
 * callers can fill the tables without displayWebRegistrationUI.
 */
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;
class TallyoSettings;

// Lets the instructor tie one online registration to a roster student by
// hand. The outcome is left in the public fields.
class WebRegistration final : public QDialog
{
    Q_OBJECT
public:
    WebRegistration(const TallyoSettings *settings, QWidget *parent);
    ~WebRegistration() override;

    void displayWebRegistrationUI(const QString &remoteID, const QString &studentID, const QString &lastName,
                                  const QString &firstName);

    bool loadUnmatchedRegistration(const QString &remoteID, const QString &registration);
    bool loadRoster(const QString &firstName, const QString &lastName);
    bool updateUnmatchedRegistration();

    // The same text is shown in the roster rows and used as the key of rosterStudentIDs.
    static QString rowText(const QString &firstName, const QString &lastName, const QString &studentID);

    QTableWidget *registrationTable() const { return m_registrationTable; }
    QTableWidget *rosterTable() const { return m_rosterTable; }
    QLabel *textLabel() const { return m_text; }

    // Reset to false each time displayWebRegistrationUI runs.
    bool studentMatched = false;
    QString remoteID;
    QString matchedStudentID;
    bool ignoreAll = false;

public slots:
    void acceptButtonClicked();
    void ignoreAllButtonClicked();
    void ignoreButtonClicked();
    void cancelButtonClicked();

private:
    void buildForm();
    static void setUpTable(QTableWidget *table, const QString &header);
    void fillRegistrationTable(bool makeCurrent);
    void clearRoster();

    const TallyoSettings *m_settings;
    QLabel *m_text = nullptr;
    QTableWidget *m_registrationTable = nullptr;
    QTableWidget *m_rosterTable = nullptr;
    QPushButton *m_acceptButton = nullptr;
    QPushButton *m_ignoreAllButton = nullptr;
    QPushButton *m_ignoreButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    // Maps roster row text to the student's nickname; filled for every student by loadRoster.
    QMap<QString, QString> rosterStudentIDs;
    // Rows of the yellow table; Accept removes the chosen one and refills the table from this
    // list.
    QStringList unmatchedRegistrations;
    // Each count follows its table's row count after every fill.
    int m_rosterCount = 0;
    int m_registrationCount = 0;
};
