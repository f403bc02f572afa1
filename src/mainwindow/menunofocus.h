#pragma once

#include <QMenu>

// A menu for the toolbar's windows; it shows like a plain QMenu.
class MenuNoFocus : public QMenu
{
public:
    explicit MenuNoFocus(QWidget *parent = nullptr);
    ~MenuNoFocus() override;

protected:
    void showEvent(QShowEvent *event) override;
};
