/*
 * Builds the update-failure warning dialog's widgets in code: a fixed 400 by 200 window with a
 * bold line that does not wrap, a wrapped explanation, a spacer and an empty button row, with
 * texts from the "UpdateFailWarning" translation context.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// The widgets of the update-fail warning dialog, built in code.
class Ui_UpdateFailWarning
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_warnBold = nullptr;
    QLabel *label_warn = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog)
    {
        // Keeps any object name the caller has already set.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("UpdateFailWarning"));
        // Equal minimum and maximum sizes fix the window at 400 by 200.
        dialog->resize(400, 200);
        dialog->setMinimumSize(400, 200);
        dialog->setMaximumSize(400, 200);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        label_warnBold = new QLabel(dialog);
        label_warnBold->setObjectName(QStringLiteral("label_warnBold"));
        QFont font;
        font.setBold(true);
        font.setWeight(75);
        label_warnBold->setFont(font);
        label_warnBold->setWordWrap(false);
        verticalLayout->addWidget(label_warnBold);
        label_warn = new QLabel(dialog);
        label_warn->setObjectName(QStringLiteral("label_warn"));
        label_warn->setWordWrap(true);
        verticalLayout->addWidget(label_warn);
        // The expanding spacer pushes the button row to the bottom.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        // The row starts empty for the dialog to fill.
        buttonBox->setStandardButtons(QDialogButtonBox::NoButton);
        verticalLayout->addWidget(buttonBox);
        // Texts are set only once the labels exist.
        retranslateUi(dialog);
        // Accept-role buttons make exec() return 1, and reject-role buttons 0.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // Connects on_<object>_<signal> slots by the object names set above.
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("UpdateFailWarning", "Dialog"));
        label_warnBold->setText(QCoreApplication::translate("UpdateFailWarning", "An error occurred during the update process."));
        // The %1 stays for the dialog to fill with the product name.
        label_warn->setText(QCoreApplication::translate("UpdateFailWarning", "You can choose to try again to update, cancel updating, or quit and download %1 manually."));
    }
};
