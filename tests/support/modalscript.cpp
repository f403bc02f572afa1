/*
 * Answers modal dialogs by polling every 10 ms. When the active modal widget inherits the class of
 * the first queued step, that step is removed and its action runs on the dialog. Steps run
 * strictly in queue order; a dialog of another class leaves the queue untouched.
 */
#include "modalscript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

ModalScript::ModalScript(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
}

void ModalScript::chooseFile(const QString &path)
{
    onModal("QFileDialog", [this, path](QWidget *widget) {
        auto *dialog = static_cast<QFileDialog *>(widget);
        // The title, first selected file and filters are recorded before anything is changed, so
        // they show what the production code proposed.
        m_seen << dialog->windowTitle() + QLatin1Char('\n') + dialog->selectedFiles().value(0) + QLatin1Char('\n')
                      + dialog->nameFilters().join(QStringLiteral(";;"));
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // A path in a folder that does not exist cannot be selected, only typed.
        if (auto *typed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            typed->setText(path);
        // done() skips the overwrite question a real user answers.
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    });
}

void ModalScript::pressButton(QDialogButtonBox::StandardButton button)
{
    onModal("QMessageBox", [this, button](QWidget *widget) {
        auto *box = static_cast<QMessageBox *>(widget);
        m_seen << box->windowTitle() + QLatin1Char('\n') + box->text();
        // The button-box value is converted through int into the message box's enum. If the box
        // lacks that button, it is closed instead.
        if (QAbstractButton *b = box->button(QMessageBox::StandardButton(int(button))))
            b->click();
        else
            box->close();
    });
}

void ModalScript::onModal(const char *className, std::function<void(QWidget *)> action)
{
    m_steps.append({className, std::move(action)});
    m_timer.start();
}

void ModalScript::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || m_steps.isEmpty() || !modal->inherits(m_steps.first().className))
        return;
    const Step step = m_steps.takeFirst();
    // The timer is stopped before the action runs, so an action that queues more steps through
    // onModal restarts it rather than having that start undone.
    if (m_steps.isEmpty())
        m_timer.stop();
    step.action(modal);
}
