#include "lms/setup/lmslogindialog.h"

LmsLoginDialog::LmsLoginDialog(QWidget *parent)
    : QDialog(parent)
{
}

LmsLoginDialog::~LmsLoginDialog() = default;

bool LmsLoginDialog::isCourseSelected(QString &course, QString &section) const
{
    if (courseSelected) {
        course = selectedCourse;
        section = selectedSection;
    }
    return courseSelected;
}

void LmsLoginDialog::reject()
{
    // Escape and the close box mean Cancel too, so a caller never takes a
    // dismissal for a finished log-in.
    if (!m_finishing) {
        cancelled = true;
        abortPending();
    }
    QDialog::reject();
}

void LmsLoginDialog::abortPending()
{
}

void LmsLoginDialog::cancelButtonClicked()
{
    cancelled = true;
}

void LmsLoginDialog::finish()
{
    m_finishing = true;
    close();
}
