/*
 * Declares the dialog that fills in and saves the current course's record on the cloud service,
 * either creating it (eCreate) or editing it (eUpdate). NimboPollingPage opens it modally after
 * sign-in, account creation or a password check, and reads m_courseSaved once exec() returns; it
 * refreshes its page only when that is true. Institution text typed by the user is matched against
 * m_institutions, which maps names to cloud ids. The seven-entry per-day arrays are kept in step
 * by index.
 */
#pragma once

#include "core/webservercourse.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QUuid>

#include <array>

class QAbstractButton;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QCompleter;
class QDateEdit;
class QDialogButtonBox;
class QJsonObject;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
class QTimer;
class TallyoNimboManager;
class TallyoSettings;

// Creates or edits the current course's record on the cloud service. A
// successful save stores the course's cloud id in the course settings and
// saves them; m_courseSaved tells the opener.
class NimboCourseSettingDetails final : public QDialog
{
    Q_OBJECT
public:
    enum eCrudMode { eCreate = 1, eUpdate = 3 };
    enum eCompleterModel { eModelFromNimbo = 34, eModelFromFile = 3 };

    static QString CouldNotConnectToNimboInlineMessage();
    static QString InstitutionNotFoundMessage();
    static const QString SelectADisciplineDefaultSetting;

    NimboCourseSettingDetails(TallyoSettings *settings, TallyoNimboManager *manager, eCrudMode mode,
                              QWidget *parent = nullptr);
    ~NimboCourseSettingDetails() override;

    // Stays false until a save succeeds. NimboPollingPage reads it after exec(), and for eCreate
    // it also marks the settings updated only when this is true.
    bool m_courseSaved = false;

    const WebServerCourse &course() const { return m_course; }
    bool allRequiredTextsFilled() const;
    static int helperGetInstitutionsFromJson(QMap<QString, QUuid> &map, const QJsonObject &reply);
    QUuid helperLookupInstitutionId(QString &text) const;

public slots:
    void dayClicked(bool checked);
    void saveClicked();
    void changeModel(eCompleterModel model, QString searchKey);
    void changeMode(int index);
    void changeCase(int caseSensitive);
    void institutionTextChanged(QString text);
    void courseDisciplineTextChanged(const QString &text);
    void courseNameTextChanged(const QString &text);
    void timerCallback();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();
    void helperSetDefaultTimes();
    void setTimeControlDefaults();
    void setCourseDefaults();
    void loadProfile();
    bool loadCourse();
    void setForm();
    void setMeetingTimes();
    void resetMeetingTimes();
    void setInstitution();
    void setCourseDiscipline();
    void helperSetRadioShowScreenShots();
    void setCourseFromFormData();
    void getInstitutionsFromNimbo(const QString &text);
    QAbstractItemModel *modelFromNimbo(const QString &text);
    QAbstractItemModel *modelFromFile(const QString &fileName);
    void searchIfNew(const QString &text);
    void showWarning(const QString &message);
    void updateSaveButton();

    TallyoSettings *m_settings;
    TallyoNimboManager *m_nimboManager;
    QTimer *m_timer;
    QCompleter *m_completer;
    eCrudMode m_crudMode;
    QString m_lastInstitutionText;
    QAbstractButton *m_saveButton = nullptr;
    WebServerCourse m_course;
    // Keyed by institution text and holding cloud ids. helperGetInstitutionsFromJson fills a map
    // of this shape, and helperLookupInstitutionId returns a QUuid for a text.
    QMap<QString, QUuid> m_institutions;
    // One entry per weekday slot, parallel by index to m_dayBoxes, m_timeEdits and m_dayDates; the
    // braces start every entry at zero.
    std::array<qint64, 7> m_defaultMeetingTimes{};
    std::array<qint64, 2> m_defaultStartEndDate{};
    bool m_loadFailed = false;

    QLabel *m_heading = nullptr;
    QLineEdit *m_institutionEdit = nullptr;
    QLabel *m_cannotFindLabel = nullptr;
    QComboBox *m_disciplineBox = nullptr;
    QLineEdit *m_courseEdit = nullptr;
    QDateEdit *m_startDateEdit = nullptr;
    QDateEdit *m_endDateEdit = nullptr;
    QRadioButton *m_pollingStarts = nullptr;
    QRadioButton *m_pollingEnds = nullptr;
    QRadioButton *m_notAllowed = nullptr;
    QLineEdit *m_courseIdEdit = nullptr;
    QLineEdit *m_termEdit = nullptr;
    // Index i of m_dayBoxes, m_timeEdits and m_dayDates all describe the same day, so code that
    // walks one of these arrays must use the same index in the others.
    std::array<QCheckBox *, 7> m_dayBoxes{};
    std::array<QTimeEdit *, 7> m_timeEdits{};
    // The date each day's meeting time falls on; the edit shows only its time.
    std::array<QDate, 7> m_dayDates{};
    QLabel *m_warningMessage = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QList<QLabel *> m_captions;
};
