/*
 * Judges a shown window from its widgets alone: which texts it shows, which labels, buttons, tab
 * bars and group-box titles need more room than they have, and which widgets stick out of the
 * window. Each check starts from shownWidgets, the window's own visible, non-empty widgets, and
 * returns one message per fault built from describe, quoted and sizeText, so every fault reads
 * alike. visibleTexts feeds missingTexts, while clippedTexts asks each widget's style and font for
 * the size its text needs. looksRight joins the three lists into a gtest result, and shownRight
 * runs showAndSettle first so the geometry measured is the final one, then saves a picture through
 * saveIfAsked.
 */
#include "support/windowcheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace WindowCheck {
namespace {

// Reduces a text to what is read on screen. Rich text, given or guessed under AutoText, becomes
// plain text, mnemonic marks go and runs of blanks collapse, so the window's texts and a test's
// expected texts are compared in one form.
QString plain(const QString &text, Qt::TextFormat format = Qt::PlainText)
{
    QString shown = text;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        shown = QTextDocumentFragment::fromHtml(text).toPlainText();
    // "&&" shows one ampersand; a single one marks the mnemonic and is not drawn.
    shown.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // The doubled ampersand is parked in \x01 before lone ones are removed and restored after, so
    // "Save && &Quit" becomes "Save & Quit" rather than "Save Quit".
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return shown.simplified();
}

// Names a widget in messages by its class, followed by its object name when it has one, as in
// "QLabel titleLabel" or a bare "QPushButton".
QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    return name;
}

// Quotes a text with blanks collapsed and caps what is shown at 60 characters: a 75-character text
// keeps its first 57 and gains "...", 60 in all, while one of exactly 60 is shown whole.
QString quoted(const QString &text)
{
    const QString shown = text.simplified();
    return QLatin1Char('"') + (shown.size() > 60 ? shown.left(57) + QStringLiteral("...") : shown)
           + QLatin1Char('"');
}

// Sizes read as width x height, such as "120x24".
QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The widgets of this window (not of windows it owns) that are on screen.
QList<const QWidget *> shownWidgets(const QWidget *window)
{
    QList<const QWidget *> shown;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        // findChildren reaches every descendant, so the window() test keeps out widgets of dialogs
        // parented here. isVisibleTo also follows hidden ancestors, and a zero width or height
        // leaves nothing that could be missing or cut.
        if (widget->window() == window && widget->isVisibleTo(window) && !widget->size().isEmpty())
            shown << widget;
    }
    return shown;
}

// True when some ancestor below the window is the viewport of the scroll area that parents it, so
// the widget may lie beyond the window while scrolled away. The walk begins at the parent, so a
// viewport itself is still checked against the window; only what lies in it is exempt.
bool insideScrollingViewport(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (area && area->viewport() == p)
            return true;
    }
    return false;
}

// Appends to texts the display text of each header section that is not hidden, in logical order; a
// header without a model adds nothing.
void headerTexts(const QHeaderView *header, QStringList &texts)
{
    if (!header->model())
        return;
    for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i))
            texts << plain(header->model()->headerData(i, header->orientation()).toString());
    }
}

QString labelProblem(const QLabel *label)
{
    // An empty label has nothing to cut and is never reported.
    if (label->text().isEmpty())
        return {};
    // The label's own measure of its text: the widest word when it wraps,
    // the whole line when it does not; the height at the width it has.
    const int neededWidth = label->minimumSizeHint().width();
    int neededHeight = label->heightForWidth(label->width());
    // Only unwrapped plain text on one line gets the tighter glyph measure below; wrapped, rich or
    // multi-line labels are judged by the height heightForWidth gives.
    const bool oneLine = !label->wordWrap() && label->textFormat() != Qt::RichText
                         && !Qt::mightBeRichText(label->text()) && !label->text().contains(QLatin1Char('\n'));
    // One line of text is whole when its glyphs fit, even if the font's line
    // spacing (room for accents and descenders the text does not have) would not.
    if (oneLine && neededHeight > label->height()) {
        // The margins are the height outside the contents rectangle plus the label's margin on
        // both sides. A label 20 high with an 18-high contents rectangle and margin 1 gets 2 + 2 =
        // 4, so glyphs 11 high need 15 and fit.
        const int margins = label->height() - label->contentsRect().height() + 2 * label->margin();
        neededHeight = label->fontMetrics().tightBoundingRect(label->text()).height() + margins;
    }
    // Width and height must both fit. The message reports the needed size as computed here, which
    // in the one-line case is the glyph height plus margins.
    if (neededWidth <= label->width() && neededHeight <= label->height())
        return {};
    return QStringLiteral("%1 %2 needs %3 but has %4")
        .arg(describe(label), quoted(plain(label->text(), label->textFormat())),
             sizeText(QSize(neededWidth, neededHeight)), sizeText(label->size()));
}

// Fills the style option a button is measured with: palette, state, font and direction from
// initFrom, then its text and icon. For a QPushButton it also sets the flat, menu and default
// flags, since styles read these when they give the contents rectangle; other buttons get no extra
// features.
QStyleOptionButton buttonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->menu())
            option.features |= QStyleOptionButton::HasMenu;
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return option;
}

// The room a button's style leaves for its text and icon.
QRect buttonContents(const QAbstractButton *button, const QStyleOptionButton &option)
{
    // Check boxes and radio buttons have their own contents rectangle beside the indicator; any
    // other button that reaches here is measured as a push button.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

QString buttonProblem(const QAbstractButton *button)
{
    // A button without text, or a tool button that shows only its icon, is never reported.
    if (button->text().isEmpty())
        return {};
    const auto *tool = qobject_cast<const QToolButton *>(button);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    // The text is sized in the button's font with Qt::TextShowMnemonic, so a mnemonic "&" takes no
    // width and "&&" takes one ampersand's width.
    QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const bool withIcon = !button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly);
    QRect room;
    // A tool button is measured against its whole rectangle. An icon under the text adds its
    // height; one beside it adds its width plus a 4 px gap, so text 60x14 with a 16x16 icon beside
    // needs 80x14. A push button with an icon is widened the same way against the style's contents
    // rectangle, while check and radio buttons add nothing for an icon.
    if (tool) {
        if (withIcon && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            needed.rheight() += button->iconSize().height();
        else if (withIcon)
            needed.rwidth() += button->iconSize().width() + 4;
        room = button->rect();
    } else {
        const QStyleOptionButton option = buttonOption(button);
        if (withIcon && qobject_cast<const QPushButton *>(button))
            needed.rwidth() += button->iconSize().width() + 4;
        room = buttonContents(button, option);
    }
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return QStringLiteral("%1 %2 needs %3 but has %4")
        .arg(describe(button), quoted(plain(button->text())), sizeText(needed), sizeText(room.size()));
}

QString tabBarProblem(const QTabBar *bar)
{
    // A tab bar narrower than its tabs at full length elides their texts or
    // scrolls some of them away.
    const QSize full = bar->sizeHint();
    // Only the north and south shapes run across, so only they compare widths; west and east bars
    // compare heights. A bar whose hint is 420 wide but which is only 380 wide reports "need 420
    // px but have 380" together with every tab's text, visible or not.
    const bool horizontal = bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth
                            || bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
    const int needed = horizontal ? full.width() : full.height();
    const int has = horizontal ? bar->width() : bar->height();
    if (needed <= has)
        return {};
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i)
        tabs << quoted(plain(bar->tabText(i)));
    return QStringLiteral("%1 tabs %2 need %3 px but have %4")
        .arg(describe(bar), tabs.join(QLatin1Char(' ')))
        .arg(needed)
        .arg(has);
}

QString groupBoxProblem(const QGroupBox *box)
{
    // A group box without a title is never reported. Otherwise the option copies the box's state,
    // title, alignment, checkability and flatness, with a one-pixel frame line, so the style can
    // place the title label from the box's own settings.
    if (box->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(box->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title fits only when its rectangle lies wholly inside the box. A title that runs past
    // either side edge or above the top is reported, with the label's size set against the box's.
    if (box->rect().contains(title))
        return {};
    return QStringLiteral("%1 title %2 needs %3 but has %4")
        .arg(describe(box), quoted(plain(box->title())), sizeText(title.size()), sizeText(box->size()));
}

} // namespace

QStringList visibleTexts(const QWidget *window)
{
    QStringList texts;
    // The window title comes first, then each shown widget's text by kind. A QTabBar is checked
    // outside the else-if chain and adds only its visible tabs.
    if (!window->windowTitle().isEmpty())
        texts << plain(window->windowTitle());
    for (const QWidget *widget : shownWidgets(window)) {
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << plain(label->text(), label->textFormat());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << plain(button->text());
        else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
            texts << plain(box->title());
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget))
            headerTexts(header, texts);
        if (const auto *bar = qobject_cast<const QTabBar *>(widget)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabVisible(i))
                    texts << plain(bar->tabText(i));
            }
        }
    }
    // Texts that reduce to nothing, such as those of unlabelled buttons, are dropped here, so the
    // list holds only what can be read.
    texts.removeAll(QString());
    return texts;
}

QStringList missingTexts(const QWidget *window, const QStringList &expected)
{
    const QStringList shown = visibleTexts(window);
    QStringList missing;
    for (const QString &text : expected) {
        // Each expected text is reduced as the shown ones are, so HTML in it becomes plain text.
        // It counts as found when it is part of any shown text: "Quit" is found in "Save & Quit".
        const QString wanted = plain(text, Qt::AutoText);
        const bool found = std::any_of(shown.cbegin(), shown.cend(),
                                       [&wanted](const QString &s) { return s.contains(wanted); });
        if (!found)
            missing << QStringLiteral("no visible text holds %1").arg(quoted(wanted));
    }
    return missing;
}

QStringList clippedTexts(const QWidget *window)
{
    QStringList problems;
    // Each shown widget is judged by the first kind it matches (label, button, tab bar, group box,
    // in that order) and gives at most one message; widgets of other kinds are not measured.
    for (const QWidget *widget : shownWidgets(window)) {
        QString problem;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            problem = labelProblem(label);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            problem = buttonProblem(button);
        else if (const auto *bar = qobject_cast<const QTabBar *>(widget))
            problem = tabBarProblem(bar);
        else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
            problem = groupBoxProblem(box);
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems;
}

QStringList widgetsOutside(const QWidget *window)
{
    QStringList problems;
    for (const QWidget *widget : shownWidgets(window)) {
        // Widgets in a scroll area's viewport are skipped before any measuring.
        if (insideScrollingViewport(widget, window))
            continue;
        // The widget's rectangle in window coordinates must lie wholly in the window's. In a
        // 400x300 window, a button at 350,10 sized 80x30 ends at x 429 and is reported, while one
        // at 320,10 ends at 399 and passes.
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (window->rect().contains(area))
            continue;
        problems << QStringLiteral("%1 at %2,%3 %4 lies outside the window's %5")
                        .arg(describe(widget))
                        .arg(area.x())
                        .arg(area.y())
                        .arg(sizeText(area.size()), sizeText(window->size()));
    }
    return problems;
}

::testing::AssertionResult looksRight(const QWidget *window, const QStringList &expected)
{
    // A missing or hidden window fails at once with its own message, before any widget is
    // measured.
    if (!window)
        return ::testing::AssertionFailure() << "there is no window";
    if (!window->isVisible())
        return ::testing::AssertionFailure() << describe(window).toStdString() << " is not shown";
    // Faults come in order: missing texts, then clipped texts, then widgets outside. The message
    // puts each on its own indented line under the window's class and quoted title.
    const QStringList faults = missingTexts(window, expected) + clippedTexts(window) + widgetsOutside(window);
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(window).toStdString() << " "
                                         << quoted(window->windowTitle()).toStdString() << ":\n  "
                                         << faults.join(QStringLiteral("\n  ")).toStdString();
}

::testing::AssertionResult shownRight(QWidget *window, const QStringList &expected, const QString &folder,
                                      const QString &name)
{
    // A null window is not shown, so looksRight reports that there is no window.
    if (window)
        showAndSettle(window);
    ::testing::AssertionResult result = looksRight(window, expected);
    // A picture is saved only for a window that passed, so a failed check leaves none; a failed
    // save turns a pass into a failure.
    if (result && !saveIfAsked(window, folder, name))
        result = ::testing::AssertionFailure() << "the picture could not be written";
    // Every failure is prefixed with the picture's name, so a run over many windows tells which
    // one failed.
    if (!result)
        return ::testing::AssertionFailure() << name.toStdString() << ": " << result.message();
    return result;
}

void showAndSettle(QWidget *window)
{
    if (!window->isVisible())
        window->show();
    (void)QTest::qWaitForWindowExposed(window);
    // The exposure wait's result is not checked. Pending layout requests are sent next, so the
    // layouts set their widgets' geometry, and the remaining events are processed before any size
    // is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

bool saveIfAsked(QWidget *window, const QString &folder, const QString &name)
{
    // An empty folder means no picture is wanted, which counts as success.
    if (folder.isEmpty())
        return true;
    // mkpath makes the folder and any missing parents; the result rests on the PNG save alone.
    QDir().mkpath(folder);
    return window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace WindowCheck
