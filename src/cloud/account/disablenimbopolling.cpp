/*
 * Asks the user to confirm disabling cloud polling for the current course, with a Disable and a
 * Cancel button. Pressing Disable sends the deletion through the Controller and waits for it. On
 * success the answer becomes 1 and the dialog closes; on failure an inline error appears and the
 * dialog stays open for another try. Cancel leaves the answer at 0 and closes through the button
 * box's rejected signal. The opener reads the answer with getButtonClicked after the dialog
 * returns.
 */
#include "cloud/account/disablenimbopolling.h"

#include "cloud/account/inlineerror.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "platform/loghandlers.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DisableNimboPolling::DisableNimboPolling(Controller *controller, QWidget *parent)
    : QDialog(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("DisableNimboPolling"));
    resize(553, 197);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("label_2"));
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblError"));
    m_error->setFixedWidth(360);
    m_error->setWordWrap(true);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setFixedWidth(164);
    // Only clicked is wired for this button and the box's accepted signal is left unconnected, so
    // Disable closes the dialog solely through okButtonClicked after a successful deletion.
    m_disableButton = m_buttonBox->button(QDialogButtonBox::Ok);
    m_disableButton->setText(QStringLiteral("Disable"));

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addWidget(m_error);
    bottom->addStretch();
    bottom->addWidget(m_buttonBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addWidget(m_explanation);
    layout->addStretch();
    layout->addLayout(bottom);

    setWindowModality(Qt::WindowModal);
    m_error->hide();
    connect(m_disableButton, &QPushButton::clicked, this, &DisableNimboPolling::okButtonClicked);
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &DisableNimboPolling::cancelButtonClicked);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs last because it writes into the labels created above.
    retranslate();
}

DisableNimboPolling::~DisableNimboPolling() = default;

void DisableNimboPolling::retranslate()
{
    setWindowTitle(tr("Dialog"));
    m_title->setText(tr("Are you sure you want to disable NIMBO Polling?"));
    m_explanation->setText(tr("This course will be removed from NIMBO Polling and archived on our servers. "
                              "Students will still have access to this course on their devices but will not be "
                              "able to join sessions."));
}

int DisableNimboPolling::getButtonClicked() const
{
    TYO7_DEBUG() << "Disable answer:" << m_buttonClicked;
    return m_buttonClicked;
}

void DisableNimboPolling::okButtonClicked()
{
    // The request waits in a nested event loop; a second press meanwhile
    // would send a second deletion.
    if (m_deleting)
        return;
    m_deleting = true;
    QStringList rows;
    ErrResp err;
    const bool deleted = m_controller->askRequestDeleteNimboCourse(rows, err, false);
    m_deleting = false;
    if (!deleted || err.bErr) {
        // The answer stays as it was, so a failed deletion never reads as 1.
        showErrorMessage(Controller::NIMBO_CouldNotConnectToNimboInlineMessage);
        return;
    }
    // Only a deletion the service confirmed counts: the page then forgets the course id.
    m_buttonClicked = 1;
    accept();
    close();
}

void DisableNimboPolling::cancelButtonClicked()
{
    m_buttonClicked = 0;
}

void DisableNimboPolling::showErrorMessage(QString message)
{
    m_error->setVisible(true);
    m_error->setTextFormat(Qt::RichText);
    // The message is passed through tr as a source text, so it is translated only if this dialog's
    // context holds an entry for it. Rich text lets the HTML from InlineError render.
    m_error->setText(InlineError::html(tr(message.toUtf8().constData())));
}

void DisableNimboPolling::closeEvent(QCloseEvent *event)
{
    // Only forwards to the base; closing from the title bar leaves the answer unchanged.
    QDialog::closeEvent(event);
}
