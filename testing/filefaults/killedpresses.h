#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class OrdinaryUser;

// A writer killed at any moment: as `user`, runs `press` in one fresh folder after another below
// `top` until SIGKILL ends it, after a random wait between `soonest` and `latest` drawn from
// `seed`; `rounds` times, each round below a folder of its own ("kills-0/0", "kills-0/1", ...).
// The answer is every folder a press was begun in, for the test to look at what each left;
// nothing when a round went wrong (the writer ended on its own, say).
std::optional<QStringList> PressesKilledAtRandom(const QString& top, const OrdinaryUser& user, int rounds,
                                                 std::uint32_t seed, std::chrono::microseconds soonest,
                                                 std::chrono::microseconds latest,
                                                 const std::function<void(const QString& folder)>& press);
