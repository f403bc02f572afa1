/*
 * Reads every text a window offers a user into a map, so one window read in English and again in
 * Portuguese can be compared key by key. Collector walks the widget tree from the window and adds
 * labels, buttons, tips, tabs, group titles, placeholders, combo choices, read-only editor text,
 * headers and list items, plus the entries of menus reached through buttons, menu bars or the
 * window itself. Each key is the chain of object names (class names where unnamed) from the text's
 * owner up to the window, then the kind and a counter. stillEnglishAfterSwitch reads the windows,
 * installs the Portuguese catalogues, reads them again, lets stillEnglish compare each pair and
 * removes the catalogues.
 */
#include "windowtexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QTranslator>

namespace {

// Works like windowcheck's reduction but takes no format: rich text is only guessed, and blanks
// are trimmed at the ends but not collapsed inside. "Save && &Quit" becomes "Save & Quit".
QString plain(const QString &text)
{
    QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    // "&&" shows one ampersand; a lone "&" marks the accelerator.
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return shown.trimmed();
}

class Collector
{
public:
    explicit Collector(QWidget *window) : m_window(window) {}

    void add(const QObject *object, const QString &what, const QString &text)
    {
        // Texts that reduce to nothing are dropped before counting, so they take no number. The
        // key puts the owner's path before the kind: a label named nameLabel in an unnamed group
        // box gives "QGroupBox/nameLabel/label". The counter per path makes its first text "#0"
        // and a second "#1". Numbers follow the walk's order, so both readings must meet the same
        // non-empty texts in the same order for their keys to match.
        const QString shown = plain(text);
        if (shown.isEmpty())
            return;
        QString path = what;
        for (const QObject *o = object; o && o != m_window; o = o->parent())
            path.prepend((o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName())
                         + QLatin1Char('/'));
        m_texts.insert(path + QLatin1Char('#') + QString::number(m_seen[path]++), shown);
    }

    void addActions(const QObject *owner, const QList<QAction *> &actions)
    {
        for (const QAction *action : actions) {
            // Invisible actions and separators are skipped. A tooltip is added only when it reads
            // differently from the text, since by default an action's tooltip is its text; a
            // submenu is read through addMenu.
            if (!action->isVisible() || action->isSeparator())
                continue;
            add(owner, QStringLiteral("entry"), action->text());
            if (plain(action->toolTip()) != plain(action->text()))
                add(owner, QStringLiteral("entry-tip"), action->toolTip());
            if (action->menu())
                addMenu(action->menu());
        }
    }

    void addMenu(const QMenu *menu)
    {
        // m_menus limits each menu to one reading, even when several buttons or actions lead to
        // it, and ends the walk when menus lead back to each other.
        if (m_menus.contains(menu))
            return;
        m_menus.insert(menu);
        add(menu, QStringLiteral("menu"), menu->title());
        addActions(menu, menu->actions());
    }

    void addHeaders(const QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const auto *table = qobject_cast<const QTableView *>(view);
        // A table's horizontal header is taken directly; other views take the first header found
        // among their descendants. A missing or hidden header adds nothing, hidden sections are
        // skipped, and columns are taken as logical indexes.
        const QHeaderView *top = table ? table->horizontalHeader() : view->findChild<QHeaderView *>();
        if (!top || top->isHidden())
            return;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!top->isSectionHidden(column))
                add(view, QStringLiteral("header"), model->headerData(column, Qt::Horizontal).toString());
        }
    }

    void walk(QWidget *widget)
    {
        // Other windows, and widgets hidden relative to the window, are left out along with their
        // children; the window itself is read even when hidden. The checks below are separate ifs,
        // so one widget can add several kinds, such as a tip and a label.
        if (widget != m_window && (widget->isWindow() || !widget->isVisibleTo(m_window)))
            return;
        add(widget, QStringLiteral("tip"), widget->toolTip());
        if (auto *label = qobject_cast<QLabel *>(widget))
            add(label, QStringLiteral("label"), label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            add(button, QStringLiteral("button"), button->text());
            if (auto *tool = qobject_cast<QToolButton *>(button); tool && tool->menu())
                addMenu(tool->menu());
            if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
                addMenu(push->menu());
        }
        if (auto *box = qobject_cast<QGroupBox *>(widget))
            add(box, QStringLiteral("group"), box->title());
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(tabs, QStringLiteral("tab"), tabs->tabText(i));
                add(tabs, QStringLiteral("tab-tip"), tabs->tabToolTip(i));
            }
        }
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            add(edit, QStringLiteral("placeholder"), edit->placeholderText());
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                add(combo, QStringLiteral("choice"), combo->itemText(i));
        }
        if (auto *text = qobject_cast<QTextEdit *>(widget); text && text->isReadOnly())
            add(text, QStringLiteral("text"), text->toPlainText());
        if (auto *text = qobject_cast<QPlainTextEdit *>(widget); text && text->isReadOnly())
            add(text, QStringLiteral("text"), text->toPlainText());
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            addHeaders(view);
        // A list view adds the display text of column 0 of each top-level row.
        if (auto *list = qobject_cast<QListView *>(widget); list && list->model()) {
            for (int row = 0; row < list->model()->rowCount(); ++row)
                add(list, QStringLiteral("item"), list->model()->index(row, 0).data().toString());
        }
        if (auto *bar = qobject_cast<QMenuBar *>(widget))
            addActions(bar, bar->actions());
        // Children are walked in the order children() gives, which keeps the counters of the two
        // readings in step while the tree is unchanged.
        for (QObject *child : widget->children()) {
            if (auto *w = qobject_cast<QWidget *>(child))
                walk(w);
        }
    }

    QMap<QString, QString> texts() const { return m_texts; }

private:
    QWidget *m_window;
    QMap<QString, QString> m_texts;
    QHash<QString, int> m_seen;
    QSet<const QMenu *> m_menus;
};

} // namespace

QMap<QString, QString> WindowTexts::of(QWidget *window)
{
    Collector collector(window);
    // The title comes first, as "title#0". A window that is itself a menu also has its entries
    // read, and then the widget tree is walked from the window.
    collector.add(window, QStringLiteral("title"), window->windowTitle());
    if (auto *menu = qobject_cast<QMenu *>(window))
        collector.addMenu(menu);
    collector.walk(window);
    return collector.texts();
}

bool WindowTexts::hasWords(const QString &text)
{
    // A word is two or more ASCII letters in a row: "OK" has one, "42 %" and "1/3" have none, and
    // a text without words cannot be told apart by language.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return text.contains(word);
}

QStringList WindowTexts::stillEnglish(const QMap<QString, QString> &english, const QMap<QString, QString> &portuguese,
                                      const std::function<bool(const QString &)> &alike)
{
    const auto sameInBoth = [&alike](const QString &text) { return !hasWords(text) || alike(text); };
    const QSet<QString> englishTexts(english.cbegin(), english.cend());
    QStringList found;
    for (auto it = portuguese.cbegin(); it != portuguese.cend(); ++it) {
        const QString was = english.value(it.key());
        // Kept: the Portuguese text appears anywhere among the window's English texts, not only
        // under the same key, and has words the caller does not accept as alike. Lost: under the
        // same key, an English text with such words became a different text without them, as
        // "Start poll" becoming "1/3". Keys found only in English are not looked at, and each
        // report is the key followed by the text in quotes.
        const bool kept = englishTexts.contains(it.value()) && !sameInBoth(it.value());
        const bool lost = !was.isEmpty() && was != it.value() && sameInBoth(it.value()) && !sameInBoth(was);
        if (kept || lost)
            found << it.key() + QStringLiteral(" \"") + it.value() + QLatin1Char('"');
    }
    return found;
}

QStringList WindowTexts::stillEnglishAfterSwitch(const QList<QWidget *> &windows,
                                                 const std::function<bool(const QString &)> &alike)
{
    QList<QMap<QString, QString>> english;
    for (QWidget *window : windows)
        english << of(window);
    QTranslator application;
    QTranslator qt;
    // Both catalogues must load from the resources; otherwise nothing is installed, the windows
    // stay in English and a single message says so.
    if (!application.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm"))
        || !qt.load(QStringLiteral(":/translations/qt_pt.qm")))
        return {QStringLiteral("the Portuguese catalogues could not be loaded")};
    // The application catalogue is installed last, so it is searched before Qt's own for the same
    // text.
    QCoreApplication::installTranslator(&qt);
    QCoreApplication::installTranslator(&application);
    // The switch's events first, then what the windows queued on them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QStringList found;
    // The English maps pair by index with the windows read before the switch.
    for (int i = 0; i < windows.size(); ++i)
        found << stillEnglish(english.at(i), of(windows.at(i)), alike);
    // The translators are removed and events processed twice again, so the windows are back in
    // English before the local translators go out of scope.
    QCoreApplication::removeTranslator(&application);
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return found;
}
