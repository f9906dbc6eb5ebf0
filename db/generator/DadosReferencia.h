#pragma once

// Fixed reference data of the generated municipality: entities, budget
// structure, expense items, resources, revenue chart and accounting chart.
// Texts are UTF-8 literals; QString::fromUtf8 turns them into text.

#include <cstdint>
#include <vector>

namespace qorva::datagen::ref {

struct Entidade {
    int codigo;
    const char *nome;
    const char *cgc;
    int tipo;           // 1 executive, 2 legislative, 8 pension fund
    const char *unidade;   // budget unit (organ and unit) tied to the entity
};

struct Orgao {
    int poder;
    const char *orgao;
    const char *unidade;
    const char *nome;     // organ
    const char *nomeUnidade; // unit
    const char *codtce;   // the court's unit identifier
    int entidade;
};

struct Nomeado {
    const char *codigo;
    const char *nome;
};

struct Recurso {
    const char *fon;
    const char *nome;
    const char *vingrupo;
    const char *vincodigo;
};

// An expense element "C.G.MM.EE" with its unfoldings ("00" alone when it has
// none), the journal account its liquidation debits and the range of a
// typical commitment in cents.
struct Elemento {
    const char *codigo;
    const char *nome;
    std::vector<Nomeado> desdobramentos;
    const char *contaContabil;
    std::int64_t minimo;
    std::int64_t maximo;
};

// One government action of an entity: where it sits in the budget and which
// elements and resources its budget lines combine.
struct Acao {
    int entidade;
    int poder;
    const char *orgao;
    const char *unidade;
    const char *funcao;
    const char *subfuncao;
    const char *programa;
    const char *projativ;
    std::vector<const char *> elementos;
    std::vector<const char *> recursos;
};

struct Receita {
    int entidade;
    const char *codigo; // 23 characters
    const char *nome;
    const char *recurso;
    const char *unidade;    // budget unit the revenue belongs to
    const char *contaContabil; // journal account credited by a receipt
    std::int64_t anualMinimo;
    std::int64_t anualMaximo;
};

// A deduction of a revenue: its own code (starting 91, 95 ...), what share
// of each receipt it takes (percent; 0 = occasional refunds only).
struct Deducao {
    const char *reduzido;
    const char *codigo;
    const char *nome;
    int percentual;
};

struct RegistroExtra {
    int entidade;
    const char *nome;
    const char *contaContabil;
    bool ativo; // deposits made (1138) rather than amounts withheld (2188)
};

struct Conta {
    const char *codigo; // 13 digits
    const char *titulo;
};

const std::vector<Entidade> &entidades();
const std::vector<Orgao> &orgaos();
const std::vector<Nomeado> &funcoes();
const std::vector<Nomeado> &subfuncoes(); // "FF.SSS": function and subfunction
const std::vector<Nomeado> &programas();
const std::vector<Nomeado> &projetos();
const std::vector<Recurso> &recursos();
const std::vector<Elemento> &elementos();
const std::vector<Nomeado> &gruposItens(); // synthetic expense items
const std::vector<Acao> &acoes();
const std::vector<Receita> &receitas();
const std::vector<Deducao> &deducoes();
const std::vector<Nomeado> &gruposReceita(); // synthetic revenue entries by prefix
// The revenue chart of the fiscal years 2018 to 2021.
const std::vector<Receita> &receitas2018();
const std::vector<Deducao> &deducoes2018();
const std::vector<Nomeado> &gruposReceita2018();
const std::vector<RegistroExtra> &registrosExtra();
const std::vector<Conta> &contas();      // analytic accounts
const std::vector<Conta> &gruposContas(); // titles of synthetic accounts
const std::vector<const char *> &prenomes();
const std::vector<const char *> &sobrenomes();
const std::vector<const char *> &ruas();

} // namespace qorva::datagen::ref
