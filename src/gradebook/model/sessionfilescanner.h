#pragma once

#include <QByteArray>

struct SessionFileContent;

// Reads what scoring needs of a session file straight from its bytes, for
// the files this system writes: the content is the one the XML reader's
// pass gives. Declines, leaving the content to the reader, every file the
// byte scanner (SessionXmlScanner) does not vouch for and every attribute
// value it leaves to the reader.
class SessionFileScanner final
{
public:
    // False when declined; the content is then unspecified.
    static bool scan(const QByteArray &bytes, SessionFileContent &content);

private:
    SessionFileScanner() = default;
};
