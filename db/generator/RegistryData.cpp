// The municipality's registry: installation, entities, budget classification,
// suppliers, the chart of accounts and the bank accounts.

#include "YearBuilder.h"

namespace qorva::datagen::detail {

// Fills the base tables that the other generated data refers to, one add() call per row, mostly
// from the ref:: lists. The methods also leave lookups in the builder: suppliers() sets
// accountant_, persons_ and companies_ for supplementaryRegister(), chart() fills chartCodes_, and
// bankAccounts() fills details_, bank_ and bankAccount_, with bankFor() reading bank_. This fixes
// an order of calls: chart() before bankAccounts(), because contaComNiveis() adds only codes not
// yet in chartCodes_, and bankAccounts() before bankFor(). suppliers() and bankAccounts() each
// draw from their own fork of rng_.
void YearBuilder::installation()
{
    add("VERSAO", "NROSCRIPT", {num(13244)});
    // The CGC comes from the first reference entity, so that list must not be empty and its order
    // matters. MEXER carries the generated year as text.
    add("CADCLI",
        "CGC, CLNT1, CLNT2, CLNT3, CID, ENDERE, MEXER, EST, ESTADO, EMPRESA, CEP, CIDADE_IBGE, COD_MUNIC, "
        "HABITANTES, BLOQBANCO, BLOQNOME, BLOQMSG",
        {text(u(ref::entities()[0].cgc)), text(u("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL")),
         text(QStringLiteral("ESTADO ") + ufPreposicao(uf_) + ufNome(uf_)), text(u("SECRETARIA MUNICIPAL DA FAZENDA")),
         text(u("SÃO JOÃO DO SUL")), text(u("PRAÇA DA MATRIZ, 100 - CENTRO")), text(QString::number(year_)),
         text(ufSigla(uf_)), text(ufNome(uf_)), num(1),
         text(QStringLiteral("95990-000")), text(QStringLiteral("4318499")), num(431849), num(18452),
         text(QStringLiteral("N")), kNull, kNull});
    add("LOGO", "MOSTRA", {text(QStringLiteral("N"))});
    // Report flags and the reports' signature block.
    const auto [irrf, pacs, pacsReDesp] = bandeirasRO();
    add("PARAMSTN", "IRRF, PACS, PACS_RE_DESP, CONTR, BRASAO_STN, IMPORTADO, SEMESTRAL, PIB",
        {text(irrf), text(pacs), text(pacsReDesp), text(QStringLiteral("N")),
         text(QStringLiteral("S")), text(QStringLiteral("N")), text(QStringLiteral("N")), text(QStringLiteral("N"))});
    // Values line up with the column list by position. The third signatory's document column is
    // CPF13, unlike CPF1 and CPF2 before it.
    add("PARAMRELATORIO",
        "ID, ASSINAR577, NOME1, CARGO1, CPF1, ASSINA1, NOME2, CARGO2, CPF2, ASSINA2, NOME3, CARGO3, CPF13, ASSINA3, "
        "ASSINA4, ASSINA5",
        {num(1), text(QStringLiteral("N")), text(u("JOSÉ CARLOS PEREIRA")), text(u("PREFEITO MUNICIPAL")),
         text(QStringLiteral("123.456.789-09")), text(QStringLiteral("S")), text(u("MARIA HELENA SOUZA")),
         text(u("SECRETÁRIA MUNICIPAL DA FAZENDA")), text(QStringLiteral("987.654.321-00")), text(QStringLiteral("S")),
         text(u("ANTÔNIO LUÍS FERREIRA")), text(u("CONTADOR - CRC RS-054321/O")), text(QStringLiteral("111.444.777-35")),
         text(QStringLiteral("S")), text(QStringLiteral("N")), text(QStringLiteral("N"))});
    add("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
        {text(QStringLiteral("CONTAS")), text(QStringLiteral("RECEITA_DETALHE")), text(QStringLiteral("S")),
         text(u("Controla o saldo financeiro do desconto pelo detalhamento da ficha de receita"))});
    add("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
        {text(QStringLiteral("CONTAS")), text(QStringLiteral("CTA_PAG_DESCO")), text(QStringLiteral("S")),
         text(u("Conta de pagamento dos descontos"))});
    add("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
        {text(QStringLiteral("GERAL")), text(QStringLiteral("BLOCO_NOTAS")), text(QStringLiteral("notepad.exe")),
         kNull});
}

void YearBuilder::entities()
{
    for (const auto &e : ref::entities()) {
        // The ledger is posted up to the year's end, since the data covers
        // it; a closed year also has its journal locked.
        const db::Valor lancado = day(QDate(year_, 12, 31));
        // A year equal to or after currentYear_ counts as open and leaves TRAVADIARIO null, while
        // TRAVA holds 31 December in both cases.
        const db::Valor lock = year_ < currentYear_ ? day(QDate(year_, 12, 31)) : kNull;
        // CODAUDESP is set only for entities of tipo 8. The accountant's name and CRC are the same
        // constants that suppliers() writes to DESFOR, so the two tables agree.
        add("TABEMPRESA",
            "EMPRESA, NOME, CGC, TIPO, TRAVA, TRAVADIARIO, INCORPORADO, CODAUDESP, TIPO_TCE4, NOME_CONT, CRC_CONT",
            {num(e.code), text(u(e.name)), text(u(e.cgc)), num(e.tipo), lancado, lock, text(QStringLiteral("N")),
             e.tipo == 8 ? num(e.code) : kNull, text(u(e.unit)), text(u(kAccountantName)),
             text(QString::fromLatin1(kAccountantCrc))});
    }
    add("TABEMPGRUPO", "GRUPO, DESCRICAO", {num(1), text(u("CONSOLIDADO - MUNICÍPIO DE SÃO JOÃO DO SUL"))});
    add("TABEMPGRUPO", "GRUPO, DESCRICAO", {num(2), text(u("PODER EXECUTIVO - ADMINISTRAÇÃO DIRETA E INDIRETA"))});
    // Group 3 gets no TABEMPREL row below, so joining it to its entities yields nothing.
    add("TABEMPGRUPO", "GRUPO, DESCRICAO", {num(3), text(u("GRUPO SEM ENTIDADES"))});
    // The entity codes here and in the next loop are literals, not taken from ref::entities(); a
    // change of codes there must be carried into both lists. Group 2 leaves out entity 2.
    for (int e : {1, 2, 3})
        add("TABEMPREL", "GRUPO, EMPRESA", {num(1), num(e)});
    for (int e : {1, 3})
        add("TABEMPREL", "GRUPO, EMPRESA", {num(2), num(e)});
}

void YearBuilder::classification()
{
    // The organ list has one entry per unit, so an organ can recur. The set lets only its first
    // entry write TABORGAO, and that entry supplies the name and entity; each entry still writes
    // its own TABUNIDADE row.
    std::set<QString> organsDone;
    for (const auto &o : ref::organs()) {
        const QString key = QString::number(o.poder) + u(o.orgao);
        if (organsDone.insert(key).second)
            add("TABORGAO", "PODER, ORGAO, NOME, EMPRESA", {num(o.poder), text(u(o.orgao)), text(u(o.name)), num(o.entity)});
        add("TABUNIDADE", "CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE, EMPRESA",
            {text(codlo(o.poder, u(o.orgao), u(o.unidade))), num(o.poder), text(u(o.orgao)), text(u(o.unidade)),
             text(u(o.unitName)), text(u(o.codtce)), num(o.entity)});
    }
    for (const auto &f : ref::functions())
        add("TABFUNCAO", "FUNCAO, NOME", {text(u(f.code)), text(u(f.name))});
    // The reference code holds function and subfunction together: "12.361" gives SUBFUNCAO "361"
    // and FUNCAO "12", the separator at index 2 being skipped.
    for (const auto &s : ref::subfunctions())
        add("TABSUBFUNCAO", "SUBFUNCAO, NOME, FUNCAO", {text(u(s.code).mid(3)), text(u(s.name)), text(u(s.code).left(2))});
    for (const auto &p : ref::programmes())
        add("TABPROGRAMA", "PROGRAMA, NOME", {text(u(p.code)), text(u(p.name))});
    for (const auto &p : ref::projects())
        add("TABPROJATIV", "PROJATIV, NOME", {text(u(p.code)), text(u(p.name))});
    for (const auto &r : ref::resources()) {
        add("FONCODIGO", "FONCODIGO, FONCODIGODESC", {text(u(r.fon)), text(u(r.name))});
        // The fon written here is the one just added to FONCODIGO, which ties the two rows
        // together.
        add("VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME, DETALHAMENTO, FONCODIGO",
            {text(u(r.vingrupo)), text(u(r.vincodigo)), text(u(r.name)), kNull, text(u(r.fon))});
    }
    for (const auto &g : ref::itemGroups())
        add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
            catecRow(u(g.code), u(g.name), QStringLiteral("S")));
    for (const auto &e : ref::elements()) {
        const QString code = u(e.code);
        const bool unfolded = e.unfoldings.size() > 1 || u(e.unfoldings[0].code) != QLatin1String("00");
        add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
            catecRow(code + QStringLiteral(".00"), u(e.name), unfolded ? QStringLiteral("S") : QStringLiteral("A")));
        if (!unfolded)
            continue;
        for (const auto &d : e.unfoldings)
            add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                catecRow(code + QLatin1Char('.') + u(d.code), u(d.name), QStringLiteral("A")));
    }
    // CATECSUB is CATEC, a dot and SUBDESDOBRO joined. All three are literals, so they have to be
    // changed together.
    add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
        {text(QStringLiteral("3.3.90.30.07")), text(QStringLiteral("01.00.00")), text(u("GÊNEROS PARA MERENDA ESCOLAR")),
         text(QStringLiteral("3.3.90.30.07.01.00.00"))});
    add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
        {text(QStringLiteral("3.3.90.30.07")), text(QStringLiteral("02.00.00")), text(u("GÊNEROS PARA ALIMENTAÇÃO DE SERVIDORES")),
         text(QStringLiteral("3.3.90.30.07.02.00.00"))});
}

// Cuts the code at fixed positions, so it must have the dotted form: "3.3.90.30.07" becomes "3",
// "3", "90", "30" and "07". For a shorter code the parts past its end come out empty.
db::Valores YearBuilder::catecRow(const QString &catec, const QString &name, const QString &tipo)
{
    return {text(catec), text(name), text(tipo), text(QStringLiteral("S")), text(catec.mid(0, 1)),
            text(catec.mid(2, 1)), text(catec.mid(4, 2)), text(catec.mid(7, 2)), text(catec.mid(10, 2))};
}

// Only poder is padded, to two places; orgao and unidade are joined as they stand and must already
// have their full width.
QString YearBuilder::codlo(int poder, const QString &orgao, const QString &unidade)
{
    return pad(poder, 2) + orgao + unidade;
}

// Takes three draws from the caller's generator. The two surnames are drawn independently, so they
// can be equal.
QString YearBuilder::personName(Prng &r)
{
    return u(r.pick(ref::firstNames())) + QLatin1Char(' ') + u(r.pick(ref::surnames())) + QLatin1Char(' ') +
           u(r.pick(ref::surnames()));
}

// Numbers the suppliers 1 to n: six fixed ones, then random persons and companies. The accountant
// follows as n + 1 and the mayor as n + 2.
void YearBuilder::suppliers()
{
    // fork() itself takes one draw from rng_, so this stream depends on how many forks or draws
    // came before it. Calling the builder's methods in another order changes the data.
    Prng r = rng_.fork(1);
    static const char *fixed[] = {
        "COMPANHIA ESTADUAL DE DISTRIBUIÇÃO DE ENERGIA ELÉTRICA - CEEE", "COMPANHIA RIOGRANDENSE DE SANEAMENTO - CORSAN",
        "INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS", "BANCO DO BRASIL S.A.", "OI S.A. - EM RECUPERAÇÃO JUDICIAL",
        "FOLHA DE PAGAMENTO - SERVIDORES MUNICIPAIS",
    };
    static const char *companyForms[] = {
        "COMERCIAL %1 LTDA", "CONSTRUTORA %1 LTDA", "AUTO PEÇAS %1 LTDA", "FARMÁCIA %1 LTDA",
        "POSTO DE COMBUSTÍVEIS %1 LTDA", "%1 MATERIAIS DE CONSTRUÇÃO LTDA", "%1 & %2 LTDA", "TRANSPORTES %1 EIRELI",
        "%1 SERVIÇOS MÉDICOS LTDA", "PAPELARIA %1 ME",
    };
    // The floor of 8 leaves at least two random suppliers after the fixed six. A setting of 3
    // gives n = 8, accountant 9 and mayor 10.
    const int n = std::max(conf_.suppliers, 8);
    for (int i = 1; i <= n; ++i) {
        QString name;
        QString doc;
        QString tipo;
        // The 6 is the length of fixed and recurs in the companies_ test below; the array and both
        // tests must change together.
        if (i <= 6) {
            name = u(fixed[i - 1]);
            doc = makeCnpj(r);
            tipo = QStringLiteral("01");
        } else if (r.chance(35)) {
            name = personName(r);
            doc = makeCpf(r);
            tipo = QStringLiteral("02");
        } else {
            // The bound of 10 is the number of entries in companyForms and must follow it.
            name = u(companyForms[r.below(10)]);
            name.replace(QStringLiteral("%1"), u(r.pick(ref::surnames())));
            // The surname is drawn even when the form has no %2, so the number of draws does not
            // depend on the form chosen.
            name.replace(QStringLiteral("%2"), u(r.pick(ref::surnames())));
            doc = makeCnpj(r);
            tipo = QStringLiteral("01");
        }
        const bool local = r.chance(70);
        // The braced values are evaluated left to right and many of them draw, so adding or moving
        // one changes the values after it. INEST is drawn only for type "01"; a person gets null
        // and uses no draw there. With local false, in about 30% of cases, one of two other cities
        // is picked evenly.
        add("DESFOR", "CODIF, NOME, INSMF, INEST, INSCIM, CODTIP, ENDER, CEPCI, UF, CEP, TELEF, FAX, CARGO, CRCINSC",
            {num(i), text(name.left(80)), text(doc), tipo == QLatin1String("01") ? text(pad(r.below(10000000000LL), 10)) : kNull,
             text(pad(r.below(100000), 6)), text(tipo),
             text(u(r.pick(ref::streets())) + QStringLiteral(", ") + QString::number(r.range(10, 2500))),
             text(local ? u("SÃO JOÃO DO SUL") : u(r.chance(50) ? "PORTO ALEGRE" : "CAXIAS DO SUL")),
             text(QStringLiteral("RS")), text(QStringLiteral("95") + pad(r.below(1000), 3) + QStringLiteral("-000")),
             text(QStringLiteral("(54) 3") + pad(r.below(1000), 3) + QLatin1Char('-') + pad(r.below(10000), 4)), kNull,
             kNull, kNull});
        // The six fixed suppliers go into neither list, so supplementaryRegister() does not pick
        // them as a random company.
        if (tipo == QLatin1String("02"))
            persons_.push_back(i);
        else if (i > 6)
            companies_.push_back(i);
    }
    // The people the supplementary register names.
    const int accountant = accountant_ = n + 1;
    add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CARGO, CRCINSC",
        {num(accountant), text(u(kAccountantName)), text(makeCpf(r)), text(QStringLiteral("02")),
         text(QStringLiteral("RS")), text(u("CONTADORA")), text(QString::fromLatin1(kAccountantCrc))});
    // This code must stay accountant + 1, because supplementaryRegister() computes the mayor as
    // accountant_ + 1.
    add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CARGO",
        {num(accountant + 1), text(u("JOSÉ CARLOS MÜLLER")), text(makeCpf(r)), text(QStringLiteral("02")),
         text(QStringLiteral("RS")), text(QStringLiteral("PREFEITO MUNICIPAL"))});
    // supplementaryRegister() draws an index below the size of each list, and an empty one would
    // mean a modulo by zero. The last supplier then fills in, although it is of the other type.
    if (persons_.empty())
        persons_.push_back(n);
    if (companies_.empty())
        companies_.push_back(n);
}

// Works in three passes: collect the reference accounts, add the ancestors they lack, then write
// all of them in code order.
void YearBuilder::chart()
{
    std::map<QString, QString> titles; // code -> title, analytic and synthetic
    std::set<QString> analytic;
    for (const auto &a : ref::accounts()) {
        titles[u(a.code)] = u(a.title);
        analytic.insert(u(a.code));
    }
    std::map<QString, QString> groupTitles;
    for (const auto &g : ref::accountGroups())
        groupTitles[u(g.code)] = u(g.title);
    for (const auto &a : ref::accounts()) {
        const QString code = u(a.code);
        // The loop stops before the account's own level, so only true ancestors are added. One
        // already known keeps its title; otherwise it takes the group's title or, without one,
        // that of the first account that needed it.
        for (int k = 1; k < accountLevel(code); ++k) {
            const QString anc = accountAncestor(code, k);
            if (titles.count(anc))
                continue;
            auto g = groupTitles.find(anc);
            titles[anc] = g != groupTitles.end() ? g->second : u(a.title);
        }
    }
    for (const auto &[code, title] : titles) {
        chartCodes_.insert(code);
        const QChar cls = code.at(0);
        const bool isAnalytic = analytic.count(code) > 0;
        // The first digit decides both flags: 1, 3, 5 and 7 are "D" and the rest "C", while the
        // group is "P" for 1 to 4, "O" for 5 and 6 and "C" otherwise. So 1111102000000 gets "D"
        // and "P".
        const QString dc = QStringLiteral("1357").contains(cls) ? QStringLiteral("D") : QStringLiteral("C");
        const QString grupo = QStringLiteral("1234").contains(cls) ? QStringLiteral("P")
                              : QStringLiteral("56").contains(cls) ? QStringLiteral("O")
                                                                    : QStringLiteral("C");
        db::Valor isf = kNull;
        // Only analytic accounts of classes 1 and 2 carry the indicator: "F" if the first three
        // digits are in the list, else "P". A code starting with 111 gives "F", one starting with
        // 123 gives "P".
        if (isAnalytic && (cls == QLatin1Char('1') || cls == QLatin1Char('2'))) {
            static const QStringList financial = {QStringLiteral("111"), QStringLiteral("113"), QStringLiteral("211"),
                                                  QStringLiteral("213"), QStringLiteral("218")};
            isf = financial.contains(code.left(3)) ? text(QStringLiteral("F")) : text(QStringLiteral("P"));
        }
        db::Valores row = {text(code), text(title), text(isAnalytic ? QStringLiteral("A") : QStringLiteral("S")),
                          text(grupo), text(dc), isf, num(accountLevel(code))};
        // Ten entries are needed whatever the account's level, to match columns N1 to N10 after
        // the seven fixed values.
        for (int k = 1; k <= 10; ++k)
            row.push_back(text(accountAncestor(code, k)));
        add("CONPLA_TCE", "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10",
            row);
    }
}

// Opens one account per entity and resource, for the resources that its actions or revenues use.
void YearBuilder::bankAccounts()
{
    Prng r = rng_.fork(2);
    // The counter runs on across the entities, so a number identifies one account and can key
    // bankAccount_ by itself.
    int conta = 0;
    int detail = 0;
    for (const auto &e : ref::entities()) {
        // The set drops resources named by both sources and sorts them, which fixes the account
        // numbers and the order of the draws.
        std::set<QString> fons;
        for (const auto &a : ref::actions())
            if (a.entity == e.code)
                for (const char *f : a.resources)
                    fons.insert(u(f));
        for (const auto &rv : revenues())
            if (rv.entity == e.code)
                fons.insert(u(rv.resource));
        for (const QString &fon : fons) {
            ++conta;
            const bool caixa = e.code == 1 && fon == QLatin1String("0001");
            const bool linked = fon != QLatin1String("0001");
            // The bank is not drawn for the caixa account, so changing that condition shifts the
            // draws after it.
            const QString banco = caixa ? QStringLiteral("104") : (r.chance(50) ? QStringLiteral("001") : QStringLiteral("041"));
            const QString number = pad(r.below(10000000), 7) + QLatin1Char('-') + QString::number(r.below(10));
            // The demo's pension fund keeps its money in the accounts of its own, as
            // the cash-availability annex reads it apart from the other powers'.
            const bool previdencia = e.tipo == 8 && fon == QLatin1String("0050");
            const QString balcoTce = !previdencia              ? QStringLiteral("1111102000000")
                                     : size_ == Tamanho::Demonstracao ? QStringLiteral("1111106000000")
                                                           : QStringLiteral("1111150000000");
            // Adds this code and any ancestors the chart lacks, so that the account below refers
            // to an existing chart row. Later calls with the same code add nothing.
            if (previdencia && size_ == Tamanho::Demonstracao)
                contaComNiveis(balcoTce, u("BANCOS CONTA MOVIMENTO - RPPS"), "F");
            add("DESCON", "CONTA, CONTAC, NOME, BANCO, AGENCIA, BALCO, BALCO_TCE, EMPRESA, ORGAO_TCE, UNIDADE_TCE",
                {num(conta), text(number),
                 text((u(resourceOf(fon).name) + QStringLiteral(" - ") + (caixa ? u("CAIXA ECONÔMICA FEDERAL") : banco == QLatin1String("001") ? u("BANCO DO BRASIL") : u("BANRISUL"))).left(80)),
                 text(banco), text(pad(r.range(100, 9999), 4) + QLatin1Char('-') + QString::number(r.below(10))),
                 text(linked ? QStringLiteral("3112") : QStringLiteral("3111")), text(balcoTce), num(e.code),
                 text(u(e.unit).left(2)), text(u(e.unit).mid(2, 2))});
            const Res rs = res(fon);
            // Each account has exactly one detail row, so CODIGO and CONTA run in step.
            add("DESCON_DETALHE", "CODIGO, CONTA, CONTAD, BALCO_TCE, VINGRUPO, VINCODIGO, FONCODIGO, FONRO",
                {num(++detail), num(conta), num(1), text(balcoTce), text(rs.vingrupo), text(rs.vincodigo), text(fon),
                 text(QStringLiteral("0000"))});
            details_.push_back({conta, e.code, fon, balcoTce});
            bank_[{e.code, fon}] = conta;
            bankAccount_[conta] = balcoTce;
        }
    }
}

// Falls back from the exact resource to the entity's first account in key order, then to the first
// account of any entity. bank_ must not be empty, since the last step dereferences begin().
int YearBuilder::bankFor(int empresa, const QString &fon) const
{
    auto it = bank_.find({empresa, fon});
    if (it != bank_.end())
        return it->second;
    for (const auto &[key, conta] : bank_)
        if (key.first == empresa)
            return conta;
    return bank_.begin()->second;
}

// A chart account with the synthetic levels the chart lacks.
void YearBuilder::contaComNiveis(const QString &code, const QString &title, const char *isf)
{
    // Goes from the top level down; the last step uses the code itself and the earlier ones its
    // ancestors.
    for (int k = 1; k <= accountLevel(code); ++k) {
        const QString conta = k == accountLevel(code) ? code : accountAncestor(code, k);
        // A code already in the chart is skipped and keeps its existing title and indicator.
        if (!chartCodes_.insert(conta).second)
            continue;
        const bool analitica = conta == code;
        const QChar cls = conta.at(0);
        // The given title and isf apply only to the account itself; ancestors get a generic title
        // and a null indicator. isf may be a null pointer, which also leaves the indicator null.
        db::Valores row = {text(conta), text(analitica ? title : u("GRUPO DE CONTAS")),
                          text(analitica ? QStringLiteral("A") : QStringLiteral("S")),
                          text(QStringLiteral("1234").contains(cls) ? QStringLiteral("P") : QStringLiteral("C")),
                          text(QStringLiteral("1357").contains(cls) ? QStringLiteral("D") : QStringLiteral("C")),
                          analitica && isf ? text(QString::fromLatin1(isf)) : kNull, num(accountLevel(conta))};
        for (int n = 1; n <= 10; ++n)
            row.push_back(text(accountAncestor(conta, n)));
        add("CONPLA_TCE",
            "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10",
            row);
    }
}

} // namespace qorva::datagen::detail
