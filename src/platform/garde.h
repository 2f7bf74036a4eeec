#pragma once

#include <exception>
#include <utility>

// Every handler that Qt calls (menu commands, buttons, mouse, paint and show
// handlers) runs through this guard: an error goes to the application's
// default error box, and nothing unwinds through a Qt frame.
void SignalerErreur(std::exception_ptr erreur) noexcept;

template <typename Gestionnaire>
void Garder(Gestionnaire&& gestionnaire) noexcept {
    try {
        std::forward<Gestionnaire>(gestionnaire)();
    } catch (...) {
        SignalerErreur(std::current_exception());
    }
}

// The guarded form of a handler, to connect to a signal.
template <typename Gestionnaire>
auto Garde(Gestionnaire gestionnaire) {
    return [g = std::move(gestionnaire)]() mutable { Garder(g); };
}
