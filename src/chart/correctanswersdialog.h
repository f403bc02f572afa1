#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class ChartContainer;
class IVoteSession;
namespace Ui {
class CorrectAnswersDialog;
}

// The dialog in which the instructor marks which answers of the question
// shown in a results chart window are correct. "Apply" hands every changed
// answer to the chart window's correct-answer toggle.
class CorrectAnswersDialog final : public QDialog
{
    Q_OBJECT
public:
    // The catch-all answer of multiple-choice, numeric and short-answer questions.
    static const QString OtherCorrectAnswerQString;
    // The catch-all answer of long-answer questions.
    static const QString OtherResponseCorrectAnswerQString;

    // The parent must be the chart window; session may be null (empty list).
    CorrectAnswersDialog(IVoteSession *session, QWidget *parent);
    ~CorrectAnswersDialog() override;

    // The answers the list items stand for, in list order, and those checked.
    QStringList listedAnswers() const;
    QStringList checkedAnswers() const;
    void setCorrectAnswers();
    void clearAnswers();

public slots:
    void applySlot();
    void clearSlot();
    void cancelSlot();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void addButtons();
    void fillList();
    QStringList listTexts();
    QString answerAt(int row) const;

    Ui::CorrectAnswersDialog *m_ui;
    IVoteSession *m_voteSession;
    ChartContainer *m_chartContainer;
    QStringList m_intervalLabels;
    QStringList m_intervalTicks;
    bool m_histogramList = false;
};
