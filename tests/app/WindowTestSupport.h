#pragma once

#include "app/FrmBKView.h"

#include <QTest>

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

// Creates and shows the window, then waits until its start sequence has ended.
inline bool Start(std::unique_ptr<TfrmBKView>& window, const QString& programDir)
{
    window = std::make_unique<TfrmBKView>(programDir);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    return QTest::qWaitFor([&window] { return window->isStarted(); }, 10000);
}

} // namespace WindowTest
