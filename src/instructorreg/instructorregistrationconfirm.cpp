/*
 * Shows a confirmation after registration: the constructor stacks a heading, a wrapped description
 * and a single centred button between spacers, then scales the heading from the description's
 * font. The button's click reaches buttonClicked, which accepts the dialog, so a caller's exec()
 * returns.
 */
#include "instructorregistrationconfirm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Qt::Sheet asks for a sheet attached to the parent window on macOS.
InstructorRegistrationConfirm::InstructorRegistrationConfirm(QWidget *parent) : QDialog(parent, Qt::Sheet)
{
    setObjectName(QStringLiteral("InstructorRegistrationConfirm"));
    resize(671, 370);
    setWindowTitle(tr("Tallyo Classic"));
    auto *layout = new QVBoxLayout(this);
    // The expanding spacers above and below the content share any extra height, which keeps the
    // text and button near the middle as the dialog grows.
    layout->addItem(new QSpacerItem(20, 76, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_headLabel = new QLabel(tr("<html><head/><body><p>Thank you for registering with Tallyo Classic</p></body></html>"), this);
    m_headLabel->setObjectName(QStringLiteral("headLabel"));
    m_headLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_headLabel);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_descLabel = new QLabel(tr("<html><head/><body><p>You can review and update your registration information at "
                                "any point, by clicking on the registration tab within your settings.</p></body></html>"),
                             this);
    m_descLabel->setObjectName(QStringLiteral("descLabel"));
    m_descLabel->setAlignment(Qt::AlignCenter);
    m_descLabel->setWordWrap(true);
    layout->addWidget(m_descLabel);
    layout->addItem(new QSpacerItem(20, 26, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *row = new QHBoxLayout();
    // Matching expanding spacers on both sides centre the button in its row.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_button = new QPushButton(tr("Get Started"), this);
    m_button->setObjectName(QStringLiteral("pushButton"));
    row->addWidget(m_button);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    layout->addItem(new QSpacerItem(20, 90, QSizePolicy::Minimum, QSizePolicy::Expanding));
    QFont head = m_headLabel->font();
    head.setBold(true);
    // The heading is double the description's point size, so a 12 pt description gives a 24 pt
    // bold heading.
    head.setPointSize(m_descLabel->font().pointSize() * 2);
    m_headLabel->setFont(head);
    connect(m_button, &QPushButton::clicked, this, &InstructorRegistrationConfirm::buttonClicked);
}

void InstructorRegistrationConfirm::buttonClicked()
{
    accept();
}
