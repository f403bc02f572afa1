/*
 * Draws header labels as rich text. buildDocument turns a section's title into an HTML
 * QTextDocument laid out to the section's width; drawControl paints that document at the section's
 * position, and sizeFromContents reports the document's size as the section's size. Both overrides
 * rebuild the document from the same option and widget, so the measured size and the painted text
 * agree. Any other control element or contents type, or an option that is not a header option,
 * goes to the base style.
 */
#include "gradebook/window/headerstyle.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QTextDocument>

#include <cmath>

// A proxy owns its base and becomes that style's proxy; the application's
// style is shared by every widget, so the proxy works over its own copy.
HeaderStyle::HeaderStyle(QStyle *base)
    : QProxyStyle(base ? QStyleFactory::create(base->objectName()) : nullptr)
{
}

void HeaderStyle::buildDocument(QTextDocument &document, const QStyleOptionHeader &header, const QWidget *widget)
{
    QString text = header.text;
    // setHtml folds plain newlines into spaces, so each "\n" becomes a <br> to keep the title's
    // line breaks.
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    qreal width = header.rect.width();
    // Inside a QHeaderView the section's current size replaces the option rect's width, so the
    // text wraps at the column's real width.
    if (const auto *view = qobject_cast<const QHeaderView *>(widget))
        width = view->sectionSize(header.section);
    document.setDefaultFont(widget ? widget->font() : QFont());
    // The width sets where lines wrap; the 500-pixel height is only the page limit for the layout.
    document.setPageSize(QSizeF(width, 500.0));
    document.setHtml(text);
}

void HeaderStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (element != CE_HeaderLabel || !header) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QTextDocument document;
    buildDocument(document, *header, widget);
    int x = header->rect.x();
    // The section's viewport position accounts for scrolling; the vertical origin stays at the top
    // of the header widget.
    if (const auto *view = qobject_cast<const QHeaderView *>(widget))
        x = view->sectionViewportPosition(header->section);
    painter->save();
    painter->translate(x, 0);
    document.drawContents(painter);
    painter->restore();
}

QSize HeaderStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                    const QWidget *widget) const
{
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (type != CT_HeaderSection || !header)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    QTextDocument document;
    buildDocument(document, *header, widget);
    const QSizeF contents = document.size();
    // The document size rounds to the nearest pixel, e.g. 87.5 x 31.2 gives 88 x 31.
    return QSize(int(std::lround(contents.width())), int(std::lround(contents.height())));
}
