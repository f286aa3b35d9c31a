// The least any program ticking five times a second can cost on this machine: sleeps 200 ms
// (or the period given), wakes, optionally asks the X server where the pointer is, and sleeps again. No toolkit,
// no drawing. bench/run measures it beside the eyes so their resting figures can be read
// against what the machine itself charges for a wakeup and the X server for a question.
//   bench_tickfloor [query [period in ms]]
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <poll.h>

int main(int argc, char* argv[])
{
    const bool queryPointer = argc > 1 && std::strcmp(argv[1], "query") == 0;
    const int period = argc > 2 ? std::atoi(argv[2]) : 200;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (;;) {
        poll(nullptr, 0, period);
        if (queryPointer)
            std::free(xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
    }
}
