/*
 * Runs extra checks ahead of QSpinBox's own integer check and logs every validation call with the
 * text and the caret position.
 */
#include "gradebook/sessionview/spinboxwithvalidator.h"

#include "platform/loghandlers.h"

SpinBoxWithValidator::SpinBoxWithValidator(QWidget *parent)
    : QSpinBox(parent)
{
}

QValidator::State SpinBoxWithValidator::validate(QString &text, int &pos) const
{
    TYO7_DEBUG() << "SpinBoxWithValidator::validate" << QStringLiteral("\"%1\"").arg(text) << pos;
    if (text.contains(QLatin1Char('+')) || text.contains(QLatin1Char(' ')))
        return QValidator::Invalid;
    // Only a caret right after the first character counts, so typing "0" into an empty box is
    // refused. Deleting the 5 from "50" leaves "0" with pos 0, and that goes on to QSpinBox.
    if (pos == 1 && text.startsWith(QLatin1Char('0')))
        return QValidator::Invalid;
    return QSpinBox::validate(text, pos);
}
