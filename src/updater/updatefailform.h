#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// What tells the two update-fail dialogs apart: their object and label names,
// their texts (translated in the dialog's own context) and whether the bold
// line wraps.
struct UpdateFailFormTexts
{
    const char *context;
    const char *boldName;
    const char *textName;
    const char *boldText;
    const char *text;
    bool boldWordWrap;
};

// The widgets of an update-fail dialog, built in code: a bold line, a
// wrapped explanation and a button row the dialog fills in.
class UpdateFailForm
{
public:
    explicit UpdateFailForm(const UpdateFailFormTexts &texts) : m_texts(texts) {}

    QVBoxLayout *verticalLayout = nullptr;
    QLabel *boldLabel = nullptr;
    QLabel *textLabel = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QLatin1String(m_texts.context));
        dialog->resize(400, 200);
        dialog->setMinimumSize(400, 200);
        dialog->setMaximumSize(400, 200);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        boldLabel = new QLabel(dialog);
        boldLabel->setObjectName(QLatin1String(m_texts.boldName));
        QFont font;
        font.setBold(true);
        font.setWeight(75);
        boldLabel->setFont(font);
        boldLabel->setWordWrap(m_texts.boldWordWrap);
        verticalLayout->addWidget(boldLabel);
        textLabel = new QLabel(dialog);
        textLabel->setObjectName(QLatin1String(m_texts.textName));
        textLabel->setWordWrap(true);
        verticalLayout->addWidget(textLabel);
        spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout->addItem(spacer);
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::NoButton);
        verticalLayout->addWidget(buttonBox);
        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        QMetaObject::connectSlotsByName(dialog);
    }

    // Keeps the dialog at its fixed 400 x 200 unless its texts and buttons
    // need more room (longer translations); called once the buttons are in.
    void fitToContents(QDialog *dialog)
    {
        verticalLayout->activate();
        const int width = qMax(400, verticalLayout->minimumSize().width());
        // The spacer only takes up what room is left over.
        const int texts = verticalLayout->totalHeightForWidth(width) - spacer->sizeHint().height();
        const int height = qMax(200, qMax(verticalLayout->minimumSize().height(), texts));
        if (width == 400 && height == 200)
            return;
        dialog->setMinimumSize(width, height);
        dialog->setMaximumSize(width, height);
        dialog->resize(width, height);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate(m_texts.context, "Dialog"));
        boldLabel->setText(QCoreApplication::translate(m_texts.context, m_texts.boldText));
        textLabel->setText(QCoreApplication::translate(m_texts.context, m_texts.text));
    }

private:
    QSpacerItem *spacer = nullptr;
    UpdateFailFormTexts m_texts;
};
