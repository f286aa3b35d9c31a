#pragma once

#include "composeeyes.h"
#include "eyegeometry.h"
#include "eyeimages.h"
#include "eyepose.h"
#include "resourceeyeimages.h"

#include <QImage>
#include <QPoint>

// The eye strip the eyes show once they have settled on a pointer `pointer` pixels from the
// window's top-left corner, composed by the same code from the same pictures.
inline QImage settledStrip(QPoint pointer)
{
    EyeImages images;
    images.LoadEyeImages(ResourceEyeImages());
    const TickOutcome outcome {TickOutcome::Kind::OpenEyes,
                               ComputeEyePose(pointer.x(), pointer.y(), 75),
                               ComputeEyePose(pointer.x(), pointer.y(), 122)};
    ComposeEyes(images, outcome, true);
    return images.FrameSurface().copy(EyeGeometry::StripArea);
}
