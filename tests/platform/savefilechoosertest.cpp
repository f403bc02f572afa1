/*
 * Checks that a save-file name gets the extension of the chosen filter when it lacks one, first
 * through the pure helper and then through the real dialog answered by a timer.
 */
#include "platform/savefilechooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SaveFileChooser, AddsTheFilterExtensionOnlyWhereItIsMissing)
{
    // The suffix check ignores case and looks at the filter's extension, not at any dot. A name
    // with dots still gets .csv, and a .csv name under a text filter gets .txt. Only the first of
    // several patterns is used, and an empty name or a bare * adds nothing.
    const struct
    {
        QString chosen;
        QString filter;
        QString saved;
    } cases[] = {
        {"/d/moodle_export", "Csv Files (*.csv)", "/d/moodle_export.csv"},
        {"/d/moodle_export.csv", "Csv Files (*.csv)", "/d/moodle_export.csv"},
        {"/d/Grades.CSV", "Csv Files (*.csv)", "/d/Grades.CSV"},
        {"/d/Calc. 2 (Turma A)", "Arquivos CSV (*.csv)", "/d/Calc. 2 (Turma A).csv"},
        {"/d/list.csv", "Text files (*.txt)", "/d/list.csv.txt"},
        {"/d/key", "Sqllite files (*.sqlite)", "/d/key.sqlite"},
        {"/d/two", "Text (*.txt *.text)", "/d/two.txt"},
        {"", "Csv Files (*.csv)", ""},
        {"/d/any", "All files (*)", "/d/any"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaveFileChooser::withFilterSuffix(c.chosen, c.filter), c.saved) << c.chosen.toStdString();
}

// The real dialog, answered with a name typed without an extension.
TEST(SaveFileChooser, DialogReturnsTheNameWithItsExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    bool answered = false;
    QTimer timer;
    // getSaveFileName blocks in the dialog's own event loop, so the timer, polling every 10 ms, is
    // the only way to answer it. The flag keeps a later tick from answering a second time.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("UploadFile.csv")); // the proposed name is offered
        edit->setText(QStringLiteral("moodle_export"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer.start(10);
    const QString chosen = SaveFileChooser::getSaveFileName(nullptr, QStringLiteral("Save Export File"),
                                                            folder.filePath(QStringLiteral("UploadFile.csv")),
                                                            QStringLiteral("Csv Files (*.csv)"));
    EXPECT_TRUE(answered);
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("moodle_export.csv")));
}
