/*
 * Overrides resource loading so that every request returns an empty value.
 */
#include "updater/updatenotesdocument.h"

#include <QVariant>

UpdateNotesDocument::UpdateNotesDocument(QObject *parent)
    : QTextDocument(parent)
{
}

QVariant UpdateNotesDocument::loadResource(int, const QUrl &)
{
    return QVariant();
}
