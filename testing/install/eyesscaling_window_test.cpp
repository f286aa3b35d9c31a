#include "eyegeometry.h"
#include "eyeimages.h"
#include "outlineregion.h"
#include "resourceeyeimages.h"
#include "samecolours.h"
#include "settledstrip.h"
#include "xsession.h"

#include <QHash>
#include <QSet>
#include <QTransform>

#include <gtest/gtest.h>

namespace glowerbox {

using namespace std::chrono_literals;

namespace {

const QString title = QStringLiteral("Glowerkin '95");
const QRgb rootColour = qRgb(0x12, 0x34, 0x56); // in no picture of the eyes
constexpr int factor = 2;

// Every colour the window can show: the pictures' own palette.
QSet<QRgb> pictureColours()
{
    const EyeImageSources sources = ResourceEyeImages();
    QSet<QRgb> colours;
    for (const QImage& picture :
         { sources.masks, sources.surrounds, sources.eyeball, sources.closedEye, sources.monster }) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                colours.insert(rgb.pixel(x, y) | 0xff000000u);
    }
    return colours;
}

struct ScaledPicture {
    int outsideShapeNotRoot = 0; // the shape is too large
    int insideShapeRoot = 0; // the shape is too small, or nothing drawn there yet
    int foreignColours = 0; // smoothing mixed colours of neighbouring pixels
    int unevenBlocks = 0; // a picture pixel not repeated as a factor x factor block

    bool isClean() const
    {
        return outsideShapeNotRoot == 0 && insideShapeRoot == 0 && foreignColours == 0 && unevenBlocks == 0;
    }
};

ScaledPicture inspect(const QImage& screen, QPoint corner, const QRegion& shape, const QSet<QRgb>& palette)
{
    ScaledPicture seen;
    for (int y = 0; y < EyeGeometry::PictureSize.height() * factor; ++y) {
        for (int x = 0; x < EyeGeometry::PictureSize.width() * factor; ++x) {
            const QRgb pixel = screen.pixel(corner + QPoint(x, y)) | 0xff000000u;
            const bool inside = shape.contains(QPoint(x, y));
            if (!inside) {
                seen.outsideShapeNotRoot += pixel != rootColour;
                continue;
            }
            seen.insideShapeRoot += pixel == rootColour;
            seen.foreignColours += !palette.contains(pixel);
            const QPoint blockCorner = corner + QPoint(x - x % factor, y - y % factor);
            seen.unevenBlocks += pixel != (screen.pixel(blockCorner) | 0xff000000u);
        }
    }
    return seen;
}

// glowerbox started at a device pixel ratio of 2 on a root of a colour no picture has.
class GlowerboxScaled : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        session.tool(QStringLiteral("xsetroot"), { QStringLiteral("-solid"), QStringLiteral("#123456") });
        session.movePointer(300, 150);
        QProcessEnvironment scaled;
        scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor));
        session.start(QStringLiteral(GLOWERBOX_PATH), {}, {}, scaled);
        window = session.waitForWindow(title, 30s);
    }

    // Waits for the window to take twice the picture's size; `geometry` is its last reading.
    bool hasScaledSize()
    {
        return waitUntil(
            [&] { return (geometry = session.geometry(window)).size() == EyeGeometry::PictureSize * factor; }, 20s);
    }

    XSession session;
    QString window;
    QRect geometry;
};

// At a device pixel ratio of 2 the monster is twice the size, its pixel art repeated pixel for
// pixel in the palette's own colours, and the window's shape grows with it.
TEST_F(GlowerboxScaled, TwiceTheSizeWithRepeatedPixelsAndAScaledShape)
{
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(hasScaledSize()) << geometry.width() << "x" << geometry.height();

    const QRegion shape = QTransform::fromScale(factor, factor).map(OutlineRegion(HeadShape));
    const std::vector<QRect> extents = session.shapeRectangles(window);
    ASSERT_EQ(extents.size(), 1u);
    EXPECT_EQ(extents.front(), shape.boundingRect());

    const QSet<QRgb> palette = pictureColours();
    ASSERT_FALSE(palette.contains(rootColour));
    ScaledPicture seen;
    waitUntil(
        [&] {
            seen = inspect(session.screenshot(), geometry.topLeft(), shape, palette);
            return seen.isClean();
        },
        30s);
    EXPECT_EQ(seen.outsideShapeNotRoot, 0);
    EXPECT_EQ(seen.insideShapeRoot, 0);
    EXPECT_EQ(seen.foreignColours, 0);
    EXPECT_EQ(seen.unevenBlocks, 0);
}

// On a scaled screen the X server speaks in device pixels and Qt in its own: the eyes must look
// where the pointer is in Qt's coordinates. A pointer level with the eyes and left of both, in
// those, lies below and to the right of them when its device pixels are read as Qt's.
TEST_F(GlowerboxScaled, EyesLookWhereThePointerIsInScaledCoordinates)
{
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(hasScaledSize());

    const QPoint fromCorner(20, 71); // Qt's pixels from the window's top-left corner
    const QPoint device = geometry.topLeft() + fromCorner * factor;
    session.movePointer(device.x(), device.y());

    const QImage settled = settledStrip(fromCorner);
    ASSERT_NE(settled, settledStrip(device - geometry.topLeft() / factor)) << "the case tells nothing apart";
    const QImage expected = settled.scaled(settled.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    const QRect stripOnScreen(geometry.topLeft() + EyeGeometry::StripArea.topLeft() * factor,
                              EyeGeometry::StripArea.size() * factor);
    QImage seen;
    waitUntil(
        [&] {
            seen = session.screenshot().copy(stripOnScreen).convertToFormat(QImage::Format_RGB32);
            return sameColours(seen, expected);
        },
        15s);
    EXPECT_TRUE(sameColours(seen, expected));
}

// Glowerbox started at a device pixel ratio of 1.5 or 2 with its information sheet open on the
// first page.
class GlowerboxScaledSheet : public testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        session.movePointer(300, 150);
        QProcessEnvironment scaled;
        scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(GetParam()));
        session.start(QStringLiteral(GLOWERBOX_PATH), {}, {}, scaled);
        const QString eyes = session.waitForWindow(title, 30s);
        ASSERT_FALSE(eyes.isEmpty());
        QRect place;
        ASSERT_TRUE(waitUntil(
            [&] { return (place = session.geometry(eyes)).size() == EyeGeometry::PictureSize * GetParam(); }, 20s));
        const QPoint leftEye = place.topLeft() + QPoint(75, 71) * GetParam();
        session.movePointer(leftEye.x(), leftEye.y());
        session.click(3);
        std::this_thread::sleep_for(500ms);
        session.key(QStringLiteral("a"));
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const QString& window : session.findWindows(title))
                    if (window != eyes)
                        sheet = window;
                return !sheet.isEmpty();
            },
            30s))
            << "the information sheet did not open";
    }

    XSession session;
    QString sheet;
};

// The first page shows the eyes icon twice, at its top left and top right. On a scaled screen
// each keeps the icon's own colours: where smoothing mixes them with each other and with the
// page, colours turn up that the icon never had.
TEST_P(GlowerboxScaledSheet, IconsKeepTheirColours)
{
    const QImage icon = QImage(QStringLiteral(":/eyes/icon-eyes-32.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    QSet<QRgb> iconColours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255)
                iconColours.insert(icon.pixel(x, y));
    const QRgb red = qRgb(255, 0, 0); // the eyeballs' colour, in no other control of the page
    ASSERT_TRUE(iconColours.contains(red));

    QImage page;
    QRect boxes[2];
    waitUntil(
        [&] {
            page = session.screenshot().copy(session.geometry(sheet)).convertToFormat(QImage::Format_RGB32);
            boxes[0] = boxes[1] = QRect();
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (page.pixel(x, y) == red)
                        boxes[x < page.width() / 2 ? 0 : 1] |= QRect(x, y, 1, 1);
            return !boxes[0].isEmpty() && !boxes[1].isEmpty();
        },
        20s);
    ASSERT_FALSE(boxes[0].isEmpty() || boxes[1].isEmpty()) << "the icons are not on the page";

    // The page's own grey, the colour most of the sheet shows, shows through the icon.
    QHash<QRgb, int> counts;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ++counts[page.pixel(x, y)];
    QRgb background = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.value() > counts.value(background))
            background = count.key();

    for (const QRect& box : boxes) {
        EXPECT_LE(box.width(), 32 * GetParam()) << "not one icon";
        int foreign = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                foreign += !iconColours.contains(page.pixel(x, y)) && page.pixel(x, y) != background;
        EXPECT_EQ(foreign, 0) << "icon at " << box.x() << "," << box.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, GlowerboxScaledSheet, testing::Values(1.5, 2.0),
                         [](const testing::TestParamInfo<double>& row) {
                             return row.param == 2.0 ? std::string("twice") : std::string("one_and_a_half");
                         });

} // namespace

} // namespace glowerbox
