#include "GruposLicitaCon.h"

#include <algorithm>
#include <string_view>

namespace qorva::licitacon {

void Grupo::definir(int i, std::initializer_list<int> colunas)
{
    const std::size_t d = std::size_t(i);
    nulos_[d] = true;
    decimais_[d] = Decimal();
    for (int c : colunas)
        if (!nulos_[std::size_t(c)]) {
            decimais_[d] = decimais_[std::size_t(c)];
            nulos_[d] = false;
            return;
        }
}

Agrupamento::Agrupamento(const FormaGrupos &forma, std::function<void(Grupo &)> entrega)
    : forma_(forma), entrega_(std::move(entrega))
{
    for (int c = 0; c < forma_.colunas; ++c)
        if (std::find(forma_.somas.begin(), forma_.somas.end(), c) == forma_.somas.end())
            agrupadas_.push_back(c);
}

void Agrupamento::le(const db::LinhaTipada &r)
{
    const std::size_t n = std::size_t(forma_.colunasConsulta);
    tipos_.resize(n, Tipo::Desconhecido);
    valores_.resize(n);
    for (int c = 0; c < forma_.colunasConsulta; ++c)
        valor(r, c, valores_[std::size_t(c)]);
    if (forma_.descartaRepetidas && valores_ == anterior_)
        return;
    const bool mesmoGrupo = !anterior_.empty() && iguais(agrupadas_);
    // Without a sum to order by, every group is a stretch of its own.
    const bool mesmoTrecho = forma_.ordemSoma < 0 ? mesmoGrupo : !anterior_.empty() && iguais(forma_.trecho);
    std::swap(valores_, anterior_);
    if (!mesmoTrecho)
        fechaTrecho();
    if (mesmoGrupo) {
        soma(trecho_.back(), r);
        return;
    }
    Grupo g;
    g.textos_.resize(n);
    g.nulos_.resize(n);
    g.decimais_.resize(n);
    g.inteiros_.resize(n);
    for (int c : agrupadas_)
        g.textos_[std::size_t(c)] = r.texto(c);
    for (int c = 0; c < forma_.colunas; ++c)
        g.nulos_[std::size_t(c)] = r.nulo(c);
    for (int c : forma_.decimais)
        g.decimais_[std::size_t(c)] = r.decimal(c);
    for (int c : forma_.inteiros)
        g.inteiros_[std::size_t(c)] = r.inteiro(c);
    // Every summed column starts null: the first value read starts its sum.
    for (int c : forma_.somas)
        g.nulos_[std::size_t(c)] = true;
    trecho_.push_back(std::move(g));
    soma(trecho_.back(), r);
}

// What a column holds, from its first value: its values are compared from
// the row's buffer, without a string made for each.
Agrupamento::Tipo Agrupamento::tipo(const db::LinhaTipada &r, int c)
{
    try {
        (void)r.bytes(c);
        return Tipo::Texto;
    } catch (const db::ErroBanco &) {
    }
    try {
        (void)r.decimal(c);
        return Tipo::Numero;
    } catch (const db::ErroBanco &) {
    }
    return Tipo::Data;
}

// A column's value as compared: empty when null; a text without its trailing
// blanks; an amount by its units (a column has one scale); a date by its day.
void Agrupamento::valor(const db::LinhaTipada &r, int c, std::string &v)
{
    v.clear();
    if (r.nulo(c))
        return;
    v.push_back('=');
    Tipo &t = tipos_[std::size_t(c)];
    if (t == Tipo::Desconhecido)
        t = tipo(r, c);
    switch (t) {
    case Tipo::Desconhecido:
    case Tipo::Texto: {
        std::string_view b = r.bytes(c);
        while (!b.empty() && b.back() == ' ')
            b.remove_suffix(1);
        v.append(b);
        break;
    }
    case Tipo::Numero: {
        const Decimal d = r.decimal(c);
        v.append(std::to_string(d.unidades())).push_back('e');
        v.append(std::to_string(d.casas()));
        break;
    }
    case Tipo::Data:
        v.append(std::to_string(r.data(c).toJulianDay()));
        break;
    }
}

bool Agrupamento::iguais(const std::vector<int> &colunas) const
{
    for (int c : colunas)
        if (valores_[std::size_t(c)] != anterior_[std::size_t(c)])
            return false;
    return true;
}

void Agrupamento::soma(Grupo &g, const db::LinhaTipada &r) const
{
    for (int c : forma_.somas) {
        if (r.nulo(c))
            continue;
        const std::size_t i = std::size_t(c);
        g.decimais_[i] = g.nulos_[i] ? r.decimal(c) : g.decimais_[i] + r.decimal(c);
        g.nulos_[i] = false;
    }
}

void Agrupamento::fechaTrecho()
{
    if (forma_.ordemSoma >= 0) {
        const std::size_t o = std::size_t(forma_.ordemSoma);
        // A null sum orders before any value.
        auto menor = [o](const Grupo &a, const Grupo &b) {
            if (a.nulos_[o] || b.nulos_[o])
                return a.nulos_[o] && !b.nulos_[o];
            return a.decimais_[o] < b.decimais_[o];
        };
        if (forma_.decrescente)
            std::stable_sort(trecho_.begin(), trecho_.end(),
                             [&](const Grupo &a, const Grupo &b) { return menor(b, a); });
        else
            std::stable_sort(trecho_.begin(), trecho_.end(), menor);
    }
    for (Grupo &g : trecho_)
        entrega_(g);
    trecho_.clear();
}

} // namespace qorva::licitacon
