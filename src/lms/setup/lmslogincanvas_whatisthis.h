#pragma once

#include <QDialog>

class Ui_LmsLoginCanvas_WhatIsThis;

// Despite its name, the Sakai help. Help of the log-in dialog's "What is this?" link: where the single-sign-on
// security key is found. Shows text and a picture; changes nothing.
class LmsLoginCanvas_WhatIsThis final : public QDialog
{
    Q_OBJECT
public:
    explicit LmsLoginCanvas_WhatIsThis(QWidget *parent = nullptr);
    ~LmsLoginCanvas_WhatIsThis() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui_LmsLoginCanvas_WhatIsThis *ui = nullptr;
};
