/*
 * Turns the bytes of an RTF document into formatted text at a QTextCursor, in one forward pass.
 * Lire checks the signature and runs an Analyseur, whose main loop routes braces, control words
 * and plain characters to their handlers. Braces push and pop an Etat, so formatting and
 * destination last only as long as their group. Text goes through two buffers: octets_ holds
 * undecoded bytes, texte_ holds decoded characters of one format, and the first is emptied into
 * the second before the state changes. A paragraph takes its format from the state at its end, not
 * at its start.
 */
#include "platform/rtf.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

// By table from 0x80 to 0x9F, by identity elsewhere: 0x93 reads haut[19], which is U+201C, while
// 0xE9 stays U+00E9 because Latin-1 and Unicode agree there.
char16_t Cp1252VersUnicode(unsigned char octet) {
    // 0x80 to 0x9F differ from Latin-1; the five unassigned bytes keep their C1 value.
    static constexpr std::array<char16_t, 32> haut = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (octet >= 0x80 && octet < 0xA0) {
        return haut[octet - 0x80];
    }
    return octet;
}

namespace {

// Where the text of the current group goes. It is part of Etat, so a nested group inherits it and
// an ignored group stays ignored down to its closing brace.
enum class Destination { Texte, Ignoree, Polices, Couleurs };

// Largest accepted magnitudes, in twips or half-points: beyond them a
// hostile document could ask for absurd layouts.
constexpr int TwipsMax = 31680;  // 22 inches
// Cap for one paragraph format; further \tx words are dropped. The list is copied with Etat at
// each accepted opening brace, so the cap bounds that copy too.
constexpr int TabulationsMax = 64;

// Texte compares this whole structure to decide whether a character can join the pending run, so a
// new character attribute belongs here. The defaults are what \plain restores, except for the
// font, which it takes from \deff.
struct EtatCaractere {
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    bool barre = false;
    bool cache = false;
    int police = 0;
    int demiPoints = 24;
    int couleur = 0;  // 0: the automatic colour
    int fond = 0;
    bool operator==(const EtatCaractere&) const = default;
};

// Values stay in twips until FormatParagraphe converts them. Tab stops accumulate from one \tx to
// the next, across paragraphs, until \pard or the end of the group.
struct EtatParagraphe {
    Qt::Alignment alignement = Qt::AlignLeft;
    int gauche = 0, droite = 0, premiere = 0, avant = 0, apres = 0;  // twips
    std::vector<int> tabulations;                                     // twips
};

// What '{' saves and '}' gives back. The code page, the default font and the two tables are
// outside it, in Analyseur, because they must outlast the group that sets them.
struct Etat {
    EtatCaractere c;
    EtatParagraphe p;
    Destination destination = Destination::Texte;
    int octetsParUnicode = 1;  // \uc
};

// Words that act alike share one value: \sect and \page are both Par, so they end a paragraph and
// do nothing more.
enum class Mot {
    Rtf, Ansi, AnsiCp, Mac, Pc, Pca, Deff,
    FontTbl, ColorTbl, Rouge, Vert, Bleu,
    Ignorer, Resultat, Texte,
    Par, Pard, Plain, Ligne, Tab, Cellule, Rangee,
    Gras, Italique, Souligne, SouligneAucun, Barre, Cache,
    Police, Taille, Couleur, Fond,
    Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Tx,
    Unicode, Uc, Bin, Caractere,
};

struct Definition {
    Mot mot;
    char16_t caractere = 0;
};

// Built once, on the first call. The keys are views of string literals, which live as long as the
// program, and the lookup uses a view into the input, so finding a word copies no text. Names are
// case-sensitive.
const std::unordered_map<std::string_view, Definition>& Dictionnaire() {
    static const std::unordered_map<std::string_view, Definition> table = [] {
        std::unordered_map<std::string_view, Definition> t = {
            {"rtf", {Mot::Rtf}}, {"ansi", {Mot::Ansi}}, {"ansicpg", {Mot::AnsiCp}},
            {"mac", {Mot::Mac}}, {"pc", {Mot::Pc}}, {"pca", {Mot::Pca}}, {"deff", {Mot::Deff}},
            {"fonttbl", {Mot::FontTbl}}, {"colortbl", {Mot::ColorTbl}},
            {"red", {Mot::Rouge}}, {"green", {Mot::Vert}}, {"blue", {Mot::Bleu}},
            {"fldrslt", {Mot::Resultat}}, {"pntext", {Mot::Texte}}, {"listtext", {Mot::Texte}},
            {"par", {Mot::Par}}, {"sect", {Mot::Par}}, {"page", {Mot::Par}},
            {"pard", {Mot::Pard}}, {"plain", {Mot::Plain}},
            {"line", {Mot::Ligne}}, {"tab", {Mot::Tab}},
            {"cell", {Mot::Cellule}}, {"nestcell", {Mot::Cellule}},
            {"row", {Mot::Rangee}}, {"nestrow", {Mot::Rangee}},
            {"b", {Mot::Gras}}, {"i", {Mot::Italique}},
            {"ul", {Mot::Souligne}}, {"uld", {Mot::Souligne}}, {"uldb", {Mot::Souligne}},
            {"ulw", {Mot::Souligne}}, {"ulwave", {Mot::Souligne}}, {"ulth", {Mot::Souligne}},
            {"uldash", {Mot::Souligne}}, {"ulnone", {Mot::SouligneAucun}},
            {"strike", {Mot::Barre}}, {"v", {Mot::Cache}},
            {"f", {Mot::Police}}, {"fs", {Mot::Taille}}, {"cf", {Mot::Couleur}},
            {"cb", {Mot::Fond}}, {"highlight", {Mot::Fond}},
            {"ql", {Mot::Ql}}, {"qc", {Mot::Qc}}, {"qr", {Mot::Qr}}, {"qj", {Mot::Qj}},
            {"li", {Mot::Li}}, {"ri", {Mot::Ri}}, {"fi", {Mot::Fi}},
            {"sb", {Mot::Sb}}, {"sa", {Mot::Sa}}, {"tx", {Mot::Tx}},
            {"u", {Mot::Unicode}}, {"uc", {Mot::Uc}}, {"bin", {Mot::Bin}},
            {"bullet", {Mot::Caractere, 0x2022}}, {"emdash", {Mot::Caractere, 0x2014}},
            {"endash", {Mot::Caractere, 0x2013}}, {"lquote", {Mot::Caractere, 0x2018}},
            {"rquote", {Mot::Caractere, 0x2019}}, {"ldblquote", {Mot::Caractere, 0x201C}},
            {"rdblquote", {Mot::Caractere, 0x201D}}, {"emspace", {Mot::Caractere, 0x2003}},
            {"enspace", {Mot::Caractere, 0x2002}}, {"qmspace", {Mot::Caractere, 0x2005}},
        };
        // Destinations whose content is never shown.
        for (std::string_view nom :
             {"info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer",
              "footerl", "footerr", "footerf", "footnote", "fldinst", "object", "objdata",
              "xmlnstbl", "listtable", "listoverridetable", "rsidtbl", "generator", "themedata",
              "colorschememapping", "datastore", "latentstyles", "revtbl", "filetbl", "pn",
              "pnseclvl", "nonshppict", "shp", "shpinst", "shppict", "do", "annotation", "atnid",
              "atnauthor", "bkmkstart", "bkmkend", "txe", "xe", "tc", "template", "author",
              "operator", "title", "subject", "comment", "keywords", "doccomm", "userprops",
              "printim", "buptim", "creatim", "revtim", "falt", "panose", "fname", "ftnsep",
              "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "pgdsctbl", "mmathPr",
              "listpicture", "background", "blipuid", "picprop", "wgrffmtfilter", "fchars",
              "lchars", "protusertbl", "passwordhash"}) {
            // emplace leaves an existing entry alone: a name also present in the table above would
            // keep the meaning it has there.
            t.emplace(nom, Definition{Mot::Ignorer});
        }
        return t;
    }();
    return table;
}

// Null means that no decoder is named for the page; ViderOctets then reads the bytes as
// Windows-1252.
const char* NomCodePage(int page) {
    switch (page) {
        case 437: return "IBM437";
        case 850: return "IBM850";
        case 874: return "windows-874";
        case 932: return "Shift_JIS";
        case 936: return "GBK";
        case 949: return "windows-949";
        case 950: return "Big5";
        case 1250: return "windows-1250";
        case 1251: return "windows-1251";
        case 1253: return "windows-1253";
        case 1254: return "windows-1254";
        case 1255: return "windows-1255";
        case 1256: return "windows-1256";
        case 1257: return "windows-1257";
        case 1258: return "windows-1258";
        case 10000: return "macintosh";
        case 65001: return "UTF-8";
        default: return nullptr;
    }
}

// Plain ASCII ranges, whatever the locale: a byte of 0x80 or more, which may be a negative char,
// is no letter and so ends a control word.
bool EstLettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EstChiffre(char c) { return c >= '0' && c <= '9'; }
// The -1 is what stops the digit loop in Symbole, so it must stay distinct from the values 0 to
// 15.
int ValeurHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Characters that a text document would take as structure, or that have no
// place in shown text, become the replacement character or are dropped.
void AjouterSain(QString& cible, char16_t u) {
    if (u == u'\t') {
        cible.append(QChar(u));
    } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
        // The unassigned bytes that Cp1252VersUnicode passes through as C1 values, such as 0x81,
        // disappear here.
        return;
    } else if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0xFFFE || u == 0xFFFF) {
        // U+2029 would start a new block behind the back of Paragraphe. U+2028 is not in this list
        // because \line relies on it.
        cible.append(QChar(0xFFFD));
    } else {
        cible.append(QChar(u));
    }
}

// Reads one document per object: position, tables and state start fresh with the constructor. It
// keeps references to the bytes and the cursor, so both must outlive it.
class Analyseur {
public:
    Analyseur(const QByteArray& octets, QTextCursor& curseur) : in_(octets), curseur_(curseur) {}

    void Executer() {
        // The edit block makes the whole load a single undo step. The loop below has no return, so
        // the matching endEditBlock is reached.
        curseur_.beginEditBlock();
        const qsizetype n = in_.size();
        while (pos_ < n && !fini_) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                // Pending bytes belong to the state before the brace, so they are decoded before
                // the group can change format or destination. The closing brace needs the same
                // order.
                ViderOctets();
                OuvrirGroupe();
            } else if (c == '}') {
                ++pos_;
                ViderOctets();
                FermerGroupe();
            } else if (c == '\\') {
                ++pos_;
                LireControle();
            } else if (c == '\r' || c == '\n') {
                // A bare line end only wraps the file. It leaves octets_ alone, so a two-byte
                // character split over two lines still decodes as one.
                ++pos_;
            } else {
                ++pos_;
                Caractere(static_cast<unsigned char>(c));
            }
        }
        // Input that stops before the document's closing brace still has buffered text and an
        // unformatted last paragraph. After a normal end, FermerGroupe has already done this.
        if (!fini_) {
            Terminer();
        }
        curseur_.endEditBlock();
    }

private:
    // ---- groups

    void OuvrirGroupe() {
        sauter_ = 0;
        etoile_ = false;
        // Skipped groups are counted, not pushed, so that their closing braces match. With 1000
        // states stacked, the next two '{' bring the counter to 2, and two '}' bring it back to 0
        // with pile_ untouched.
        if (profondeurIgnoree_ > 0 || pile_.size() >= static_cast<size_t>(LecteurRtf::ProfondeurMax)) {
            ++profondeurIgnoree_;
            return;
        }
        pile_.push_back(etat_);
    }

    void FermerGroupe() {
        sauter_ = 0;
        etoile_ = false;
        if (profondeurIgnoree_ > 0) {
            --profondeurIgnoree_;
            return;
        }
        // A last table entry may lack its ';'. It is filed before the state is restored, while the
        // destination still tells which table is closing.
        if (etat_.destination == Destination::Polices) {
            RangerPolice();
        } else if (etat_.destination == Destination::Couleurs) {
            RangerCouleurSiDefinie();
        }
        // EstRtf guarantees that the input starts with '{', so the bottom entry is the one pushed
        // by the document's own group. It is not restored: Terminer needs the paragraph format
        // still in etat_.
        if (pile_.size() <= 1) {
            // The document's own group ends: what follows is not part of it.
            Terminer();
            fini_ = true;
            return;
        }
        etat_ = std::move(pile_.back());
        pile_.pop_back();
    }

    bool Ignore() const { return profondeurIgnoree_ > 0 || etat_.destination == Destination::Ignoree; }

    // ---- control words and symbols

    void LireControle() {
        const qsizetype n = in_.size();
        if (pos_ >= n) return;
        const char c = in_[pos_];
        if (!EstLettre(c)) {
            ++pos_;
            Symbole(c);
            return;
        }
        const qsizetype debut = pos_;
        while (pos_ < n && EstLettre(in_[pos_])) ++pos_;
        const std::string_view nom(in_.constData() + debut, static_cast<size_t>(pos_ - debut));
        bool aParametre = false;
        long long valeur = 0;
        bool negatif = false;
        // The '-' belongs to the word only when a digit follows: \fi-360 gives fi and -360, while
        // in \b-x the hyphen remains as text.
        if (pos_ + 1 < n && in_[pos_] == '-' && EstChiffre(in_[pos_ + 1])) {
            negatif = true;
            ++pos_;
        }
        while (pos_ < n && EstChiffre(in_[pos_])) {
            aParametre = true;
            // Saturates at INT_MAX at each digit, so the product stays far inside long long
            // however many digits follow, and the negated value still fits an int.
            valeur = std::min<long long>(valeur * 10 + (in_[pos_] - '0'), INT_MAX);
            ++pos_;
        }
        // One space ends the word and is not text; a second one is shown.
        if (pos_ < n && in_[pos_] == ' ') ++pos_;
        const int parametre = static_cast<int>(negatif ? -valeur : valeur);
        MotDeControle(nom, aParametre, parametre);
    }

    void Symbole(char c) {
        if (c == '\'') {
            int valeur = 0;
            int chiffres = 0;
            while (chiffres < 2 && pos_ < in_.size() && ValeurHexa(in_[pos_]) >= 0) {
                valeur = valeur * 16 + ValeurHexa(in_[pos_]);
                ++pos_;
                ++chiffres;
            }
            if (chiffres == 0) return;
            // A \'hh counts as one character to skip, whatever its number of digits.
            if (sauter_ > 0) {
                --sauter_;
                return;
            }
            // Kept as a byte because a character may need two: in code page 932, \'82\'a0 is the
            // single character U+3042. This is why the \' branch returns before the ViderOctets
            // below.
            if (!Ignore()) octets_.append(static_cast<char>(valeur));
            return;
        }
        ViderOctets();
        if (c == '*') {
            etoile_ = true;
            return;
        }
        if (sauter_ > 0) {
            --sauter_;
            return;
        }
        switch (c) {
            case '\\': case '{': case '}': Texte(static_cast<char16_t>(c)); break;
            case '~': Texte(0x00A0); break;
            case '-': Texte(0x00AD); break;
            case '_': Texte(0x2011); break;
            // A backslash at a line end means \par. With CR LF only the CR is taken here; the main
            // loop then drops the LF, so one paragraph results.
            case '\r': case '\n': Paragraphe(); break;
            default: break;
        }
    }

    void MotDeControle(std::string_view nom, bool aParametre, int p) {
        ViderOctets();
        // The star is used up by the first word after it, even when that word is then dropped or
        // unknown.
        const bool etoile = etoile_;
        etoile_ = false;
        const auto& dictionnaire = Dictionnaire();
        const auto trouve = dictionnaire.find(nom);
        if (sauter_ > 0) {
            // The characters standing for the last \u are dropped, control words included.
            --sauter_;
            return;
        }
        if (trouve == dictionnaire.end()) {
            // An unknown word alone is passed over and the text of its group is still shown; after
            // \* the whole rest of the group is ignored.
            if (etoile) etat_.destination = Destination::Ignoree;
            return;
        }
        const Mot mot = trouve->second.mot;
        if (mot == Mot::Bin) {
            // Binary data is never text: skip it whatever the destination.
            const qsizetype reste = in_.size() - pos_;
            pos_ += std::clamp<qsizetype>(aParametre ? p : 0, 0, reste);
            return;
        }
        // Tested before any destination change, so a \fldrslt or \fonttbl nested in an ignored
        // group cannot bring its text back.
        if (Ignore()) return;
        if (etoile && mot != Mot::Resultat && mot != Mot::Texte) {
            etat_.destination = Destination::Ignoree;
            return;
        }
        // A switch without a number means on: \b gives 1 and \b0 gives 0.
        const int sinon1 = aParametre ? p : 1;
        switch (mot) {
            case Mot::Rtf: break;
            case Mot::Ansi: codePage_ = 1252; break;
            case Mot::AnsiCp: if (aParametre) codePage_ = p; break;
            case Mot::Mac: codePage_ = 10000; break;
            case Mot::Pc: codePage_ = 437; break;
            case Mot::Pca: codePage_ = 850; break;
            case Mot::Deff:
                if (aParametre) {
                    // Kept twice: policeDefaut_ for later \plain words, and the current state for
                    // text that comes before any \f.
                    policeDefaut_ = p;
                    etat_.c.police = p;
                }
                break;
            case Mot::FontTbl: etat_.destination = Destination::Polices; break;
            case Mot::ColorTbl: etat_.destination = Destination::Couleurs; break;
            case Mot::Rouge: rouge_ = std::clamp(sinon1, 0, 255); couleurDefinie_ = true; break;
            case Mot::Vert: vert_ = std::clamp(sinon1, 0, 255); couleurDefinie_ = true; break;
            case Mot::Bleu: bleu_ = std::clamp(sinon1, 0, 255); couleurDefinie_ = true; break;
            case Mot::Ignorer: etat_.destination = Destination::Ignoree; break;
            case Mot::Resultat: case Mot::Texte: etat_.destination = Destination::Texte; break;
            case Mot::Par: Paragraphe(); break;
            case Mot::Pard: etat_.p = EtatParagraphe{}; break;
            case Mot::Plain: {
                EtatCaractere neuf;
                neuf.police = policeDefaut_;
                etat_.c = neuf;
                break;
            }
            case Mot::Ligne: Texte(0x2028); break;
            case Mot::Tab: case Mot::Cellule: Texte(u'\t'); break;
            case Mot::Rangee: Paragraphe(); break;
            case Mot::Gras: etat_.c.gras = sinon1 != 0; break;
            case Mot::Italique: etat_.c.italique = sinon1 != 0; break;
            case Mot::Souligne: etat_.c.souligne = sinon1 != 0; break;
            case Mot::SouligneAucun: etat_.c.souligne = false; break;
            case Mot::Barre: etat_.c.barre = sinon1 != 0; break;
            case Mot::Cache: etat_.c.cache = sinon1 != 0; break;
            case Mot::Police:
                if (aParametre) {
                    if (etat_.destination == Destination::Polices) {
                        // In the font table \f starts a new entry, so the name gathered so far is
                        // filed under the old number before that number changes.
                        RangerPolice();
                        policeEnCours_ = p;
                    } else {
                        etat_.c.police = p;
                    }
                }
                break;
            // In half-points: \fs21 is 10.5 points, and \fs alone goes back to 12 points.
            case Mot::Taille: etat_.c.demiPoints = aParametre ? std::clamp(p, 2, 3276) : 24; break;
            case Mot::Couleur: etat_.c.couleur = std::max(0, aParametre ? p : 0); break;
            case Mot::Fond: etat_.c.fond = std::max(0, aParametre ? p : 0); break;
            case Mot::Ql: etat_.p.alignement = Qt::AlignLeft; break;
            case Mot::Qc: etat_.p.alignement = Qt::AlignHCenter; break;
            case Mot::Qr: etat_.p.alignement = Qt::AlignRight; break;
            case Mot::Qj: etat_.p.alignement = Qt::AlignJustify; break;
            case Mot::Li: etat_.p.gauche = std::clamp(aParametre ? p : 0, -TwipsMax, TwipsMax); break;
            case Mot::Ri: etat_.p.droite = std::clamp(aParametre ? p : 0, -TwipsMax, TwipsMax); break;
            case Mot::Fi: etat_.p.premiere = std::clamp(aParametre ? p : 0, -TwipsMax, TwipsMax); break;
            case Mot::Sb: etat_.p.avant = std::clamp(aParametre ? p : 0, 0, TwipsMax); break;
            case Mot::Sa: etat_.p.apres = std::clamp(aParametre ? p : 0, 0, TwipsMax); break;
            case Mot::Tx:
                if (aParametre && etat_.p.tabulations.size() < static_cast<size_t>(TabulationsMax)) {
                    etat_.p.tabulations.push_back(std::clamp(p, 0, TwipsMax));
                }
                break;
            case Mot::Unicode:
                if (aParametre) {
                    int code = p < 0 ? p + 65536 : p;
                    Texte(static_cast<char16_t>(code & 0xFFFF));
                    sauter_ = etat_.octetsParUnicode;
                }
                break;
            case Mot::Uc: etat_.octetsParUnicode = std::clamp(aParametre ? p : 1, 0, 255); break;
            case Mot::Caractere: Texte(trouve->second.caractere); break;
            case Mot::Bin: break;
        }
    }

    // ---- text

    void Caractere(unsigned char octet) {
        if (sauter_ > 0) {
            --sauter_;
            return;
        }
        if (Ignore()) return;
        if (octet >= 0x80) {
            octets_.append(static_cast<char>(octet));
            return;
        }
        // Bytes read earlier must enter the text before this ASCII character, or the order would
        // change.
        ViderOctets();
        if (octet == '\t') {
            Texte(u'\t');
        } else if (octet >= 0x20) {
            Texte(octet);
        }
    }

    // Decodes the bytes of \'hh and 8-bit text in the document's code page.
    void ViderOctets() {
        if (octets_.isEmpty()) return;
        const QByteArray octets = std::move(octets_);
        octets_.clear();
        const char* nom = codePage_ == 1252 ? nullptr : NomCodePage(codePage_);
        // The decoder is kept from one call to the next and rebuilt only when the page changes.
        // decodeurPage_ starts at 0, which NomCodePage does not list, so the first use builds one.
        if (nom != nullptr && decodeurPage_ != codePage_) {
            decodeur_.emplace(nom);
            decodeurPage_ = codePage_;
        }
        // When Qt has no codec for the page, isValid is false and the bytes are read as
        // Windows-1252 instead of being lost.
        if (nom != nullptr && decodeur_ && decodeur_->isValid()) {
            const QString texte = decodeur_->decode(octets);
            for (QChar u : texte) Texte(u.unicode());
            return;
        }
        for (char o : octets) Texte(Cp1252VersUnicode(static_cast<unsigned char>(o)));
    }

    void Texte(char16_t u) {
        // Repeated here because Symbole calls this method without testing the destination.
        if (Ignore()) return;
        if (etat_.destination == Destination::Polices) {
            if (u == u';') {
                RangerPolice();
            } else {
                nomPolice_.append(QChar(u));
            }
            return;
        }
        if (etat_.destination == Destination::Couleurs) {
            if (u == u';') {
                // An entry without any component stays an invalid QColor but still takes an index.
                // In ";\red255;" entry 0 is thus the automatic colour and entry 1 is red.
                couleurs_.push_back(couleurDefinie_ ? QColor(rouge_, vert_, bleu_) : QColor());
                rouge_ = vert_ = bleu_ = 0;
                couleurDefinie_ = false;
            }
            return;
        }
        if (etat_.c.cache) return;
        // texte_ holds characters of a single format. Comparing here, not at each control word or
        // brace, lets text that returns to the same format stay in one run.
        if (!texte_.isEmpty() && !(etatTexte_ == etat_.c)) ViderTexte();
        if (texte_.isEmpty()) etatTexte_ = etat_.c;
        AjouterSain(texte_, u);
    }

    void Paragraphe() {
        if (Ignore() || etat_.destination != Destination::Texte) return;
        ViderTexte();
        // The order matters: the format goes to the paragraph being closed, then the new block is
        // opened. In "\qc A\par\pard B" A is centred, and B gets its left alignment from the next
        // Paragraphe or Terminer.
        curseur_.setBlockFormat(FormatParagraphe(etat_.p));
        curseur_.insertBlock();
    }

    void Terminer() {
        // Bytes first, since decoding them adds to texte_. No block is inserted here, so the last
        // paragraph needs no \par.
        ViderOctets();
        ViderTexte();
        curseur_.setBlockFormat(FormatParagraphe(etat_.p));
    }

    void ViderTexte() {
        if (texte_.isEmpty()) return;
        // A surrogate without its partner would make invalid text.
        for (qsizetype i = 0; i < texte_.size(); ++i) {
            const QChar u = texte_[i];
            // A valid pair is stepped over as a whole. Halves that ended up in two runs because
            // the format changed between them are each replaced.
            if (u.isHighSurrogate() && i + 1 < texte_.size() && texte_[i + 1].isLowSurrogate()) {
                ++i;
            } else if (u.isSurrogate()) {
                texte_[i] = QChar(0xFFFD);
            }
        }
        curseur_.insertText(texte_, FormatCaractere(etatTexte_));
        texte_.clear();
    }

    QTextCharFormat FormatCaractere(const EtatCaractere& e) const {
        QTextCharFormat f;
        f.setFontWeight(e.gras ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e.italique);
        f.setFontUnderline(e.souligne);
        f.setFontStrikeOut(e.barre);
        f.setFontPointSize(e.demiPoints / 2.0);
        // The number is resolved when the run is written. A font missing from the table sets no
        // family, so the document's own font applies.
        if (const auto police = polices_.find(e.police); police != polices_.end() && !police->second.isEmpty()) {
            f.setFontFamilies(QStringList{police->second});
        }
        // Index 0, an index beyond the table and an entry without components all leave the colour
        // unset.
        if (e.couleur > 0 && static_cast<size_t>(e.couleur) < couleurs_.size() && couleurs_[e.couleur].isValid()) {
            f.setForeground(couleurs_[e.couleur]);
        }
        if (e.fond > 0 && static_cast<size_t>(e.fond) < couleurs_.size() && couleurs_[e.fond].isValid()) {
            f.setBackground(couleurs_[e.fond]);
        }
        return f;
    }

    static QTextBlockFormat FormatParagraphe(const EtatParagraphe& p) {
        // Twips at 96 pixels per inch; the layout scales pixels to its device.
        constexpr double pixelsParTwip = 96.0 / 1440.0;
        QTextBlockFormat f;
        f.setAlignment(p.alignement);
        f.setLeftMargin(p.gauche * pixelsParTwip);
        f.setRightMargin(p.droite * pixelsParTwip);
        f.setTextIndent(p.premiere * pixelsParTwip);
        f.setTopMargin(p.avant * pixelsParTwip);
        f.setBottomMargin(p.apres * pixelsParTwip);
        if (!p.tabulations.empty()) {
            // Tab stops count from the page's margin, the layout's from where
            // the paragraph's first line starts.
            const int debut = p.gauche + p.premiere;
            QList<QTextOption::Tab> tabs;
            for (int t : p.tabulations) {
                // With \li720 and \fi-360 the first line starts at 360 twips, so a stop at 720
                // becomes (720 - 360) / 15 = 24 pixels. Stops at or before the start are dropped.
                if (t > debut) tabs.append(QTextOption::Tab((t - debut) * pixelsParTwip, QTextOption::LeftTab));
            }
            f.setTabPositions(tabs);
        }
        return f;
    }

    // Called at ';', at the next \f and at the closing brace. The first call files the name and
    // empties the buffer; the others then find nothing and leave the entry as it is.
    void RangerPolice() {
        const QString nom = nomPolice_.trimmed();
        nomPolice_.clear();
        if (!nom.isEmpty()) polices_[policeEnCours_] = nom;
    }

    // Without the test, the closing brace after a final ';' would add an entry that the document
    // does not have.
    void RangerCouleurSiDefinie() {
        if (couleurDefinie_) couleurs_.push_back(QColor(rouge_, vert_, bleu_));
        rouge_ = vert_ = bleu_ = 0;
        couleurDefinie_ = false;
    }

    const QByteArray& in_;
    QTextCursor& curseur_;
    qsizetype pos_ = 0;
    bool fini_ = false;

    std::vector<Etat> pile_;
    Etat etat_;
    int profondeurIgnoree_ = 0;
    int sauter_ = 0;
    bool etoile_ = false;

    int codePage_ = 1252;
    int decodeurPage_ = 0;
    std::optional<QStringDecoder> decodeur_;
    QByteArray octets_;

    QString texte_;
    // The format of the characters in texte_, which may differ from etat_.c until the next
    // character arrives. It means nothing while texte_ is empty.
    EtatCaractere etatTexte_;

    int policeDefaut_ = 0;
    int policeEnCours_ = 0;
    QString nomPolice_;
    std::unordered_map<int, QString> polices_;

    std::vector<QColor> couleurs_;
    int rouge_ = 0, vert_ = 0, bleu_ = 0;
    bool couleurDefinie_ = false;
};

}  // namespace

bool LecteurRtf::EstRtf(const QByteArray& octets) {
    // The match is at the very first byte: a leading space or byte order mark makes the answer
    // false.
    return octets.startsWith("{\\rtf");
}

bool LecteurRtf::Lire(const QByteArray& octets, QTextCursor& curseur) {
    if (!EstRtf(octets)) return false;
    Analyseur(octets, curseur).Executer();
    return true;
}
