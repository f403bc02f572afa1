/*
 * Drives the institution field of a settings page: once the trimmed text reaches three characters
 * it asks the cloud service for matching institutions and puts them in a popup completer on the
 * field. The field is remembered from the first text change, so the timer callback and changeModel
 * work on that field. Signals from the field are blocked during each search and restored to their
 * earlier state afterwards.
 */
#include "cloud/account/institutionid.h"

#include "platform/loghandlers.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimer>

namespace {
// Searches start at this many characters after trimming; "  ab " trims to "ab", two characters, so
// no search runs.
constexpr int kShortestSearch = 3;
// Cap on the rows the completer popup shows at once.
constexpr int kVisibleRows = 100;
} // namespace

InstitutionId::InstitutionId(TallyoNimboManager *nimboManager, Controller *controller, TallyoSettings *settings,
                             TallyoVariables *variables, MainWindow *mainWindow)
    : InstructorAccount(nimboManager)
    , m_nimboManager(nimboManager)
    , m_controller(controller)
    , m_settings(settings)
    , m_variables(variables)
    , m_mainWindow(mainWindow)
    , m_typingTimer(new QTimer)
{
}

InstitutionId::~InstitutionId()
{
    // The field may outlive the page's base part: leave it without a
    // completer that is about to go.
    if (m_lineEdit && m_lineEdit->completer() == m_completer)
        m_lineEdit->setCompleter(nullptr);
    // The timer was created without a parent, so nothing else deletes it.
    delete m_typingTimer;
}

void InstitutionId::institutionTextChanged(QLineEdit *edit, QString text)
{
    m_lineEdit = edit;
    // The earlier blocked state is restored rather than forced to false, so a caller that had
    // already blocked the field keeps it blocked.
    const bool wasBlocked = edit->blockSignals(true);
    text = text.trimmed();
    if (text.size() >= kShortestSearch) {
        m_lastSearchText = text;
        m_errResp.bErr = false;
        changeModel(eModelFromNimbo, m_lastSearchText, m_errResp);
    }
    edit->blockSignals(wasBlocked);
}

void InstitutionId::timerCallback()
{
    if (!m_lineEdit)
        return;
    m_lineEdit->setFocus();
    const bool wasBlocked = m_lineEdit->blockSignals(true);
    m_typingTimer->stop();
    const QString text = m_lineEdit->text().trimmed();
    // Case is ignored, so after a search for "Biology" the text "biology" starts no new one.
    if (text.size() >= kShortestSearch && text.compare(m_lastSearchText, Qt::CaseInsensitive) != 0) {
        m_lastSearchText = text;
        m_errResp.bErr = false;
        changeModel(eModelFromNimbo, m_lastSearchText, m_errResp);
    }
    m_lineEdit->blockSignals(wasBlocked);
}

void InstitutionId::changeModel(eCompleterModel kind, QString text, ErrResp &err)
{
    m_completer->setMaxVisibleItems(kVisibleRows);
    // Models are children of the completer, which deletes the one it replaces.
    if (kind == eModelFromNimbo) {
        bool empty = false;
        QAbstractItemModel *model = modelFromNimbo(text, empty, err);
        model->setParent(m_completer);
        m_completer->setModel(model);
    } else if (kind == eModelFromFile) {
        m_completer->setModel(modelFromFile(QStringLiteral("./Resources/wordlist.txt")));
        m_completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    }
    // Any mode other than 0 or 1 selects UnfilteredPopupCompletion; case 0 makes matching
    // case-insensitive.
    changeMode(3);
    changeCase(0);
    m_completer->setWrapAround(true);
    // Without a field the new model is still set on the completer, ready for the next field.
    if (!m_lineEdit)
        return;
    m_lineEdit->setFocus();
    m_lineEdit->setCompleter(m_completer);
}

bool InstitutionId::parseResponse(QString reply, const ErrResp &err)
{
    m_errCode = 0;
    m_errDesc.clear();
    // readServiceError returns true when the reply carries an error, hence the negation.
    const bool result = !readServiceError(reply, m_errCode, m_errDesc);
    TYO7_DEBUG() << "institution reply parsed, error code" << m_errCode;
    return result && !err.bErr;
}
