/*
 * Checks every art resource for its size and for the standard colours, using one parameterised
 * test whose rows give name, size and whether transparency is allowed. Separate tests require each
 * 16-pixel icon to differ from every 2:1 sampling of its 32-pixel twin, require red and yellow in
 * the eyes icon, and require a distinct-colour range in the title picture. asTestName turns each
 * file name into a gtest-legal test name.
 */
#include "artimages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QSet>

namespace glowerbox {

namespace {
// "icon-eyes-32.png" names its test "icon_eyes_32": test names take letters, digits and '_'.
std::string asTestName(std::string fileName)
{
    // Without a dot, find returns npos and std::min caps it at the length, so erase removes
    // nothing instead of throwing; "icon-cd" thus stays whole and becomes "icon_cd".
    fileName.erase(std::min(fileName.find('.'), fileName.size()));
    std::replace(fileName.begin(), fileName.end(), '-', '_');
    return fileName;
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    // Only rows with transparent set may hold fully clear pixels, and those rows must hold at
    // least one.
    bool transparent;
};

// gtest prints a parameter through PrintTo, so failure messages show the file name instead of the
// struct's bytes.
void PrintTo(const PictureCase& picture, std::ostream* out)
{
    *out << picture.name;
}

class PictureTest : public testing::TestWithParam<PictureCase> { };

TEST_P(PictureTest, HasItsSizeAndOnlyStandardColours)
{
    const PictureCase& picture = GetParam();
    const QImage image = loadArt(QString::fromLatin1(picture.name));
    ASSERT_FALSE(image.isNull()) << picture.name << " is not in the resources";
    EXPECT_EQ(image.width(), picture.width);
    EXPECT_EQ(image.height(), picture.height);
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A fully clear pixel is skipped whatever its RGB value, so the colour check applies
            // only to visible pixels.
            if (picture.transparent && qAlpha(pixel) == 0) {
                ++clear;
                continue;
            }
            ASSERT_TRUE(isStandardColour(pixel))
                << picture.name << " at (" << x << ", " << y << ") has " << std::hex << pixel;
        }
    }
    if (picture.transparent) {
        EXPECT_GT(clear, 0) << "an icon needs a see-through background";
        // The top-left corner must be clear; the other corners are not checked.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corner of " << picture.name;
    }
}

// The lambda derives each test's name from its file name, so two rows whose names differ only in
// '-' against '_' or after the dot would collide.
INSTANTIATE_TEST_SUITE_P(
    EyesPictures, PictureTest,
    testing::Values(PictureCase { "monster.png", 192, 220, false }, PictureCase { "masks.png", 512, 64, false },
                    PictureCase { "surrounds.png", 512, 64, false }, PictureCase { "eyeball.png", 64, 64, false },
                    PictureCase { "closed.png", 64, 64, false }, PictureCase { "icon-eyes-32.png", 32, 32, true },
                    PictureCase { "icon-eyes-16.png", 16, 16, true },
                    PictureCase { "icon-floppy-32.png", 32, 32, true },
                    PictureCase { "icon-floppy-16.png", 16, 16, true }, PictureCase { "icon-cd-32.png", 32, 32, true },
                    PictureCase { "icon-cd-16.png", 16, 16, true }),
    [](const testing::TestParamInfo<PictureCase>& row) { return asTestName(row.param.name); });

// A 16-pixel icon made by taking every other pixel of the 32 would look ragged; each size is
// drawn on its own.
class IconSizesTest : public testing::TestWithParam<const char*> { };

TEST_P(IconSizesTest, SmallIconIsNotSampledFromTheLargeOne)
{
    const QString base = QString::fromLatin1(GetParam());
    const QImage large = loadArt(base + QStringLiteral("-32.png"));
    const QImage small = loadArt(base + QStringLiteral("-16.png"));
    ASSERT_EQ(large.size(), QSize(32, 32));
    ASSERT_EQ(small.size(), QSize(16, 16));
    // Tries all four ways of taking every other pixel: offsets (0,0), (1,0), (0,1) and (1,1).
    for (int offsetY = 0; offsetY < 2; ++offsetY) {
        for (int offsetX = 0; offsetX < 2; ++offsetX) {
            int differing = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    if (small.pixel(x, y) != large.pixel(2 * x + offsetX, 2 * y + offsetY))
                        ++differing;
                }
            }
            // More than 51 of the 256 small-icon pixels (integer division of 256 by 5) must differ
            // from each sampling.
            EXPECT_GT(differing, 16 * 16 / 5) << "sampling offset (" << offsetX << ", " << offsetY << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EyesIcons, IconSizesTest, testing::Values("icon-eyes", "icon-floppy", "icon-cd"),
                         [](const testing::TestParamInfo<const char*>& row) { return asTestName(row.param); });

TEST(EyesIcon, ShowsRedEyeballsWithYellowHighlights)
{
    for (const char* name : { "icon-eyes-32.png", "icon-eyes-16.png" }) {
        const QImage icon = loadArt(QString::fromLatin1(name));
        int red = 0;
        int yellow = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                red += icon.pixel(x, y) == 0xFFFF0000;
                yellow += icon.pixel(x, y) == 0xFFFFFF00;
            }
        }
        // Over a fifth of the pixels must be exactly opaque red: more than 128 for the 32-pixel
        // icon and more than 32 for the 16-pixel one.
        EXPECT_GT(red, icon.width() * icon.height() / 8) << name;
        EXPECT_GE(yellow, 2) << name;
    }
}

TEST(TumbrixTitle, Is197By126InAtMost256Colours)
{
    // Loaded straight from the resource path instead of through loadArt, so no conversion from
    // that helper touches the counted colours.
    const QImage image(QStringLiteral(":/eyes/tumbrix.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(197, 126));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    // The set keys on full QRgb values, alpha included, so two pixels alike in RGB but differing
    // in alpha count twice.
    EXPECT_LE(colours.size(), 256);
    // A picture, not a flat fill.
    EXPECT_GE(colours.size(), 16);
}
} // namespace

} // namespace glowerbox
