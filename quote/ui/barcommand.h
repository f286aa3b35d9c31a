#pragma once

namespace aphorel {

// The bar's commands; each value is the index of its button on the bar.
enum class BarCommand {
    Close = 0,
    About = 1,
    Copy = 2,
    First = 3,
    Previous = 4,
    Next = 5,
    Today = 6,
    Help = 7,
};

} // namespace aphorel
