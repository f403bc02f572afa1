#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class TallyoSettings;
class TallyoVariables;
class Ui_LMSSelectCourse;

// The course picker of every LMS log-in: lists a course map in key order and
// returns the chosen course ("<course ID>|<shown text>") and section, storing
// them in the open course's settings when asked. Select, Log Out and Cancel
// are told apart; closed another way it reports none of them.
class LMSSelectCourse final : public QDialog
{
    Q_OBJECT
public:
    LMSSelectCourse(TallyoSettings *settings, TallyoVariables *variables, QMap<QString, QString> courseMap,
                    bool saveSelection, QWidget *parent = nullptr);
    ~LMSSelectCourse() override;

    // True when a course was picked; only then are both arguments filled.
    bool isCourseSelected(QString &course, QString &section) const;

    bool loggedOut = false;
    bool cancelled = false;

private slots:
    void selectButtonClicked();
    void logOutButtonClicked();
    void cancelButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Ui_LMSSelectCourse *ui = nullptr;
    TallyoSettings *settings = nullptr;
    TallyoVariables *variables = nullptr;
    QMap<QString, QString> courseMap;
    bool saveSelection = false;
    bool courseSelected = false;
    QString selectedCourse;
    QString selectedSection;
};
