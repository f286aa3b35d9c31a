#include "composeeyes.h"

#include "eyegeometry.h"
#include "eyeimages.h"
#include "rasterblit.h"

namespace glowerbox {

using namespace EyeGeometry;

static void copyMonsterToFrame(EyeImages& images)
{
    Blit(images.FrameSurface(), 0, 0, images.monster(), 0, 0, PictureSize.width(), PictureSize.height(),
         RasterOp::SourceCopy);
    images.setFrameHoldsMonster();
}

static void copyStripToFrame(EyeImages& images)
{
    Blit(images.FrameSurface(), StripArea.x(), StripArea.y(), images.EyeStrip(), 0, 0, StripArea.width(),
         StripArea.height(), RasterOp::SourceCopy);
    images.setStripAheadOfFrame(false);
}

static void maskOpenEye(EyeImages& images, int cellX, const EyePose& pose)
{
    const int frameX = FrameWidth * pose.gaze + FrameMargin;
    Blit(images.EyeStrip(), cellX, 0, images.masks(), frameX, 0, CellWidth, CellHeight, RasterOp::SourceAnd);
}

static void surroundOpenEye(EyeImages& images, int cellX, const EyePose& pose)
{
    const int frameX = FrameWidth * pose.gaze + FrameMargin;
    Blit(images.EyeStrip(), cellX, 0, images.surrounds(), frameX, 0, CellWidth, CellHeight, RasterOp::SourcePaint);
}

bool TimerTickChangesWindow(const EyeImages& images, const TickOutcome& outcome)
{
    if (!images.isLoaded())
        return false;
    switch (outcome.kind) {
    case TickOutcome::Kind::NoDraw:
        return false;
    case TickOutcome::Kind::ClosedEyes:
        return true;
    case TickOutcome::Kind::OpenEyes:
        return !images.stripShows(outcome.left, outcome.right);
    }
    return false;
}

EyesUpdate ComposeEyes(EyeImages& images, const TickOutcome& outcome, bool fullRedraw)
{
    // While the pointer rests nearly every tick asks for the eyes the window already shows; a
    // timer tick then sends nothing to the display.
    if (!images.isLoaded() || (!fullRedraw && !TimerTickChangesWindow(images, outcome)))
        return EyesUpdate::Nothing;

    switch (outcome.kind) {
    case TickOutcome::Kind::NoDraw:
        return EyesUpdate::Nothing;
    case TickOutcome::Kind::ClosedEyes:
        copyMonsterToFrame(images);
        for (int cellX : { 0, CellWidth })
            Blit(images.EyeStrip(), cellX, 0, images.closedEye(), FrameMargin, 0, CellWidth, CellHeight,
                 RasterOp::SourceCopy);
        images.forgetStripPoses();
        copyStripToFrame(images);
        return EyesUpdate::WholePicture;
    case TickOutcome::Kind::OpenEyes:
        // Outside the strip the frame surface only ever holds the monster, so a timer tick,
        // which shows the strip alone, need not lay it in again: that copy would be most of
        // the tick's work.
        if (fullRedraw || !images.frameHoldsMonster())
            copyMonsterToFrame(images);
        // Both eyeballs go in before any mask: a left eyeball shifted right spills into the
        // right cell and must be overwritten by the right eyeball, and the masks then blacken
        // whatever either spill left behind.
        Blit(images.EyeStrip(), outcome.left.offsetX, outcome.left.offsetY, images.eyeball(), FrameMargin, 0, CellWidth,
             CellHeight, RasterOp::SourceCopy);
        Blit(images.EyeStrip(), CellWidth + outcome.right.offsetX, outcome.right.offsetY, images.eyeball(), FrameMargin,
             0, CellWidth, CellHeight, RasterOp::SourceCopy);
        maskOpenEye(images, 0, outcome.left);
        maskOpenEye(images, CellWidth, outcome.right);
        surroundOpenEye(images, 0, outcome.left);
        surroundOpenEye(images, CellWidth, outcome.right);
        images.setStripPoses(outcome.left, outcome.right);
        if (fullRedraw) {
            copyStripToFrame(images);
            return EyesUpdate::WholePicture;
        }
        images.setStripAheadOfFrame(true);
        return EyesUpdate::EyeStrip;
    }
    return EyesUpdate::Nothing;
}

QRect EyesUpdateArea(EyesUpdate update)
{
    switch (update) {
    case EyesUpdate::Nothing:
        return {};
    case EyesUpdate::EyeStrip:
        return StripArea;
    case EyesUpdate::WholePicture:
        return QRect(QPoint(0, 0), PictureSize);
    }
    return {};
}

} // namespace glowerbox
