#pragma once

#include <cstddef>

// Counts every allocation through the global operator new of the program that links
// allocationcounter.cpp, which replaces it.
std::size_t AllocationCount();
