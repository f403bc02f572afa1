#pragma once

#include <QDialog>
#include <QFileInfo>

#include <functional>
#include <memory>

class IRoster;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TallyoSettings;

// "Import LMS Roster": a roster file exported from the course's LMS is
// checked with that LMS's parser and copied into the course folder under the
// LMS's roster file name.
class RosterImport final : public QDialog
{
    Q_OBJECT
public:
    RosterImport(TallyoSettings *settings, QWidget *parent = nullptr);
    ~RosterImport() override;

    bool verifySourceFile(const QString &path);
    void retranslate() {}
    // Picks the roster file (title, name filter); tests replace the dialog.
    void setFileChooser(std::function<QString(QWidget *, const QString &)> chooser) { m_chooser = std::move(chooser); }
    QLineEdit *pathField() const { return m_path; }

    bool lastCheckPassed = false;

public slots:
    void displayWindow() {}
    void cancelButtonClicked();
    void browseButtonClicked();
    void okButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void inform(const QString &title, const QString &text);

    TallyoSettings *m_settings;
    QFileInfo m_chosen;
    std::unique_ptr<IRoster> m_parser;
    std::function<QString(QWidget *, const QString &)> m_chooser;
    QGroupBox *m_group = nullptr;
    QPushButton *m_browse = nullptr;
    QLineEdit *m_path = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
