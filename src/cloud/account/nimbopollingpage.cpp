/*
 * Builds and drives the settings page that turns cloud polling on and off for the current course.
 * retrieveSettings asks the manager for the current course's cloud record. It then shows either
 * the enable panel, when there is no record, or the details panel with the signed-in instructor's
 * name. Each button opens a modal dialog in its own block, so that dialog is destroyed before the
 * next one opens or the page refreshes, and the page refreshes only when the dialog reports
 * success. A language change rebuilds the static texts first and then the texts that depend on the
 * course state.
 */
#include "cloud/account/nimbopollingpage.h"

#include "cloud/account/coursedetails.h"
#include "cloud/account/createinstructoraccount.h"
#include "cloud/account/disablenimbopolling.h"
#include "cloud/account/editinstructoraccount.h"
#include "cloud/account/loginnimbopollingaccount.h"
#include "cloud/account/nimbocoursesettingdetails.h"
#include "cloud/account/nimbowebsite.h"
#include "cloud/account/tallyonimbomanager.h"
#include "cloud/account/validatepassword.h"
#include "core/errresp.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

NimboPollingPage::NimboPollingPage(TallyoSettings *settings, TallyoNimboManager *manager, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_nimboManager(manager)
{
    // CourseDetails is created before buildForm because buildForm only makes the scroll area; the
    // widget is placed in the scroll area below, once that exists.
    m_courseDetails = new CourseDetails(&m_shownCourse, this);
    buildForm();
    m_logo->setPixmap(QPixmap(QStringLiteral(":/resources/images/tallyo_nimbo_logo.png")));
    m_logo2->setPixmap(QPixmap(QStringLiteral(":/resources/images/tallyo_nimbo_logo2.png")));
    // Turned off so that clicking the profile link emits linkActivated and opens the account
    // dialog, instead of opening the web site its href names.
    m_profileLink->setOpenExternalLinks(false);
    m_scrollArea->setWidget(m_courseDetails);
    connect(m_profileLink, &QLabel::linkActivated, this, &NimboPollingPage::editInstructorClicked);
    connect(m_editButton, &QPushButton::clicked, this, &NimboPollingPage::editButtonClicked);
    connect(m_enableButton, &QPushButton::clicked, this, &NimboPollingPage::enableNimboPollingClicked);
    connect(m_disableButton, &QPushButton::clicked, this, &NimboPollingPage::disablePushButtonClicked);
    // Watched application-wide so the page can react when keyboard focus reaches the learn-more
    // label; see focusChanged.
    connect(qApp, &QApplication::focusChanged, this, &NimboPollingPage::focusChanged);
}

NimboPollingPage::~NimboPollingPage() = default;

void NimboPollingPage::buildForm()
{
    setObjectName(QStringLiteral("NimboPollingPage"));
    resize(504, 554);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_3"));

    m_nimboGroupBox = new QGroupBox(this);
    m_nimboGroupBox->setObjectName(QStringLiteral("nimboGroupBox"));
    auto *first = new QVBoxLayout(m_nimboGroupBox);
    m_logo = new QLabel(m_nimboGroupBox);
    m_logo->setObjectName(QStringLiteral("nimboLogoLabel"));
    m_logo->setAlignment(Qt::AlignCenter);
    first->addWidget(m_logo);
    m_info = new QLabel(m_nimboGroupBox);
    m_info->setObjectName(QStringLiteral("nimboPollingInfoLabel"));
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setWordWrap(true);
    // The settings dialog takes its fixed size from its pages' minimums; the
    // wrapped explanation needs this much room to show whole.
    m_info->setMinimumSize(470, 130);
    first->addWidget(m_info);
    m_enableButton = new QPushButton(m_nimboGroupBox);
    m_enableButton->setObjectName(QStringLiteral("enableNimboPolling"));
    m_enableButton->setMaximumWidth(300);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_enableButton);
    buttonRow->addStretch();
    first->addLayout(buttonRow);
    m_learnLink = new QLabel(m_nimboGroupBox);
    m_learnLink->setObjectName(QStringLiteral("learnNimboHyperlink"));
    m_learnLink->setAlignment(Qt::AlignCenter);
    // This label opens its link in the browser directly, unlike the profile link, which is handled
    // inside the program.
    m_learnLink->setOpenExternalLinks(true);
    m_learnLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_learnLink->setFocusPolicy(Qt::TabFocus);
    first->addWidget(m_learnLink);
    layout->addWidget(m_nimboGroupBox);

    m_detailsGroupBox = new QGroupBox(this);
    m_detailsGroupBox->setObjectName(QStringLiteral("nimboCourseDetailsGroupBox"));
    auto *second = new QVBoxLayout(m_detailsGroupBox);
    auto *top = new QHBoxLayout;
    m_logo2 = new QLabel(m_detailsGroupBox);
    m_logo2->setObjectName(QStringLiteral("nimboLogoLabel2"));
    m_logo2->setAlignment(Qt::AlignLeft);
    m_profileLink = new QLabel(m_detailsGroupBox);
    m_profileLink->setObjectName(QStringLiteral("profileHyperlink"));
    m_profileLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_profileLink->setTextFormat(Qt::RichText);
    m_profileLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    top->addWidget(m_logo2);
    top->addStretch();
    top->addWidget(m_profileLink);
    second->addLayout(top);
    auto *titleRow = new QHBoxLayout;
    m_courseDetailsLabel = new QLabel(m_detailsGroupBox);
    m_courseDetailsLabel->setObjectName(QStringLiteral("courseDetailsLabel"));
    QFont bold = m_courseDetailsLabel->font();
    bold.setBold(true);
    m_courseDetailsLabel->setFont(bold);
    m_editButton = new QPushButton(m_detailsGroupBox);
    m_editButton->setObjectName(QStringLiteral("editPushButton"));
    m_editButton->setFocusPolicy(Qt::NoFocus);
    m_disableButton = new QPushButton(m_detailsGroupBox);
    m_disableButton->setObjectName(QStringLiteral("disablePushButton"));
    m_disableButton->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(m_courseDetailsLabel);
    titleRow->addStretch();
    titleRow->addWidget(m_editButton);
    titleRow->addWidget(m_disableButton);
    second->addLayout(titleRow);
    m_scrollArea = new QScrollArea(m_detailsGroupBox);
    m_scrollArea->setObjectName(QStringLiteral("scrollAreaCourseDetails"));
    // The 300-pixel cap here matches the std::min(300, ...) in retrieveSettings, so the minimum
    // height set there never exceeds this maximum.
    m_scrollArea->setMaximumHeight(300);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    second->addWidget(m_scrollArea);
    layout->addWidget(m_detailsGroupBox);
    layout->addStretch();
    retranslateUi();
}

void NimboPollingPage::retranslateUi()
{
    setWindowTitle(tr("Form"));
    // The logos are pictures: their name is for screen readers only, so a
    // language change never replaces the picture with its name.
    m_logo->setAccessibleName(tr("NIMBO Logo"));
    m_logo2->setAccessibleName(tr("NIMBO Logo"));
    m_info->setText(tr("Enabling your course for Tallyo Nimbo allows students to vote in polls using their smart "
                       "phones, laptops, and tablets. Tallyo Nimbo can be used alongside Tallyo remotes in your "
                       "class as long as you have a base receiver attached to your computer. Check with your IT "
                       "administrator to verify that your classroom meets network requirements to support Tallyo "
                       "Nimbo."));
    m_enableButton->setText(tr("Enable"));
    m_learnLink->setText(tr("Learn more"));
    m_profileLink->setText(tr("Profile"));
    m_courseDetailsLabel->setText(tr("Course Details"));
    m_editButton->setText(tr("Edit"));
    m_disableButton->setText(tr("Disable"));
}

QString NimboPollingPage::learnMoreLink() const
{
    // The address is HTML-escaped before it goes into the href attribute, so a quote or angle
    // bracket in the configured host stays inside the attribute.
    return QStringLiteral("<a href='%1'>%2</a>").arg(NimboWebSite::address().toHtmlEscaped(), tr("Learn more"));
}

WebServerCourse NimboPollingPage::verifyNimboCourseDetails()
{
    CourseList courses;
    ErrResp err;
    // lookUpCurrentCourse returns true only when it found at least one course, so first() is never
    // called on an empty list. Any failure yields a default-constructed course, which
    // retrieveSettings judges by its id.
    if (!m_nimboManager->lookUpCurrentCourse(courses, err))
        return WebServerCourse();
    return courses.first();
}

void NimboPollingPage::retrieveSettings()
{
    WebServerCourse course = verifyNimboCourseDetails();
    // A null id is treated as no cloud course for this course, and the page falls back to the
    // enable panel.
    if (course.m_id.isNull()) {
        m_detailsGroupBox->hide();
        m_nimboGroupBox->show();
        m_courseDetailsLabel->hide();
        m_editButton->hide();
        m_disableButton->hide();
        m_enableButton->setText(tr("Enable"));
        m_learnLink->setAlignment(Qt::AlignCenter);
        // The rich-text link is set here rather than in retranslateUi, which only sets plain text,
        // so it must be rebuilt after every language change.
        m_learnLink->setText(learnMoreLink());
        return;
    }
    m_courseDetails->refresh(&course);
    // Width is the details' preferred width plus the vertical scroll bar's width and 4 pixels.
    // Height follows the content up to 300: content 180 high gives 184, and content 400 high gives
    // 300.
    m_scrollArea->setMinimumWidth(m_courseDetails->sizeHint().width()
                                  + m_scrollArea->verticalScrollBar()->sizeHint().width() + 4);
    m_scrollArea->setMinimumHeight(std::min(300, m_courseDetails->sizeHint().height() + 4));
    m_nimboGroupBox->hide();
    QString email, password, first, middle, last;
    m_nimboManager->getClickerNimboInfoInstr(email, password, first, middle, last);
    // Only the names are used; the password copy is overwritten with zero characters before it
    // goes out of scope.
    password.fill(QChar(0));
    // The names are escaped because they go into rich text beside the link.
    const QString name = (first + QLatin1Char(' ') + last).toHtmlEscaped();
    m_profileLink->setText(QStringLiteral("%1 | <a href='%2'>%3</a>")
                               .arg(name, NimboWebSite::address().toHtmlEscaped(), tr("Edit Account")));
    m_detailsGroupBox->show();
    m_courseDetailsLabel->show();
    m_editButton->show();
    m_disableButton->show();
}

void NimboPollingPage::enableNimboPollingClicked()
{
    int answer = 1;
    {
        LoginNimboPollingAccount dialog(m_nimboManager->controller(), m_settings, m_nimboManager, this);
        dialog.setWindowFlags(Qt::Sheet);
        dialog.exec();
        // Dialog result codes: 2 goes straight to creating the cloud course, 0 continues into
        // account creation, and any other value ends the flow.
        answer = dialog.getButtonClicked();
    }
    if (answer == 2) {
        createCourseDetailsAndRetrieve();
        return;
    }
    if (answer != 0)
        return;
    bool created = false;
    {
        CreateInstructorAccount dialog(m_nimboManager, m_nimboManager->controller(), this);
        dialog.exec();
        created = dialog.bAccountCreated;
    }
    // Only a newly created account continues to course creation; otherwise the page is left
    // unchanged.
    if (created)
        createCourseDetailsAndRetrieve();
}

void NimboPollingPage::createCourseDetailsAndRetrieve()
{
    bool saved = false;
    {
        NimboCourseSettingDetails dialog(m_settings, m_nimboManager, NimboCourseSettingDetails::eCreate, this);
        dialog.exec();
        saved = dialog.m_courseSaved;
    }
    if (!saved)
        return;
    // The page is rebuilt and the settings are marked updated only after the create dialog reports
    // a saved course; cancelling leaves both as they were.
    retrieveSettings();
    m_settings->settingsUpdated(true, false);
}

void NimboPollingPage::editButtonClicked()
{
    bool validated = false;
    {
        // The course can be edited only after the password is confirmed again; a failed or
        // cancelled check ends the flow here.
        ValidatePassword dialog(m_nimboManager, this);
        dialog.exec();
        validated = dialog.bPasswordValidated;
    }
    if (!validated)
        return;
    bool saved = false;
    {
        NimboCourseSettingDetails dialog(m_settings, m_nimboManager, NimboCourseSettingDetails::eUpdate, this);
        dialog.exec();
        saved = dialog.m_courseSaved;
    }
    if (saved)
        retrieveSettings();
}

void NimboPollingPage::disablePushButtonClicked()
{
    int answer = 0;
    {
        DisableNimboPolling dialog(m_nimboManager->controller(), this);
        dialog.exec();
        answer = dialog.getButtonClicked();
    }
    // Only a result of 1 from the confirmation dialog disables cloud polling.
    if (answer != 1)
        return;
    // Clearing the course id is what disables the course. lookUpCurrentCourse returns false for an
    // empty id without asking the server, so the retrieveSettings call below gets a
    // default-constructed course and shows the enable panel.
    m_settings->setCourseId(QString());
    // Saved at once: otherwise the next load of the course reads the old id
    // back from config.csv and the archived course counts as enabled again.
    if (!m_settings->saveToDisk())
        Error::report(this, tr("Could not save the course settings."), QString(),
                      m_settings->getCurrentCoursePath());
    retrieveSettings();
    m_settings->settingsUpdated(true, false);
}

void NimboPollingPage::editInstructorClicked()
{
    bool updated = false;
    {
        EditInstructorAccount dialog(m_settings, m_nimboManager, this);
        dialog.exec();
        updated = dialog.bAccountUpdated;
    }
    if (updated)
        retrieveSettings();
}

void NimboPollingPage::focusChanged(QWidget *, QWidget *now)
{
    if (now != m_learnLink)
        return;
    // A synthetic Tab press and release are sent to the label when it gains focus. With keyboard
    // link access enabled, the label handles Tab itself by moving to its link, so the link is
    // selected at once instead of after another Tab.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(m_learnLink, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(m_learnLink, &release);
}

void NimboPollingPage::changeEvent(QEvent *event)
{
    // retranslateUi resets the link and profile labels to plain text, so retrieveSettings must
    // follow it to restore the state-dependent rich text.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retrieveSettings();
    }
    // The base handler runs for every event type, after the texts are rebuilt.
    QWidget::changeEvent(event);
}

void NimboPollingPage::retranslate()
{
    // Public entry that rebuilds only the state-dependent texts; the static texts are rebuilt by
    // the LanguageChange event.
    retrieveSettings();
}
