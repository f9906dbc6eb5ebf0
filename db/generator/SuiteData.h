#pragma once

// Fixed reference data of the generated municipality: entities, budget
// structure, expense items, resources, revenue chart and accounting chart.
// Texts are UTF-8 literals; QString::fromUtf8 turns them into text.

#include <cstdint>
#include <vector>

namespace qorva::datagen::ref {

struct Entity {
    int code;
    const char *name;
    const char *cgc;
    int tipo;           // 1 executive, 2 legislative, 8 pension fund
    const char *unit;   // budget unit (organ and unit) tied to the entity
};

struct Organ {
    int poder;
    const char *orgao;
    const char *unidade;
    const char *name;     // organ
    const char *unitName; // unit
    const char *codtce;   // the court's unit identifier
    int entity;
};

struct Named {
    const char *code;
    const char *name;
};

struct Resource {
    const char *fon;
    const char *name;
    const char *vingrupo;
    const char *vincodigo;
};

// An expense element "C.G.MM.EE" with its unfoldings ("00" alone when it has
// none), the journal account its liquidation debits and the range of a
// typical commitment in cents.
struct Element {
    const char *code;
    const char *name;
    std::vector<Named> unfoldings;
    const char *account;
    std::int64_t lo;
    std::int64_t hi;
};

// One government action of an entity: where it sits in the budget and which
// elements and resources its budget lines combine.
struct Action {
    int entity;
    int poder;
    const char *orgao;
    const char *unidade;
    const char *funcao;
    const char *subfuncao;
    const char *programa;
    const char *projativ;
    std::vector<const char *> elements;
    std::vector<const char *> resources;
};

struct Revenue {
    int entity;
    const char *code; // 23 characters
    const char *name;
    const char *resource;
    const char *unit;    // budget unit the revenue belongs to
    const char *account; // journal account credited by a receipt
    std::int64_t annualLo;
    std::int64_t annualHi;
};

// A deduction of a revenue: its own code (starting 91, 95 ...), what share
// of each receipt it takes (percent; 0 = occasional refunds only).
struct Deduction {
    const char *reduced;
    const char *code;
    const char *name;
    int percent;
};

struct ExtraRecord {
    int entity;
    const char *name;
    const char *account;
    bool asset; // deposits made (1138) rather than amounts withheld (2188)
};

struct Account {
    const char *code; // 13 digits
    const char *title;
};

const std::vector<Entity> &entities();
const std::vector<Organ> &organs();
const std::vector<Named> &functions();
const std::vector<Named> &subfunctions(); // "FF.SSS": function and subfunction
const std::vector<Named> &programmes();
const std::vector<Named> &projects();
const std::vector<Resource> &resources();
const std::vector<Element> &elements();
const std::vector<Named> &itemGroups(); // synthetic expense items
const std::vector<Action> &actions();
const std::vector<Revenue> &revenues();
const std::vector<Deduction> &deductions();
const std::vector<Named> &revenueGroups(); // synthetic revenue entries by prefix
// The revenue chart of the fiscal years 2018 to 2021.
const std::vector<Revenue> &revenues2018();
const std::vector<Deduction> &deductions2018();
const std::vector<Named> &revenueGroups2018();
const std::vector<ExtraRecord> &extraRecords();
const std::vector<Account> &accounts();      // analytic accounts
const std::vector<Account> &accountGroups(); // titles of synthetic accounts
const std::vector<const char *> &firstNames();
const std::vector<const char *> &surnames();
const std::vector<const char *> &streets();

} // namespace qorva::datagen::ref
