#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace glowerbox {

// A window's claim on the edges of the screen, as panels and docks make it (EWMH's
// _NET_WM_STRUT_PARTIAL): how far in from each edge of the whole screen it keeps other
// windows out, and along which stretch of that edge (first and last pixel). 0 claims nothing.
struct Strut {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int leftStartY = 0;
    int leftEndY = 0;
    int rightStartY = 0;
    int rightEndY = 0;
    int topStartX = 0;
    int topEndX = 0;
    int bottomStartX = 0;
    int bottomEndX = 0;
};

enum class ScreenEdge { Left, Right, Top, Bottom };

// The part of the screen that a strut keeps along one edge.
struct EdgeClaim {
    ScreenEdge edge;
    QRect area;
};

// The claims of a strut on a screen of the given size; none for the edges it leaves alone.
// E.g. a 30-pixel panel along the bottom of the left one of two 1024 x 768 monitors side by
// side (bottom 30, from x 0 to 1023) claims (0, 738) to (1023, 767) of the 2048 x 768 screen.
QList<EdgeClaim> ClaimsOf(const Strut& strut, QSize screen);

// The monitor less what the claims keep: a claim that reaches into the monitor pushes the
// monitor's side on the claim's edge back past it. A claim across the whole monitor is meant
// for a monitor further in (struts count from the screen's edges, not the monitors') and is
// passed over; claims that together would leave nothing leave the whole monitor.
QRect WorkArea(const QRect& monitor, const QList<EdgeClaim>& claims);

} // namespace glowerbox
