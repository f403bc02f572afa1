/*
 * Builds an image dialog by hand: a label that stretches its pixmap to fill the space above a
 * Close button box, resized at open to three quarters of the screen that shows the parent, or of
 * the primary screen otherwise; retranslateUi resets the title on language changes.
 */
#include "gradebook/sessionview/questionimage.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

QuestionImage::QuestionImage(const QString &imagePath, QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("QuestionImage"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("imageLabel"));
    // The Ignored policy lets the label grow and shrink freely, so the dialog's size, not the
    // image's, decides the shown size.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    policy.setHeightForWidth(m_imageLabel->sizePolicy().hasHeightForWidth());
    m_imageLabel->setSizePolicy(policy);
    m_imageLabel->setMinimumSize(0, 0);
    m_imageLabel->setMaximumSize(16777215, 16777215);
    m_imageLabel->setScaledContents(true);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_imageLabel);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setMaximumSize(16777215, 32);
    layout->addWidget(m_buttonBox);
    retranslateUi();

    m_pixmap.load(imagePath);
    m_imageLabel->setPixmap(m_pixmap);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QWidget::close);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QWidget::close);

    QScreen *screen = QGuiApplication::primaryScreen();
    // The parent's screen number is checked against the screen list; -1 or an index out of range
    // keeps the primary screen.
    if (parent) {
        const int number = QApplication::desktop()->screenNumber(parent);
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (number >= 0 && number < screens.size())
            screen = screens.at(number);
    }
    // With no screen at all the dialog keeps the size its layout gives it.
    if (screen)
        resize(sizeForScreen(screen->size()));
}

QSize QuestionImage::sizeForScreen(const QSize &screen)
{
    // A 1366-wide screen gives round(341.5) = 342, times 3 = 1026; a 1080-high one gives 270 * 3 =
    // 810, so each side is a multiple of three.
    const auto side = [](int length) { return int(std::round(std::round(length * 0.25) * 3.0)); };
    return QSize(side(screen.width()), side(screen.height()));
}

void QuestionImage::retranslateUi()
{
    setWindowTitle(tr("View Chart"));
    m_imageLabel->setText(QString());
}

void QuestionImage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
