/*
 * Brings the main window and the modal windows open over it forward. The chain runs from the main
 * window to the topmost modal window. On X11 (the "xcb" platform) every window in the chain goes
 * to the activator in that order. Elsewhere any activation token from the request is put into the
 * environment first, and only the last window is raised and activated.
 */
#include "bringforward.h"

#include "applicationadaptor.h"
#include "x11runningcopyactivator.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace aphorel {

namespace {

std::vector<QWidget*> modalChainOver(QWidget& mainWindow)
{
    std::vector<QWidget*> chain;
    // The walk climbs from the active modal window through each parent's top-level window. It
    // stops at the main window or at a window with no parent, so the main window is never added
    // twice.
    for (QWidget* window = QApplication::activeModalWidget(); window != nullptr && window != &mainWindow;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        chain.push_back(window);
    chain.push_back(&mainWindow);
    // Reversed so the main window comes first and the topmost modal window last.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace

void BringForward(QWidget& mainWindow, const ActivationRequest& request, X11RunningCopyActivator& x11)
{
    const std::vector<QWidget*> chain = modalChainOver(mainWindow);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        std::vector<xcb_window_t> windows;
        windows.reserve(chain.size());
        for (QWidget* window : chain)
            windows.push_back(static_cast<xcb_window_t>(window->winId()));
        x11.bringOwnWindowsForward(windows);
        return;
    }
    // Qt's Wayland platform hands the token to the compositor with the next activation request,
    // and forgets it.
    if (!request.activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", request.activationToken);
    // Never empty: the main window is always in the chain.
    QWidget* top = chain.back();
    top->raise();
    top->activateWindow();
}

} // namespace aphorel
