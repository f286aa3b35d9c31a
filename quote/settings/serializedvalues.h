#pragma once

#include <QByteArray>

namespace aphorel {

// QSettings turns a value that begins "@Variant(" or "@DateTime(" into whatever the bytes after
// it describe, decoding them recursively: a list nested 100,000 deep (800 KB of file) overflows
// the stack, and any type Qt knows may be asked for. The viewer's own key holds a number or a
// word, so the copy QSettings reads gets no such value to decode.
//
// A value can spell the notation in many ways besides the plain one: with escapes ("\x40",
// "\100"), with quotes, escapes that stand for nothing or a continued line in the middle
// ("@Var""iant(", "@Var\qiant(", "@Var\<line end>iant("), after blanks that follow a closing
// quote, or as one item of a comma list. Rather than tell values, keys and comments apart, this
// takes the whole file for one run of the characters a value could make of it, erring towards
// a match: quotes, blanks and bytes beyond ASCII may vanish, an escape other than a numeric one
// makes nothing, and a numeric escape makes the character QSettings makes of it (all its digits
// as one number, of which the low 16 bits count: "\60\60\61" is "001"). Wherever "@Variant(" or
// "@DateTime(" could come out of that, the bytes that make its '(' become "_(": the value no
// longer starts with the notation, and what replaced them cannot be part of a match.
//
// The result is the bytes unchanged where no such value can be, and so for every file the
// viewer or a person writes in the ordinary way.
QByteArray DisarmSerializedValues(const QByteArray& content);

} // namespace aphorel
