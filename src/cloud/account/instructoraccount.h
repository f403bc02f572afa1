#pragma once

#include <QMap>
#include <QRegExp>
#include <QString>
#include <QUuid>

class ErrResp;
class QCompleter;
class QJsonObject;
class QStringListModel;
class QAbstractItemModel;
class QIcon;
class QLineEdit;
class QToolButton;
class QValidator;
class TallyoNimboManager;

// What the account dialogs share: the institution search with its name map
// and completer, and the password rule.
class InstructorAccount
{
public:
    enum eCompleterModel { eModelFromNimbo = 34, eModelFromFile = 3 };

    explicit InstructorAccount(TallyoNimboManager *manager);
    virtual ~InstructorAccount();

    virtual int getInstitutionsFromNimbo(const QString &text, ErrResp &err);
    virtual QAbstractItemModel *modelFromFile(const QString &path);
    virtual QStringListModel *modelFromNimbo(const QString &text, bool &isEmpty, ErrResp &err);
    virtual QUuid helperLookupInstitutionId(QString &name);
    virtual int helperGetInstitutionsFromJson(QMap<QString, QUuid> &map, QJsonObject reply);
    virtual void changeMode(int mode);
    virtual void changeCase(int caseSensitive);
    virtual bool isPasswordSecure(const QString &password);

protected:
    static QIcon indicatorIcon(bool met);
    // Marks each password rule's indicator met or not; true when all are met.
    bool showPasswordRules(const QString &password, QToolButton *length, QToolButton *upper, QToolButton *lower,
                           QToolButton *special) const;
    static bool emailInvalid(QLineEdit *email, QValidator *validator);
    // Reads the service's "error" member of a reply; false when it has none.
    // The code and description are set only when the reply carries them.
    static bool readServiceError(const QString &reply, int &code, QString &description);

    TallyoNimboManager *m_manager;
    QCompleter *m_completer;
    QString m_lastSearchText;
    QMap<QString, QUuid> m_institutions;
    QRegExp m_upperPattern;
    QRegExp m_lowerPattern;
    QRegExp m_otherPattern;
};
