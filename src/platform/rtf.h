#pragma once

#include <QByteArray>

class QTextCursor;

// Reads rich text (RTF) into a text document through a cursor: character
// formats (bold, italic, underline, strike-out, font family, size, colour,
// background), paragraph formats (alignment, indents, spacing, tab stops),
// tabs, line breaks, special characters and Unicode; unknown and non-text
// destinations are skipped, a field shows its result.
//
// Hostile input is safe: one pass over the bytes, bounded group nesting
// (deeper groups are skipped), every number saturated and clamped.
class LecteurRtf {
public:
    static constexpr int ProfondeurMax = 1000;

    // False, with nothing written, when the bytes do not begin with "{\rtf".
    // Otherwise inserts the text at the cursor and returns true, also for a
    // truncated or unbalanced document (what was read is kept).
    static bool Lire(const QByteArray& octets, QTextCursor& curseur);

    // True when the bytes begin like an RTF document.
    static bool EstRtf(const QByteArray& octets);
};

// Windows-1252, the code page of RTF documents written with \ansi or \ansicpg1252.
char16_t Cp1252VersUnicode(unsigned char octet);
