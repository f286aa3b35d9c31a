#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aphorel {

struct CalendarDate {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0; // 1 to 31

    auto operator<=>(const CalendarDate&) const = default;
};

// Which quotation the viewer shows: today's number, the month's length, the number on show,
// the targets of the bar's navigation and random mode with its stored form.
//
// It does not look anything up, draw random numbers or read a clock: the date and the random
// value come in as arguments, and showing the texts is the window's job.
class QuoteSelection {
public:
    // Taken when the window loads, and again by catchUpWith() once the date has changed.
    void startOn(CalendarDate today);
    // A window left open past midnight, or a clock set back: when `today` is another date than
    // the one the selection was made on, today's number and the month's length are taken anew
    // from it, so ">>" shows the clock's today and the month's length fits the month shown.
    // Returns whether they were taken anew.
    bool catchUpWith(CalendarDate today);

    std::int16_t CurrentQuote() const { return m_currentQuote; }
    std::int16_t TodayQuote() const { return m_todayQuote; }
    std::int16_t LastDay() const { return m_lastDay; }
    // -1 when on, 0 when off.
    std::int16_t RandomMode() const { return m_randomMode; }
    bool isRandom() const { return m_randomMode != 0; }
    void setRandom(bool on) { m_randomMode = on ? -1 : 0; }

    void setCurrentQuote(std::int16_t number) { m_currentQuote = number; }

    std::int16_t firstTarget() const;
    // The month's last day from 1, and from anything beyond the month's length (left by the
    // month before, or by a random pick of 29 or 30 in a short month), so that stepping back
    // never names a day the month does not have.
    std::int16_t previousTarget() const;
    // Wraps to 1 from the month's last day and from anything beyond it, which a random pick of
    // 29 or 30 in a short month leaves behind when random mode is switched off.
    std::int16_t nextTarget() const;
    std::int16_t todayTarget() const;

    // Int(30 * r + 1) in single precision: 1 to 30; quotations 31 and 32 are never drawn.
    static std::int16_t randomPick(float r);

    // The stored setting: a number (non-zero is on) or True/False in any letter case, with
    // blanks around it allowed. Anything else is a type mismatch: nullopt.
    static std::optional<std::int16_t> parseRandomSetting(std::string_view stored);
    // The text stored for a mode: "-1" or "0".
    std::string randomSettingText() const;

private:
    std::int16_t m_currentQuote = 0;
    std::int16_t m_todayQuote = 0;
    std::int16_t m_lastDay = 0;
    std::int16_t m_randomMode = 0;
    CalendarDate m_selectedOn;
};

} // namespace aphorel
