#pragma once

#include <QWidget>

class QDoubleValidator;
class QEvent;
class QLineEdit;
class TallyoSettings;
namespace Ui {
class ScoringPage;
}

// The "Scoring" tab: participation points and requirement, performance
// points and the optional limit of a session's performance points.
class ScoringPage final : public QWidget
{
    Q_OBJECT
public:
    ScoringPage(TallyoSettings *settings, QWidget *parent);
    ~ScoringPage() override;

    void retrieveSettings();
    // False, with the offending fields marked and a message, when a point
    // field does not hold a number its validator accepts; nothing is stored
    // then. An unusable limit is only refused while the limit is switched on;
    // otherwise the stored limit is kept.
    bool saveSettings();
    void retranslate();

public slots:
    void showMax(bool on);

protected:
    void changeEvent(QEvent *event) override;

private:
    static void markField(QLineEdit *field, bool invalid);
    void refusePoints();

    Ui::ScoringPage *ui;
    TallyoSettings *m_settings;
    QDoubleValidator *m_pointsValidator;
    QDoubleValidator *m_maxValidator;
};
