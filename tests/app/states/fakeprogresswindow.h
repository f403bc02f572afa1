#pragma once

#include "selfpaced/isppprogresswindow.h"

#include <QDialog>

// A self-paced progress window with an answer key the test sets; it records
// how often it was asked to show itself.
class FakeProgressWindow final : public QDialog, public ISppProgressWindow
{
    Q_OBJECT
public:
    void displayProgressWindow() override
    {
        ++displayed;
        show();
    }
    void hideProgressWindow() override { hide(); }
    bool isProgressWindowVisible() const override { return isVisible(); }
    QObject *qObject() override { return this; }
    QMap<int, QStringList> answerKeyCorrectAnswers() const override { return answerKey; }
    QString averageCompleteText() const override { return QString(); }

    QMap<int, QStringList> answerKey;
    int displayed = 0;

signals:
    void windowClosed();
};
