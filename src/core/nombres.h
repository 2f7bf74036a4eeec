#pragma once

#include <string>

#include "core/flottant.h"

// Number reading and writing with "." as the separator, whatever the locale.

// Text of an edit box to an 80-bit value: optional blanks around, optional sign,
// digits with an optional "." and fraction, optional exponent. Anything else,
// or a value beyond the 80-bit range, throws EConvertError with
// "'<text>' n'est pas une valeur en virgule flottante correcte". "1." and ".5"
// are numbers, a lone "." or an exponent letter without digits is not; a value
// too small for the format reads as 0 or a denormal. The conversion is the C
// library's strtold, correctly rounded for every text an edit box is likely to
// hold; for texts of thousands of digits just below the smallest normal value
// it can come out one unit in the last place low.
Extended LireFlottant(const std::string& texte);

// Fixed notation with exactly `decimales` decimals: the value written to 18
// significant digits, then cut, the last kept digit raised when the first
// dropped one is 5 or more; at most five significant digits kept (missing
// decimals written as 0, the exponent form past five integer digits).
std::string FormatFixe(Extended valeur, int decimales);

// The chart readout: two decimals but no more than six significant digits,
// no "-0.00", exponent form when more than six integer digits are needed.
std::string FormatLecture(Extended valeur);

// General format with at most 15 significant digits, shortest form: "0.01",
// "7"; the exponent form "1E-6", "1.5E20" below 1E-5 and past 15 integer digits.
std::string FormatGeneral(Extended valeur);

// Nearest integer, a half going to the even neighbour: the rounding of every
// computed pixel size.
int ArrondiPair(Extended valeur);
