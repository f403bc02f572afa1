/*
 * Builds the restore-failure dialog's widgets in code: a fixed 400 by 200 window holding a bold
 * line, a wrapped explanation, a spacer and an empty button row, with texts from the
 * "UpdateFailCritical" translation context.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// The widgets of the update-fail critical dialog, built in code.
class Ui_UpdateFailCritical
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_failBold = nullptr;
    QLabel *label_fail = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog)
    {
        // Keeps any object name the caller has already set.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("UpdateFailCritical"));
        // Equal minimum and maximum sizes fix the window at 400 by 200.
        dialog->resize(400, 200);
        dialog->setMinimumSize(400, 200);
        dialog->setMaximumSize(400, 200);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        label_failBold = new QLabel(dialog);
        label_failBold->setObjectName(QStringLiteral("label_failBold"));
        QFont font;
        font.setBold(true);
        font.setWeight(75);
        label_failBold->setFont(font);
        label_failBold->setWordWrap(true);
        verticalLayout->addWidget(label_failBold);
        label_fail = new QLabel(dialog);
        label_fail->setObjectName(QStringLiteral("label_fail"));
        label_fail->setWordWrap(true);
        verticalLayout->addWidget(label_fail);
        // The expanding spacer pushes the button row to the bottom.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        // The row starts empty; the dialog adds its own buttons.
        buttonBox->setStandardButtons(QDialogButtonBox::NoButton);
        verticalLayout->addWidget(buttonBox);
        // Texts are set only once the labels exist.
        retranslateUi(dialog);
        // A button with the accept role closes the dialog with exec() returning 1, and a
        // reject-role button with 0.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // Connects the dialog's slots named on_<object>_<signal> by the object names set above.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Can run again after a language change; the %1 and %2 stay in the texts for the dialog to
    // fill.
    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("UpdateFailCritical", "Dialog"));
        label_failBold->setText(QCoreApplication::translate("UpdateFailCritical", "An error occurred while restoring %1 to a previous version."));
        label_fail->setText(QCoreApplication::translate("UpdateFailCritical", "You can choose to try restore again or quit and manually download %1 from %2."));
    }
};
