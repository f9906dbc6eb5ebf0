// The PAD export's own tables: the module's code tables and the supplementary
// register.

#include "YearBuilder.h"

namespace qorva::datagen::detail {

// The module's own code tables of the main entity, as loaded from the
// previous December's PAD files: last year's organs, units, functions,
// subfunctions, programmes, projects and expense items (a random part of
// each), plus an organ and a project that the suite no longer has.
void YearBuilder::moduleCodeTables()
{
    Prng r = rng_.fork(61);
    const int ano = year_ - 1;
    const QString tipo = QStringLiteral("E");
    const int empresa = 1;
    auto some = [&r]() { return r.below(4) != 0; }; // about three in four
    auto digits = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\D"))); };
    QString cnpj;
    for (const auto &e : ref::entities())
        if (e.code == empresa)
            cnpj = digits(u(e.cgc));
    std::set<QString> organs;
    for (const auto &o : ref::organs()) {
        if (o.entity != empresa)
            continue;
        const QString orgao = u(o.orgao).right(2);
        if (organs.insert(orgao).second)
            add("QORVA_ORGAO", "ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP",
                {num(ano), text(orgao), text(u(o.name)), text(tipo), num(empresa)});
        if (some())
            add("QORVA_UNIORCAM",
                "UNIANO, UNICOD, UNICODORC, UNINOME, UNIINDENT, UNICNPJ, UNITIPO, UNICODENTGRP",
                {num(ano), text(orgao), text(u(o.unidade)), text(u(o.unitName)), text(u(o.codtce)), text(cnpj),
                 text(tipo), num(empresa)});
    }
    add("QORVA_ORGAO", "ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP",
        {num(ano), text(QStringLiteral("99")), text(u("SECRETARIA EXTRAORDINÁRIA DE OBRAS (EXTINTA)")), text(tipo),
         num(empresa)});
    for (const auto &f : ref::functions())
        if (some())
            add("QORVA_FUNCAO", "FUNCANO, FUNCCOD, FUNCNOME, FUNCTIPO, FUNCCODENTGRP",
                {num(ano), text(u(f.code)), text(u(f.name)), text(tipo), num(empresa)});
    for (const auto &sf : ref::subfunctions())
        if (some())
            add("QORVA_SUBFUNCAO", "SUBFUNCANO, SUBFUNCCOD, SUBFUNCNOME, SUBFUNCTIPO, SUBFUNCENTGRP",
                {num(ano), text(u(sf.code).mid(3)), text(u(sf.name)), text(tipo), num(empresa)});
    for (const auto &p : ref::programmes())
        if (some())
            add("QORVA_PROGRAMA", "PROGANO, PROGCOD, PROGNOME, PROGTIPO, PROGCODENTGRP",
                {num(ano), text(u(p.code)), text(u(p.name)), text(tipo), num(empresa)});
    for (const auto &p : ref::projects())
        if (some())
            add("QORVA_PROJATIV", "PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, PROJCODENTGRP",
                {num(ano), text(QStringLiteral("0") + u(p.code)), text(u(p.name)),
                 text(u(p.code) == QLatin1String("0002") ? QStringLiteral("01") : QStringLiteral("02")),
                 text(tipo), num(empresa)});
    add("QORVA_PROJATIV", "PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, PROJCODENTGRP",
        {num(ano), text(QStringLiteral("01999")), text(u("REFORMA DO ANTIGO MERCADO PÚBLICO")),
         text(QStringLiteral("02")), text(tipo), num(empresa)});
    for (const auto &e : ref::elements()) {
        if (!some())
            continue;
        // "0" and the fourteen digits of the item at its own breakdown.
        const QString code = QStringLiteral("0") + digits(u(e.code)) + QStringLiteral("00000000");
        add("QORVA_RUBRICA", "RUBRANO, RUBRCOD, RUBRNOME, RUBRTPNIVEL, RUBRNUMNIVEL, RUBRTIPO, RUBRCODENTGRP",
            {num(ano), text(code.left(15)), text(u(e.name).left(110)), text(QStringLiteral("S")),
             text(QStringLiteral("05")), text(tipo), num(empresa)});
    }
}

// The supplementary register: per entity the persons responsible, the
// accountant and the mayor of the fixed suppliers, the others drawn from
// the register; the main entity has a long observation. Written last so
// that the data drawn before stays as it was.
void YearBuilder::supplementaryRegister()
{
    Prng r = rng_.fork(41);
    auto any = [&r](const std::vector<int> &v) {
        return num(v[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(v.size())))]);
    };
    const int mayor = accountant_ + 1;
    int seq = 0;
    for (const auto &e : ref::entities()) {
        const bool main = e.code == 1;
        add("QORVA_CADASTRO",
            "SEQUENCIA, EMPRESA, CODIF_RESPENTE, CODIF_RESPENTE_EPOCA, CODIF_EMPRESA_PREST, CODIF_RESPEMP_PREST, "
            "CODIF_RESPGERADADOS, CODIF_CONTABILISTA, CODIF_CONTRINT, CRC_CONTABILISTA, OBS, OBS30",
            {num(++seq), num(e.code), main ? num(mayor) : any(persons_), main ? num(mayor) : any(persons_),
             any(companies_), any(persons_), any(persons_), num(accountant_), any(persons_),
             text(QString::fromLatin1(kAccountantCrc)),
             main ? text(u("Os dados referem-se à execução orçamentária e financeira do município, "
                           "consolidados a partir dos registros contábeis do exercício."))
                  : kNull,
             text(main ? u("DADOS DO EXERCÍCIO") : u("SEM OBSERVAÇÕES"))});
    }
}

} // namespace qorva::datagen::detail
