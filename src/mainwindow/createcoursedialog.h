/*
 * Declares the dialog that adds a course under the classes folder it is given. createNewCourse
 * reports its outcome as one CreateCourseErrorType value, and m_messages holds the text shown for
 * each value. The name of the course last made is kept for getLastCourse.
 */
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QDialogButtonBox;
class QDir;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Asks for a course name, checks it and creates the course's folder tree
// (roster, Images, SessionData with an empty remote-ID registry).
class CreateCourseDialog final : public QDialog
{
    Q_OBJECT
public:
    // The values are fixed numbers, so callers may store or compare them as integers; zero alone
    // means success.
    enum CreateCourseErrorType {
        CourseCreated = 0,
        NameBlank = 1,
        NameTooLong = 2,
        CourseExists = 3,
        FolderNotCreated = 4,
        StructureNotCreated = 5,
    };

    CreateCourseDialog(QDir *classesFolder, QWidget *parent);
    ~CreateCourseDialog() override;

    QString getLastCourse() const { return m_lastCourse; }

    // The characters a course name may not hold, and the validator pattern
    // made from them.
    static QString forbiddenCharacters();
    static QString namePattern();

    static const QString roster;

    QLineEdit *nameField() const { return m_courseLine; }
    QLabel *errorLabel() const { return m_errorLabel; }
    // QMap::value gives an empty string for a type that has no entry in m_messages.
    QString messageFor(CreateCourseErrorType type) const { return m_messages.value(type); }

public slots:
    void createButtonClicked();
    void cancelButtonClicked();
    void courseLineModified(QString text);
    CreateCourseErrorType createNewCourse();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void failAndExit(const QString &message, const QString &folder);

    QMap<CreateCourseErrorType, QString> m_messages;
    // Subfolder names created inside each new course folder, beside the roster.
    const QString m_imagesFolderName = QStringLiteral("Images");
    const QString m_sessionDataFolderName = QStringLiteral("SessionData");
    QDir *m_classesFolder = nullptr;
    QLabel *m_courseLabel = nullptr;
    QLineEdit *m_courseLine = nullptr;
    QLabel *m_hintLabel = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_createButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QString m_lastCourse;
    // Upper bound on the length of a course name, in characters.
    const int m_maxNameLength = 255;
};
