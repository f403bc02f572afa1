#pragma once

#include <QObject>
#include <QString>
#include <QXmlStreamReader>

class TallyoVariables;

// Reads an update descriptor once, in the constructor, and answers what it
// says: whether an update exists for this platform, its version, date, sizes
// and package address. The server alone decides whether an update exists.
class UpdateXmlParser : public QObject
{
    Q_OBJECT
public:
    UpdateXmlParser(const QByteArray &data, TallyoVariables *variables, QObject *parent = nullptr);

    // False for XML that does not parse, and for a size of the accepted
    // package that does not fit a whole kilobyte count.
    bool isParseOk() const { return parseOk; }
    bool isUpdateFound() const { return updateFound; }
    QString getVersion() const { return version; }
    // The release date in the default locale's short form; empty when the
    // descriptor's year-month-day text is no valid date.
    QString getDate() const;
    QString getUrl() const { return url; }
    QString getPackageName() const { return packageName; }
    // Sizes in megabytes with two decimals.
    QString getSize() const;
    QString getPackageSize() const;
    int getSizeKb() const;
    int getPackageSizeKb() const;
    QString getFullChangeNotes() const { return fullText; }

    bool isLastElement() const;

    static const QString buildElement;
    static const QString frameworkElement;
    static const QString versionElement;
    static const QString dateElement;
    static const QString preambleElement;
    static const QString updateElement;
    static const QString downloadElement;
    static const QString urlElement;
    static const QString noUpdateElement;

private:
    void parseElement();
    // Reads up to the next end tag; returns the last text run met on the way.
    QString readText(const char *what);
    void readUrl();
    static QString megabytes(const QString &kiloBytes);
    static int wholeNumber(const QString &text);

    QXmlStreamReader xmlReader;
    QString fullText;
    TallyoVariables *variables;
    bool parseOk = false;
    bool updateFound = false;
    QString framework;
    QString version;
    QString date;
    QString preamble;
    QString url;
    QString packageName;
    QString sizeKb;
    QString packageSizeKb;
};
