/*
 * Builds the rich-text explanation for a failed write and shows it in a modal box with a single OK
 * button. Each public box method picks an icon and one of three fixed templates. fill() puts the
 * escaped message and folder into the template, and showBox() sets the escaped headline in bold
 * above it. The box blocks in exec() until it is dismissed.
 */
#include "error.h"

#include <QMessageBox>

namespace {

// Both placeholders are replaced in one pass, so a "%2" inside the message
// stays as it is. Course names may hold "<" and ">", which the rich-text
// box would otherwise take for markup.
QString fill(const QString &tmpl, const QString &message, const QString &folder)
{
    return tmpl.arg(message.toHtmlEscaped(), folder.toHtmlEscaped());
}

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &headline, const QString &informative)
{
    QMessageBox box(parent);
    box.setIcon(icon);
    // Rich text is set explicitly, so the bold tags and the template's markup are rendered rather
    // than left to Qt's guess from the content.
    box.setTextFormat(Qt::RichText);
    // The headline is escaped too, so the added bold tags are its only markup.
    box.setText(QStringLiteral("<b>") + headline.toHtmlEscaped() + QStringLiteral("</b>"));
    // The informative text is set as fill() built it: the template's tags stay live while the
    // inserted values are already escaped.
    box.setInformativeText(informative);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Blocks in a local event loop until OK is pressed or the box is closed; the result is not
    // used.
    box.exec();
}

} // namespace

QString Error::criticalText(const QString &message, const QString &folder)
{
    return fill(QStringLiteral(
                    "<div><small>%1</small></div><div><small>Chances are that:<ul><li>you do not have "
                    "permission to write to the disk,</li><li>or the disk is full.</li></ul></small></div>"
                    "<div>Course folder: %2</div><br /><div><small>Please change your tallyo folder "
                    "location or check with your system administrator.<br />Tallyo must now close."
                    "</small></div>"),
                message, folder);
}

QString Error::reportText(const QString &message, const QString &folder)
{
    // The same fixed, untranslated template without the closing sentence:
    // these callers keep running.
    return fill(QStringLiteral("<div><small>%1</small></div><div><small>Chances are that:<ul><li>you do not "
                               "have permission to write to the disk,</li><li>or the disk is full.</li></ul></small>"
                               "</div><div>Course folder: %2"
                               "</div><br /><div><small>Please change your tallyo folder location or check with your system "
                               "administrator.</small></div>"),
                message, folder);
}

QString Error::debugText(const QString &message, const QString &folder)
{
    return fill(QStringLiteral(
                    "<div><small>%1</small></div><div><small>Chances are that:<ul><li>,</li><li>.</li>"
                    "</ul></small></div><div>Course folder: %2</div><br /><div><small>.<br />Tallyo "
                    "debugging....</small></div>"),
                message, folder);
}

void Error::critical(QWidget *parent, QString headline, QString message, QString folder)
{
    // Critical icon with the text that says Tallyo must close.
    showBox(parent, QMessageBox::Critical, headline, criticalText(message, folder));
}

void Error::report(QWidget *parent, QString headline, QString message, QString folder)
{
    // The same critical icon as critical(); only the closing sentence is left out of the text.
    showBox(parent, QMessageBox::Critical, headline, reportText(message, folder));
}

void Error::debug(QWidget *parent, QString headline, QString message, QString folder)
{
    // An information icon in place of the critical one, paired with the debugging template.
    showBox(parent, QMessageBox::Information, headline, debugText(message, folder));
}
