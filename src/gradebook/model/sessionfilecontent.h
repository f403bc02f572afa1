#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class QXmlStreamReader;

// Attributes of one element in document order.
class SessionAttributes final
{
public:
    void append(const QString &name, const QString &value) { m_items.append({name, value}); }
    void reserve(int size) { m_items.reserve(size); }
    bool contains(QLatin1String name) const;
    bool contains(const QString &name) const;
    QString value(QLatin1String name, const QString &fallback = QString()) const;
    QString value(const QString &name, const QString &fallback = QString()) const;
    const QVector<QPair<QString, QString>> &items() const { return m_items; }
    bool operator==(const SessionAttributes &other) const { return m_items == other.m_items; }

private:
    template <typename Name>
    int indexOf(const Name &name) const;

    QVector<QPair<QString, QString>> m_items;
};

// One vote element's nine fields, in this order, as stored (missing: empty).
struct SessionVoteFields
{
    enum Field { Ans, Fans, Id, Scr, Fanst, Att, Tm, Lto, Tscr, Count };
    static const QStringList &names();
};

// One question element: its attributes, its response rows and its votes
// (every respR and every v below it, in document order).
struct SessionQuestionContent
{
    SessionAttributes attributes;
    QVector<SessionAttributes> responseRows;
    QVector<QStringList> votes;   // SessionVoteFields order

    bool operator==(const SessionQuestionContent &other) const
    {
        return attributes == other.attributes && responseRows == other.responseRows && votes == other.votes;
    }
};

// What scoring needs of a session file, read in one streaming pass. A file
// that stops parsing keeps what was read before the fault.
struct SessionFileContent
{
    SessionAttributes root;
    QVector<SessionQuestionContent> questions;
    bool opened = false;
    bool complete = false;   // parsed to its end without an error

    // The same content read (opened is not compared).
    bool operator==(const SessionFileContent &other) const
    {
        return root == other.root && questions == other.questions && complete == other.complete;
    }

    // The trimmed, non-empty id of every vote, in file order.
    QStringList voteIds() const;

    // Reads the file; false when it cannot be opened.
    bool read(const QString &path);
    // The content of the bytes: by the byte scanner when it takes them, else
    // by the XML reader's pass (parse), which gives the same content.
    void load(const QByteArray &bytes);
    // The XML reader's pass.
    void parse(const QByteArray &bytes);
    void parse(QXmlStreamReader &reader);

    // The names the root, question and response-row elements are written
    // with, shared by every reading rather than copied.
    static const QVector<QString> &sharedNames();

    // The trimmed, non-empty ids the votes of the questions hold, in file
    // order, from a pass that reads nothing else (none when the file cannot
    // be opened; those before a fault when it stops parsing). An id may be
    // given once for all the votes that hold it.
    static QStringList readVoteIds(const QString &path);

    // The root element's attributes only, read from its start tag.
    static SessionAttributes readRootAttributes(const QString &path);
};
