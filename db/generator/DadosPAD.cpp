// The PAD export's own tables: the module's code tables and the supplementary
// register.

#include "ConstrutorAno.h"

namespace qorva::datagen::detail {

// The module's own code tables of the main entity, as loaded from the
// previous December's PAD files: last year's organs, units, functions,
// subfunctions, programmes, projects and expense items (a random part of
// each), plus an organ and a project that the suite no longer has.
void ConstrutorAno::tabelasCodigosModulo()
{
    Sorteador r = sorteador_.deriva(61);
    const int ano = ano_ - 1;
    const QString tipo = QStringLiteral("E");
    const int empresa = 1;
    auto algum = [&r]() { return r.abaixoDe(4) != 0; }; // about three in four
    auto digitos = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\D"))); };
    QString cnpj;
    for (const auto &e : ref::entidades())
        if (e.codigo == empresa)
            cnpj = digitos(u(e.cgc));
    std::set<QString> orgaos;
    for (const auto &o : ref::orgaos()) {
        if (o.entidade != empresa)
            continue;
        const QString orgao = u(o.orgao).right(2);
        if (orgaos.insert(orgao).second)
            insere("QORVA_ORGAO", "ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP",
                {comoInteiro(ano), comoTexto(orgao), comoTexto(u(o.nome)), comoTexto(tipo), comoInteiro(empresa)});
        if (algum())
            insere("QORVA_UNIORCAM",
                "UNIANO, UNICOD, UNICODORC, UNINOME, UNIINDENT, UNICNPJ, UNITIPO, UNICODENTGRP",
                {comoInteiro(ano), comoTexto(orgao), comoTexto(u(o.unidade)), comoTexto(u(o.nomeUnidade)), comoTexto(u(o.codtce)), comoTexto(cnpj),
                 comoTexto(tipo), comoInteiro(empresa)});
    }
    insere("QORVA_ORGAO", "ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP",
        {comoInteiro(ano), comoTexto(QStringLiteral("99")), comoTexto(u("SECRETARIA EXTRAORDINÁRIA DE OBRAS (EXTINTA)")), comoTexto(tipo),
         comoInteiro(empresa)});
    for (const auto &f : ref::funcoes())
        if (algum())
            insere("QORVA_FUNCAO", "FUNCANO, FUNCCOD, FUNCNOME, FUNCTIPO, FUNCCODENTGRP",
                {comoInteiro(ano), comoTexto(u(f.codigo)), comoTexto(u(f.nome)), comoTexto(tipo), comoInteiro(empresa)});
    for (const auto &sf : ref::subfuncoes())
        if (algum())
            insere("QORVA_SUBFUNCAO", "SUBFUNCANO, SUBFUNCCOD, SUBFUNCNOME, SUBFUNCTIPO, SUBFUNCENTGRP",
                {comoInteiro(ano), comoTexto(u(sf.codigo).mid(3)), comoTexto(u(sf.nome)), comoTexto(tipo), comoInteiro(empresa)});
    for (const auto &p : ref::programas())
        if (algum())
            insere("QORVA_PROGRAMA", "PROGANO, PROGCOD, PROGNOME, PROGTIPO, PROGCODENTGRP",
                {comoInteiro(ano), comoTexto(u(p.codigo)), comoTexto(u(p.nome)), comoTexto(tipo), comoInteiro(empresa)});
    for (const auto &p : ref::projetos())
        if (algum())
            insere("QORVA_PROJATIV", "PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, PROJCODENTGRP",
                {comoInteiro(ano), comoTexto(QStringLiteral("0") + u(p.codigo)), comoTexto(u(p.nome)),
                 comoTexto(u(p.codigo) == QLatin1String("0002") ? QStringLiteral("01") : QStringLiteral("02")),
                 comoTexto(tipo), comoInteiro(empresa)});
    insere("QORVA_PROJATIV", "PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, PROJCODENTGRP",
        {comoInteiro(ano), comoTexto(QStringLiteral("01999")), comoTexto(u("REFORMA DO ANTIGO MERCADO PÚBLICO")),
         comoTexto(QStringLiteral("02")), comoTexto(tipo), comoInteiro(empresa)});
    for (const auto &e : ref::elementos()) {
        if (!algum())
            continue;
        // "0" and the fourteen digits of the item at its own breakdown.
        const QString codigo = QStringLiteral("0") + digitos(u(e.codigo)) + QStringLiteral("00000000");
        insere("QORVA_RUBRICA", "RUBRANO, RUBRCOD, RUBRNOME, RUBRTPNIVEL, RUBRNUMNIVEL, RUBRTIPO, RUBRCODENTGRP",
            {comoInteiro(ano), comoTexto(codigo.left(15)), comoTexto(u(e.nome).left(110)), comoTexto(QStringLiteral("S")),
             comoTexto(QStringLiteral("05")), comoTexto(tipo), comoInteiro(empresa)});
    }
}

// The supplementary register: per entity the persons responsible, the
// accountant and the mayor of the fixed suppliers, the others drawn from
// the register; the main entity has a long observation. Written last so
// that the data drawn before stays as it was.
void ConstrutorAno::cadastroSuplementar()
{
    Sorteador r = sorteador_.deriva(41);
    auto any = [&r](const std::vector<int> &v) {
        return comoInteiro(v[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(v.size())))]);
    };
    const int prefeito = contador_ + 1;
    int seq = 0;
    for (const auto &e : ref::entidades()) {
        const bool main = e.codigo == 1;
        insere("QORVA_CADASTRO",
            "SEQUENCIA, EMPRESA, CODIF_RESPENTE, CODIF_RESPENTE_EPOCA, CODIF_EMPRESA_PREST, CODIF_RESPEMP_PREST, "
            "CODIF_RESPGERADADOS, CODIF_CONTABILISTA, CODIF_CONTRINT, CRC_CONTABILISTA, OBS, OBS30",
            {comoInteiro(++seq), comoInteiro(e.codigo), main ? comoInteiro(prefeito) : any(pessoas_), main ? comoInteiro(prefeito) : any(pessoas_),
             any(empresas_), any(pessoas_), any(pessoas_), comoInteiro(contador_), any(pessoas_),
             comoTexto(QString::fromLatin1(kCrcContador)),
             main ? comoTexto(u("Os dados referem-se à execução orçamentária e financeira do município, "
                           "consolidados a partir dos registros contábeis do exercício."))
                  : kNulo,
             comoTexto(main ? u("DADOS DO EXERCÍCIO") : u("SEM OBSERVAÇÕES"))});
    }
}

} // namespace qorva::datagen::detail
