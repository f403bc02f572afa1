/*
 * Builds the Vu settings page by hand and shows the manager's cached registration each time the
 * page is shown or the language changes. It routes the Edit button either to the registration
 * dialog or to the polling notice. Ui_TallyoVuPage creates the widgets and sets their default
 * texts. TallyoVuPage then restyles a few of them, fills the value labels from TallyoVuManager in
 * updateValues, and records in m_serverAlert whether the server warning is on, so that the warning
 * can be translated again later. Every value shown comes from the manager, and the page never
 * writes back.
 */
#include "webvoting/tallyovupage.h"

#include "webvoting/onlypollingwarning.h"
#include "webvoting/tallyovumanager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Marked for translation but kept as source text, so tr() can translate it when shown and again
// after a language change.
const char *const ServerAlert =
    QT_TRANSLATE_NOOP("TallyoVuPage", "Unable to sync with Tallyo Vu server. Information shown may not be up-to-date.");

QLabel *plainLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Names come from the service: never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Captions in the left column, capped at 200 pixels wide.
QLabel *captionLabel(QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(parent, name);
    label->setMaximumWidth(200);
    return label;
}

QLabel *boldLabel(QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(parent, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

// Everything is parented to page or to its group box, so Qt deletes the widgets with the page.
// Only the Ui object itself needs a manual delete.
void Ui_TallyoVuPage::setupUi(QWidget *page)
{
    // A name the caller has already set is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("TallyoVuPage"));
    verticalLayout = new QVBoxLayout(page);
    auto *infoRow = new QHBoxLayout;
    // Fixed 10-pixel spacers inset the info text on both sides.
    infoRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    infoLabel = plainLabel(page, "infoLabel");
    infoLabel->setWordWrap(true);
    infoRow->addWidget(infoLabel);
    infoRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    verticalLayout->addLayout(infoRow);
    warningLabel = plainLabel(page, "warningLabel");
    verticalLayout->addWidget(warningLabel);

    groupBox = new QGroupBox(page);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setStyleSheet(QStringLiteral("QGroupBox { font-weight: normal; }"));
    auto *groupLayout = new QVBoxLayout(groupBox);
    LabelInfoRegistration = plainLabel(groupBox, "LabelInfoRegistration");
    LabelInfoRegistration->setWordWrap(true);
    groupLayout->addWidget(LabelInfoRegistration);
    gridLayout = new QGridLayout;
    // 10 pixels of space above the grid and none on the other sides.
    gridLayout->setContentsMargins(0, 10, 0, 0);
    enabledLabel = captionLabel(groupBox, "enabledLabel");
    tallyoVuEnabled = boldLabel(groupBox, "tallyoVuEnabled");
    LabelInstrName = captionLabel(groupBox, "LabelInstrName");
    InstrName = boldLabel(groupBox, "InstrName");
    LabelZIP = captionLabel(groupBox, "LabelZIP");
    ZIP = boldLabel(groupBox, "ZIP");
    LabelSchoolName = captionLabel(groupBox, "LabelSchoolName");
    SchoolName = boldLabel(groupBox, "SchoolName");
    Edit = new QToolButton(groupBox);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMinimumWidth(200);
    editInfoLabel = plainLabel(groupBox, "editInfoLabel");
    editInfoLabel->setWordWrap(true);
    // Grid rows: 0 is the enabled state, 1 a spacer, 2 to 4 instructor, ZIP and school, 5 a
    // spacer, and 6 holds Edit in column 1 with its note in column 2.
    gridLayout->addWidget(enabledLabel, 0, 0);
    gridLayout->addWidget(tallyoVuEnabled, 0, 1);
    gridLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    gridLayout->addWidget(LabelInstrName, 2, 0);
    gridLayout->addWidget(InstrName, 2, 1);
    gridLayout->addWidget(LabelZIP, 3, 0);
    gridLayout->addWidget(ZIP, 3, 1);
    gridLayout->addWidget(LabelSchoolName, 4, 0);
    gridLayout->addWidget(SchoolName, 4, 1);
    gridLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 0);
    gridLayout->addWidget(Edit, 6, 1);
    gridLayout->addWidget(editInfoLabel, 6, 2);
    groupLayout->addLayout(gridLayout);
    verticalLayout->addWidget(groupBox);
    verticalLayout->addStretch();
    // retranslateUi sets every text, so it must run after all the widgets exist.
    retranslateUi(page);
}

// This also resets the value labels to their not-registered texts. After a language change,
// updateValues must therefore run again to show the real values.
void Ui_TallyoVuPage::retranslateUi(QWidget *page)
{
    page->setWindowTitle(tr("Form"));
    infoLabel->setText(tr("Tallyo Vu is the mobile clicker solution that lets students vote using their laptop or "
                          "smart phone. Check with your IT administrator to be sure that your classroom meets the "
                          "Wi-Fi requirements to support Tallyo Vu."));
    // A placeholder. The constructor clears it, and showServerAlert sets the real text.
    warningLabel->setText(tr("Warning label"));
    groupBox->setTitle(tr("Course registration"));
    LabelInfoRegistration->setText(tr("When Tallyo Vu is allowed, students use this registration information to "
                                      "find and join your session with their mobile device."));
    enabledLabel->setText(tr("Tallyo Vu:"));
    tallyoVuEnabled->setText(tr("Not Allowed"));
    LabelInstrName->setText(tr("Instructor Name:"));
    InstrName->setText(tr("[Not Yet Registered]"));
    LabelZIP->setText(tr("School ZIP/Postal Code:"));
    ZIP->setText(tr("[Not Yet Registered]"));
    LabelSchoolName->setText(tr("School Name:"));
    SchoolName->setText(tr("[Not Yet Registered]"));
    Edit->setText(tr("Edit Tallyo Vu Settings"));
    editInfoLabel->setText(tr("Editing requires an Internet connection to sync with the Tallyo Vu server."));
}

TallyoVuPage::TallyoVuPage(TallyoSettings *settings, TallyoVuManager *manager, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_TallyoVuPage)
    , m_settings(settings)
    , m_manager(manager)
{
    m_ui->setupUi(this);
    // editInfoLabel gets a font 3 points smaller than the page's. For example, a 9-point page
    // gives 6 points.
    QFont small = m_ui->editInfoLabel->font();
    small.setPointSize(font().pointSize() - 3);
    m_ui->editInfoLabel->setFont(small);
    m_ui->warningLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ui->warningLabel->setStyleSheet(QStringLiteral("color: red;"));
    // Clears the placeholder left by retranslateUi.
    m_ui->warningLabel->clear();
    m_ui->Edit->setFocus();
    // Edit starts wired to the registration dialog; enableModificationToServer can swap that.
    connect(m_ui->Edit, &QToolButton::clicked, this, &TallyoVuPage::showTallyoVuSettings);
}

TallyoVuPage::~TallyoVuPage()
{
    // m_ui is not a QObject, so it is deleted here; its widgets go with the page.
    delete m_ui;
}

void TallyoVuPage::updateValues()
{
    // Without a manager the labels keep whatever they last showed.
    if (!m_manager)
        return;
    QString first, middle, last, zip, school;
    m_manager->getClickerVuInfoInstr(first, middle, last);
    m_manager->getClickerVuInfoSchool(zip, school);
    // The fields are read first but shown only while enabled; otherwise placeholders hide any
    // cached data. The parts are joined with single spaces, so an empty middle name gives two:
    // first "A" and last "B" show as "A  B".
    if (m_manager->getClickerVuEnabled()) {
        m_ui->tallyoVuEnabled->setText(tr("Allowed"));
        m_ui->InstrName->setText(first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last);
        m_ui->ZIP->setText(zip);
        m_ui->SchoolName->setText(school);
        return;
    }
    m_ui->tallyoVuEnabled->setText(tr("Not Allowed"));
    m_ui->InstrName->setText(tr("[Not Yet Registered]"));
    m_ui->ZIP->setText(tr("[Not Yet Registered]"));
    m_ui->SchoolName->setText(tr("[Not Yet Registered]"));
}

void TallyoVuPage::showTallyoVuSettings()
{
    // Only a submitted dialog refreshes the page; cancelling leaves it as it was.
    if (m_manager && m_manager->showSettings(this))
        updateValues();
}

void TallyoVuPage::showAlert()
{
    OnlyPollingWarning warning(this);
    warning.exec();
}

void TallyoVuPage::enableModificationToServer(const bool &allowed)
{
    // Dropping every Edit connection first leaves exactly one slot per click, whatever was
    // connected before.
    disconnect(m_ui->Edit, &QToolButton::clicked, nullptr, nullptr);
    if (allowed)
        connect(m_ui->Edit, &QToolButton::clicked, this, &TallyoVuPage::showTallyoVuSettings);
    else
        connect(m_ui->Edit, &QToolButton::clicked, this, &TallyoVuPage::showAlert);
}

void TallyoVuPage::showServerAlert(const bool &show)
{
    // m_serverAlert holds the untranslated text, or nothing, and serves only as a flag for
    // changeEvent. The label gets the translated text.
    m_serverAlert = show ? QString::fromLatin1(ServerAlert) : QString();
    m_ui->warningLabel->setText(show ? tr(ServerAlert) : QString());
}

void TallyoVuPage::showEvent(QShowEvent *event)
{
    // Refreshes from the manager before the base handler, so the page is current when it appears.
    updateValues();
    QWidget::showEvent(event);
}

void TallyoVuPage::changeEvent(QEvent *event)
{
    // retranslateUi resets the warning to its placeholder and the values to their defaults. Both
    // are restored here: the warning from m_serverAlert, the values from the manager.
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        m_ui->warningLabel->setText(m_serverAlert.isEmpty() ? QString() : tr(ServerAlert));
        updateValues();
    }
    QWidget::changeEvent(event);
}
