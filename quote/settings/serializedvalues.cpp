#include "serializedvalues.h"

#include <QList>

#include <array>
#include <cstdint>
#include <string_view>

namespace aphorel {

namespace {

constexpr std::array<std::string_view, 2> Notations { "@Variant(", "@DateTime(" };

// What a run of bytes can make in a value, at most.
struct Piece {
    enum class Kind {
        Nothing, // may vanish
        Character, // this character
    };
    qsizetype end = 0;
    Kind kind = Kind::Nothing;
    char16_t character = 0;
};

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// QSettings takes every digit of a numeric escape into one number and keeps its low 16 bits as
// the character: "\60" is '0', "\x40" and "\x10040" are both '@'.
Piece numericEscape(const QByteArray& bytes, qsizetype start, qsizetype end, int base)
{
    std::uint32_t value = 0;
    for (qsizetype at = start; at < end; ++at)
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(hexValue(bytes[at]));
    return { end, Piece::Kind::Character, static_cast<char16_t>(value & 0xffff) };
}

Piece pieceAt(const QByteArray& bytes, qsizetype at)
{
    using Kind = Piece::Kind;
    const qsizetype size = bytes.size();
    const char c = bytes[at];
    if (c == '"' || c == ' ' || c == '\t' || static_cast<unsigned char>(c) >= 0x80)
        return { at + 1, Kind::Nothing, 0 };
    if (c != '\\')
        return { at + 1, Kind::Character, static_cast<char16_t>(c) };
    if (at + 1 == size)
        return { size, Kind::Nothing, 0 };
    const char escaped = bytes[at + 1];
    qsizetype end = at + 2;
    // "\x41" and "\101": all the digits that follow make one character.
    if (escaped == 'x') {
        while (end < size && isHexDigit(bytes[end]))
            ++end;
        return end > at + 2 ? numericEscape(bytes, at + 2, end, 16) : Piece { end, Kind::Nothing, 0 };
    }
    if (isOctalDigit(escaped)) {
        while (end < size && isOctalDigit(bytes[end]))
            ++end;
        return numericEscape(bytes, at + 1, end, 8);
    }
    // A continued line: CR LF and LF CR go together.
    if ((escaped == '\r' || escaped == '\n') && end < size && (bytes[end] == '\r' || bytes[end] == '\n')
        && bytes[end] != escaped)
        ++end;
    // The other escapes make a control character, a quote, a backslash or nothing; none of
    // them is in a notation.
    return { end, Kind::Nothing, 0 };
}

// The positions of each notation matched so far, one bit each: bit k set means its first k
// characters are matched.
using Progress = std::array<std::uint32_t, Notations.size()>;

// Advances every partial match by one character; true when a notation is complete.
bool advance(Progress& progress, const Piece& piece)
{
    bool complete = false;
    for (std::size_t index = 0; index < Notations.size(); ++index) {
        const std::string_view notation = Notations[index];
        // Every character may start a match.
        const std::uint32_t reached = progress[index] | 1U;
        std::uint32_t next = 0;
        for (std::size_t matched = 0; matched < notation.size(); ++matched) {
            if (!(reached & (1U << matched)))
                continue;
            if (piece.character != static_cast<char16_t>(notation[matched]))
                continue;
            if (matched + 1 == notation.size())
                complete = true;
            else
                next |= 1U << (matched + 1);
        }
        progress[index] = next;
    }
    return complete;
}

} // namespace

QByteArray DisarmSerializedValues(const QByteArray& content)
{
    // Where a notation can end: the bytes that make its '('.
    struct Span {
        qsizetype start;
        qsizetype end;
    };
    QList<Span> closings;
    Progress progress {};
    bool matching = false; // some notation is partly matched
    for (qsizetype at = 0; at < content.size();) {
        const char c = content[at];
        // Nearly every byte of a file is an ordinary character far from any notation.
        if (!matching && c != '@' && c != '\\') {
            ++at;
            continue;
        }
        const Piece piece = pieceAt(content, at);
        if (piece.kind != Piece::Kind::Nothing) {
            if (advance(progress, piece))
                closings.append({ at, piece.end });
            matching = progress != Progress {};
        }
        at = piece.end;
    }
    if (closings.isEmpty())
        return content;

    QByteArray disarmed;
    disarmed.reserve(content.size() + closings.size());
    qsizetype copied = 0;
    for (const Span& closing : closings) {
        disarmed.append(content.constData() + copied, closing.start - copied);
        disarmed.append("_(");
        copied = closing.end;
    }
    disarmed.append(content.constData() + copied, content.size() - copied);
    return disarmed;
}

} // namespace aphorel
