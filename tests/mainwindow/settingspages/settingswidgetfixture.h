/*
 * Adds to the pages fixture a settings dialog whose toolbar is a real polling toolbar, shown in
 * the constructor, plus lookup helpers for its buttons and named children. The toolbar parts are
 * declared before the dialog, so the toolbar it receives is already built.
 */
#pragma once

#include "mainwindow/settingswidget.h"
#include "settingspagesfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// A settings dialog below a shown toolbar stand-in, so that opening it does
// not block.
class SettingsWidgetFixture : public SettingsPagesFixture
{
protected:
    SettingsWidgetFixture() { m_toolbar.show(); }

public:

    // Returns the first push button whose text matches exactly, or null. Because matching is by
    // text, the Save and Cancel helpers find only the English labels.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *b : m_dialog.findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    QPushButton *saveButton() const { return button(QStringLiteral("Save")); }
    QPushButton *cancelButton() const { return button(QStringLiteral("Cancel")); }
    QTabWidget *tabs() const { return m_dialog.findChild<QTabWidget *>(); }
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return m_dialog.findChild<T *>(QLatin1String(name));
    }
    // The instructor remote id field on the General page.
    QLineEdit *remoteField() const { return child<QLineEdit>("InstructorRemoteIDInputText"); }

    PollingToolbar m_parts{m_settings};
    TallyoLite &m_toolbar = m_parts.toolbar;
    SettingsWidget m_dialog{&m_settings, &m_variables, nullptr, nullptr, nullptr, nullptr, nullptr, &m_toolbar};
};
