/*
 * Implements the course-creation dialog. The name field refuses forbidden characters while typing.
 * Create runs createNewCourse(), which checks the name, then makes the course folder with
 * roster.txt, the Images and SessionData sub-folders and an empty SessionData/RemoteID.csv. Name
 * problems keep the dialog open with a red border and the message from m_messages. Disk failures
 * after the checks go to failAndExit(). Success stores the name in m_lastCourse and accepts the
 * dialog.
 */
#include "createcoursedialog.h"
#include "platform/deliberateexit.h"

#include "platform/atomicfilewriter.h"
#include "platform/error.h"
#include "platform/loghandlers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
const QString kRedBorder = QStringLiteral("border: 2px solid red");
const QString kGreyBorder = QStringLiteral("border: 2px solid grey");
}

// Written, with a trailing newline, as every new course's roster.txt.
const QString CreateCourseDialog::roster = QStringLiteral(
    "!\n"
    "! This file is used ONLY if you use the GENERAL CMS option.\n"
    "! If you are using Angel, Blackboard or WebCT see instructions\n"
    "! for downloading your class roster.\n"
    "! Lines beginning with ! are comments\n"
    "! There should be one student listed on each line with the format\n"
    "! Lastname, Firstname, StudentID\n"
    "! The StudentID is the unique student identifier used for grading\n"
    "! An example line is listed below for the student Jane Sample with\n"
    "! unique id jsample.\n"
    "!\n"
    "Sample, Jane, jsample");

// The one list behind both namePattern() and the clean-up in createNewCourse().
QString CreateCourseDialog::forbiddenCharacters()
{
    return QStringLiteral("%/!{}@#=.:+]^[()&\"'*$");
}

QString CreateCourseDialog::namePattern()
{
    // Escaping keeps characters such as ] and ^ from closing or negating the class. The pattern
    // accepts one or more characters, none of them forbidden.
    return QStringLiteral("[^") + QRegExp::escape(forbiddenCharacters()) + QStringLiteral("]+");
}

CreateCourseDialog::CreateCourseDialog(QDir *classesFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_classesFolder(classesFolder)
{
    const QString checkDevice = QLatin1Char(' ') + tr("Please check the device where the 'Classes' is stored.");
    m_messages.insert(CourseCreated, tr("Course successfully created."));
    m_messages.insert(NameBlank, tr("Course name cannot be blank."));
    // %n with m_maxNameLength picks the plural form for the limit.
    m_messages.insert(NameTooLong, tr("Course name is too long (max %n characters).", nullptr, m_maxNameLength));
    m_messages.insert(CourseExists, tr("Course already exists."));
    m_messages.insert(FolderNotCreated, tr("Unable to create course folder.") + checkDevice);
    m_messages.insert(StructureNotCreated, tr("Unable to create course folder structure.") + checkDevice);

    m_courseLabel = new QLabel(this);
    m_courseLabel->setGeometry(20, 20, 110, 24);
    m_courseLine = new QLineEdit(this);
    m_courseLine->setGeometry(130, 18, 330, 28);
    m_courseLine->setStyleSheet(kGreyBorder);
    m_courseLine->setValidator(
        new QRegExpValidator(QRegExp(namePattern(), Qt::CaseSensitive), m_courseLine));
    m_errorLabel = new QLabel(this);
    m_errorLabel->setGeometry(130, 50, 330, 20);
    m_errorLabel->setStyleSheet(QStringLiteral("color: red"));
    m_errorLabel->hide();
    m_hintLabel = new QLabel(this);
    m_hintLabel->setGeometry(20, 76, 440, 40);
    m_hintLabel->setWordWrap(true);
    m_createButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    m_buttonBox->addButton(m_createButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->setGeometry(220, 126, 240, 32);
    m_createButton->setDefault(true);
    m_layout = new QVBoxLayout;
    setLayout(m_layout);
    // Runs after every child exists, because it sizes the hint and moves the button box.
    retranslate();
    m_courseLine->setFocus();

    connect(m_createButton, &QPushButton::clicked, this, &CreateCourseDialog::createButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &CreateCourseDialog::cancelButtonClicked);
    connect(m_courseLine, &QLineEdit::textChanged, this, &CreateCourseDialog::courseLineModified);
}

CreateCourseDialog::~CreateCourseDialog() = default;

void CreateCourseDialog::retranslate()
{
    setWindowTitle(tr("Create a New Course"));
    m_courseLabel->setText(tr("Course Name:"));
    m_createButton->setText(tr("Create"));
    m_cancelButton->setText(tr("Cancel"));
    m_hintLabel->setText(tr("This name does not need to match the official course name in your LMS.\n"
                            "You can always change your Course Name later in Course Settings."));
    // The hint wraps differently in each language: the buttons and the
    // dialog's height follow it, so its last line is never cut.
    const int hintHeight = qMax(40, m_hintLabel->heightForWidth(m_hintLabel->width()));
    // Example: a hint wrapping to 60 pixels puts the buttons at 76 + 60 + 10 = 146 and makes the
    // dialog 480 by max(170, 146 + 32 + 12) = 190.
    m_hintLabel->setGeometry(20, 76, 440, hintHeight);
    const int buttonsTop = 76 + hintHeight + 10;
    m_buttonBox->setGeometry(220, buttonsTop, 240, 32);
    setFixedSize(480, qMax(170, buttonsTop + 32 + 12));
}

void CreateCourseDialog::showEvent(QShowEvent *event)
{
    // Focus is set at every showing, as the same dialog can be shown again.
    m_courseLine->setFocus();
    QDialog::showEvent(event);
}

void CreateCourseDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

CreateCourseDialog::CreateCourseErrorType CreateCourseDialog::createNewCourse()
{
    // The validator guards typing and pasting only; text set by other means
    // must not smuggle a path separator or "." into the folder name.
    QString name = m_courseLine->text();
    for (const QChar c : forbiddenCharacters())
        name.remove(c);
    // Trimming after removal drops spaces the removal exposed: " (x)" becomes " x" and then "x".
    name = name.trimmed();
    // The write-back fires textChanged, so courseLineModified() resets the marking.
    // createButtonClicked() applies the error style only after this returns.
    m_courseLine->setText(name);
    if (name.isEmpty())
        return NameBlank;
    // The file system counts the folder name's bytes, not its characters:
    // an accented name passes a character count and then cannot be created.
    if (name.toUtf8().size() > m_maxNameLength)
        return NameTooLong;
    // Relative to Classes, and it also matches a plain file of that name.
    if (m_classesFolder->exists(name))
        return CourseExists;
    TYO7_DEBUG() << "Folder" << name << "FREE!";

    const QString coursePath = m_classesFolder->absolutePath() + QLatin1Char('/') + name;
    // Each failure from here goes to failAndExit(), which shows the disk error box with the course
    // path and calls DeliberateExit::now(-1).
    if (!m_classesFolder->mkdir(name)) {
        TYO7_DEBUG() << "Error creating course folder" << name;
        failAndExit(tr("Unable to create course folder."), coursePath);
    }
    TYO7_DEBUG() << "Courses Folder" << name << "created correctly";

    const AtomicFileWriter::Result rosterWritten =
        AtomicFileWriter::write(coursePath + QStringLiteral("/roster.txt"), (roster + QLatin1Char('\n')).toUtf8());
    if (!rosterWritten) {
        TYO7_DEBUG() << rosterWritten.errorString;
        failAndExit(tr("Unable to save roster file."), coursePath);
    }

    QDir course(coursePath);
    // Both folders are attempted before either result is checked.
    const bool images = course.mkdir(m_imagesFolderName);
    const bool sessionData = course.mkdir(m_sessionDataFolderName);
    if (!images || !sessionData)
        failAndExit(tr("Unable to create course sub-folders."), coursePath);

    // Without its registry file the course would look unregistered to every
    // later step, so a failure here is one of the course's own.
    const AtomicFileWriter::Result registry = AtomicFileWriter::write(
        coursePath + QLatin1Char('/') + m_sessionDataFolderName + QStringLiteral("/RemoteID.csv"), QByteArray());
    if (!registry) {
        TYO7_DEBUG() << registry.errorString;
        failAndExit(tr("Unable to create course sub-folders."), coursePath);
    }
    return CourseCreated;
}

void CreateCourseDialog::failAndExit(const QString &message, const QString &folder)
{
    Error::critical(this, tr("Error writing to disk"), message, folder);
    DeliberateExit::now(-1);
}

void CreateCourseDialog::createButtonClicked()
{
    const CreateCourseErrorType result = createNewCourse();
    // The red border and message stay until the text changes or Cancel is pressed.
    if (result != CourseCreated) {
        m_courseLine->setStyleSheet(kRedBorder);
        m_errorLabel->setText(m_messages.value(result));
        m_errorLabel->show();
        return;
    }
    // Read after createNewCourse() wrote the cleaned name back, so this is the folder's actual
    // name.
    m_lastCourse = m_courseLine->text();
    m_courseLine->setStyleSheet(kGreyBorder);
    m_courseLine->clear();
    m_errorLabel->hide();
    accept();
}

void CreateCourseDialog::cancelButtonClicked()
{
    m_courseLine->setStyleSheet(kGreyBorder);
    m_courseLine->clear();
    m_errorLabel->hide();
    reject();
}

void CreateCourseDialog::courseLineModified(QString)
{
    // Any change, including the clears and the cleaned-name write-back, removes the error marking.
    m_courseLine->setStyleSheet(kGreyBorder);
    m_errorLabel->hide();
}
