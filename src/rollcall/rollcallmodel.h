#pragma once

#include "rollcall/carddata.h"
#include "votemodel/votetypes.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>

class IVoteEvents;

// The logic of roll call: hands every roster student a code of the letters
// A to E, recognises a code typed on a remote, moves registrations between
// remotes and students, takes "DD" as a request to unregister, and at the
// end rewrites the course's RemoteID.csv.
//
// Key presses arrive on the base's vote thread while set-up, the final write
// and clearData run on the main thread, so every operation takes the model's
// lock. Student IDs are compared without regard to case: the registry keeps
// them in lower case.
class RollCallModel : public QObject
{
public:
    RollCallModel(IVoteEvents *events, QObject *parent = nullptr);
    ~RollCallModel() override;

    void initialize(unsigned int numberOfStudents);
    void createCodes(const unsigned int &length);
    unsigned int validateCode(char *text, const unsigned int &length);
    void shuffleCodes();
    QString insertStudent(CardData &card, bool &alreadyRegistered);
    void loadRegisteredStudents(const QString &coursePath);
    void checkAlreadyRegistered();
    void preRegisterRemote(const QString &code, const QString &remote);
    virtual void insertVote(QClickerID remote, QVoteAnswer key);
    bool checkForDeletion(const QString &buffer, const QString &key) const;
    void unregister(const QClickerID &remote);
    bool checkCode(const QString &text) const;
    void registerRemote(const QString &code, const QString &remote);
    // Rewrites the registry when this roll call's set-up read it: the
    // registrations the model loaded and still holds keep their lines, the
    // lines it never held are carried through, new registrations are added.
    // True when written or when there was nothing to write.
    bool writeOutData(const QString &coursePath);
    void clearData();
    unsigned int getCodeLength() const;
    unsigned int getNumberOfStudents() const;

    // True when every student who was handed a code holds a registration.
    bool allStudentsRegistered() const;
    // For tests and diagnostics.
    QStringList codes() const;
    QString keyBuffer(const QString &remote) const;
    QMap<QString, QString> registrations() const;

protected:
    void storeKeyBuffer(const QString &remote, const QString &text);
    IVoteEvents *events() const { return m_events; }

    mutable std::recursive_mutex m_lock;

private:
    void parseRegistryLine(int index, const QString &line);
    QStringList keptRegistryLines(const QMap<QString, QString> &added) const;

    IVoteEvents *m_events;
    QMap<QString, CardData> m_cards;
    QStringList m_codes;
    QMap<QString, QString> m_keyBuffers;
    QMap<QString, QString> m_codeToStudent;
    QMap<QString, QString> m_studentToCode;
    QMap<QString, QString> m_registrations;
    unsigned int m_nextCode = 0;
    unsigned int m_codeLength = 0;

    // The registry as this roll call's set-up read it.
    bool m_registryLoaded = false;
    bool m_registryUnreadable = false;
    bool m_registryMissing = false;
    QStringList m_registryLines;
    QMap<QString, QString> m_loadedRegistrations;
    QMap<QString, int> m_loadedLineOfRemote;
};
