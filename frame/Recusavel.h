#pragma once

// What an engine's check or run answers: its value, or the Portuguese
// message that refuses it (shown to the user as it is).

#include <QString>

#include <utility>
#include <variant>

namespace qorva {

template <class T>
class Recusavel {
public:
    Recusavel(T valor) : v_(std::in_place_index<0>, std::move(valor)) {}
    static Recusavel recusa(QString mensagem) { return Recusavel(std::in_place_index<1>, std::move(mensagem)); }

    bool aceito() const { return v_.index() == 0; }
    // Only when accepted.
    const T &valor() const & { return std::get<0>(v_); }
    T &&valor() && { return std::get<0>(std::move(v_)); }
    // Only when refused.
    const QString &mensagem() const { return std::get<1>(v_); }

private:
    template <std::size_t I, class A>
    Recusavel(std::in_place_index_t<I> i, A &&a) : v_(i, std::forward<A>(a))
    {
    }
    std::variant<T, QString> v_;
};

} // namespace qorva
