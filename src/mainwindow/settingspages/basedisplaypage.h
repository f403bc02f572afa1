#pragma once

#include <QWidget>

class QEvent;
class TallyoSettings;
namespace Ui {
class BaseDisplayPage;
}

// The "Base Display" tab: what the base station's display shows during a
// multiple-choice, numeric or short-answer poll.
class BaseDisplayPage final : public QWidget
{
    Q_OBJECT
public:
    // `settings` may be null; the page then shows its own defaults.
    BaseDisplayPage(TallyoSettings *settings, QWidget *parent);
    ~BaseDisplayPage() override;

    void retrieveSettings();
    void saveSettings();
    void setDefaultValues();
    void retranslate();

public slots:
    void showMcDetail(bool flag);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retrieveMultipleChoice();
    static int periodIndex(unsigned int seconds);

    Ui::BaseDisplayPage *ui;
    TallyoSettings *m_settings;
};
