#pragma once

// What an engine's check or run answers: its value, or the Portuguese
// message that refuses it (shown to the user as it is) with, when the
// request names it, the field the user is to correct.

#include <QString>

#include <utility>
#include <variant>

namespace qorva {

template <class T>
class Recusavel {
public:
    Recusavel(T valor) : v_(std::in_place_index<0>, std::move(valor)) {}
    static Recusavel recusa(QString mensagem, int campo = -1)
    {
        Recusavel r(std::in_place_index<1>, std::move(mensagem));
        r.campo_ = campo;
        return r;
    }

    bool aceito() const { return v_.index() == 0; }
    // Only when accepted.
    const T &valor() const & { return std::get<0>(v_); }
    T &&valor() && { return std::get<0>(std::move(v_)); }
    // Only when refused.
    const QString &mensagem() const { return std::get<1>(v_); }
    // Only when refused: the request's field the message is about, as its
    // engine numbers them; -1 when it names none.
    int campo() const { return campo_; }

private:
    template <std::size_t I, class A>
    Recusavel(std::in_place_index_t<I> i, A &&a) : v_(i, std::forward<A>(a))
    {
    }
    std::variant<T, QString> v_;
    int campo_ = -1;
};

} // namespace qorva
