#pragma once

class QWidget;

// A window-behaviour adapter bound to one widget.
class IAlwaysOnTop
{
public:
    explicit IAlwaysOnTop(QWidget *widget) : m_widget(widget) {}
    virtual ~IAlwaysOnTop() = default;

    virtual void setMeAlwaysOnTopOnly(QWidget *widget) = 0;

protected:
    QWidget *m_widget;
};
