#pragma once

#include <QDialog>
#include <QString>

// What every LMS log-in dialog shares with its callers: they run it with
// exec() and read `cancelled`, `loggedOut` and isCourseSelected(). Escape and
// the close box count as Cancel, except when the dialog closes itself after
// the course step.
class LmsLoginDialog : public QDialog
{
    Q_OBJECT
public:
    ~LmsLoginDialog() override;

    // True when a course was picked; only then are both arguments filled.
    bool isCourseSelected(QString &course, QString &section) const;

    bool cancelled = false;
    bool loggedOut = false;

public slots:
    void reject() override;

protected slots:
    void cancelButtonClicked();

protected:
    explicit LmsLoginDialog(QWidget *parent);

    // Ends whatever this log-in still has running; called once on a Cancel.
    virtual void abortPending();
    // Closes the dialog without counting as a Cancel.
    void finish();

    bool courseSelected = false;
    QString selectedCourse;
    QString selectedSection;
    bool m_finishing = false;
};
