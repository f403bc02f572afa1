#pragma once

class QString;
class clsLectures;

// The window of one stored session (session views): re-targeted at a session
// of the collection by each "View" click, then shown.
class IGradebookSessionView
{
public:
    virtual ~IGradebookSessionView() = default;
    virtual void setSession(const QString &courseName, clsLectures *lectures, int sessionIndex) = 0;
    virtual void setVisible(bool visible) = 0;
};
