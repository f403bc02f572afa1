/*
 * Builds the Registration page's widgets in code and sets their texts. setupUi creates a group box
 * holding two radio buttons. Under the first sits an indented explanation; under the second, a
 * grid of four fields with a required note and a link, then two closing paragraphs. Outside the
 * box come a warning label and a spacer. setupUi must run before retranslateUi, which writes
 * through the pointers it sets and can be called again on a language change. Every widget is
 * parented to the page or the group box, so Qt deletes them; this class only holds pointers.
 */
#pragma once

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

// The widgets of the settings dialog's Registration page.
class Ui_InstructorRegistrationPage
{
public:
    QVBoxLayout *pageLayout;
    QGroupBox *groupBox;
    QVBoxLayout *groupLayout;
    QRadioButton *anonymousRadioButton;
    QHBoxLayout *anonymousTextLayout;
    QLabel *label;
    QRadioButton *registrationRadioButton;
    QGridLayout *gridLayout;
    QLineEdit *firstNameLineEdit;
    QLineEdit *lastNameLineEdit;
    QLineEdit *emailLineEdit;
    QLineEdit *institutionLineEdit;
    QLabel *label_2;
    QLabel *institutionHyperlinkLabel;
    QLabel *label_4;
    QLabel *label_5;
    QLabel *warningLabel;

    void setupUi(QWidget *page)
    {
        page->setObjectName(QStringLiteral("InstructorRegistrationPage"));
        page->resize(816, 457);
        pageLayout = new QVBoxLayout(page);
        groupBox = new QGroupBox(page);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        groupLayout = new QVBoxLayout(groupBox);

        anonymousRadioButton = named(new QRadioButton(groupBox), "anonymousRadioButton");
        groupLayout->addWidget(anonymousRadioButton);
        anonymousTextLayout = new QHBoxLayout;
        // A fixed 20px spacer indents the explanation under its radio button.
        anonymousTextLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        label = named(new QLabel(groupBox), "label");
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        anonymousTextLayout->addWidget(label);
        groupLayout->addLayout(anonymousTextLayout);

        registrationRadioButton = named(new QRadioButton(groupBox), "registrationRadioButton");
        groupLayout->addWidget(registrationRadioButton);
        // Column 0 is a fixed 20px indent, column 1 the first name, column 2 a fixed 10px gap and
        // column 3 the last name. Horizontal spacing is 0, so the gap column alone separates the
        // names.
        gridLayout = new QGridLayout;
        gridLayout->setHorizontalSpacing(0);
        gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
        gridLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2);
        firstNameLineEdit = named(new QLineEdit(groupBox), "firstNameLineEdit");
        gridLayout->addWidget(firstNameLineEdit, 0, 1);
        lastNameLineEdit = named(new QLineEdit(groupBox), "lastNameLineEdit");
        gridLayout->addWidget(lastNameLineEdit, 0, 3);
        emailLineEdit = named(new QLineEdit(groupBox), "emailLineEdit");
        // This field spans columns 1 to 3, so its 500px minimum widens the whole form.
        emailLineEdit->setMinimumWidth(500);
        // Email and institution start at column 1 and span 3 columns, lining up with both names.
        gridLayout->addWidget(emailLineEdit, 1, 1, 1, 3);
        institutionLineEdit = named(new QLineEdit(groupBox), "institutionLineEdit");
        gridLayout->addWidget(institutionLineEdit, 2, 1, 1, 3);
        label_2 = named(new QLabel(groupBox), "label_2");
        // Disabled so the required note draws in the greyed disabled colours.
        label_2->setEnabled(false);
        gridLayout->addWidget(label_2, 3, 1);
        institutionHyperlinkLabel = named(new QLabel(groupBox), "institutionHyperlinkLabel");
        institutionHyperlinkLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Row 3 puts the required note under the first name and the right-aligned link under the
        // last name.
        gridLayout->addWidget(institutionHyperlinkLabel, 3, 3);
        groupLayout->addLayout(gridLayout);

        label_4 = named(new QLabel(groupBox), "label_4");
        label_4->setWordWrap(true);
        // One paragraph is aligned to the bottom and the next to the top, so spare height goes
        // around the two paragraphs rather than between them.
        label_4->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        groupLayout->addWidget(label_4);
        label_5 = named(new QLabel(groupBox), "label_5");
        label_5->setWordWrap(true);
        label_5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        groupLayout->addWidget(label_5);
        pageLayout->addWidget(groupBox);

        // Parented to the page, outside the group box, so warnings show below it.
        warningLabel = named(new QLabel(page), "warningLabel");
        warningLabel->setWordWrap(true);
        pageLayout->addWidget(warningLabel);
        // The expanding spacer takes the spare height, which holds the content at the top.
        pageLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // Tab moves through the four fields in reading order.
        QWidget::setTabOrder(firstNameLineEdit, lastNameLineEdit);
        QWidget::setTabOrder(lastNameLineEdit, emailLineEdit);
        QWidget::setTabOrder(emailLineEdit, institutionLineEdit);
        // Called last, so every widget exists when the texts are set.
        retranslateUi(page);
    }

    void retranslateUi(QWidget *page)
    {
        // Every text uses the context "InstructorRegistrationPage". Translations are looked up
        // under it, so it must match the translation files.
        page->setWindowTitle(QCoreApplication::translate("InstructorRegistrationPage", "Form"));
        groupBox->setTitle(QCoreApplication::translate("InstructorRegistrationPage", "Registration"));
        anonymousRadioButton->setText(
            QCoreApplication::translate("InstructorRegistrationPage", "Send Anonymous Diagnostic Information"));
        label->setText(QCoreApplication::translate(
            "InstructorRegistrationPage",
            "<html><head/><body><p>Each install of Tallyo Classic has a specific ID, which is connected to the "
            "diagnostic data sent back to the Tallyo support team.</p></body></html>"));
        registrationRadioButton->setText(QCoreApplication::translate(
            "InstructorRegistrationPage", "Send Diagnostic Information with Registration Info"));
        firstNameLineEdit->setPlaceholderText(QCoreApplication::translate("InstructorRegistrationPage", "First Name"));
        lastNameLineEdit->setPlaceholderText(QCoreApplication::translate("InstructorRegistrationPage", "Last Name"));
        emailLineEdit->setPlaceholderText(QCoreApplication::translate("InstructorRegistrationPage", "Email*"));
        institutionLineEdit->setPlaceholderText(
            QCoreApplication::translate("InstructorRegistrationPage", "Primary Institution*"));
        label_2->setText(QCoreApplication::translate("InstructorRegistrationPage", "*Required"));
        label_4->setText(QCoreApplication::translate(
            "InstructorRegistrationPage",
            "<html><head/><body><p>When you register Tallyo Classic using the fields above, we can associate "
            "diagnostic information to you, as a single user.</p></body></html>"));
        label_5->setText(QCoreApplication::translate(
            "InstructorRegistrationPage",
            "<html><head/><body><p>By registering, you are helping us to improve the Tallyo Classic product and "
            "experience.</p></body></html>"));
    }

private:
    // Sets the object name and hands back the same typed pointer, so creating, naming and
    // assigning fit in one expression.
    template <typename W>
    static W *named(W *widget, const char *name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }
};
