/*
 * A modal dialog that creates or edits the course linked to cloud polling. The constructor builds
 * the form and puts default dates, meeting times and a screenshot choice into m_course. In create
 * mode it then takes the institution and discipline from the instructor profile; in update mode it
 * replaces m_course with the course fetched from the cloud. setForm() copies m_course into the
 * widgets. Typing an institution name queries the cloud and feeds the matches, name to id, into
 * the completer and m_institutions. Save copies the form back into m_course, requires an
 * institution known to that map, sends the course, stores its id in the settings and writes them
 * to disk before accepting.
 */
#include "cloud/account/nimbocoursesettingdetails.h"

#include "cloud/account/nimbowebsite.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "platform/characterlimitvalidator.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

// Placeholder item at index 0 of the discipline box; while it is selected the form counts as
// incomplete.
const QString NimboCourseSettingDetails::SelectADisciplineDefaultSetting = QStringLiteral("Select a Discipline");

namespace {
// Rich-text image tag put in front of every warning; the message after it is escaped.
const QString kWarningImage = QStringLiteral("<img src=\":/resources/images/nimbo_warning.png\"> ");
// Course dates and default meeting times are stored at 08:00 local time.
const QTime kEight(8, 0, 0);
// The cloud holds these texts to 50 characters; an emoji is one.
constexpr int kFieldLength = 50;

// Index 0 is Monday and 6 is Sunday; any other index is out of range. The names are only marked
// for translation here and are translated on each call, so a language change picks up the new
// text.
QString dayName(int day)
{
    static const char *const names[] = {QT_TRANSLATE_NOOP("NimboCourseSettingDetails", "Monday"),
                                        QT_TRANSLATE_NOOP("NimboCourseSettingDetails", "Tuesday"),
                                        QT_TRANSLATE_NOOP("NimboCourseSettingDetails", "Wednesday"),
                                        QT_TRANSLATE_NOOP("NimboCourseSettingDetails", "Thursday"),
                                        QT_TRANSLATE_NOOP("NimboCourseSettingDetails", "Friday"),
                                        QT_TRANSLATE_NOOP("NimboCourseSettingDetails", "Saturday"),
                                        QT_TRANSLATE_NOOP("NimboCourseSettingDetails", "Sunday")};
    return QCoreApplication::translate("NimboCourseSettingDetails", names[day]);
}

// Milliseconds since the epoch of 08:00 local time on the date; the course start and end dates are
// stored in this form.
qint64 atEight(const QDate &date)
{
    return QDateTime(date, kEight).toMSecsSinceEpoch();
}
} // namespace

QString NimboCourseSettingDetails::CouldNotConnectToNimboInlineMessage()
{
    return tr("Could not connect to NIMBO. Please try again later.");
}

QString NimboCourseSettingDetails::InstitutionNotFoundMessage()
{
    return tr("New institutions are not supported at this time. Please use an existing institution provided in "
              "the \"Institution\" field.");
}

NimboCourseSettingDetails::NimboCourseSettingDetails(TallyoSettings *settings, TallyoNimboManager *manager,
                                                     eCrudMode mode, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_nimboManager(manager)
    , m_timer(new QTimer(this))
    , m_completer(new QCompleter(this))
    , m_crudMode(mode)
{
    // The form must exist before the defaults and the loaded course are written into its widgets.
    buildForm();
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Course Details"));
    m_cannotFindLabel->setText(QStringLiteral("<a href = \"%1\">%2</a>")
                                   .arg(NimboWebSite::page(QStringLiteral("/institution-request")).toHtmlEscaped(),
                                        tr("Can't find your institution?").toHtmlEscaped()));
    m_cannotFindLabel->setTextFormat(Qt::RichText);
    m_cannotFindLabel->setOpenExternalLinks(true);
    m_saveButton = m_buttonBox->button(QDialogButtonBox::Ok);
    m_saveButton->setText(mode == eUpdate ? tr("Save") : tr("Create"));
    // Defaults go in before any load, so fields that the profile or course leaves out keep them.
    helperSetDefaultTimes();
    setTimeControlDefaults();
    setCourseDefaults();
    // A failed profile request leaves institution and discipline empty, and the form opens blank
    // in those fields.
    if (mode == eCreate)
        loadProfile();
    // On a failed load the constructor stops here. The form keeps its defaults, Save stays
    // disabled, and none of the signals below are connected; Cancel still works because
    // buildForm() wired it.
    if (mode == eUpdate && !loadCourse()) {
        m_loadFailed = true;
        showWarning(CouldNotConnectToNimboInlineMessage());
        m_saveButton->setEnabled(false);
        return;
    }
    setForm();
    updateSaveButton();
    m_warningMessage->hide();
    // Save is wired to the button's clicked signal rather than the box's accepted signal, so the
    // dialog only closes through accept() after a successful save.
    connect(m_saveButton, &QAbstractButton::clicked, this, &NimboCourseSettingDetails::saveClicked);
    for (QCheckBox *box : m_dayBoxes)
        connect(box, &QCheckBox::clicked, this, &NimboCourseSettingDetails::dayClicked);
    // textEdited fires only when the user types, not on setText(), which is why setInstitution()
    // calls the handler itself.
    connect(m_institutionEdit, &QLineEdit::textEdited, this, &NimboCourseSettingDetails::institutionTextChanged);
    connect(m_disciplineBox, &QComboBox::currentTextChanged, this,
            &NimboCourseSettingDetails::courseDisciplineTextChanged);
    connect(m_courseEdit, &QLineEdit::textChanged, this, &NimboCourseSettingDetails::courseNameTextChanged);
    connect(m_timer, &QTimer::timeout, this, &NimboCourseSettingDetails::timerCallback);
    m_institutionEdit->setFocus();
}

NimboCourseSettingDetails::~NimboCourseSettingDetails() = default;

void NimboCourseSettingDetails::buildForm()
{
    setObjectName(QStringLiteral("NimboCourseSettingDetails"));
    resize(767, 708);
    // Each caption is appended to m_captions in creation order, and retranslate() assigns texts by
    // that index. The order of the caption() calls below must therefore match its list.
    auto caption = [this](const QString &name, bool bold) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_captions << label;
        return label;
    };
    m_heading = caption(QStringLiteral("courseDetailsLabel"), true);
    m_heading->setAlignment(Qt::AlignLeft);
    auto *grid = new QGridLayout;
    m_institutionEdit = new QLineEdit(this);
    m_institutionEdit->setObjectName(QStringLiteral("InstitutionLineEdit"));
    // The completer stays attached to the field; its model is swapped as the user types.
    m_institutionEdit->setCompleter(m_completer);
    m_cannotFindLabel = new QLabel(this);
    m_cannotFindLabel->setObjectName(QStringLiteral("canNotFindInstLabel"));
    m_cannotFindLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_disciplineBox = new QComboBox(this);
    m_disciplineBox->setObjectName(QStringLiteral("disciplineComboBox"));
    m_courseEdit = new QLineEdit(this);
    m_courseEdit->setObjectName(QStringLiteral("courseLineEdit"));
    // The same cloud limit applies to course name, course ID and term.
    m_courseEdit->setValidator(new CharacterLimitValidator(kFieldLength, m_courseEdit));
    m_startDateEdit = new QDateEdit(this);
    m_startDateEdit->setObjectName(QStringLiteral("startDateEdit"));
    m_endDateEdit = new QDateEdit(this);
    m_endDateEdit->setObjectName(QStringLiteral("endDateEdit"));
    for (QDateEdit *edit : {m_startDateEdit, m_endDateEdit}) {
        edit->setCalendarPopup(true);
        edit->setMinimumWidth(130);
    }
    m_pollingStarts = new QRadioButton(this);
    m_pollingStarts->setObjectName(QStringLiteral("showScreenPollingStartRadioButton"));
    m_pollingEnds = new QRadioButton(this);
    m_pollingEnds->setObjectName(QStringLiteral("showScreenPollingEndRadioButton"));
    m_notAllowed = new QRadioButton(this);
    m_notAllowed->setObjectName(QStringLiteral("showScreenNotAllowRadioButton"));
    m_courseIdEdit = new QLineEdit(this);
    m_courseIdEdit->setObjectName(QStringLiteral("courseIdLineEdit"));
    m_courseIdEdit->setValidator(new CharacterLimitValidator(kFieldLength, m_courseIdEdit));
    m_termEdit = new QLineEdit(this);
    m_termEdit->setObjectName(QStringLiteral("termLineEdit"));
    m_termEdit->setValidator(new CharacterLimitValidator(kFieldLength, m_termEdit));

    // row++ on the last widget of a grid row moves on to the next row; the can't-find link gets a
    // row of its own under the institution field.
    int row = 0;
    grid->addWidget(caption(QStringLiteral("institutionLabel"), true), row, 0);
    grid->addWidget(m_institutionEdit, row++, 1, 1, 3);
    grid->addWidget(m_cannotFindLabel, row++, 1, 1, 3, Qt::AlignRight);
    grid->addWidget(caption(QStringLiteral("label_12"), true), row, 0);
    grid->addWidget(m_disciplineBox, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("label_4"), true), row, 0);
    grid->addWidget(m_courseEdit, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("label_8"), true), row, 0);
    grid->addWidget(m_startDateEdit, row, 1);
    grid->addWidget(caption(QStringLiteral("label_9"), true), row, 2);
    grid->addWidget(m_endDateEdit, row++, 3);
    grid->addWidget(caption(QStringLiteral("label_5"), true), row, 0);
    QLabel *question = caption(QStringLiteral("label"), false);
    question->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(question, row++, 1, 1, 3);
    auto *radios = new QHBoxLayout;
    radios->addWidget(m_pollingStarts);
    radios->addWidget(m_pollingEnds);
    radios->addWidget(m_notAllowed);
    radios->addStretch();
    grid->addLayout(radios, row++, 1, 1, 3);
    QLabel *required = caption(QStringLiteral("label_11"), false);
    QLabel *optional = caption(QStringLiteral("optionLabel"), false);
    optional->setStyleSheet(QStringLiteral("color:#979797"));
    optional->setAlignment(Qt::AlignCenter);
    grid->addWidget(required, row, 0);
    grid->addWidget(optional, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("label_6"), false), row, 0);
    grid->addWidget(m_courseIdEdit, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("label_7"), false), row, 0);
    grid->addWidget(m_termEdit, row++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("label_10"), true), row, 0);
    static const char *const days[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    // One row per weekday, Monday first, matching dayName() and the weekday slots of the meeting
    // arrays; the first of these rows also holds the Meeting Times caption.
    for (int day = 0; day < 7; ++day) {
        m_dayBoxes[day] = new QCheckBox(this);
        m_dayBoxes[day]->setObjectName(QString::fromLatin1(days[day]) + QStringLiteral("CheckBox"));
        QFont font = m_dayBoxes[day]->font();
        font.setBold(true);
        m_dayBoxes[day]->setFont(font);
        m_timeEdits[day] = new QTimeEdit(this);
        m_timeEdits[day]->setObjectName(QString::fromLatin1(days[day]) + QStringLiteral("TimeEdit"));
        m_timeEdits[day]->setDisplayFormat(QStringLiteral("h:mm AP"));
        grid->addWidget(m_dayBoxes[day], row, 1);
        grid->addWidget(m_timeEdits[day], row++, 2);
    }
    auto *group = new QWidget(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setLayout(grid);
    m_warningMessage = new QLabel(this);
    m_warningMessage->setObjectName(QStringLiteral("warningMessage"));
    m_warningMessage->setMinimumWidth(400);
    m_warningMessage->setWordWrap(true);
    m_warningMessage->setTextFormat(Qt::RichText);
    m_warningMessage->setStyleSheet(QStringLiteral("color: red"));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_warningMessage);
    bottom->addStretch();
    bottom->addWidget(m_buttonBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(bottom);
    // Needs every caption, radio button and day box created above.
    retranslate();
}

void NimboCourseSettingDetails::retranslate()
{
    const QStringList texts = {tr("Course Details"), tr("Institution*:"), tr("Course Discipline*:"),
                               tr("Course Name*:"), tr("Start Date*:"), tr("End Date*:"), tr("Screenshots*:"),
                               tr("Allow students to view screenshots of the question when:"), tr("*Required"),
                               tr("Optional"), tr("Course ID:"), tr("Term:"), tr("Meeting Times:")};
    // Stops at the shorter of the two lists, so an extra caption is left without text instead of
    // reading past the list.
    for (int i = 0; i < m_captions.size() && i < texts.size(); ++i)
        m_captions[i]->setText(texts[i]);
    m_pollingStarts->setText(tr("Polling Starts"));
    m_pollingEnds->setText(tr("Polling Ends"));
    m_notAllowed->setText(tr("Do not allow"));
    for (int day = 0; day < 7; ++day)
        m_dayBoxes[day]->setText(dayName(day));
}

// A language change sets every caption, radio and day text again.
void NimboCourseSettingDetails::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        m_cannotFindLabel->setText(tr("Can't find your institution?"));
    }
    QDialog::changeEvent(event);
}

// The six loop dates are consecutive days starting on a Monday, and slot 6 is the Sunday before
// them. Each slot's dayOfWeek() - 1 therefore equals its index, as setMeetingTimes() expects; only
// the weekday and the 08:00 time matter.
void NimboCourseSettingDetails::helperSetDefaultTimes()
{
    for (int day = 0; day < 6; ++day)
        m_defaultMeetingTimes[day] = atEight(QDate(2009, 1, 5 + day));
    m_defaultMeetingTimes[6] = atEight(QDate(2009, 1, 4));
    const QDateTime now = QDateTime::currentDateTime();
    m_defaultStartEndDate[0] = now.toMSecsSinceEpoch();
    // The default course runs from now to 180 days later.
    m_defaultStartEndDate[1] = now.addDays(180).toMSecsSinceEpoch();
}

void NimboCourseSettingDetails::setTimeControlDefaults()
{
    m_startDateEdit->setDate(QDateTime::fromMSecsSinceEpoch(m_defaultStartEndDate[0]).date());
    m_endDateEdit->setDate(QDateTime::fromMSecsSinceEpoch(m_defaultStartEndDate[1]).date());
    for (int day = 0; day < 7; ++day) {
        const QDateTime meeting = QDateTime::fromMSecsSinceEpoch(m_defaultMeetingTimes[day]);
        // m_dayDates keeps one date per weekday; setCourseFromFormData() joins it with the edited
        // time, so a saved meeting keeps its slot's weekday.
        m_dayDates[day] = meeting.date();
        m_timeEdits[day]->setTime(meeting.time());
    }
}

void NimboCourseSettingDetails::setCourseDefaults()
{
    m_course.m_doScreenCapture = true;
    m_course.m_screenshotVisibility = QStringLiteral("SHOW_NEVER");
    m_course.m_startDate = m_defaultStartEndDate[0];
    m_course.m_endDate = m_defaultStartEndDate[1];
    // A zero slot means no meeting that day; setMeetingTimes() leaves its box unchecked.
    m_course.m_meetingTimes.fill(0);
}

void NimboCourseSettingDetails::loadProfile()
{
    // Cleared first, so a missing controller or a failed request leaves them empty:
    // setInstitution() then does nothing and the discipline box shows the placeholder.
    m_course.m_institutionName.clear();
    m_course.m_institutionId = QUuid();
    m_course.m_discipline.clear();
    Controller *controller = m_nimboManager->controller();
    if (!controller)
        return;
    QJsonObject request;
    ErrResp err;
    const QString reply = controller->getInstructorProfile(request, err);
    if (err.bErr)
        return;
    const QJsonObject profile = QJsonDocument::fromJson(reply.toUtf8()).object();
    const QJsonValue institutionId = profile.value(QStringLiteral("institutionId"));
    // A missing or null id keeps the null QUuid; a malformed id string also yields a null QUuid.
    if (!institutionId.isUndefined() && !institutionId.isNull())
        m_course.m_institutionId = QUuid(institutionId.toString());
    m_course.m_institutionName = profile.value(QStringLiteral("institutionName")).toString();
    m_course.m_discipline = profile.value(QStringLiteral("discipline")).toString();
}

bool NimboCourseSettingDetails::loadCourse()
{
    Controller *controller = m_nimboManager->controller();
    if (!controller)
        return false;
    CourseList courses;
    QStringList rows;
    ErrResp err;
    // Only the first course of the reply is used; an error, an empty list or no controller returns
    // false.
    controller->askOneNimboCourseInfo(courses, rows, err, false);
    if (err.bErr || courses.isEmpty())
        return false;
    m_course = courses.first();
    return true;
}

void NimboCourseSettingDetails::setForm()
{
    m_courseEdit->setText(m_course.m_name);
    m_courseIdEdit->setText(m_course.m_courseId);
    m_termEdit->setText(m_course.m_term);
    m_startDateEdit->setDate(QDateTime::fromMSecsSinceEpoch(m_course.m_startDate).date());
    m_endDateEdit->setDate(QDateTime::fromMSecsSinceEpoch(m_course.m_endDate).date());
    setMeetingTimes();
    setInstitution();
    setCourseDiscipline();
    helperSetRadioShowScreenShots();
}

void NimboCourseSettingDetails::resetMeetingTimes()
{
    for (int day = 0; day < 7; ++day) {
        m_dayBoxes[day]->setChecked(false);
        m_timeEdits[day]->hide();
    }
}

// Example: a stored meeting at 10:30 local time on a Wednesday gives dayOfWeek() 3, so slot 2 is
// checked, its date is kept and its time is set to 10:30. When two meetings fall on the same
// weekday, the later one in the array wins.
void NimboCourseSettingDetails::setMeetingTimes()
{
    resetMeetingTimes();
    for (const qint64 meeting : m_course.m_meetingTimes) {
        // Non-positive values mark days without a meeting.
        if (meeting <= 0)
            continue;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(meeting);
        const int day = local.date().dayOfWeek() - 1;
        m_dayBoxes[day]->setChecked(true);
        m_dayDates[day] = local.date();
        m_timeEdits[day]->setTime(local.time());
        m_timeEdits[day]->show();
    }
}

void NimboCourseSettingDetails::setInstitution()
{
    if (m_course.m_institutionName.isEmpty())
        return;
    m_institutionEdit->setText(m_course.m_institutionName);
    // Called directly because setText() does not emit textEdited; this updates Save and loads the
    // completer for the saved name.
    institutionTextChanged(m_course.m_institutionName);
}

void NimboCourseSettingDetails::setCourseDiscipline()
{
    // The placeholder stays first even when the controller is missing or the discipline request
    // fails.
    QStringList items{SelectADisciplineDefaultSetting};
    Controller *controller = m_nimboManager->controller();
    if (controller) {
        ErrResp err;
        const QJsonArray disciplines = controller->getCourseDisciplines(err);
        for (const QJsonValue &value : disciplines)
            items << value.toString();
    }
    m_disciplineBox->addItems(items);
    // On this non-editable box a discipline missing from the list leaves the placeholder selected,
    // so the form stays incomplete.
    m_disciplineBox->setCurrentText(m_course.m_discipline.isEmpty() ? SelectADisciplineDefaultSetting
                                                                    : m_course.m_discipline);
}

void NimboCourseSettingDetails::helperSetRadioShowScreenShots()
{
    // Auto-exclusive buttons cannot be unchecked directly, so exclusivity is dropped to clear each
    // one and then restored.
    for (QRadioButton *button : {m_pollingStarts, m_pollingEnds, m_notAllowed}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // Any other visibility value leaves all three unchecked; setCourseFromFormData() then saves
    // SHOW_NEVER.
    const QString &visibility = m_course.m_screenshotVisibility;
    if (visibility == QLatin1String("SHOW_ON_QUESTION_START"))
        m_pollingStarts->setChecked(true);
    else if (visibility == QLatin1String("SHOW_ON_QUESTION_END"))
        m_pollingEnds->setChecked(true);
    else if (visibility == QLatin1String("SHOW_NEVER"))
        m_notAllowed->setChecked(true);
}

// Dates need no check because the date edits always hold a date.
bool NimboCourseSettingDetails::allRequiredTextsFilled() const
{
    return !m_institutionEdit->text().trimmed().isEmpty() && !m_courseEdit->text().trimmed().isEmpty()
           && m_disciplineBox->currentText() != SelectADisciplineDefaultSetting;
}

void NimboCourseSettingDetails::updateSaveButton()
{
    // After a failed load, Save stays disabled whatever is typed.
    if (!m_loadFailed)
        m_saveButton->setEnabled(allRequiredTextsFilled());
}

void NimboCourseSettingDetails::dayClicked(bool checked)
{
    TYO7_DEBUG() << "Day clicked:" << checked;
    // Every time edit is synced with its box, so the clicked state passed in is only logged.
    for (int day = 0; day < 7; ++day)
        m_timeEdits[day]->setVisible(m_dayBoxes[day]->isChecked());
}

void NimboCourseSettingDetails::searchIfNew(const QString &text)
{
    // Example: "Uni" starts a search; "uni" right after it does not, since it differs only in
    // case; "Univ" searches again. Texts of two characters or fewer never search.
    if (text.size() > 2 && text.compare(m_lastInstitutionText, Qt::CaseInsensitive) != 0) {
        m_lastInstitutionText = text;
        changeModel(eModelFromNimbo, m_lastInstitutionText);
    }
}

void NimboCourseSettingDetails::institutionTextChanged(QString text)
{
    // The edit's signals are blocked during the search, and the earlier blocking state returned by
    // blockSignals() is put back afterwards.
    const bool blocked = m_institutionEdit->blockSignals(true);
    updateSaveButton();
    searchIfNew(text.trimmed());
    m_institutionEdit->blockSignals(blocked);
}

void NimboCourseSettingDetails::timerCallback()
{
    m_institutionEdit->setFocus();
    const bool blocked = m_institutionEdit->blockSignals(true);
    // Stopping here makes each start of the timer lead to a single callback.
    m_timer->stop();
    updateSaveButton();
    searchIfNew(m_institutionEdit->text().trimmed());
    m_institutionEdit->blockSignals(blocked);
}

void NimboCourseSettingDetails::courseDisciplineTextChanged(const QString &)
{
    updateSaveButton();
}

void NimboCourseSettingDetails::courseNameTextChanged(const QString &)
{
    updateSaveButton();
}

// The new model is parented to the completer. eModelFromNimbo searches the cloud for searchKey;
// any other value loads the local word list and ignores searchKey.
void NimboCourseSettingDetails::changeModel(eCompleterModel model, QString searchKey)
{
    m_completer->setMaxVisibleItems(100);
    if (model == eModelFromNimbo) {
        m_completer->setModel(modelFromNimbo(searchKey));
    } else {
        m_completer->setModel(modelFromFile(QStringLiteral("./Resources/wordlist.txt")));
        m_completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    }
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setWrapAround(true);
    m_institutionEdit->setFocus();
    m_institutionEdit->setCompleter(m_completer);
}

// 0 gives inline completion, 1 a popup, and any other value an unfiltered popup.
void NimboCourseSettingDetails::changeMode(int index)
{
    m_completer->setCompletionMode(index == 0   ? QCompleter::InlineCompletion
                                   : index == 1 ? QCompleter::PopupCompletion
                                                : QCompleter::UnfilteredPopupCompletion);
}

void NimboCourseSettingDetails::changeCase(int caseSensitive)
{
    m_completer->setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void NimboCourseSettingDetails::getInstitutionsFromNimbo(const QString &text)
{
    QJsonObject reply;
    ErrResp err;
    // The error is not checked; if the reply holds no institutions array, m_institutions is
    // emptied and the completer shows nothing.
    m_nimboManager->searchInstitutions(reply, text, err);
    TYO7_DEBUG() << "Institutions found:" << reply.value(QStringLiteral("institutions")).toArray().size();
    helperGetInstitutionsFromJson(m_institutions, reply);
}

QAbstractItemModel *NimboCourseSettingDetails::modelFromNimbo(const QString &text)
{
    getInstitutionsFromNimbo(text);
    // QMap keys come out in QString order, so the popup lists names sorted case-sensitively.
    return new QStringListModel(m_institutions.keys(), m_completer);
}

QAbstractItemModel *NimboCourseSettingDetails::modelFromFile(const QString &fileName)
{
    QFile file(fileName);
    // An unreadable file gives an empty model instead of null.
    if (!file.open(QIODevice::ReadOnly))
        return new QStringListModel(m_completer);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList entries;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            entries << line.trimmed();
    }
    QApplication::restoreOverrideCursor();
    // Only a countries file gets two columns, with the last two characters of each line as the
    // second; for example, "France FR" gives "France" and "FR".
    if (!fileName.contains(QLatin1String("countries.txt")))
        return new QStringListModel(entries, m_completer);
    auto *model = new QStandardItemModel(entries.size(), 2, m_completer);
    for (int row = 0; row < entries.size(); ++row) {
        const QString &entry = entries.at(row);
        model->setData(model->index(row, 0), entry.left(entry.size() - 2).trimmed());
        model->setData(model->index(row, 1), entry.right(2));
    }
    return model;
}

// The map is cleared first, so any reply without an institutions array leaves it empty. A repeated
// name keeps the last id, so the returned count, which is the array size, can exceed the map's
// size.
int NimboCourseSettingDetails::helperGetInstitutionsFromJson(QMap<QString, QUuid> &map, const QJsonObject &reply)
{
    map.clear();
    const QJsonValue list = reply.value(QStringLiteral("institutions"));
    if (!list.isArray())
        return 0;
    const QJsonArray array = list.toArray();
    for (const QJsonValue &value : array) {
        const QJsonObject institution = value.toObject();
        map.insert(institution.value(QStringLiteral("name")).toString(),
                   QUuid(institution.value(QStringLiteral("id")).toString()));
    }
    return array.size();
}

QUuid NimboCourseSettingDetails::helperLookupInstitutionId(QString &text) const
{
    for (auto it = m_institutions.constBegin(); it != m_institutions.constEnd(); ++it) {
        // Case-insensitive match, with text rewritten to the stored spelling: "state college"
        // becomes "State College". No match returns a null QUuid, which saveClicked() rejects.
        if (it.key().compare(text, Qt::CaseInsensitive) == 0) {
            text = it.key();
            return it.value();
        }
    }
    return QUuid();
}

void NimboCourseSettingDetails::setCourseFromFormData()
{
    QString institution = m_institutionEdit->text().trimmed();
    m_course.m_institutionId = helperLookupInstitutionId(institution);
    m_course.m_institutionName = institution;
    m_course.m_discipline = m_disciplineBox->currentText();
    m_course.m_name = m_courseEdit->text();
    m_course.m_courseName = m_courseEdit->text();
    m_course.m_term = m_termEdit->text();
    m_course.m_courseId = m_courseIdEdit->text();
    // With the clamp below, an end date before the start date is saved equal to the start.
    m_course.m_startDate = atEight(m_startDateEdit->date());
    m_course.m_endDate = std::max<std::int64_t>(atEight(m_endDateEdit->date()), m_course.m_startDate);
    m_course.m_meetingTimes.fill(0);
    for (int day = 0; day < 7; ++day) {
        // Only checked days get a time; unchecked days stay 0.
        if (m_dayBoxes[day]->isChecked())
            m_course.m_meetingTimes[day] = QDateTime(m_dayDates[day], m_timeEdits[day]->time()).toMSecsSinceEpoch();
    }
    m_course.m_doScreenCapture = true;
    // Screenshots are sent unless Polling Ends is chosen.
    m_course.m_sendScreenCapture = !m_pollingEnds->isChecked();
    m_course.m_screenshotVisibility = m_pollingStarts->isChecked() ? QStringLiteral("SHOW_ON_QUESTION_START")
                                      : m_pollingEnds->isChecked() ? QStringLiteral("SHOW_ON_QUESTION_END")
                                                                   : QStringLiteral("SHOW_NEVER");
    // The base frequency codes come from the settings, not from the form.
    m_course.m_baseFrequencyCode1 = QString(m_settings->getFrequency(1));
    m_course.m_baseFrequencyCode2 = QString(m_settings->getFrequency(2));
}

void NimboCourseSettingDetails::showWarning(const QString &message)
{
    // Escaped so that server text shows as plain text after the image.
    m_warningMessage->setText(kWarningImage + message.trimmed().toHtmlEscaped());
    m_warningMessage->show();
}

void NimboCourseSettingDetails::saveClicked()
{
    // Reset first so a failed save never reports success.
    m_courseSaved = false;
    setCourseFromFormData();
    // Checked before any network call: the institution must match a name from the last cloud
    // search.
    if (m_course.m_institutionId.isNull() || m_course.m_courseName.isEmpty()) {
        QMessageBox box(QMessageBox::NoIcon, QString(), InstitutionNotFoundMessage(), QMessageBox::Ok, this);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
        return;
    }
    // An empty course id in the settings gives a null QUuid.
    const QString courseId = m_settings->getCourseId();
    m_course.m_id = courseId.isEmpty() ? QUuid() : QUuid(courseId);
    // The wait cursor and the disabled Save cover the blocking request; past this point both are
    // restored at the end on every path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_saveButton->setEnabled(false);
    ErrResp err;
    const QString reply = m_nimboManager->createCourse(m_course, err);
    m_warningMessage->clear();
    m_warningMessage->hide();
    Controller *controller = m_nimboManager->controller();
    // A reply without the course's id cannot link the course: it is a failed save.
    const bool failed = err.bErr || m_course.m_id.isNull();
    if (failed) {
        QString desc;
        // The server's own description is used only when parseErrorResponse() returns false;
        // otherwise, or when that text is blank, the generic connection message is shown.
        if (controller && !controller->parseErrorResponse(reply, err))
            desc = controller->m_errorDesc.trimmed();
        showWarning(desc.isEmpty() ? Controller::NIMBO_CouldNotConnectToNimboInlineMessage : desc);
    } else {
        m_settings->setCourseId(m_course.m_id.toString(QUuid::WithoutBraces));
        // The dialog closes only once the new course id is on disk; a failed write reports the
        // course path and keeps the dialog open.
        if (m_settings->saveToDisk()) {
            m_courseSaved = true;
            accept();
        } else {
            Error::report(this, tr("Could not save the course settings."), QString(),
                          m_settings->getCurrentCoursePath());
        }
    }
    QApplication::restoreOverrideCursor();
    m_saveButton->setEnabled(true);
}
