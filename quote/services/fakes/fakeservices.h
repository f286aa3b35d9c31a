/*
 * Gathers one of each fake service into a single object, so a test builds them all at once, hands
 * the windows a PlatformServices bundle and afterwards inspects the individual fakes through their
 * own members.
 */
#pragma once

#include "fakecalendar.h"
#include "fakeclipboard.h"
#include "fakeclock.h"
#include "fakedesktopopener.h"
#include "fakeinstanceguard.h"
#include "fakeprogramcontrol.h"
#include "fakerandomsource.h"
#include "fakesettingsstore.h"
#include "fakestringresources.h"
#include "fakewindowfinder.h"
#include "platformservices.h"
#include "recordingmessageboxes.h"

namespace aphorel {

// A full set of fakes; tests reach in to set them up and to read what happened.
struct FakeServices {
    FakeCalendar calendar;
    FakeClipboard clipboard;
    FakeClock clock;
    FakeDesktopOpener desktopOpener;
    FakeInstanceGuard instanceGuard;
    RecordingMessageBoxes messageBoxes;
    FakeProgramControl programControl;
    FakeRandomSource randomSource;
    FakeSettingsStore settingsStore;
    FakeStringResources stringResources;
    FakeWindowFinder windowFinder;

    // The bundle holds references to this object's members, so it is valid only while this
    // FakeServices lives. The braces follow PlatformServices' member order.
    PlatformServices services()
    {
        return { calendar,       clipboard,    clock,         desktopOpener,   instanceGuard, messageBoxes,
                 programControl, randomSource, settingsStore, stringResources, windowFinder };
    }
};

} // namespace aphorel
