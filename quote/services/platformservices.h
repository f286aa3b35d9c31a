#pragma once

namespace aphorel {

class Calendar;
class Clipboard;
class Clock;
class DesktopOpener;
class InstanceGuard;
class MessageBoxes;
class ProgramControl;
class RandomSource;
class SettingsStore;
class StringResources;
class WindowFinder;

// Every service the viewer takes from its platform, handed to the windows as one bundle.
// SystemServices (the real ones) and FakeServices (for tests) own what they hand out.
struct PlatformServices {
    Calendar& calendar;
    Clipboard& clipboard;
    Clock& clock;
    DesktopOpener& desktopOpener;
    InstanceGuard& instanceGuard;
    MessageBoxes& messageBoxes;
    ProgramControl& programControl;
    RandomSource& randomSource;
    SettingsStore& settingsStore;
    StringResources& stringResources;
    WindowFinder& windowFinder;
};

} // namespace aphorel
