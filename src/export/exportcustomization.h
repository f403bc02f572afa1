#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class ActionList;
class IExportSessionDialog;

namespace Ui {
class ExportCustomization;
}

// Second step of the gradebook's score export: asks whether the chosen
// sessions are exported one column each or aggregated, and which points.
// Shown modeless while the gradebook window is disabled; each way out
// re-enables it. The choices stay for the next export.
class ExportCustomization final : public QDialog
{
    Q_OBJECT
public:
    // grouping: 0 each session, 1 aggregated; points: 0 total, 1 performance,
    // 2 participation, 3 both. It is destroyed with the export dialog.
    ExportCustomization(IExportSessionDialog *exportDialog, ActionList *actions, int grouping, int pointsChoice,
                        QWidget *widgetToEnable);
    ~ExportCustomization() override;

    // The four include flags are always set.
    void getUserInputs(bool &lastName, bool &firstName, bool &studentId, bool &remoteId, int &grouping,
                       int &pointsChoice) const;
    void retranslate();

public slots:
    void eachSessionSelected();
    void aggregateSessionSelected();
    void totalPointsSelected();
    void perfPointsOnlySelected();
    void partPointsOnlySelected();
    void bothPointsSelected();
    void backButtonClicked();
    void exportButtonClicked();
    void cancelButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void leave();

    std::unique_ptr<Ui::ExportCustomization> m_ui;
    QPointer<QWidget> m_widgetToEnable;
    IExportSessionDialog *m_exportDialog = nullptr;
    ActionList *m_actions = nullptr;
    int m_grouping = 0;
    int m_pointsChoice = 0;
};
