#include "rollcallwindowfixture.h"

#include "rollcall/loanclicker.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// The roll-call window and the loan dialog in English and in Portuguese.
// Pictures are saved for a look by eye only when TALLYO_ROLLCALL_SCREENSHOTS
// names the folder to write to; the windows are drawn either way.
class RollCallPictures : public RollCallWindowFixture
{
protected:
    void save(QWidget *window, const QString &name)
    {
        const QPixmap picture = window->grab();
        EXPECT_FALSE(picture.isNull());
        const QString target = qEnvironmentVariable("TALLYO_ROLLCALL_SCREENSHOTS");
        if (target.isEmpty())
            return;
        QDir().mkpath(target);
        EXPECT_TRUE(picture.save(QDir(target).filePath(name + QStringLiteral(".png")), "PNG"));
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
        QTest::qWait(1200); // the cards spring into place
        save(window.get(), language + QStringLiteral("-rollcall"));
        finish();
        waitFor([this] { return stack.currentVoteSession() == nullptr; });

        QWidget toolbar;
        LoanClicker loans(&settings, &controller, &capture, &events, nullptr, &toolbar);
        toolbar.show();
        loans.setToolBarShownState(true);
        loans.displayLoanClicker();
        QApplication::processEvents();
        save(&loans, language + QStringLiteral("-loanclicker-session"));
        loans.reject();
        toolbar.hide();
        QTimer::singleShot(0, &loans, [&] {
            save(&loans, language + QStringLiteral("-loanclicker"));
            loans.reject();
        });
        loans.setToolBarShownState(false);
        loans.displayLoanClicker();
    }
};

} // namespace

TEST_F(RollCallPictures, BothLanguages)
{
    if (qEnvironmentVariable("TALLYO_ROLLCALL_SCREENSHOTS").isEmpty())
        GTEST_SKIP() << "TALLYO_ROLLCALL_SCREENSHOTS is not set";
    drawAll(QStringLiteral("en"));
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    QCoreApplication::processEvents();
    drawAll(QStringLiteral("pt"));
    QCoreApplication::removeTranslator(&portuguese);
}
