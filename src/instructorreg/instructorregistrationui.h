/*
 * Builds the registration dialog by hand, at fixed pixel positions in a 612 by 400 dialog. setupUi
 * creates every widget as a child of the dialog, sets the tab order and then calls retranslateUi,
 * which only assigns the visible texts and placeholders. Because retranslateUi touches every
 * widget pointer, it can run only after setupUi, and it may run again later to refresh the texts.
 * The two private helpers give labels and line edits their object name and geometry in one call.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

// The registration dialog's widgets, at fixed places.
class Ui_InstructorRegistration
{
public:
    // Raw pointers filled by setupUi and owned by the dialog through Qt parenting. They are unset
    // until setupUi runs.
    QLabel *registerImageLabel;
    QLineEdit *firstNameLineEdit;
    QLineEdit *lastNameLineEdit;
    QLineEdit *emailLineEdit;
    QLabel *whyRegisterLabel;
    QPushButton *remindButton;
    QPushButton *registerButton;
    QLineEdit *institutionLineEdit;
    QLabel *RequiredLabel;
    QLabel *institutionHyperlinkLabel;
    QWidget *layoutWidget;
    QVBoxLayout *verticalLayout;
    QLabel *warningLabel;
    QHBoxLayout *horizontalLayout;
    QLabel *hyperlinkLabel;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("InstructorRegistration"));
        dialog->resize(612, 400);
        registerImageLabel = label(dialog, "registerImageLabel", QRect(0, 10, 611, 66));
        registerImageLabel->setAlignment(Qt::AlignCenter);
        // The name fields share the row at y 130, spanning 96 to 298 and 314 to 516 with a 16 px
        // gap. The email and institution fields span 96 to 516, the same outer edges.
        firstNameLineEdit = field(dialog, "firstNameLineEdit", QRect(96, 130, 202, 31));
        firstNameLineEdit->setCursorPosition(0);
        lastNameLineEdit = field(dialog, "lastNameLineEdit", QRect(314, 130, 202, 31));
        lastNameLineEdit->setText(QString());
        emailLineEdit = field(dialog, "emailLineEdit", QRect(96, 170, 420, 31));
        whyRegisterLabel = label(dialog, "whyRegisterLabel", QRect(21, 80, 570, 34));
        whyRegisterLabel->setAlignment(Qt::AlignCenter);
        whyRegisterLabel->setWordWrap(true);
        remindButton = new QPushButton(dialog);
        remindButton->setObjectName(QStringLiteral("remindButton"));
        remindButton->setGeometry(QRect(125, 280, 170, 34));
        registerButton = new QPushButton(dialog);
        registerButton->setObjectName(QStringLiteral("registerButton"));
        registerButton->setGeometry(QRect(317, 280, 170, 34));
        institutionLineEdit = field(dialog, "institutionLineEdit", QRect(96, 210, 420, 31));
        // Disabled so it draws in the greyed style of a disabled widget.
        RequiredLabel = label(dialog, "RequiredLabel", QRect(96, 250, 81, 16));
        RequiredLabel->setEnabled(false);
        RequiredLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Starts at 266 so its right edge, 266 + 250, lines up with the fields at 516.
        institutionHyperlinkLabel = label(dialog, "institutionHyperlinkLabel", QRect(266, 250, 250, 20));
        institutionHyperlinkLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
        layoutWidget = new QWidget(dialog);
        layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
        // Room for the warning icon beside its message.
        layoutWidget->setGeometry(QRect(130, 320, 481, 78));
        verticalLayout = new QVBoxLayout(layoutWidget);
        // Zero margins keep the warning text at the widget's own left edge.
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        warningLabel = new QLabel(layoutWidget);
        warningLabel->setObjectName(QStringLiteral("warningLabel"));
        verticalLayout->addWidget(warningLabel);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setSpacing(0);
        // The fixed 139 px spacer, with zero spacing, starts the link at x 130 + 139 = 269 in the
        // dialog.
        horizontalLayout->addItem(new QSpacerItem(139, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        hyperlinkLabel = new QLabel(layoutWidget);
        hyperlinkLabel->setObjectName(QStringLiteral("hyperlinkLabel"));
        horizontalLayout->addWidget(hyperlinkLabel);
        verticalLayout->addLayout(horizontalLayout);
        // Tab runs through the four fields from top to bottom, then to the two buttons.
        QWidget::setTabOrder(firstNameLineEdit, lastNameLineEdit);
        QWidget::setTabOrder(lastNameLineEdit, emailLineEdit);
        QWidget::setTabOrder(emailLineEdit, institutionLineEdit);
        QWidget::setTabOrder(institutionLineEdit, remindButton);
        QWidget::setTabOrder(remindButton, registerButton);
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        // Every text uses the context InstructorRegistration, which translation files must use to
        // match.
        dialog->setWindowTitle(QCoreApplication::translate("InstructorRegistration", "Tallyo Classic"));
        registerImageLabel->setText(QCoreApplication::translate("InstructorRegistration", "Register with Tallyo"));
        firstNameLineEdit->setPlaceholderText(QCoreApplication::translate("InstructorRegistration", "First Name"));
        lastNameLineEdit->setPlaceholderText(QCoreApplication::translate("InstructorRegistration", "Last Name"));
        emailLineEdit->setPlaceholderText(QCoreApplication::translate("InstructorRegistration", "Email*"));
        whyRegisterLabel->setText(QCoreApplication::translate("InstructorRegistration", "Registering will make it easier for our support team to help you with any "
                                     "troubleshooting, as well as supply you with important product update "
                                     "information."));
        remindButton->setText(QCoreApplication::translate("InstructorRegistration", "Remind me later"));
        registerButton->setText(QCoreApplication::translate("InstructorRegistration", "Register"));
        institutionLineEdit->setPlaceholderText(QCoreApplication::translate("InstructorRegistration", "Primary Institution*"));
        RequiredLabel->setText(QCoreApplication::translate("InstructorRegistration", "*Required"));
        institutionHyperlinkLabel->setText(QCoreApplication::translate("InstructorRegistration", "Can't find your institution?"));
        hyperlinkLabel->setText(QCoreApplication::translate("InstructorRegistration", "Learn more"));
    }

private:
    // Creates a label owned by parent, with the given object name and geometry.
    static QLabel *label(QWidget *parent, const char *name, const QRect &geometry)
    {
        auto *l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        return l;
    }
    // Like label, but with 3 px of left padding for the typed text.
    static QLineEdit *field(QWidget *parent, const char *name, const QRect &geometry)
    {
        auto *f = new QLineEdit(parent);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(geometry);
        f->setStyleSheet(QStringLiteral("padding-left: 3px"));
        return f;
    }
};
