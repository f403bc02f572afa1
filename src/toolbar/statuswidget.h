#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class StatusWidget;
}

// The toolbar's one-line status page, shown while no poll controls are
// offered ("Searching for a base...", "Roll call", ...).
class StatusWidget final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString statusText READ getStatusText WRITE setStatusText NOTIFY statusTextChanged)
public:
    explicit StatusWidget(QWidget *parent = nullptr);
    ~StatusWidget() override;

    QString getStatusText() const { return m_statusText; }
    // Shows the text and announces it, also when it repeats the current one.
    void setStatusText(const QString &text);

    void switchNormalStyle();
    void switchSmallStyle();

signals:
    void statusTextChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applySize(int width, int height);

    Ui::StatusWidget *m_ui;
    QString m_statusText;
};
