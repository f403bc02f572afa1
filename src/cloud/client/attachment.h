/*
 * Holds an attachment's identifier, content type, length and bytes as Qt properties, so the
 * meta-object system can read and write them by name. Each accessor only stores or returns its
 * field, with no checks.
 */
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

// The screenshot uploaded for a cloud question. Only the content is sent;
// the upload picks the identifier and content type itself.
class Attachment final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid attachmentId READ getAttachmentId WRITE setAttachmentId)
    Q_PROPERTY(QString contentType READ getContentType WRITE setContentType)
    Q_PROPERTY(int contentLength READ getContentLength WRITE setContentLength)
    Q_PROPERTY(QByteArray content READ getContent WRITE setContent)
public:
    explicit Attachment(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QUuid getAttachmentId() const { return m_attachmentId; }
    void setAttachmentId(QUuid id) { m_attachmentId = id; }
    QString getContentType() const { return m_contentType; }
    void setContentType(QString type) { m_contentType = type; }
    int getContentLength() const { return m_contentLength; }
    void setContentLength(int length) { m_contentLength = length; }
    QByteArray getContent() const { return m_content; }
    void setContent(QByteArray content) { m_content = content; }

private:
    QUuid m_attachmentId;
    QString m_contentType;
    // Starts at 0 and is not tied to m_content: setContent leaves it unchanged.
    int m_contentLength = 0;
    QByteArray m_content;
};
