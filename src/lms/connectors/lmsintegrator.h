#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>

// The LMS connector as the exchange's form uploads see it: every concrete
// connector learns an upload's outcome through these two slots.
class LMSIntegrator : public QObject
{
    Q_OBJECT
public:
    explicit LMSIntegrator(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~LMSIntegrator() override = default;

public slots:
    virtual void requestFinished(QString reply) = 0;
    virtual void requestFinishedWithErr(QNetworkReply::NetworkError error, QString reply) = 0;
};
