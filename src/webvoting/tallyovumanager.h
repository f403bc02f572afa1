#pragma once

#include "core/ivumanager.h"
#include "webvoting/webvotingconnection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>

class Controller;
class TallyoSettings;
class TallyoVuPage;
class TallyoVuSettings;
class WebConfigManager;

// The instructor's web-voting account as the application knows it, and the
// answer to "is web voting enabled for the current course?": true while the
// configuration file can be opened and the service last listed the current
// course. Changed on the main thread; the encoded account is also read by the
// vote-collecting thread.
class TallyoVuManager final : public QObject, public IVuManager
{
    Q_OBJECT
public:
    // The WebConfigManager argument is not used: the manager makes its own.
    TallyoVuManager(TallyoSettings *settings, WebConfigManager *unused = nullptr, QObject *parent = nullptr);
    ~TallyoVuManager() override;

    void injectController(Controller *controller) override;
    // Runs the registration dialog over the page; true when it was submitted.
    bool showSettings(TallyoVuPage *page);

    bool getClickerVuEnabled() const override;
    void getClickerVuInfoInstr(QString &first, QString &middle, QString &last) const;
    void getClickerVuInfoInstr(QString &email, QString &password, QString &first, QString &middle,
                               QString &last) const;
    void getClickerVuInfoSchool(QString &zip, QString &schoolName) const;

    void loadData() override;
    void loadDataForOneCourse() override;
    bool registerCourse(const QString &email, const QString &password, const QString &first, const QString &middle,
                        const QString &last, const QString &zip, const QString &schoolName);
    bool deleteCourse(const QString &courseName) override;
    bool renameCourse(const QString &oldName, const QString &newName);
    QStringList getCoursesList();
    QStringList getUnivList(const QString &zip, TallyoVuSettings *dialog);
    bool getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId, QString &lastName,
                                      QString &firstName, QString &middleName, TallyoVuSettings *dialog);
    bool getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                      const QString &lastName, const QString &firstName, const QString &middleName,
                                      TallyoVuSettings *dialog);
    // Writes the account to the configuration file; false when that failed.
    bool storeUserInfo(const QString &email, const QString &password);
    // The stored account, still Base64, copied out under a lock: safe from
    // the vote-collecting thread.
    void getEncodedUserInfo(std::string &email, std::string &password) const;

    // How the back end reaches the service: the file's wsHost and service
    // account, or the built-in ones.
    WebVotingConnection serviceConnection() const;
    WebConfigManager *webConfigManager() const { return m_webConfigManager.get(); }

signals:
    // The answer of getClickerVuEnabled() may have changed: the course's
    // state on the service or the stored account changed.
    void clickerVuEnabledChanged();

private:
    void load(bool oneCourse);
    void setCourseEnabled(bool enabled);

    TallyoSettings *m_settings;
    std::unique_ptr<WebConfigManager> m_webConfigManager;
    Controller *m_controller = nullptr;
    QString m_email;
    QString m_password;
    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    QString m_schoolZip;
    QString m_schoolName;
    std::atomic<bool> m_courseEnabled{false};
};
