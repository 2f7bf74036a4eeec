#pragma once

#include <QString>

#include <deque>
#include <vector>

#include "platform/dialogs.h"

// Answers every box a test raises and keeps what was asked, so GUI tests never
// block on a modal box. Answers are taken from a queue; when it is empty the
// default answer is given.
class JournalBoites {
public:
    static JournalBoites& Instance();
    static void InstallerParDefaut();

    void Vider();  // forgets the boxes and the queued answers, default back to OK
    void Repondre(ReponseBoite reponse);           // next answer
    void RepondreParDefaut(ReponseBoite reponse);  // when the queue is empty
    const std::vector<DemandeBoite>& Boites() const { return boites_; }
    std::vector<QString> Textes(TypeBoite type) const;

    ReponseBoite operator()(const DemandeBoite& demande);

private:
    std::vector<DemandeBoite> boites_;
    std::deque<ReponseBoite> reponses_;
    ReponseBoite parDefaut_ = ReponseBoite::OK;
};
