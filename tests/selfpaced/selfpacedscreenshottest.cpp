/*
 * Renders the answer key editor, the self-paced settings dialog and the progress window in English
 * and in Portuguese. Through WindowCheck, it checks that each window shows its expected texts.
 * showAll fills each window with sample data before checking it. The Portuguese run installs the
 * bundled translation, checks a few translated titles and headers, and then removes the
 * translation again. Around that, it checks that the fixture's long-lived progress window retitles
 * on each switch.
 */
#include "sppprogressfixture.h"
#include "selfpaced/newanswerkey.h"
#include "selfpaced/sppsettings.h"
#include "support/windowcheck.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTranslator>

namespace {

// Translates through the given context, so the expected texts match whichever language is
// installed at the time.
QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// The windows in English and in Portuguese show their texts whole and inside
// the window; pictures are saved for a look by eye only when
// TALLYO_SELFPACED_SCREENSHOTS names the folder to write to.
class SelfPacedWindows : public SppProgressTest
{
protected:
    void save(QWidget &window, const QString &name, const QStringList &expected)
    {
        const QString folder = qEnvironmentVariable("TALLYO_SELFPACED_SCREENSHOTS");
        EXPECT_TRUE(WindowCheck::shownRight(&window, expected, folder, name));
    }

    void showAll(const QString &suffix)
    {
        // The editor is built but not opened through exec. Rows 0 to 3 of a new key's ten default
        // rows get the sample answers.
        NewAnswerKey editor(nullptr, nullptr, &settings, nullptr, QString(), nullptr);
        const QStringList answers = {QStringLiteral("A"), QStringLiteral("B,C"), QStringLiteral("BLANK"),
                                     QStringLiteral("42")};
        for (int row = 0; row < answers.size(); ++row)
            editor.model()->setData(editor.model()->index(row, 2), answers.at(row));
        save(editor, QStringLiteral("answerkey") + suffix,
             {text("NewAnswerKey", "Answer Key"), text("NewAnswerKey", "Number of Questions:")});
        editor.close();

        // The settings dialog is filled as a user would fill it: polling for 30 minutes, using the
        // fixture's key.
        SppSettings dialog(&settings);
        dialog.findChild<QRadioButton *>(QStringLiteral("openPollingForRadio"))->click();
        dialog.findChild<QLineEdit *>(QStringLiteral("minutesLineEdit"))->setText(QStringLiteral("30"));
        dialog.findChild<QLineEdit *>(QStringLiteral("answerKeyFilenameLineEdit"))->setText(keyPath());
        save(dialog, QStringLiteral("sppsettings") + suffix,
             {text("SppSettings", "Open polling for:"), text("SppSettings", "I have an answer key"),
              text("SppSettings", "Start Polling")});

        // Four answers from four remotes fill the progress table; 11111100 answers two questions.
        startQuiz(4, keyPath());
        answer("11111100", "A", 1);
        answer("11111100", "B", 2);
        answer("22222200", "C", 2);
        answer("44444400", "D", 4);
        save(progress, QStringLiteral("sppprogress") + suffix,
             {text("SppProgress", "Class Average:"), text("QObject", "Student Name")});
        // Hidden again so the next run, and the checks after it, start from a hidden window.
        progress.hide();
    }
};

} // namespace

TEST_F(SelfPacedWindows, InEnglish)
{
    showAll(QString());
}

TEST_F(SelfPacedWindows, InPortuguese)
{
    QTranslator translator;
    // Loaded from the program's resources; ASSERT stops the test if the translation is missing.
    ASSERT_TRUE(translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QApplication::installTranslator(&translator);
    {
        SppSettings dialog(&settings);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configurações da votação em ritmo próprio"));
        NewAnswerKey editor(nullptr, nullptr, &settings, nullptr, QString(), nullptr);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Gabarito"));
        EXPECT_EQ(editor.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Resposta Correta"));
        editor.close();
    }
    // The long-lived progress window follows a language switch.
    QApplication::processEvents();
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Resultados da votação em ritmo próprio"));
    showAll(QStringLiteral("-pt_BR"));
    // Removing the translator and processing events lets the language change reach the progress
    // window, so its title returns to English.
    QApplication::removeTranslator(&translator);
    QApplication::processEvents();
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Self-Paced Polling Results"));
}
