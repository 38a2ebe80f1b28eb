#pragma once

#include "FixtureBuilder.h"
#include "TestDoubles.h"
#include "app/FrmBKView.h"
#include "support/ShellOpen.h"
#include "support/widgets/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

#include <memory>

// What every window test needs: a started window on a fixture program folder and its components by name.
namespace WindowTest {

template <typename T> T* Find(const QObject* root, const char* name)
{
    T* object = root->findChild<T*>(QLatin1String(name));
    if (!object)
        qFatal("no component %s", name);
    return object;
}

// Gives every data folder of the program folder the shipped language files of its language, unless the
// test has put language files of its own there.
inline void InstallLanguageFiles(const QString& programDir)
{
    const QDir shipped(QStringLiteral(BRACKORA_LANGS_DIR));
    const QStringList folders = QDir(programDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& code : folders) {
        const QString target = programDir + u'/' + code + QStringLiteral("/res/Langs/");
        if (QDir(target).exists())
            continue;
        const QStringList files = shipped.entryList({u"*."_s + code + u".lng*"_s}, QDir::Files);
        if (files.isEmpty())
            continue;
        QDir().mkpath(target);
        for (const QString& file : files)
            QFile::copy(shipped.filePath(file), target + file);
    }
}

// Creates and shows the window, then waits until its start sequence has ended.
inline bool Start(std::unique_ptr<TfrmBKView>& window, const QString& programDir)
{
    InstallLanguageFiles(programDir);
    window = std::make_unique<TfrmBKView>(programDir);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    return QTest::qWaitFor([&window] { return window->isStarted(); }, 10000);
}

} // namespace WindowTest

// A test case of the window on a fixture program folder, with the desktop's message boxes and shell recorded.
// init() calls setUpWindowTest with what writes the fixture; cleanup() calls tearDownWindowTest, which ends
// the window before the stand-ins it uses.
class TWindowTestCase : public QObject
{
protected:
    template <typename Write> void setUpWindowTest(Write write)
    {
        m_fixture = std::make_unique<TFixtureBuilder>();
        QVERIFY(m_fixture->isValid());
        write(*m_fixture);
        m_messages = TRecordingMessageBox();
        SetMessageBox(&m_messages);
        m_shellOverride = std::make_unique<TShellOverride>(m_shell);
    }

    void tearDownWindowTest()
    {
        m_window.reset();
        m_shellOverride.reset();
        m_fixture.reset();
        SetMessageBox(nullptr);
    }

    std::unique_ptr<TFixtureBuilder> m_fixture;
    std::unique_ptr<TfrmBKView> m_window;
    TRecordingMessageBox m_messages;
    TRecordingShell m_shell;
    std::unique_ptr<TShellOverride> m_shellOverride;
};
