/*
 * Shows a modal notice that the class session must be closed before the Tallyo Vu settings can
 * change. The form's own texts are placeholders. setTexts replaces them after the form is built
 * and again after each language change.
 */
#include "webvoting/onlypollingwarning.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

void Ui_OnlyPollingWarning::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("OnlyPollingWarning"));
    dialog->resize(300, 117);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    text = new QLabel(dialog);
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    verticalLayout->addWidget(text);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    verticalLayout->addWidget(buttonBox);
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Links any dialog slots whose names follow the on_child_signal pattern to the matching child
    // signals.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_OnlyPollingWarning::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("OnlyPollingWarning", "Dialog"));
    text->setText(QCoreApplication::translate("OnlyPollingWarning", "Text"));
}

OnlyPollingWarning::OnlyPollingWarning(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_OnlyPollingWarning)
{
    m_ui->setupUi(this);
    // XOR flips the context-help hint, so where the default dialog flags include it, the help
    // button is removed.
    setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
    // Window modality blocks only the parent window chain, not the whole application.
    setWindowModality(Qt::WindowModal);
    // This call must follow setupUi, whose retranslateUi call writes the placeholder texts.
    setTexts();
}

OnlyPollingWarning::~OnlyPollingWarning()
{
    // The form is a plain object, not a child widget, so it is freed here; the widgets it created
    // belong to the dialog.
    delete m_ui;
}

void OnlyPollingWarning::setTexts()
{
    setWindowTitle(tr("Close Polling"));
    m_ui->text->setText(tr("Please, first close session (toolbar) before editing Tallyo Vu settings."));
}

void OnlyPollingWarning::changeEvent(QEvent *event)
{
    // The form's placeholders would replace the notice; it is set again.
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        setTexts();
    }
    QWidget::changeEvent(event);
}
