/*
 * Hands DefinirRepondeur a lambda that forwards requests to one journal shared by the whole
 * process, so recorded boxes and queued answers carry over between tests until Vider is called.
 */
#include "support/boites.h"

JournalBoites& JournalBoites::Instance() {
    static JournalBoites journal;
    return journal;
}

void JournalBoites::InstallerParDefaut() {
    DefinirRepondeur([](const DemandeBoite& d) { return Instance()(d); });
}

void JournalBoites::Vider() {
    boites_.clear();
    reponses_.clear();
    parDefaut_ = ReponseBoite::OK;
}

void JournalBoites::Repondre(ReponseBoite reponse) { reponses_.push_back(reponse); }

void JournalBoites::RepondreParDefaut(ReponseBoite reponse) { parDefaut_ = reponse; }

std::vector<QString> JournalBoites::Textes(TypeBoite type) const {
    std::vector<QString> textes;
    for (const auto& b : boites_) {
        if (b.type == type) textes.push_back(b.texte);
    }
    return textes;
}

// The request is recorded whichever answer is given. Each queued answer serves one request, first
// in first out.
ReponseBoite JournalBoites::operator()(const DemandeBoite& demande) {
    boites_.push_back(demande);
    if (reponses_.empty()) return parDefaut_;
    ReponseBoite r = reponses_.front();
    reponses_.pop_front();
    return r;
}
