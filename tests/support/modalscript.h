#pragma once

#include <QDialogButtonBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the modal dialogs that production code opens with exec(), in the
// order they are queued, each step only for a dialog of its kind: a file
// dialog gets a chosen path (empty cancels), a message box a pressed button,
// any other dialog a custom action. Texts of the answered dialogs are kept.
class ModalScript : public QObject
{
public:
    explicit ModalScript(QObject *parent = nullptr);

    void chooseFile(const QString &path);
    void pressButton(QDialogButtonBox::StandardButton button);
    // Runs action on the next modal dialog that inherits className.
    void onModal(const char *className, std::function<void(QWidget *)> action);

    bool finished() const { return m_steps.isEmpty(); }
    // Title, then text, of every answered message box, and the title, proposed
    // file and filters of every answered file dialog.
    QStringList seenTexts() const { return m_seen; }

private:
    struct Step {
        const char *className;
        std::function<void(QWidget *)> action;
    };
    void poll();

    QList<Step> m_steps;
    QStringList m_seen;
    QTimer m_timer;
};
