#include "composeeyes.h"
#include "eyegeometry.h"
#include "eyeimages.h"
#include "gazetracker.h"
#include "painteyeswindow.h"
#include "syntheticeyeimages.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>

namespace glowerbox {

using namespace EyeGeometry;
namespace Synthetic = SyntheticEyeImages;

namespace {

TickOutcome openEyes(EyePose left, EyePose right)
{
    return TickOutcome { TickOutcome::Kind::OpenEyes, left, right };
}

const TickOutcome closedEyes { TickOutcome::Kind::ClosedEyes, {}, {} };
const TickOutcome noDraw { TickOutcome::Kind::NoDraw, {}, {} };

// What an open eye must show at (column, row) of its 48 x 64 cell: the shifted eyeball where
// its gaze's mask frame is open, the surround frame elsewhere.
QRgb expectedOpenEyePixel(const EyePose& pose, int column, int row)
{
    const int frameColumn = FrameWidth * pose.gaze + FrameMargin + column;
    if (Synthetic::maskIsOpen(frameColumn, row))
        return Synthetic::eyeballPixel(FrameMargin + column - pose.offsetX, row - pose.offsetY);
    return Synthetic::surroundPixel(frameColumn, row);
}

// Counts the cell pixels of `picture` (cell's top-left at `cellOrigin`) that differ from the
// expected open eye; 0 when the eye is right.
int wrongOpenEyePixels(const QImage& picture, QPoint cellOrigin, const EyePose& pose)
{
    int wrong = 0;
    for (int row = 0; row < CellHeight; ++row)
        for (int column = 0; column < CellWidth; ++column)
            if (picture.pixel(cellOrigin + QPoint(column, row)) != expectedOpenEyePixel(pose, column, row))
                ++wrong;
    return wrong;
}

int wrongClosedEyePixels(const QImage& picture, QPoint cellOrigin)
{
    int wrong = 0;
    for (int row = 0; row < CellHeight; ++row)
        for (int column = 0; column < CellWidth; ++column)
            if (picture.pixel(cellOrigin + QPoint(column, row)) != Synthetic::closedPixel(FrameMargin + column, row))
                ++wrong;
    return wrong;
}

// Pixels of the window picture outside the eye strip that are not the monster's.
int wrongMonsterPixels(const QImage& picture)
{
    int wrong = 0;
    for (int y = 0; y < PictureSize.height(); ++y)
        for (int x = 0; x < PictureSize.width(); ++x)
            if (!StripArea.contains(x, y) && picture.pixel(x, y) != Synthetic::monsterPixel(x, y))
                ++wrong;
    return wrong;
}

// Pixels that differ between two pictures of the same size, outside `allowed`.
int changedPixelsOutside(const QImage& before, const QImage& after, const QRect& allowed)
{
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (!allowed.contains(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    return changed;
}

class Compositor : public testing::Test {
protected:
    Compositor() { images.LoadEyeImages(Synthetic::make()); }

    // Stands in for the window: starts as a colour no surface holds and takes each update's
    // area the way the window's paint handler does.
    void show(EyesUpdate update)
    {
        QPainter painter(&window);
        PaintEyesWindow(painter, images, EyesUpdateArea(update));
    }

    EyeImages images;
    QImage window = [] {
        QImage picture(PictureSize, QImage::Format_RGB32);
        picture.fill(qRgb(1, 2, 3));
        return picture;
    }();
};

TEST_F(Compositor, FarRightPointerOnTheCentreRowShiftsBothEyeballsTenRightThroughFrameTwo)
{
    GazeTracker tracker;
    const TickOutcome outcome = tracker.Step(1000, 71);
    ASSERT_EQ(outcome, openEyes({ 10, 0, 2 }, { 10, 0, 2 }));

    ASSERT_EQ(ComposeEyes(images, outcome, true), EyesUpdate::WholePicture);
    show(EyesUpdate::WholePicture);

    // Frame 2 is source columns 136 to 183 of the mask and surround strips.
    EXPECT_EQ(expectedOpenEyePixel(outcome.left, 0, 30), Synthetic::surroundPixel(136, 30));
    EXPECT_EQ(expectedOpenEyePixel(outcome.left, 47, 30), Synthetic::surroundPixel(183, 30));
    EXPECT_EQ(wrongOpenEyePixels(window, { 52, 48 }, outcome.left), 0);
    EXPECT_EQ(wrongOpenEyePixels(window, { 100, 48 }, outcome.right), 0);
    EXPECT_EQ(wrongMonsterPixels(window), 0);
    // An open pixel of the left eye shows the eyeball 10 columns further left in its image.
    EXPECT_EQ(window.pixel(52 + 12, 48 + 20), Synthetic::eyeballPixel(8 + 12 - 10, 20));
}

struct PosePair {
    const char* name;
    EyePose left;
    EyePose right;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PosePair& value, std::ostream* out)
{
    *out << value.name;
}

class CompositorPoses : public Compositor, public testing::WithParamInterface<PosePair> { };

// The eyes are composed in a strip that is never cleared, after a blink and after an earlier
// pose, so a spill or leftover that the masks fail to hide would show here.
TEST_P(CompositorPoses, EveryCellShowsItsEyeballThroughItsOwnFrame)
{
    const PosePair& poses = GetParam();
    ComposeEyes(images, closedEyes, true);
    ComposeEyes(images, openEyes({ -10, 0, 5 }, { 10, 0, 2 }), false);

    ASSERT_EQ(ComposeEyes(images, openEyes(poses.left, poses.right), true), EyesUpdate::WholePicture);
    show(EyesUpdate::WholePicture);

    EXPECT_EQ(wrongOpenEyePixels(window, { 52, 48 }, poses.left), 0);
    EXPECT_EQ(wrongOpenEyePixels(window, { 100, 48 }, poses.right), 0);
    EXPECT_EQ(wrongMonsterPixels(window), 0);
}

INSTANTIATE_TEST_SUITE_P(Poses, CompositorPoses,
                         testing::Values(PosePair { "looking_up", { 0, -9, 0 }, { 0, -9, 7 } },
                                         PosePair { "looking_down", { 0, 9, 3 }, { 0, 9, 4 } },
                                         PosePair { "towards_each_other", { 7, 6, 2 }, { -7, 6, 5 } },
                                         PosePair { "far_left", { -10, 0, 5 }, { -10, 0, 5 } },
                                         PosePair { "up_and_right", { 7, -7, 1 }, { 4, -8, 0 } },
                                         PosePair { "down_and_left", { -6, 7, 5 }, { -9, 4, 6 } }),
                         [](const testing::TestParamInfo<PosePair>& row) { return std::string(row.param.name); });

TEST_F(Compositor, BlinkShowsBothClosedEyesOverTheWholePictureEvenOnATimerTick)
{
    ComposeEyes(images, openEyes({ 3, 3, 2 }, { 3, 3, 2 }), true);
    show(EyesUpdate::WholePicture);

    const EyesUpdate update = ComposeEyes(images, closedEyes, false);
    ASSERT_EQ(update, EyesUpdate::WholePicture);
    EXPECT_EQ(EyesUpdateArea(update), QRect(0, 0, 191, 219));
    window.fill(qRgb(1, 2, 3));
    show(update);

    EXPECT_EQ(wrongClosedEyePixels(window, { 52, 48 }), 0);
    EXPECT_EQ(wrongClosedEyePixels(window, { 100, 48 }), 0);
    EXPECT_EQ(wrongMonsterPixels(window), 0);
}

TEST_F(Compositor, OpenEyesTimerTickChangesOnlyTheEyeStrip)
{
    ComposeEyes(images, openEyes({ 10, 0, 2 }, { 10, 0, 2 }), true);
    show(EyesUpdate::WholePicture);
    const QImage before = window.copy();
    const QImage frameBefore = images.FrameSurface().copy();

    const EyePose left { -7, -7, 6 };
    const EyePose right { -9, -4, 6 };
    const EyesUpdate update = ComposeEyes(images, openEyes(left, right), false);
    ASSERT_EQ(update, EyesUpdate::EyeStrip);
    EXPECT_EQ(EyesUpdateArea(update), QRect(52, 48, 96, 64));
    show(update);

    EXPECT_EQ(changedPixelsOutside(before, window, QRect(QPoint(52, 48), QPoint(147, 111))), 0);
    EXPECT_EQ(wrongOpenEyePixels(window, { 52, 48 }, left), 0);
    EXPECT_EQ(wrongOpenEyePixels(window, { 100, 48 }, right), 0);
    // The full picture keeps its place until the next full redraw...
    EXPECT_EQ(changedPixelsOutside(frameBefore, images.FrameSurface(), EyeGeometry::StripArea), 0);

    // ...but a repaint of the whole window in between must show the newer eyes, not the old.
    window.fill(qRgb(1, 2, 3));
    show(EyesUpdate::WholePicture);
    EXPECT_EQ(wrongOpenEyePixels(window, { 52, 48 }, left), 0);
    EXPECT_EQ(wrongOpenEyePixels(window, { 100, 48 }, right), 0);
    EXPECT_EQ(wrongMonsterPixels(window), 0);
}

TEST_F(Compositor, TimerTickForTheEyesAlreadyShownDrawsNothingUntilTheyChange)
{
    const EyePose left { 4, 2, 2 };
    const EyePose right { 1, 3, 2 };
    ComposeEyes(images, openEyes(left, right), false);
    EXPECT_EQ(ComposeEyes(images, openEyes(left, right), false), EyesUpdate::Nothing);
    // A repaint request still shows everything, and other eyes are drawn at once.
    EXPECT_EQ(ComposeEyes(images, openEyes(left, right), true), EyesUpdate::WholePicture);
    EXPECT_EQ(ComposeEyes(images, openEyes(left, { 2, 3, 2 }), false), EyesUpdate::EyeStrip);

    // After a blink the strip holds closed eyes: the same open eyes must be drawn again.
    ComposeEyes(images, closedEyes, false);
    const EyesUpdate reopened = ComposeEyes(images, openEyes(left, { 2, 3, 2 }), false);
    ASSERT_EQ(reopened, EyesUpdate::EyeStrip);
    show(EyesUpdate::WholePicture);
    show(reopened);
    EXPECT_EQ(wrongOpenEyePixels(window, { 52, 48 }, left), 0);
}

TEST_F(Compositor, TimerTickBeforeAnyFullRedrawStillLeavesTheMonsterForARepaint)
{
    const EyePose left { -3, 5, 4 };
    const EyePose right { -6, 4, 4 };
    ASSERT_EQ(ComposeEyes(images, openEyes(left, right), false), EyesUpdate::EyeStrip);
    ComposeEyes(images, openEyes(right, left), false);
    ComposeEyes(images, openEyes(left, right), false);

    show(EyesUpdate::WholePicture);
    EXPECT_EQ(wrongMonsterPixels(window), 0);
    EXPECT_EQ(wrongOpenEyePixels(window, { 52, 48 }, left), 0);
    EXPECT_EQ(wrongOpenEyePixels(window, { 100, 48 }, right), 0);
}

TEST_F(Compositor, NoDrawPaintsNothingEvenOnAFullRedraw)
{
    ComposeEyes(images, openEyes({ 2, 2, 2 }, { 2, 2, 2 }), true);
    const QImage strip = images.EyeStrip().copy();
    const QImage frame = images.FrameSurface().copy();

    const EyesUpdate update = ComposeEyes(images, noDraw, true);

    EXPECT_EQ(update, EyesUpdate::Nothing);
    EXPECT_TRUE(EyesUpdateArea(update).isEmpty());
    EXPECT_EQ(images.EyeStrip(), strip);
    EXPECT_EQ(images.FrameSurface(), frame);
}

TEST(CompositorWithoutImages, TicksBeforeLoadingAndAfterFreeingDrawNothing)
{
    EyeImages images;
    QImage window(PictureSize, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    const QImage before = window.copy();

    for (int round = 0; round < 2; ++round) {
        for (const TickOutcome& outcome : { openEyes({ 10, 0, 2 }, { 10, 0, 2 }), closedEyes, noDraw }) {
            for (bool fullRedraw : { false, true }) {
                EXPECT_EQ(ComposeEyes(images, outcome, fullRedraw), EyesUpdate::Nothing);
                QPainter painter(&window);
                PaintEyesWindow(painter, images, QRect(QPoint(0, 0), PictureSize));
            }
        }
        images.LoadEyeImages(Synthetic::make());
        images.FreeEyeImages();
    }
    EXPECT_EQ(window, before);
}

// A picture that failed to load leaves its part as it was rather than failing.
TEST(CompositorWithoutImages, MissingPictureLeavesItsPartAsItWas)
{
    EyeImageSources sources = Synthetic::make();
    sources.eyeball = QImage();
    EyeImages images;
    images.LoadEyeImages(sources);

    EXPECT_EQ(ComposeEyes(images, openEyes({ 10, 0, 2 }, { 10, 0, 2 }), true), EyesUpdate::WholePicture);
    EXPECT_EQ(images.FrameSurface().pixel(10, 10), Synthetic::monsterPixel(10, 10));
}

} // namespace

} // namespace glowerbox
