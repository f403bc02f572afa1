/*
 * Polls every 20 ms for the active modal widget, and once it is a CreateCourseDialog stops
 * polling, types the name and presses create; it must exist before the dialog runs modally.
 */
#pragma once

#include "mainwindow/createcoursedialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QTimer>

// Answers the course dialog that the main window runs modally.
class CourseDialogFiller final : public QObject
{
public:
    explicit CourseDialogFiller(const QString &name) : m_name(name)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<CreateCourseDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            dialog->nameField()->setText(m_name);
            dialog->createButtonClicked();
        });
        m_timer.start(20);
    }

private:
    QString m_name;
    QTimer m_timer;
};
