#pragma once

#include <QAbstractMessageHandler>
#include <QString>

// Collects what the XSLT engine reports during one run, so that it reaches
// the debug log instead of the console.
class ErrorHandler final : public QAbstractMessageHandler
{
public:
    explicit ErrorHandler(QObject *parent = nullptr);
    ~ErrorHandler() override;

    QString messages() const { return m_messages; }

protected:
    void handleMessage(QtMsgType type, const QString &description, const QUrl &identifier,
                       const QSourceLocation &sourceLocation) override;

private:
    QString m_messages;
};
