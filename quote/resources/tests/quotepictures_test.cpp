#include <gtest/gtest.h>

#include <string>

#include <QImage>
#include <QSet>

namespace aphorel {

namespace {
QImage load(const char* name)
{
    return QImage(QStringLiteral(":/quote/") + QString::fromLatin1(name)).convertToFormat(QImage::Format_ARGB32);
}

TEST(Banner, ShowsBlueLettersOnTheAboutWindowsGrey)
{
    const QImage banner = load("banner.png");
    ASSERT_FALSE(banner.isNull());
    EXPECT_EQ(banner.size(), QSize(242, 27));
    const QRgb grey = qRgb(192, 192, 192);
    // The border lies on the window's grey so the banner melts into the window.
    for (int x = 0; x < banner.width(); ++x) {
        EXPECT_EQ(banner.pixel(x, 0), grey) << "top, column " << x;
        EXPECT_EQ(banner.pixel(x, banner.height() - 1), grey) << "bottom, column " << x;
    }
    int blue = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < banner.height(); ++y) {
        for (int x = 0; x < banner.width(); ++x) {
            const QRgb pixel = banner.pixel(x, y);
            colours.insert(pixel);
            blue += qBlue(pixel) > 2 * qRed(pixel) && qBlue(pixel) > 2 * qGreen(pixel);
        }
    }
    // Large letters: a good part of the banner is blue ink.
    EXPECT_GT(blue, 242 * 27 / 10);
    // Hard edges: a handful of flat colours, no smoothing ramps.
    EXPECT_LE(colours.size(), 6);
}

TEST(Banner, LettersLeanToTheRight)
{
    // In italic letters the ink of the top half sits further right than that of the bottom half.
    const QImage banner = load("banner.png");
    auto middleOfInk = [&banner](int top, int bottom) {
        long sum = 0;
        long count = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < banner.width(); ++x) {
                const QRgb pixel = banner.pixel(x, y);
                if (qBlue(pixel) > 2 * qRed(pixel)) {
                    sum += x;
                    ++count;
                }
            }
        }
        return count == 0 ? 0.0 : static_cast<double>(sum) / count;
    };
    // Only the capital reaches the top rows, so compare the letters' left stems: the first ink
    // column in a high row lies right of the first one in a low row.
    auto firstInk = [&banner](int y) {
        for (int x = 0; x < banner.width(); ++x) {
            const QRgb pixel = banner.pixel(x, y);
            if (qBlue(pixel) > 2 * qRed(pixel))
                return x;
        }
        return -1;
    };
    ASSERT_GE(firstInk(6), 0);
    ASSERT_GE(firstInk(20), 0);
    EXPECT_GT(firstInk(6), firstInk(20));
    EXPECT_GT(middleOfInk(0, 26), 242 / 4.0);
}

class QuoteIconTest : public testing::TestWithParam<int> { };

TEST_P(QuoteIconTest, IsStandardColoursOnTransparency)
{
    const int size = GetParam();
    const QImage icon = load(size == 32 ? "aphorel-32.png" : "aphorel-16.png");
    ASSERT_EQ(icon.size(), QSize(size, size));
    const QSet<QRgb> palette { 0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                               0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                               0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF };
    int clear = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++clear;
                continue;
            }
            EXPECT_TRUE(palette.contains(pixel)) << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(clear, size);
    EXPECT_LT(clear, size * size / 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuoteIconTest, testing::Values(16, 32),
                         [](const testing::TestParamInfo<int>& row) { return "pixels" + std::to_string(row.param); });

TEST(QuoteIcon, SmallIconIsDrawnForItsSize)
{
    const QImage large = load("aphorel-32.png");
    const QImage small = load("aphorel-16.png");
    for (int offset = 0; offset < 2; ++offset) {
        for (int offsetX = 0; offsetX < 2; ++offsetX) {
            int differing = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x)
                    differing += small.pixel(x, y) != large.pixel(2 * x + offsetX, 2 * y + offset);
            }
            EXPECT_GT(differing, 16 * 16 / 5);
        }
    }
}
} // namespace

} // namespace aphorel
