#pragma once

#include <QWidget>

class QEvent;
class TallyoSettings;
namespace Ui {
class ResultsPage;
}

// The "Results" tab: how poll results are charted and counted.
class ResultsPage final : public QWidget
{
    Q_OBJECT
public:
    ResultsPage(TallyoSettings *settings, QWidget *parent);
    ~ResultsPage() override;

    void retrieveSettings();
    void saveSettings();
    void retranslate();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::ResultsPage *ui;
    TallyoSettings *m_settings;
};
