#pragma once

#include <QProxyStyle>

class QStyleOptionHeader;
class QTextDocument;

// Draws header titles as small HTML documents, so a title can span lines
// ("\n") and carry bold text.
class HeaderStyle final : public QProxyStyle
{
public:
    // The base style is the application's shared style; the proxy never owns it.
    explicit HeaderStyle(QStyle *base);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;

private:
    static void buildDocument(QTextDocument &document, const QStyleOptionHeader &header, const QWidget *widget);
};
