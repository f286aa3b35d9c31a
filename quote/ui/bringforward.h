#pragma once

class QWidget;

namespace aphorel {

struct ActivationRequest;
class X11RunningCopyActivator;

// Brings the viewer's own windows forward when the desktop or a later start asks: the main
// window, then each modal window open over the one before (the About window, a message box over
// it), the last with the focus. On X11 as a taskbar asks the window manager; on Wayland the
// compositor decides, and lets a window come forward that shows it the launcher's token.
void BringForward(QWidget& mainWindow, const ActivationRequest& request, X11RunningCopyActivator& x11);

} // namespace aphorel
