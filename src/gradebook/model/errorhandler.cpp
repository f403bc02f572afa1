/*
 * Gathers each reported message's description into m_messages, end to end with no separator,
 * ignoring its type, source and location.
 */
#include "errorhandler.h"

ErrorHandler::ErrorHandler(QObject *parent)
    : QAbstractMessageHandler(parent)
{
}

ErrorHandler::~ErrorHandler() = default;

void ErrorHandler::handleMessage(QtMsgType, const QString &description, const QUrl &, const QSourceLocation &)
{
    m_messages += description;
}
