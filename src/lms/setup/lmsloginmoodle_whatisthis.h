#pragma once

#include <QDialog>

class Ui_LmsLoginMoodle_WhatIsThis;

// Help of the log-in dialog's "What is this?" link: where the single-sign-on
// security key is found. Shows text and a picture; changes nothing.
class LmsLoginMoodle_WhatIsThis final : public QDialog
{
    Q_OBJECT
public:
    explicit LmsLoginMoodle_WhatIsThis(QWidget *parent = nullptr);
    ~LmsLoginMoodle_WhatIsThis() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui_LmsLoginMoodle_WhatIsThis *ui = nullptr;
};
