#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class TallyoVariables;

// The settings store. Setters change values in memory only; callers save
// and announce changes themselves.
class TallyoSettings : public QObject
{
    Q_OBJECT
public:
    explicit TallyoSettings(TallyoVariables *variables = nullptr, QObject *parent = nullptr);
    ~TallyoSettings() override;

    unsigned int getTimerTime() const;
    void setTimerTime(unsigned int seconds);

    bool getChartType() const;
    void setChartType(const bool &categorized);
    unsigned int getNumericPrecision() const;
    void setNumericPrecision(unsigned int precision);
    unsigned int getNumBins() const;
    void setNumBins(unsigned int bins);
    unsigned int getAlphaPrecision() const;
    void setAlphaPrecision(unsigned int precision);
    bool getLMSOnlyRegistered() const;
    void setLMSOnlyRegistered(const bool &onlyRegistered);
    bool getChartShowRegisteredRemoteOnly() const;
    void setChartShowRegisteredRemoteOnly(bool onlyRegistered);

    QString getCurrentCoursePath() const;
    QString getSessionName() const;
    void setSessionName(const QString &name);

public slots:
    void setCurrentCoursePath(const QString &coursePath);

signals:
    void settingsUpdatedSignal(bool bUpdateWebEnabled, bool bSaveButtonClicked);

private:
    QVariant value(int key) const { return storeSettings2.value(key); }
    void store(int key, const QVariant &value, const QString &text);

    TallyoVariables *m_variables = nullptr;
    QMap<QString, QString> m_nameTexts;
    QMap<int, QVariant> storeSettings2;
    QMap<int, QString> m_courseTexts;
    QMap<QString, QVariant> m_memoryValues;
};
