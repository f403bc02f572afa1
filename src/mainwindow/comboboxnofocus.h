#pragma once

#include <QComboBox>

// A combo box that logs its context-menu requests.
class ComboBoxNoFocus : public QComboBox
{
public:
    explicit ComboBoxNoFocus(QWidget *parent = nullptr);
    ~ComboBoxNoFocus() override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
