/*
 * Checks the conversions between text and 80-bit numbers. LireFlottant reads a text strictly and
 * rounds it to the nearest value, or throws EConvertError quoting the whole text. Three formatters
 * go the other way with different digit limits: FormatFixe for a chosen number of decimals,
 * FormatLecture for two decimals, FormatGeneral for up to 15 digits without trailing zeros. Tables
 * of named cases feed small parameterised bodies, so a new case needs only a new row. ArrondiPair,
 * which rounds to an integer, is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "core/nombres.h"

namespace {

struct CasLecture {
    const char* nom;
    const char* texte;
    // Inexact values need the L suffix in the tables: a double literal such as 0.01 would already
    // be rounded to 53 bits and would not equal the 80-bit value read.
    Extended attendu;
};
void PrintTo(const CasLecture& c, std::ostream* os) { *os << c.nom; }

class LectureAcceptee : public ::testing::TestWithParam<CasLecture> {};

TEST_P(LectureAcceptee, ValeurArrondieAuPlusPres) {
    const Extended lu = LireFlottant(GetParam().texte);
    EXPECT_EQ(lu, GetParam().attendu) << GetParam().texte;
    // −0 and 0 compare equal, so only the sign bit tells the expected result of "-0" from plain
    // zero.
    EXPECT_EQ(std::signbit(lu), std::signbit(GetParam().attendu));
}

// 1 + 2^-64 lies exactly halfway between 1 and the next 80-bit value.
constexpr const char* MilieuApresUn = "1.0000000000000000000542101086242752217003726400434970855712890625";
// The halfway text with a final 1 added, just enough to tip the result up to 1 + 2^-63; a reader
// that ignored the last digits would return 1.
constexpr const char* JusteApresLeMilieu = "1.00000000000000000005421010862427522170037264004349708557128906251";

// The two ends of the range differ: 1e-5000 is too small and accepted as 0, while a text too large
// is refused in the next table. 1e4932 is still below LDBL_MAX, about 1.19e4932. 1e-4940 lies
// under the smallest normal value, about 3.4e-4932, so it must come out as a denormal and not as
// 0. The exact halfway text goes to 1, whose last mantissa bit is even.
INSTANTIATE_TEST_SUITE_P(
    Textes, LectureAcceptee,
    ::testing::Values(CasLecture{"Entier", "7", 7},
                      CasLecture{"Decimal", "0.01", 0.01L},
                      CasLecture{"BlancsAutour", " 1.5 ", 1.5L},
                      CasLecture{"BlancsMultiples", "   2.25    ", 2.25L},
                      CasLecture{"Exposant", "1e-1", 0.1L},
                      CasLecture{"ExposantMajusculeSigne", "2.5E+2", 250},
                      CasLecture{"ExposantZerosDevant", "1e-0003", 0.001L},
                      CasLecture{"PointFinal", "1.", 1},
                      CasLecture{"PointInitial", ".5", 0.5L},
                      CasLecture{"PlusDevant", "+2", 2},
                      CasLecture{"Negatif", "-1", -1},
                      CasLecture{"MoinsZero", "-0", -0.0L},
                      CasLecture{"ZerosInutiles", "2.00", 2},
                      CasLecture{"NegatifExposant", " -0.5e-3 ", -0.0005L},
                      CasLecture{"CinqMilliemes", "0.005", 0.005L},
                      CasLecture{"Tiers", "0.3333333333333333333333333", 1.0L / 3},
                      CasLecture{"ProcheDuMaximum", "1e4932", 1e4932L},
                      CasLecture{"Maximum", "1.18973149535723176502e4932", LDBL_MAX},
                      CasLecture{"MilieuVersLePair", MilieuApresUn, 1},
                      CasLecture{"JusteApresLeMilieu", JusteApresLeMilieu, 1 + LDBL_EPSILON},
                      CasLecture{"TropPetitDevientZero", "1e-5000", 0},
                      CasLecture{"Denormal", "1e-4940", 1e-4940L}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasRefus {
    const char* nom;
    const char* texte;
};
void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }

class LectureRefusee : public ::testing::TestWithParam<CasRefus> {};

TEST_P(LectureRefusee, ErreurDeConversionAvecLeTexteEntier) {
    // A std::string, for the concatenation in the expected message, which quotes the text
    // untrimmed: " 1,5 " keeps its blanks.
    const std::string texte = GetParam().texte;
    try {
        LireFlottant(texte);
        FAIL() << "accepté: '" << texte << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + texte + "' n'est pas une valeur en virgule flottante correcte");
    }
}

// The grammar is narrower than that of strtold, which takes "0x10", "inf" and "nan" and skips a
// leading tab. Only spaces may surround the number, the decimal mark is a point, and an exponent
// needs at least one digit and no fraction. 2e4932 exceeds the 80-bit maximum. The exponent made
// of nines doesn't fit a signed 64-bit integer, so a reader that accumulates it must not let it
// wrap into an acceptable one.
INSTANTIATE_TEST_SUITE_P(Textes, LectureRefusee,
                         ::testing::Values(CasRefus{"Vide", ""},
                                           CasRefus{"Blancs", "   "},
                                           CasRefus{"Lettres", "abc"},
                                           CasRefus{"Virgule", "0,5"},
                                           CasRefus{"VirguleEntreBlancs", " 1,5 "},
                                           CasRefus{"PointSeul", "."},
                                           CasRefus{"SigneSeul", "-"},
                                           CasRefus{"DeuxSignes", "+-1"},
                                           CasRefus{"BlancApresLeSigne", "- 1"},
                                           CasRefus{"BlancAuMilieu", "1 2"},
                                           CasRefus{"DeuxPoints", "1.5.2"},
                                           CasRefus{"ExposantSansChiffres", "1e"},
                                           CasRefus{"ExposantSigneSansChiffres", "1e+"},
                                           CasRefus{"ExposantSeul", "e5"},
                                           CasRefus{"ExposantDecimal", "1e2.5"},
                                           CasRefus{"LettreFinale", "2x"},
                                           CasRefus{"Hexadecimal", "0x10"},
                                           CasRefus{"Infini", "inf"},
                                           CasRefus{"PasUnNombre", "nan"},
                                           CasRefus{"Tabulation", "\t1"},
                                           CasRefus{"AuDelaDu80Bits", "1e4933"},
                                           CasRefus{"AuDelaDu80BitsNegatif", "-2e4932"},
                                           CasRefus{"ExposantGigantesque", "1e99999999999999999999"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Goes through what() as a C string, where the table uses Message(); both must give the same text.
TEST(LireFlottant, MessageDeLaVirgule) {
    try {
        LireFlottant("0,5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'0,5' n'est pas une valeur en virgule flottante correcte");
    }
}

struct CasFormat {
    const char* nom;
    Extended valeur;
    int decimales;
    const char* attendu;
};
void PrintTo(const CasFormat& c, std::ostream* os) { *os << c.nom; }

class Fixe : public ::testing::TestWithParam<CasFormat> {};

TEST_P(Fixe, Texte) { EXPECT_EQ(FormatFixe(GetParam().valeur, GetParam().decimales), GetParam().attendu); }

// FormatFixe starts from 18 significant digits and rounds once, a 5 going up, at whichever comes
// first: the requested decimal or the fifth significant digit. 123.456 with 3 decimals becomes
// 123.46, then a zero is added. 1.23449 shows why there is a single rounding: going through five
// digits would give 1.2345 and then 1.235 instead of 1.234. Six integer digits no longer fit, so
// 123456 takes the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, Fixe,
    ::testing::Values(CasFormat{"HuitiemeMonte", 0.125L, 2, "0.13"},
                      CasFormat{"SeiziemeMonte", 0.0625L, 3, "0.063"},
                      CasFormat{"PresqueRien", 0.004L, 2, "0.00"},
                      CasFormat{"UnTroisDecimales", 1, 3, "1.000"},
                      CasFormat{"HauteurEchelon", 5, 2, "5.00"},
                      CasFormat{"Kd", 0.05L, 3, "0.050"},
                      CasFormat{"Ki", 0.5L, 3, "0.500"},
                      CasFormat{"Kp", 0.8L, 3, "0.800"},
                      CasFormat{"Frequence", 0.2L, 2, "0.20"},
                      CasFormat{"FrequenceDefaut", 0.01L, 2, "0.01"},
                      CasFormat{"Zero", 0, 3, "0.000"},
                      CasFormat{"Sept", 7, 2, "7.00"},
                      // 1.005 and 2.675 are just below in binary; their 18-digit strings end in 5000…
                      CasFormat{"DixHuitChiffresDecident", 1.005L, 2, "1.01"},
                      CasFormat{"DixHuitChiffresDecidentEncore", 2.675L, 2, "2.68"},
                      CasFormat{"RetenueJusquAuxUnites", 0.995L, 2, "1.00"},
                      CasFormat{"RetenueTroisDecimales", 6.9995L, 3, "7.000"},
                      CasFormat{"DemiMillieme", 0.0005L, 3, "0.001"},
                      CasFormat{"CoupeSansMonter", 1.23449L, 3, "1.234"},
                      // five significant digits at most: the third decimal is a written 0
                      CasFormat{"CinqChiffresSignificatifs", 123.456L, 3, "123.460"},
                      CasFormat{"CinqChiffresEntiers", 99999, 2, "99999.00"},
                      CasFormat{"SixChiffresEntiersEnExposant", 123456, 2, "1.2346E5"},
                      CasFormat{"Negatif", -2.5L, 2, "-2.50"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Shared by the FormatLecture and FormatGeneral tables, as neither function takes a number of
// decimals.
struct CasLectureGraphe {
    const char* nom;
    Extended valeur;
    const char* attendu;
};
void PrintTo(const CasLectureGraphe& c, std::ostream* os) { *os << c.nom; }

class Lecture : public ::testing::TestWithParam<CasLectureGraphe> {};

TEST_P(Lecture, Texte) { EXPECT_EQ(FormatLecture(GetParam().valeur), GetParam().attendu); }

// FormatLecture rounds to two decimals or six significant digits, whichever cuts first, ties away
// from zero, then pads to two decimals: 12345.678 becomes 12345.7 and then 12345.70. The form is
// chosen after the rounding: 999999.4 stays 999999.00, but 999999.5 becomes 1000000, whose seven
// integer digits call for 1E6. The sign is dropped when the rounded digits are all zero, as with
// −0.004, whereas −0.005 reaches −0.01.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, Lecture,
    ::testing::Values(CasLectureGraphe{"Zero", 0, "0.00"},
                      CasLectureGraphe{"MoinsZero", -0.0L, "0.00"},
                      CasLectureGraphe{"NegatifArrondiAZeroSansSigne", -0.004L, "0.00"},
                      CasLectureGraphe{"NegatifDemiCentiemeAwayFromZero", -0.005L, "-0.01"},
                      CasLectureGraphe{"DemiCentieme", 0.005L, "0.01"},
                      CasLectureGraphe{"Huitieme", 0.125L, "0.13"},
                      CasLectureGraphe{"MoinsHuitieme", -0.125L, "-0.13"},
                      CasLectureGraphe{"Dix", 10, "10.00"},
                      CasLectureGraphe{"Temps", 12.35L, "12.35"},
                      CasLectureGraphe{"RetenueSurLesDizaines", 9.995L, "10.00"},
                      CasLectureGraphe{"CinqChiffresEntiersUneDecimale", 12345.678L, "12345.70"},
                      CasLectureGraphe{"CinqChiffresRetenue", 99999.95L, "100000.00"},
                      CasLectureGraphe{"SixChiffresEntiersAucuneDecimale", 123456.78L, "123457.00"},
                      CasLectureGraphe{"SixChiffresSansMonter", 999999.4L, "999999.00"},
                      CasLectureGraphe{"SeptChiffresApresArrondi", 999999.5L, "1E6"},
                      CasLectureGraphe{"SeptChiffres", 1234567.8L, "1.23457E6"},
                      CasLectureGraphe{"HuitChiffres", 12345678, "1.23457E7"},
                      CasLectureGraphe{"HuitChiffresNegatif", -12345678, "-1.23457E7"},
                      CasLectureGraphe{"PuissanceRonde", 1e7L, "1E7"},
                      CasLectureGraphe{"ZerosFinauxOtes", 12000000, "1.2E7"},
                      CasLectureGraphe{"Minuscule", 1e-30L, "0.00"}),
    [](const auto& info) { return std::string(info.param.nom); });

class General : public ::testing::TestWithParam<CasLectureGraphe> {};

TEST_P(General, Texte) { EXPECT_EQ(FormatGeneral(GetParam().valeur), GetParam().attendu); }

// FormatGeneral keeps 15 significant digits and drops trailing zeros, so 0.1 + 0.2 reads 0.3.
// Fifteen integer digits still print in full; 1e15 has sixteen and becomes 1E15. On the small side
// 1e-5 prints as 0.00001, and 1e-6 switches to 1E-6.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, General,
    ::testing::Values(CasLectureGraphe{"FrequenceDefaut", 0.01L, "0.01"},
                      CasLectureGraphe{"Sept", 7, "7"},
                      CasLectureGraphe{"Trois", 3, "3"},
                      CasLectureGraphe{"Un", 1, "1"},
                      CasLectureGraphe{"Deux", 2, "2"},
                      CasLectureGraphe{"Zero", 0, "0"},
                      CasLectureGraphe{"MoinsZero", -0.0L, "0"},
                      CasLectureGraphe{"Cent", 100, "100"},
                      CasLectureGraphe{"CinqMilliemes", 0.005L, "0.005"},
                      CasLectureGraphe{"Negatif", -1.5L, "-1.5"},
                      CasLectureGraphe{"Tiers", 1.0L / 3, "0.333333333333333"},
                      CasLectureGraphe{"DeuxTiers", 2.0L / 3, "0.666666666666667"},
                      CasLectureGraphe{"SommeInexacte", 0.1L + 0.2L, "0.3"},
                      CasLectureGraphe{"QuinzeChiffresEntiers", 123456789012345.0L, "123456789012345"},
                      CasLectureGraphe{"SeizeChiffresEntiers", 1e15L, "1E15"},
                      CasLectureGraphe{"GrandAvecDecimales", 1.5e20L, "1.5E20"},
                      CasLectureGraphe{"CentMillieme", 1e-5L, "0.00001"},
                      CasLectureGraphe{"MillioniemeEnExposant", 1e-6L, "1E-6"},
                      CasLectureGraphe{"PetitAvecDecimales", 1.25e-7L, "1.25E-7"},
                      CasLectureGraphe{"ArronditA15Chiffres", 123456789.0123456789L, "123456789.012346"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Formats, ValeursNonFinies) {
    const Extended infini = HUGE_VALL;
    // The unary plus turns each captureless lambda into a plain function pointer; without it the
    // three closures would have different types and couldn't share one list. The third fixes the
    // decimals at 2 to fit the same signature.
    for (auto format : {+[](Extended v) { return FormatLecture(v); }, +[](Extended v) { return FormatGeneral(v); },
                        +[](Extended v) { return FormatFixe(v, 2); }}) {
        EXPECT_EQ(format(infini), "INF");
        EXPECT_EQ(format(-infini), "-INF");
        EXPECT_EQ(format(std::nanl("")), "NAN");
    }
}

TEST(Formats, RelireLeTexteGeneralRendLaValeur) {
    // The round trip is exact because each of these values is the nearest one to a text of 15
    // digits or fewer; 1/3 would come back as 0.333333333333333.
    for (Extended v : {0.01L, 0.3L, 2.0L, 0.005L, 1.75L, 0.125L}) EXPECT_EQ(LireFlottant(FormatGeneral(v)), v);
}

}  // namespace

TEST(ArrondiPair, DemisVersLePair) {
    // Doubles hold these halves exactly, so they are true ties and go to the even neighbour: 339.5
    // and 340.5 both give 340. 2.4999 and 2.5001 are not ties and go to the nearest.
    const std::vector<std::pair<double, int>> cas = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {339.5, 340}, {340.5, 340},
                                                     {211.5, 212}, {214.5, 214}, {-0.5, 0}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& [v, attendu] : cas) EXPECT_EQ(ArrondiPair(v), attendu) << v;
}
