/*
 * Builds the text of the write-failure message from a fixed headline, a sentence chosen by What,
 * and the HTML-escaped file path. It shows that text in a modal critical message box, either with
 * OK alone or, for the last write of a class session, with Retry and Discard. Both boxes use rich
 * text because text() produces HTML.
 */
#include "writefailurebox.h"

#include <QDir>
#include <QMessageBox>

namespace {

// Chooses the first sentence of the message; a value outside the enum falls through to an empty
// string.
QString message(WriteFailureBox::What what)
{
    switch (what) {
    case WriteFailureBox::SessionData:
        return WriteFailureBox::tr("Unable to save session data. Tallyo keeps the votes of this class session and "
                                   "tries again when the next question is stored and when the class session ends.");
    case WriteFailureBox::CourseSettings:
        return WriteFailureBox::tr("Unable to save the course settings.");
    case WriteFailureBox::SelectedCourse:
        return WriteFailureBox::tr("Unable to save the selected course.");
    case WriteFailureBox::QuestionPicture:
        return WriteFailureBox::tr("Unable to save screenshot.");
    case WriteFailureBox::Account:
        return WriteFailureBox::tr("Unable to save the account.");
    case WriteFailureBox::LmsSettings:
        return WriteFailureBox::tr("Unable to save the LMS settings.");
    case WriteFailureBox::SessionEnd:
        return WriteFailureBox::tr("Unable to save session data at the end of the class session. Make room or "
                                   "make the folder writable, then choose Retry; Discard gives up the votes of "
                                   "this class session.");
    }
    return QString();
}

} // namespace

QString WriteFailureBox::headline()
{
    return tr("Error writing to disk");
}

QString WriteFailureBox::text(What what, const QString &file)
{
    // Both inserted parts are HTML-escaped because the box shows rich text, so a "<" or "&" in a
    // file name shows as written. The path uses the platform's separators, so "C:/tallyo/x.csv"
    // reads "C:\tallyo\x.csv" on Windows.
    return tr("<div>%1</div><div>Chances are that:<ul><li>you do not have permission to write to the disk,</li>"
              "<li>the disk is full,</li><li>or the file is in use by another application.</li></ul></div>"
              "<div>File: %2</div><br /><div>Please change your tallyo folder location or check with your system "
              "administrator.</div><br />")
        .arg(message(what).toHtmlEscaped(), QDir::toNativeSeparators(file).toHtmlEscaped());
}

bool WriteFailureBox::askRetry(QWidget *parent, const QString &file)
{
    QMessageBox box(QMessageBox::Critical, headline(), text(SessionEnd, file),
                    QMessageBox::Retry | QMessageBox::Discard, parent);
    box.setTextFormat(Qt::RichText);
    // Retry is the default button, so pressing Enter retries rather than giving up the votes.
    box.setDefaultButton(QMessageBox::Retry);
    // Any result other than Retry, Discard included, counts as giving up.
    return box.exec() == QMessageBox::Retry;
}

void WriteFailureBox::show(QWidget *parent, What what, const QString &file)
{
    QMessageBox box(QMessageBox::Critical, headline(), text(what, file), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    box.exec();
}
