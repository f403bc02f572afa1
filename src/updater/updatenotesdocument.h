#pragma once

#include <QTextDocument>

// The change notes come from the update server: their document loads no
// images, style sheets or other resources, from files or anywhere else.
class UpdateNotesDocument final : public QTextDocument
{
    Q_OBJECT
public:
    explicit UpdateNotesDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
