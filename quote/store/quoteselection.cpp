/*
 * Keeps the number on show, today's number and the month's length, taken from the date passed to
 * startOn(), and derives the navigation targets from them. catchUpWith() reruns startOn() only
 * when the whole date differs from the stored one.
 */
#include "quoteselection.h"

#include "quotecalendar.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace aphorel {

void QuoteSelection::startOn(CalendarDate today)
{
    m_lastDay = QuoteCalendar::FindLastDay(today.year, today.month);
    m_todayQuote = static_cast<std::int16_t>(today.day);
    m_selectedOn = today;
}

bool QuoteSelection::catchUpWith(CalendarDate today)
{
    if (today == m_selectedOn)
        return false;
    startOn(today);
    return true;
}

std::int16_t QuoteSelection::firstTarget() const
{
    return 1;
}

std::int16_t QuoteSelection::previousTarget() const
{
    // In a 28-day month, 5 steps back to 4, while 1 and 30 both step back to 28.
    if (m_currentQuote == 1 || m_currentQuote > m_lastDay)
        return m_lastDay;
    return static_cast<std::int16_t>(m_currentQuote - 1);
}

std::int16_t QuoteSelection::nextTarget() const
{
    // In a 28-day month, 28 and 30 both step on to 1, while 5 steps on to 6.
    return m_currentQuote >= m_lastDay ? std::int16_t { 1 } : static_cast<std::int16_t>(m_currentQuote + 1);
}

std::int16_t QuoteSelection::todayTarget() const
{
    return m_todayQuote;
}

std::int16_t QuoteSelection::randomPick(float r)
{
    // volatile keeps each step in single precision whatever the compiler would fuse.
    volatile float scaled = 30.0f * r;
    volatile float shifted = scaled + 1.0f;
    return static_cast<std::int16_t>(std::floor(shifted));
}

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word)
{
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::optional<std::int16_t> QuoteSelection::parseRandomSetting(std::string_view stored)
{
    // Only spaces and tabs are trimmed. " TRUE" is on, while an empty or blank text matches
    // neither word nor number and gives nullopt.
    const std::string_view text = trimmed(stored);
    if (equalsIgnoringCase(text, "true"))
        return -1;
    if (equalsIgnoringCase(text, "false"))
        return 0;

    std::string_view number = text;
    // std::from_chars accepts no leading '+', so the sign is dropped; dropping it cannot change
    // whether the value is zero.
    if (!number.empty() && (number.front() == '+' || number.front() == '-'))
        number.remove_prefix(1);
    // from_chars would also take "inf" and "nan", which are not numbers a user stores.
    if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number.front())) || number.front() == '.'))
        return std::nullopt;
    double value = 0;
    // Any full decimal form is accepted: "1e3" and ".5" are on, "-0.0" is off. Trailing text such
    // as "1x" fails the end check.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value != 0 ? -1 : 0;
}

std::string QuoteSelection::randomSettingText() const
{
    return m_randomMode != 0 ? "-1" : "0";
}

} // namespace aphorel
