#include "fakeservices.h"
#include "frmquote.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

// The date caption of the longest month names, photographed in the window: each shows whole,
// with no glyph cut at the caption's edges.

namespace aphorel {

namespace {

struct CaptionCase {
    const char* name;
    QLocale::Language language;
    const char* caption; // UTF-8
    bool smallerFont;
};

void PrintTo(const CaptionCase& row, std::ostream* out)
{
    *out << row.name;
}

const QColor desktopColour(0, 128, 128);

// The first and last columns of the area where something other than the desktop colour shows;
// an empty range (first > last) when nothing does.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area)
{
    int first = area.right() + 1;
    int last = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (QColor(image.pixel(x, y)) != desktopColour) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return { first, last };
}

class DateCaptionTest : public testing::TestWithParam<CaptionCase> {
protected:
    FakeServices m_fakes;
};

TEST_P(DateCaptionTest, ShowsWholeWithNoGlyphCutAtItsEdges)
{
    const CaptionCase& row = GetParam();
    m_fakes.calendar.setToday(QDate(2025, 9, 30));
    m_fakes.calendar.setLocale(QLocale(row.language));
    frmQuote window(m_fakes.services());
    window.Load();
    window.show();
    const QLabel& caption = *window.TheDate();
    ASSERT_EQ(caption.text(), QString::fromUtf8(row.caption));

    const QImage shot = window.grab().toImage();
    EXPECT_EQ(caption.font().pointSizeF() < 12, row.smallerFont) << "at " << caption.font().pointSizeF() << " pt";
    const QRect place = caption.geometry();
    const auto [first, last] = inkColumns(shot, place);
    ASSERT_LE(first, last) << "the caption shows nothing";
    EXPECT_GT(first, place.left()) << "a glyph is cut at the left edge";
    EXPECT_LT(last, place.right()) << "a glyph is cut at the right edge";

    // Drawn alone with room to spare, in the caption's font, the text is as wide as it shows.
    QImage alone(place.width() * 2, place.height(), QImage::Format_RGB32);
    alone.fill(desktopColour);
    {
        QPainter painter(&alone);
        painter.setFont(caption.font());
        painter.setPen(caption.palette().color(caption.foregroundRole()));
        painter.drawText(alone.rect(), Qt::AlignHCenter | Qt::AlignTop, caption.text());
    }
    const auto [aloneFirst, aloneLast] = inkColumns(alone, alone.rect());
    // Anti-aliasing at another fraction of a pixel may add or drop an edge column.
    EXPECT_NEAR(last - first, aloneLast - aloneFirst, 1) << "part of the text is missing";
}

INSTANTIATE_TEST_SUITE_P(
    LongestMonths, DateCaptionTest,
    testing::Values(CaptionCase { "EnglishSeptember", QLocale::English, "Quote for September 30", false },
                    CaptionCase { "SpanishSeptember", QLocale::Spanish, "Quote for septiembre 30", false },
                    CaptionCase { "GreekSeptember", QLocale::Greek,
                                  "Quote for \xCE\xA3\xCE\xB5\xCF\x80\xCF\x84\xCE\xAD\xCE\xBC\xCE\xB2\xCF\x81\xCE\xB9"
                                  "\xCE\xBF\xCF\x82 30",
                                  true }),
    [](const testing::TestParamInfo<CaptionCase>& row) { return std::string(row.param.name); });

} // namespace

} // namespace aphorel
