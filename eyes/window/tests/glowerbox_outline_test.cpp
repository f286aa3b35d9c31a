#include "outlineregion.h"
#include "runningeyes.h"
#include "xsession.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace glowerbox {

using namespace std::chrono_literals;

// Only the monster may be seen and clicked, whoever draws the screen: the X server alone (its
// shape), openbox, and the compositors of xfwm4 and metacity (with ./test --desktops), which
// draw the window from its own pixels. A desktop window of a colour of its own lies beneath
// the monster; beside the outline it must show, and take the clicks.

namespace {

const QRgb beneathColour = qRgb(0xb4, 0x5a, 0x3c); // in no picture of the 16-colour palette
const QPoint face(95, 100);
// Points of the window's rectangle beside both outlines, far enough from them for a
// compositor's shadow along the outline to have faded.
const QPoint besideBoth[] = { { 4, 4 }, { 186, 4 }, { 186, 214 } };
const QPoint belowTheChin(95, 190); // beside the head outline, on the scroll of the plate

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

// The test's own connection: the window beneath, and the eyes window's depth and shapes.
class Beneath {
public:
    explicit Beneath(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
    }
    ~Beneath() { xcb_disconnect(m_connection); }
    Beneath(const Beneath&) = delete;
    Beneath& operator=(const Beneath&) = delete;

    bool isConnected() const { return xcb_connection_has_error(m_connection) == 0; }

    // A desktop window of one colour over the whole screen, below every other window, that
    // records button presses: what file managers show as the desktop. Window managers keep such
    // a window at the bottom, unframed, where it asks to be.
    void show()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t values[] = { beneathColour & 0xffffffu, XCB_EVENT_MASK_BUTTON_PRESS };
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const xcb_atom_t type[] = { atom("_NET_WM_WINDOW_TYPE"), atom("_NET_WM_WINDOW_TYPE_DESKTOP") };
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, type[0], XCB_ATOM_ATOM, 32, 1, &type[1]);
        xcb_map_window(m_connection, m_window);
        // On a server without a window manager nothing else lowers it.
        const std::uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        xcb_flush(m_connection);
    }

    // Button presses the window beneath has had since the last call.
    int presses()
    {
        int count = 0;
        while (const Owned<xcb_generic_event_t> event { xcb_poll_for_event(m_connection) })
            count += (event->response_type & 0x7f) == XCB_BUTTON_PRESS;
        return count;
    }

    int depthOf(const QString& window) const
    {
        const Owned<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window.toUInt()), nullptr));
        return reply ? reply->depth : 0;
    }

    // One of the window's shapes as a region of the window; the whole window when unshaped.
    QRegion shape(const QString& window, xcb_shape_kind_t kind) const
    {
        const Owned<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
            m_connection, xcb_shape_get_rectangles(m_connection, window.toUInt(), kind), nullptr));
        QRegion region;
        if (!reply)
            return region;
        const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
        for (int index = 0; index < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++index)
            region += QRect(rectangles[index].x, rectangles[index].y, rectangles[index].width,
                            rectangles[index].height);
        return region;
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

class GlowerboxOutline : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        ASSERT_TRUE(beneath.isConnected());
        eyes = startEyes(session, { 300, 200 });
        ASSERT_FALSE(eyes.window.isEmpty());
        beneath.show();
    }

    QRgb shownAt(const QImage& screen, QPoint inWindow) const
    {
        return screen.pixel(eyes.geometry.topLeft() + inWindow) | 0xff000000u;
    }

    // Waits until the screen shows the window beneath at every point of `beside` and the
    // monster at the face and at every point of `inside`.
    bool showsOnlyTheMonster(std::initializer_list<QPoint> inside, std::initializer_list<QPoint> beside)
    {
        return waitUntil(
            [&] {
                const QImage screen = rgb(session.screenshot());
                bool only = shownAt(screen, face) != beneathColour;
                for (const QPoint point : inside)
                    only = only && shownAt(screen, point) != beneathColour;
                for (const QPoint point : beside)
                    only = only && shownAt(screen, point) == beneathColour;
                return only;
            },
            15s);
    }

    // A left click at a point of the window; whether the window beneath took it.
    bool clickReachesBeneath(QPoint inWindow)
    {
        beneath.presses();
        const QPoint at = eyes.geometry.topLeft() + inWindow;
        session.movePointerLikeMouse(at.x(), at.y());
        session.click(1);
        return waitUntil([&] { return beneath.presses() > 0; }, 3s);
    }

    bool shapesBecome(const QRegion& outline)
    {
        return waitUntil(
            [&] {
                return beneath.shape(eyes.window, XCB_SHAPE_SK_BOUNDING) == outline
                    && beneath.shape(eyes.window, XCB_SHAPE_SK_INPUT) == outline;
            },
            10s);
    }

    // "&Personalize Me !" from the menu, by its mnemonic.
    void personalize()
    {
        rightClickAt(session, eyes.geometry.topLeft() + face);
        ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
        session.key(QStringLiteral("p"));
        ASSERT_TRUE(waitForMenuClosed(session, eyes));
    }

    XSession session;
    Beneath beneath { session.display() };
    RunningEyes eyes;
};

// The pixels beside the outline are transparent, for compositors that draw the window from its
// own pixels whatever its shape; the shape stays for servers without a compositor.
TEST_F(GlowerboxOutline, DrawsWithAnAlphaChannel)
{
    EXPECT_EQ(beneath.depthOf(eyes.window), 32);
}

TEST_F(GlowerboxOutline, ShowsAndTakesClicksOnlyInsideTheOutline)
{
    EXPECT_TRUE(shapesBecome(OutlineRegion(HeadShape)));
    EXPECT_TRUE(showsOnlyTheMonster({}, { besideBoth[0], besideBoth[1], besideBoth[2], belowTheChin }));
    for (const QPoint beside : besideBoth)
        EXPECT_TRUE(clickReachesBeneath(beside)) << beside.x() << "," << beside.y();
    EXPECT_TRUE(clickReachesBeneath(belowTheChin));
    EXPECT_FALSE(clickReachesBeneath(face));

    ASSERT_NO_FATAL_FAILURE(personalize());
    EXPECT_TRUE(shapesBecome(OutlineRegion(PlateShape)));
    EXPECT_TRUE(showsOnlyTheMonster({ belowTheChin }, { besideBoth[0], besideBoth[1], besideBoth[2] }));
    EXPECT_FALSE(clickReachesBeneath(belowTheChin));

    // Back to the head alone: the scroll goes from the screen and from under the clicks.
    ASSERT_NO_FATAL_FAILURE(personalize());
    EXPECT_TRUE(shapesBecome(OutlineRegion(HeadShape)));
    EXPECT_TRUE(showsOnlyTheMonster({}, { besideBoth[0], besideBoth[1], besideBoth[2], belowTheChin }));
    EXPECT_TRUE(clickReachesBeneath(belowTheChin));
}

} // namespace

} // namespace glowerbox
