/*
 * Checks the window checker used by the interface tests. Each parameter case builds a window with
 * one fault or none and states how many clipped texts and out-of-window widgets must be found. The
 * plain tests cover the list of visible texts, widgets in a scroll area, saving screenshots and
 * the combined show, check and save call. Every check runs after showAndSettle, so geometry and
 * fonts are final when measured.
 */
#include "support/windowcheck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Windows built to show one fault each (or none), and what the checker must
// say about them.
struct Case
{
    const char *name;
    std::function<void(QWidget &)> build;
    // Number of texts the checker must report as not fitting their widget.
    int clipped;
    // Number of widgets the checker must report as reaching past the window.
    int outside;
};

// Lets the layout size every child, so nothing is clipped or outside; later tests reuse it as the
// good window.
void fittedLayout(QWidget &w)
{
    auto *layout = new QVBoxLayout(&w);
    auto *label = new QLabel(QStringLiteral("A label that fits"));
    label->setObjectName(QStringLiteral("fits"));
    layout->addWidget(label);
    layout->addWidget(new QPushButton(QStringLiteral("&Save")));
    layout->addWidget(new QCheckBox(QStringLiteral("Ask every time")));
    auto *box = new QGroupBox(QStringLiteral("Options"));
    auto *inner = new QVBoxLayout(box);
    inner->addWidget(new QLabel(QStringLiteral("Inside the box")));
    layout->addWidget(box);
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("General"));
    tabs->addTab(new QWidget, QStringLiteral("Polling"));
    layout->addWidget(tabs);
}

const Case cases[] = {
    {"a laid-out window", fittedLayout, 0, 0},
    {"a label narrower than its text",
     [](QWidget &w) {
         w.resize(300, 100);
         auto *label = new QLabel(QStringLiteral("A label much wider than the room it has"), &w);
         label->setGeometry(0, 0, 60, 30);
     },
     1, 0},
    {"a word-wrapped label lower than its lines",
     [](QWidget &w) {
         w.resize(300, 100);
         auto *label = new QLabel(QStringLiteral("Words that wrap onto several lines in a narrow label"), &w);
         label->setWordWrap(true);
         // Twenty pixels hold one line, not the several lines the wrapped text needs.
         label->setGeometry(0, 0, 120, 20);
     },
     1, 0},
    {"a button narrower than its text",
     [](QWidget &w) {
         w.resize(300, 100);
         auto *button = new QPushButton(QStringLiteral("Synchronise every course now"), &w);
         button->setGeometry(0, 0, 50, 30);
     },
     1, 0},
    {"a check box narrower than its text",
     [](QWidget &w) {
         w.resize(300, 100);
         auto *box = new QCheckBox(QStringLiteral("Show the results chart after every question"), &w);
         box->setGeometry(0, 0, 80, 30);
     },
     1, 0},
    {"tabs squeezed into a narrow window",
     [](QWidget &w) {
         // Three titles in 120 pixels cannot all be shown in full, which counts as one clipped
         // text for the whole tab bar.
         w.resize(120, 100);
         auto *tabs = new QTabWidget(&w);
         for (const char *title : {"Configurações", "Lista de chamada", "Registro"})
             tabs->addTab(new QWidget, QString::fromUtf8(title));
         tabs->setGeometry(0, 0, 120, 100);
     },
     1, 0},
    {"a group box narrower than its title",
     [](QWidget &w) {
         w.resize(300, 100);
         auto *box = new QGroupBox(QStringLiteral("A group box title that is far too long"), &w);
         box->setGeometry(0, 0, 60, 60);
     },
     1, 0},
    {"a button placed past the window's edge",
     [](QWidget &w) {
         w.resize(200, 100);
         auto *button = new QPushButton(QStringLiteral("OK"), &w);
         // Spans x from 170 to 260 in a window 200 wide, so it sticks 60 pixels past the right
         // edge.
         button->setGeometry(170, 10, 90, 30);
     },
     0, 1},
    {"a group box reaching below the window",
     [](QWidget &w) {
         w.resize(300, 200);
         auto *box = new QGroupBox(QStringLiteral("Box"), &w);
         // Spans y from 120 to 220 in a window 200 high.
         box->setGeometry(0, 120, 100, 100);
     },
     0, 1},
    {"a one-line label as high as its glyphs",
     [](QWidget &w) {
         w.resize(300, 100);
         auto *label = new QLabel(QStringLiteral("01:23"), &w);
         // The height is set to the tight bounds of the glyphs and the checker accepts it, so it
         // measures against the ink of the text rather than a full line height.
         label->setGeometry(0, 0, 200, label->fontMetrics().tightBoundingRect(label->text()).height());
     },
     0, 0},
    {"a one-line label lower than its glyphs",
     [](QWidget &w) {
         w.resize(300, 100);
         auto *label = new QLabel(QStringLiteral("01:23"), &w);
         // Three pixels under the glyph height is reported as clipped.
         label->setGeometry(0, 0, 200, label->fontMetrics().tightBoundingRect(label->text()).height() - 3);
     },
     1, 0},
};

class WindowCheckCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(WindowCheckCases, FindsWhatIsWrong)
{
    QWidget window;
    GetParam().build(window);
    WindowCheck::showAndSettle(&window);
    EXPECT_EQ(WindowCheck::clippedTexts(&window).size(), GetParam().clipped)
        << WindowCheck::clippedTexts(&window).join('\n').toStdString();
    EXPECT_EQ(WindowCheck::widgetsOutside(&window).size(), GetParam().outside)
        << WindowCheck::widgetsOutside(&window).join('\n').toStdString();
    // looksRight passes only when both counts are zero.
    EXPECT_EQ(bool(WindowCheck::looksRight(&window)), GetParam().clipped + GetParam().outside == 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowCheckCases, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // Test-parameter names may hold only letters, digits and underscores,
                             // so every other character in the case name becomes an underscore.
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST(WindowCheck, TextsShownAndMissing)
{
    QWidget window;
    // The window title counts as visible text, as do tab titles and table header labels.
    window.setWindowTitle(QStringLiteral("Settings"));
    fittedLayout(window);
    auto *hidden = new QLabel(QStringLiteral("Not shown"), &window);
    hidden->hide();
    auto *table = new QTableView(&window);
    auto *model = new QStandardItemModel(1, 2, table);
    model->setHorizontalHeaderLabels({QStringLiteral("Last Name"), QStringLiteral("Score")});
    table->setModel(model);
    window.layout()->addWidget(table);
    WindowCheck::showAndSettle(&window);

    const QStringList shown = WindowCheck::visibleTexts(&window);
    for (const char *text : {"Settings", "A label that fits", "Save", "Ask every time", "Options", "General",
                             "Polling", "Last Name", "Score"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    // A hidden label's text is not listed.
    EXPECT_FALSE(shown.contains(QStringLiteral("Not shown")));
    // Expected texts match as parts of a visible text, so Ask every is found inside Ask every
    // time.
    EXPECT_TRUE(WindowCheck::looksRight(&window, {QStringLiteral("Ask every"), QStringLiteral("Score")}));
    // Only the expected texts that are not found are returned, each as a sentence quoting the
    // text.
    EXPECT_EQ(WindowCheck::missingTexts(&window, {QStringLiteral("Not shown"), QStringLiteral("Polling")}),
              QStringList{QStringLiteral("no visible text holds \"Not shown\"")});
}

TEST(WindowCheck, WidgetsInAScrollAreaMayLieBeyondIt)
{
    QWidget window;
    window.resize(200, 200);
    auto *table = new QTableView(&window);
    table->setGeometry(0, 0, 200, 200);
    auto *model = new QStandardItemModel(40, 2, table);
    table->setModel(model);
    // The button sits in the last of 40 rows, far below the 200-pixel view. It lies inside a
    // scroll area and so is not counted as outside.
    table->setIndexWidget(model->index(39, 1), new QPushButton(QStringLiteral("Far down")));
    WindowCheck::showAndSettle(&window);
    EXPECT_TRUE(WindowCheck::widgetsOutside(&window).isEmpty())
        << WindowCheck::widgetsOutside(&window).join('\n').toStdString();
}

TEST(WindowCheck, SavesOnlyWhenAFolderIsNamed)
{
    QTemporaryDir folder;
    QWidget window;
    window.resize(50, 40);
    WindowCheck::showAndSettle(&window);
    // An empty folder means no save was asked for: the call still succeeds and writes nothing.
    EXPECT_TRUE(WindowCheck::saveIfAsked(&window, QString(), QStringLiteral("none")));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    // The shots subfolder does not exist yet; the call creates it and writes an image named after
    // the last argument, with a .png suffix.
    EXPECT_TRUE(WindowCheck::saveIfAsked(&window, folder.filePath(QStringLiteral("shots")), QStringLiteral("w")));
    EXPECT_FALSE(QImage(folder.filePath(QStringLiteral("shots/w.png"))).isNull());
}

TEST(WindowCheck, ShownRightShowsChecksAndSaves)
{
    QTemporaryDir folder;
    QWidget window;
    fittedLayout(window);
    // shownRight shows the window itself, then checks it for the given texts and saves good.png in
    // the folder.
    EXPECT_TRUE(WindowCheck::shownRight(&window, {QStringLiteral("Options")}, folder.path(), QStringLiteral("good")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(QImage(folder.filePath(QStringLiteral("good.png"))).isNull());

    QWidget squeezed;
    squeezed.resize(300, 100);
    auto *label = new QLabel(QStringLiteral("A label much wider than the room it has"), &squeezed);
    label->setGeometry(0, 0, 60, 30);
    // With no folder nothing is saved, and the failure message starts with the name passed in
    // followed by a colon.
    const ::testing::AssertionResult result = WindowCheck::shownRight(&squeezed, {}, QString(), QStringLiteral("bad"));
    EXPECT_FALSE(result);
    // rfind from position 0 returning 0 is a starts-with test.
    EXPECT_EQ(std::string(result.message()).rfind("bad: ", 0), 0u) << result.message();
}

} // namespace
