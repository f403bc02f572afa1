#include "rollcallwindowfixture.h"

#include "rollcall/loanclicker.h"
#include "support/waitfor.h"
#include "support/windowcheck.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

namespace {

QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// The roll-call window and the loan dialog, in English and in Portuguese, show
// their texts whole and inside their windows (the cards themselves are a Qt
// Quick scene, which the roll-call tests check). Pictures are saved for a look
// by eye only when TALLYO_ROLLCALL_SCREENSHOTS names the folder to write to.
class RollCallPictures : public RollCallWindowFixture
{
protected:
    void save(QWidget *window, const QString &name, const QStringList &expected)
    {
        EXPECT_TRUE(WindowCheck::shownRight(window, expected, target(), name));
    }

    static QString target() { return qEnvironmentVariable("TALLYO_ROLLCALL_SCREENSHOTS"); }

    // Whether any card's spring or fade is still running.
    bool cardsMoving() const
    {
        for (QQuickItem *card : cards()) {
            for (QObject *child : card->findChildren<QObject *>()) {
                if (child->metaObject()->indexOfProperty("running") >= 0
                    && child->inherits("QQuickAbstractAnimation") && child->property("running").toBool())
                    return true;
            }
        }
        return false;
    }

    void drawAll(const QString &language)
    {
        folder.writeFile(QStringLiteral("Course/roster.txt"),
                         "Albuquerquemontenegro,Maria Aparecida,20261001\n"
                         "Vasconcelos de Albuquerque,Ana Beatriz,20261002\n"
                         "Li,Bo,20261003\nSilva,João,20261004\nSouza,Pedro Henrique,20261005\n");
        writeRegistry("\"#11111100\",\"20261002\"\n");
        ASSERT_TRUE(start(QSize(3 * 210 + 10, 2 * 120 + 10)));
        window->resize(window->minimumSizeHint().expandedTo(QSize(700, 500)));
        if (!target().isEmpty()) // the cards spring into place before the picture
            ASSERT_TRUE(waitFor([this] { return !cardsMoving(); }));
        save(window.get(), language + QStringLiteral("-rollcall"),
             {text("RollCallGUI", "Group:"), text("RollCallGUI", "Registered:"), text("RollCallGUI", "Close")});
        finish();
        waitFor([this] { return stack.currentVoteSession() == nullptr; });

        QWidget toolbar;
        LoanClicker loans(&settings, &controller, &capture, &events, nullptr, &toolbar);
        toolbar.show();
        loans.setToolBarShownState(true);
        loans.displayLoanClicker();
        QApplication::processEvents();
        save(&loans, language + QStringLiteral("-loanclicker-session"),
             {text("LoanClicker", "Remote ID:"), text("LoanClicker", "Student:"), text("LoanClicker", "Duration:")});
        loans.reject();
        toolbar.hide();
        QTimer::singleShot(0, &loans, [&] {
            save(&loans, language + QStringLiteral("-loanclicker"),
                 {text("LoanClicker", "Remote ID:"), text("LoanClicker", "Session must be active.")});
            loans.reject();
        });
        loans.setToolBarShownState(false);
        loans.displayLoanClicker();
    }
};

} // namespace

TEST_F(RollCallPictures, BothLanguages)
{
    drawAll(QStringLiteral("en"));
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    QCoreApplication::processEvents();
    drawAll(QStringLiteral("pt"));
    QCoreApplication::removeTranslator(&portuguese);
}
