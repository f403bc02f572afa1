#pragma once

#include <QWidget>

#include <memory>

class QSvgWidget;
class TallyoVariables;
namespace Ui {
class AboutApp;
}

// The About window: logo, product line with platform, version and build,
// the maker's web link and legal notice. Not modal; shown again on demand.
class AboutApp final : public QWidget
{
    Q_OBJECT
public:
    AboutApp(TallyoVariables *variables, QWidget *parent);
    ~AboutApp() override;

    void retranslate();

    // "%1 for %2\nVersion %3, Build %4" filled from the identity constants.
    QString productLine() const;
    QString linkText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::AboutApp> m_ui;
    TallyoVariables *m_variables = nullptr;
    QSvgWidget *m_logo = nullptr;
};
