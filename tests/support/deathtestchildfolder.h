#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A death test's child ends through _Exit() or exit(), past every
// destructor, so the temporary folders it makes and the file systems it
// mounts (nearly full and read-only folders) would outlive the run. The
// child makes them all inside one folder of the parent's, and the parent,
// which outlives it, takes them down after each test: mounts first, then
// the files.
class DeathTestChildFolder final : public ::testing::EmptyTestEventListener
{
public:
    // In the child of a death test (told by its arguments, before GoogleTest
    // reads them), points the temporary folder at the parent's; call before
    // anything makes a temporary file or folder.
    static bool enterIfChild(int argc, char **argv);

    // The parent's folder, handed to the death tests' children for as long
    // as the object lives.
    DeathTestChildFolder();
    ~DeathTestChildFolder() override;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const;
    void OnTestEnd(const ::testing::TestInfo &) override { clear(); }
    // Takes down the mounts below the folder and removes what it holds.
    void clear();

    static bool isMountPoint(const QString &path);

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
