/*
 * Builds the About window from the identity values in TallyoVariables. A vector logo sits over the
 * designer layout, along with a product line and a web link. retranslate() rebuilds the product
 * line and web link whenever the language changes.
 */
#include "aboutapp.h"

#include "platform/urlopener.h"
#include "settings/tallyovariables.h"
#include "ui_aboutapp.h"

#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QSvgWidget>

AboutApp::AboutApp(TallyoVariables *variables, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AboutApp>())
    , m_variables(variables)
{
    m_logo = new QSvgWidget(QStringLiteral(":/Styles/startScreen/tallyo_logo_about.svg"), this);
    m_ui->setupUi(this);
    retranslate();
    m_logo->setGeometry(24, 20, 200, 48);
    m_logo->raise();
    m_ui->topFrame->setStyleSheet(QStringLiteral("QFrame { border: none; background-color: #F7F7F7; }"));
    m_ui->tallyoText->raise();
    m_ui->webSiteLabel->raise();
    m_ui->copyrightLabel->raise();
    m_ui->copyrightLabel->setStyleSheet(QStringLiteral("QLabel {color: #666666;}"));
    // Fixed at the size the layout has after setupUi() and the first retranslate(). Later
    // translations resize the labels, not the window.
    setFixedSize(size());
    connect(m_ui->webSiteLabel, &QLabel::linkActivated, this,
            [this](const QString &link) { UrlOpener::openOrTell(QUrl(link), this); });
}

AboutApp::~AboutApp() = default;

QString AboutApp::productLine() const
{
    return tr("%1 for %2\nVersion %3, Build %4")
        .arg(m_variables->applicationDisplayName)
        .arg(m_variables->platformName)
        .arg(m_variables->displayVersion)
        .arg(m_variables->buildNumber);
}

QString AboutApp::linkText() const
{
    // The host is ours, but escaping keeps the link intact whatever it holds.
    return tr("<a href='%1'>%2</a>")
        .arg(m_variables->webSiteAddress.toHtmlEscaped())
        .arg(m_variables->webSiteHost.toHtmlEscaped());
}

void AboutApp::retranslate()
{
    setWindowTitle(tr("About %1").arg(m_variables->applicationDisplayName));
    m_ui->tallyoText->setText(productLine());
    // adjustSize() after each setText() lets the label grow or shrink to the new text.
    m_ui->tallyoText->adjustSize();
    m_ui->webSiteLabel->setText(linkText());
    m_ui->webSiteLabel->adjustSize();
}

void AboutApp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}
