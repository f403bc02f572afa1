#pragma once

#include <QDialog>

class Ui_LmsLoginBB_WhatIsThis;

// Help of the log-in dialog's "What is this?" link: where the single-sign-on
// security key is found. Shows text and a picture; changes nothing.
class LmsLoginBB_WhatIsThis final : public QDialog
{
    Q_OBJECT
public:
    explicit LmsLoginBB_WhatIsThis(QWidget *parent = nullptr);
    ~LmsLoginBB_WhatIsThis() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui_LmsLoginBB_WhatIsThis *ui = nullptr;
};
