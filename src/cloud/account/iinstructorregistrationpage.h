#pragma once

class QWidget;

// The settings dialog's Registration page as the dialog sees it; the page
// itself belongs to the registration's subsystem.
class IInstructorRegistrationPage
{
public:
    virtual ~IInstructorRegistrationPage() = default;

    virtual QWidget *pageWidget() = 0;
    // Fills the page from the stored record.
    virtual void retrieveSettings() = 0;
    // Applies the page's choice; false, with the reason shown on the page,
    // when a check or the send failed. `attempted` becomes true when the
    // record was sent, and is otherwise left as it was.
    virtual bool saveSettings(bool &attempted) = 0;
};
