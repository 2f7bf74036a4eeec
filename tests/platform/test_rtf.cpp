/*
 * Checks an RTF reader that writes into a QTextDocument through a cursor, and the Windows-1252
 * conversion beside it. Three tables drive most of the work: character formats, resulting text and
 * paragraph formats. Their cases go through one helper that reads the bytes into a new document
 * and returns its raw text; a second helper then finds a fragment and gives back its format.
 * Separate tests cover refused input, the nesting bound and oversized numbers. Everything happens
 * in memory, and each case has its own document.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/rtf.h"

namespace {

// A header with two fonts and three colours, shared by the format cases.
const QByteArray Entete =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}";

// A refusal is recorded as a failure but does not stop the caller, which still gets the text. In
// the raw text U+2029 separates paragraphs and U+2028 is a line break inside one.
QString Lire(const QByteArray& rtf, QTextDocument& doc) {
    QTextCursor curseur(&doc);
    EXPECT_TRUE(LecteurRtf::Lire(rtf, curseur));
    return doc.toRawText();
}

// The format of the characters of `texte` in the document; every one of them
// must carry the same format.
std::optional<QTextCharFormat> FormatDe(const QTextDocument& doc, const QString& texte) {
    // The first occurrence wins, so a case must pick a fragment that does not appear earlier in
    // its text.
    const int debut = static_cast<int>(doc.toRawText().indexOf(texte));
    if (debut < 0) return std::nullopt;
    // QTextCursor takes a non-const document; this cursor only moves and reads.
    QTextCursor curseur(const_cast<QTextDocument*>(&doc));
    // charFormat() describes the character before the cursor, hence the + 1. In "a gras fin" the
    // fragment "gras" starts at 2, and position 3 reads its g.
    curseur.setPosition(debut + 1);
    const QTextCharFormat premier = curseur.charFormat();
    for (int i = 2; i <= texte.size(); ++i) {
        curseur.setPosition(debut + i);
        // A fragment with mixed formats gives nothing, just like a missing one, so the caller's
        // has_value() check fails in both cases.
        if (curseur.charFormat() != premier) return std::nullopt;
    }
    return premier;
}

struct CasFormat {
    const char* nom;
    const char* corps;  // after the shared header
    // UTF-8, and compared with the text as read, so a leading space counts.
    const char* texte;
    // Holds the expectations themselves; an ASSERT inside leaves just this function, not the test
    // that called it.
    std::function<void(const QTextCharFormat&)> verifier;
};

void PrintTo(const CasFormat& cas, std::ostream* os) { *os << cas.nom; }

class FormatCaractere : public ::testing::TestWithParam<CasFormat> {};

TEST_P(FormatCaractere, LuDansLeFragment) {
    const CasFormat& cas = GetParam();
    QTextDocument doc;
    // The shared header leaves its outer group open; the brace added here closes it.
    Lire(Entete + cas.corps + "}", doc);
    const auto format = FormatDe(doc, QString::fromUtf8(cas.texte));
    ASSERT_TRUE(format.has_value()) << doc.toRawText().toStdString();
    cas.verifier(*format);
}

// These four helpers take the expected value and return the check, so that a table row stays on
// one line. With false, any weight other than bold is accepted.
const auto Gras = [](bool attendu) {
    return [attendu](const QTextCharFormat& f) { EXPECT_EQ(f.fontWeight() == QFont::Bold, attendu); };
};
const auto Famille = [](const char* attendue) {
    return [attendue](const QTextCharFormat& f) {
        // Guards front(), which must not be called on an empty list.
        ASSERT_FALSE(f.fontFamilies().toStringList().isEmpty());
        EXPECT_EQ(f.fontFamilies().toStringList().front(), QString(attendue));
    };
};
const auto Points = [](double attendus) {
    return [attendus](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.fontPointSize(), attendus); };
};
const auto Couleur = [](QColor attendue) {
    return [attendue](const QTextCharFormat& f) {
        // Without the property, foreground() returns a default brush whose colour is black;
        // checking the property first tells "no colour set" from a real one.
        ASSERT_TRUE(f.hasProperty(QTextFormat::ForegroundBrush));
        EXPECT_EQ(f.foreground().color(), attendue);
    };
};

// In "\b0  fin" the first space ends the control word and the second is text, hence the fragment "
// fin". Sizes are in half-points: \fs17 gives 8.5, and 12 points apply when none is given. The
// colour table opens with an empty entry, so \cf1 is red while \cf0 and the out-of-table \cf9 set
// no colour. The "barre" case looks for "ray" because the é after it is two raw UTF-8 bytes, which
// are read as two Windows-1252 characters.
INSTANTIATE_TEST_SUITE_P(
    Rtf, FormatCaractere,
    ::testing::Values(
        CasFormat{"gras", "a \\b gras\\b0  fin", "gras", Gras(true)},
        CasFormat{"gras_zero_le_coupe", "a \\b gras\\b0  fin", " fin", Gras(false)},
        CasFormat{"italique", "\\i penche\\i0", "penche",
                  [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontItalic()); EXPECT_NE(f.fontWeight(), QFont::Bold); }},
        CasFormat{"souligne", "\\ul sous\\ulnone  pas", "sous", [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontUnderline()); }},
        CasFormat{"ulnone_arrete", "\\ul sous\\ulnone  pas", " pas", [](const QTextCharFormat& f) { EXPECT_FALSE(f.fontUnderline()); }},
        CasFormat{"ul0_arrete", "\\ul sous\\ul0  pas", " pas", [](const QTextCharFormat& f) { EXPECT_FALSE(f.fontUnderline()); }},
        CasFormat{"barre", "\\strike rayé", "ray", [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontStrikeOut()); }},
        CasFormat{"groupe_restaure", "{\\b\\i dedans}dehors", "dehors",
                  [](const QTextCharFormat& f) { EXPECT_NE(f.fontWeight(), QFont::Bold); EXPECT_FALSE(f.fontItalic()); }},
        CasFormat{"groupe_porte", "{\\b\\i dedans}dehors", "dedans",
                  [](const QTextCharFormat& f) { EXPECT_EQ(f.fontWeight(), QFont::Bold); EXPECT_TRUE(f.fontItalic()); }},
        CasFormat{"police_par_defaut", "texte", "texte", Famille("Arial")},
        CasFormat{"police_choisie", "\\f1 romain", "romain", Famille("Times New Roman")},
        CasFormat{"taille_par_defaut_12_points", "texte", "texte", Points(12)},
        CasFormat{"taille_en_demi_points", "\\fs36 grand", "grand", Points(18)},
        CasFormat{"taille_impaire", "\\fs17 petit", "petit", Points(8.5)},
        CasFormat{"couleur_rouge", "\\cf1 rouge", "rouge", Couleur(QColor(255, 0, 0))},
        CasFormat{"couleur_bleue", "\\cf2 bleu", "bleu", Couleur(QColor(0, 0, 255))},
        CasFormat{"couleur_verte", "\\cf3 vert", "vert", Couleur(QColor(0, 128, 0))},
        CasFormat{"cf0_automatique", "\\cf1 r\\cf0 auto", "auto",
                  [](const QTextCharFormat& f) { EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush)); }},
        CasFormat{"couleur_hors_table", "\\cf9 rien", "rien",
                  [](const QTextCharFormat& f) { EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush)); }},
        CasFormat{"surligne", "\\highlight1 fond", "fond",
                  [](const QTextCharFormat& f) {
                      // As for the foreground, an absent background would otherwise be compared
                      // through a default brush.
                      ASSERT_TRUE(f.hasProperty(QTextFormat::BackgroundBrush));
                      EXPECT_EQ(f.background().color(), QColor(255, 0, 0));
                  }},
        CasFormat{"plain_remet_tout", "\\b\\i\\ul\\f1\\fs40\\cf2 x\\plain normal", "normal",
                  [](const QTextCharFormat& f) {
                      EXPECT_NE(f.fontWeight(), QFont::Bold);
                      EXPECT_FALSE(f.fontItalic());
                      EXPECT_FALSE(f.fontUnderline());
                      // value(0) gives an empty string when no family is set, so the comparison
                      // fails without reading past the list.
                      EXPECT_EQ(f.fontFamilies().toStringList().value(0), QString("Arial"));
                      EXPECT_DOUBLE_EQ(f.fontPointSize(), 12);
                      EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
                  }}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasTexte {
    const char* nom;
    const char* rtf;
    const char* attendu;  // the document's raw text, UTF-8
};

void PrintTo(const CasTexte& cas, std::ostream* os) { *os << cas.nom; }

class TexteLu : public ::testing::TestWithParam<CasTexte> {};

TEST_P(TexteLu, DonneLesCaracteres) {
    QTextDocument doc;
    // The C string becomes a QByteArray up to its first nul, so a case with a nul inside would
    // need another type.
    EXPECT_EQ(Lire(GetParam().rtf, doc), QString::fromUtf8(GetParam().attendu));
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, TexteLu,
    ::testing::Values(
        CasTexte{"tabulation", "{\\rtf1 a\\tab b}", "a\tb"},
        CasTexte{"saut_de_ligne", "{\\rtf1 a\\line b}", "a\u2028b"},
        CasTexte{"paragraphes", "{\\rtf1 un\\par deux}", "un\u2029deux"},
        CasTexte{"retours_du_fichier_ignores", "{\\rtf1 un\r\ndeux\n}", "undeux"},
        CasTexte{"hexa_cp1252", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'e0 l\\'92\\'e9t\\'e9}", "café à l’été"},
        CasTexte{"hexa_euro_cp1252", "{\\rtf1\\ansi 10\\'80}", "10€"},
        CasTexte{"hexa_majuscule", "{\\rtf1 \\'C9cole}", "École"},
        CasTexte{"octets_8_bits_bruts", "{\\rtf1 d\xe9j\xe0}", "déjà"},
        CasTexte{"hexa_autre_page", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "Аб"},
        CasTexte{"unicode_saute_un", "{\\rtf1 \\u8364?uros}", "€uros"},
        CasTexte{"unicode_uc0", "{\\rtf1\\uc0 \\u233 t\\u233 }", "été"},
        CasTexte{"unicode_uc2_saute_hexa", "{\\rtf1\\uc2 \\u8364\\'80\\'80x}", "€x"},
        CasTexte{"unicode_saut_borne_par_groupe", "{\\rtf1\\uc3 {\\u8364?}ab}", "€ab"},
        CasTexte{"unicode_negatif", "{\\rtf1 \\u-10179?\\u-8704?}", "😀"},
        CasTexte{"surrogat_isole", "{\\rtf1 a\\u-10179?b}", "a\uFFFDb"},
        CasTexte{"symboles", "{\\rtf1 a\\~b\\-c\\_d}", "a\u00A0b\u00ADc\u2011d"},
        CasTexte{"echappements", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        CasTexte{"puces_et_guillemets", "{\\rtf1 \\bullet\\ldblquote x\\rdblquote\\emdash}", "•“x”—"},
        CasTexte{"mot_inconnu_ignore", "{\\rtf1 a\\motinconnu b}", "ab"},
        CasTexte{"etoile_inconnue_sautee", "{\\rtf1 a{\\*\\motinconnu cache}b}", "ab"},
        CasTexte{"generateur_saute", "{\\rtf1{\\*\\generator Editeur 1.0;}a}", "a"},
        CasTexte{"info_sautee", "{\\rtf1{\\info{\\title Titre}{\\author Qui}}a}", "a"},
        CasTexte{"feuille_de_style_sautee", "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1 Titre 1;}}a}", "a"},
        CasTexte{"image_sautee", "{\\rtf1 a{\\pict\\pngblip 89504e470d0a}b}", "ab"},
        CasTexte{"entete_pied_sautes", "{\\rtf1{\\header H}{\\footer P}a}", "a"},
        CasTexte{"champ_montre_le_resultat",
                 "{\\rtf1 voir {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt lien}}.}", "voir lien."},
        CasTexte{"champ_sans_etoile", "{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 3}}}", "3"},
        CasTexte{"binaire_saute", "{\\rtf1 a\\bin3 {}\\b}", "ab"},
        CasTexte{"binaire_trop_long", "{\\rtf1 a\\bin99999 bc}", "a"},
        CasTexte{"texte_cache", "{\\rtf1 a{\\v cache}b}", "ab"},
        CasTexte{"table_des_polices_absente", "{\\rtf1{\\fonttbl{\\f0 Arial;}}a}", "a"},
        CasTexte{"table_des_couleurs_absente", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}a}", "a"},
        CasTexte{"cellules_et_rangees", "{\\rtf1 a\\cell b\\cell\\row c}", "a\tb\t\u2029c"},
        CasTexte{"document_tronque", "{\\rtf1 {\\b abc", "abc"},
        CasTexte{"apres_la_fin_ignore", "{\\rtf1 a}b", "a"},
        CasTexte{"controle_final_coupe", "{\\rtf1 a\\", "a"},
        CasTexte{"hexa_coupe_octet_de_controle", "{\\rtf1 a\\'e", "a"}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasParagraphe {
    const char* nom;
    const char* rtf;
    // Counted from 0; a \par starts the next block.
    int bloc;
    std::function<void(const QTextBlockFormat&)> verifier;
};

void PrintTo(const CasParagraphe& cas, std::ostream* os) { *os << cas.nom; }

class FormatParagraphe : public ::testing::TestWithParam<CasParagraphe> {};

TEST_P(FormatParagraphe, LuDansLeBloc) {
    QTextDocument doc;
    Lire(GetParam().rtf, doc);
    const QTextBlock bloc = doc.findBlockByNumber(GetParam().bloc);
    // An index past the last block gives an invalid block, whose default format could satisfy a
    // check for the wrong reason.
    ASSERT_TRUE(bloc.isValid());
    GetParam().verifier(bloc.blockFormat());
}

// The mask drops the vertical flags, so they cannot upset the comparison.
const auto Alignement = [](Qt::Alignment attendu) {
    return [attendu](const QTextBlockFormat& f) { EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, attendu); };
};

// Alignment carries over to the next paragraph until \pard resets it or the group that set it
// closes; the last paragraph takes its format even without a final \par. In "retrait_borne" the
// huge indent is cut to 31680 twips, which is 2112 pixels.
INSTANTIATE_TEST_SUITE_P(
    Rtf, FormatParagraphe,
    ::testing::Values(
        CasParagraphe{"gauche_par_defaut", "{\\rtf1 a\\par}", 0, Alignement(Qt::AlignLeft)},
        CasParagraphe{"centre", "{\\rtf1\\qc a\\par}", 0, Alignement(Qt::AlignHCenter)},
        CasParagraphe{"droite", "{\\rtf1\\qr a\\par}", 0, Alignement(Qt::AlignRight)},
        CasParagraphe{"justifie", "{\\rtf1\\qj a\\par}", 0, Alignement(Qt::AlignJustify)},
        CasParagraphe{"pard_remet_a_gauche", "{\\rtf1\\qc a\\par\\pard b\\par}", 1, Alignement(Qt::AlignLeft)},
        CasParagraphe{"garde_sans_pard", "{\\rtf1\\qc a\\par b\\par}", 1, Alignement(Qt::AlignHCenter)},
        CasParagraphe{"dernier_paragraphe_sans_par", "{\\rtf1 a\\par\\qr fin}", 1, Alignement(Qt::AlignRight)},
        CasParagraphe{"groupe_de_paragraphe", "{\\rtf1{\\qc a\\par}b\\par}", 1, Alignement(Qt::AlignLeft)},
        CasParagraphe{"retraits_en_twips", "{\\rtf1\\li720\\ri1440\\fi-360 a\\par}", 0,
                      [](const QTextBlockFormat& f) {
                          // 15 twips to a pixel at 96 pixels per inch.
                          EXPECT_DOUBLE_EQ(f.leftMargin(), 48);
                          EXPECT_DOUBLE_EQ(f.rightMargin(), 96);
                          EXPECT_DOUBLE_EQ(f.textIndent(), -24);
                      }},
        CasParagraphe{"espaces_avant_apres", "{\\rtf1\\sb120\\sa240 a\\par}", 0,
                      [](const QTextBlockFormat& f) {
                          // 120 / 15 = 8 pixels before, and 240 / 15 = 16 after.
                          EXPECT_DOUBLE_EQ(f.topMargin(), 8);
                          EXPECT_DOUBLE_EQ(f.bottomMargin(), 16);
                      }},
        CasParagraphe{"taquets", "{\\rtf1\\tx720\\tx2880 a\\tab b\\par}", 0,
                      [](const QTextBlockFormat& f) {
                          // Fatal, because the next lines index the list.
                          ASSERT_EQ(f.tabPositions().size(), 2);
                          // 720 / 15 = 48 and 2880 / 15 = 192.
                          EXPECT_DOUBLE_EQ(f.tabPositions()[0].position, 48);
                          EXPECT_DOUBLE_EQ(f.tabPositions()[1].position, 192);
                      }},
        CasParagraphe{"taquets_depuis_le_retrait", "{\\rtf1\\li720\\fi-360\\tx360\\tx1080 a\\tab b\\par}", 0,
                      [](const QTextBlockFormat& f) {
                          // The first line starts at 360 twips: the stop there is dropped, 1080 is 720 further.
                          ASSERT_EQ(f.tabPositions().size(), 1);
                          // Stops are stored relative to where the first line begins: 720 - 360 =
                          // 360 twips, then (1080 - 360) / 15 = 48 pixels.
                          EXPECT_DOUBLE_EQ(f.tabPositions()[0].position, 48);
                      }},
        CasParagraphe{"retrait_borne", "{\\rtf1\\li999999999 a\\par}", 0,
                      [](const QTextBlockFormat& f) { EXPECT_DOUBLE_EQ(f.leftMargin(), 31680 / 15.0); }}),
    [](const auto& info) { return std::string(info.param.nom); });

// The signature must stand at the very first byte: a leading space, a missing brace or backslash,
// a cut-off keyword and empty input are all refused.
TEST(LecteurRtf, RefuseCeQuiNestPasDuRtfSansRienEcrire) {
    for (const char* octets : {"", "bonjour", "{\\rt", " {\\rtf1 a}", "{rtf1 a}", "\\rtf1 a"}) {
        QTextDocument doc;
        doc.setPlainText("avant");
        QTextCursor curseur(&doc);
        // With the cursor at the end, anything written before the refusal would show after
        // "avant".
        curseur.movePosition(QTextCursor::End);
        EXPECT_FALSE(LecteurRtf::Lire(QByteArray(octets), curseur)) << octets;
        EXPECT_EQ(doc.toPlainText(), "avant") << octets;
    }
}

// Nesting is kept up to the bound (the document's own group counts) and
// deeper groups are dropped whole, with what follows them read again.
TEST(LecteurRtf, ProfondeurBornee) {
    // Opens and closes the same number of groups around the inner text, all inside the document's
    // own group, so "dehors" always sits at the outermost level.
    const auto imbrique = [](int niveaux, const char* dedans) {
        return "{\\rtf1 " + QByteArray(niveaux, '{') + dedans + QByteArray(niveaux, '}') + "dehors}";
    };
    const int limite = LecteurRtf::ProfondeurMax;
    {
        QTextDocument doc;
        // The document's group plus limite - 1 others reaches the bound exactly, so the innermost
        // text is kept. The bold set there must end with its group.
        EXPECT_EQ(Lire(imbrique(limite - 1, "\\b profond"), doc), "profonddehors");
        EXPECT_EQ(FormatDe(doc, "dehors")->fontWeight(), QFont::Normal);
    }
    {
        QTextDocument doc;
        // One level more and the innermost group goes, text and formatting alike. Its closing
        // brace must still be matched, or "dehors" would be read at the wrong level or lost.
        EXPECT_EQ(Lire(imbrique(limite, "\\b trop"), doc), "dehors");
        EXPECT_EQ(FormatDe(doc, "dehors")->fontWeight(), QFont::Normal);
    }
    {
        QTextDocument doc;
        // Far beyond the bound, the skipped groups must still be balanced one by one; a reader
        // that recursed for each of them could exhaust the stack here.
        EXPECT_EQ(Lire(imbrique(200000, "x"), doc), "dehors");
    }
}

TEST(LecteurRtf, NombresEnormesSatures) {
    QTextDocument doc;
    EXPECT_EQ(Lire("{\\rtf1\\fs99999999999999999999\\cf-5\\u99999999999999 a\\uc-4 b}", doc).back(), QChar('b'));
    const auto format = FormatDe(doc, "b");
    ASSERT_TRUE(format.has_value());
    // The size stops at 3276 half-points, that is 1638 points, instead of wrapping round.
    EXPECT_DOUBLE_EQ(format->fontPointSize(), 1638);
}

// Windows-1252 departs from Latin-1 between 0x80 and 0x9F, where € … œ and Ÿ sit; 0x41 and 0xE9
// lie outside that range and keep their value as the code point.
TEST(Cp1252, OctetsHautsEtLatin1) {
    EXPECT_EQ(Cp1252VersUnicode(0x80), u'€');
    EXPECT_EQ(Cp1252VersUnicode(0x9C), u'œ');
    EXPECT_EQ(Cp1252VersUnicode(0x85), u'…');
    EXPECT_EQ(Cp1252VersUnicode(0xE9), u'é');
    EXPECT_EQ(Cp1252VersUnicode(0x41), u'A');
    EXPECT_EQ(Cp1252VersUnicode(0x9F), u'Ÿ');
}

}  // namespace
