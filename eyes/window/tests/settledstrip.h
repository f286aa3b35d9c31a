#pragma once

#include "composeeyes.h"
#include "eyegeometry.h"
#include "eyeimages.h"
#include "eyepose.h"
#include "resourceeyeimages.h"

#include <QImage>
#include <QPoint>

namespace glowerbox {

// The eye strip a tick with `outcome` shows, composed by the same code from the same pictures.
inline QImage stripShowing(const TickOutcome& outcome)
{
    EyeImages images;
    images.LoadEyeImages(ResourceEyeImages());
    ComposeEyes(images, outcome, true);
    return images.FrameSurface().copy(EyeGeometry::StripArea);
}

// The eye strip the eyes show once they have settled on a pointer `pointer` pixels from the
// window's top-left corner.
inline QImage settledStrip(QPoint pointer)
{
    return stripShowing({ TickOutcome::Kind::OpenEyes, ComputeEyePose(pointer.x(), pointer.y(), 75),
                          ComputeEyePose(pointer.x(), pointer.y(), 122) });
}

// The eye strip of a blink.
inline QImage closedStrip()
{
    return stripShowing({ TickOutcome::Kind::ClosedEyes, {}, {} });
}

} // namespace glowerbox
