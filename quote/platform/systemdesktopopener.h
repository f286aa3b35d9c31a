/*
 * Declares the system DesktopOpener, whose one override opens a URL.
 */
#pragma once

#include "desktopopener.h"

class SystemDesktopOpener : public DesktopOpener {
public:
    void open(const QUrl& url) override;
};
