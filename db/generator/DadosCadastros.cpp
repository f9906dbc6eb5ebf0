// The municipality's registry: installation, entities, budget classification,
// suppliers, the chart of accounts and the bank accounts.

#include "ConstrutorAno.h"

namespace qorva::datagen::detail {

// Writes the registers the rest of the year's data refers to, mostly from the ref:: tables, and
// leaves in members what later steps look up. fornecedores() sorts the drawn supplier codes into
// pessoas_ and empresas_, planoContas() records every chart code in codigosPlano_, and
// contasBancarias() opens the accounts that bancoDe() later finds by entity and resource.
// Suppliers and bank accounts are drawn from generators derived with different numbers. Values are
// matched to the column list by position throughout, so a column and its value have to be added at
// the same place.
void ConstrutorAno::instalacao()
{
    insere("VERSAO", "NROSCRIPT", {comoInteiro(13244)});
    // The state changes only its own name, abbreviation and the phrase built from them, such as
    // ESTADO DE GOIÁS or ESTADO DO RIO GRANDE DO SUL; the municipality, its codes and its address
    // are the same for every state.
    insere("CADCLI",
        "CGC, CLNT1, CLNT2, CLNT3, CID, ENDERE, MEXER, EST, ESTADO, EMPRESA, CEP, CIDADE_IBGE, COD_MUNIC, "
        "HABITANTES, BLOQBANCO, BLOQNOME, BLOQMSG",
        {comoTexto(u(ref::entidades()[0].cgc)), comoTexto(u("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL")),
         comoTexto(QStringLiteral("ESTADO ") + ufPreposicao(uf_) + ufNome(uf_)), comoTexto(u("SECRETARIA MUNICIPAL DA FAZENDA")),
         comoTexto(u("SÃO JOÃO DO SUL")), comoTexto(u("PRAÇA DA MATRIZ, 100 - CENTRO")), comoTexto(QString::number(ano_)),
         comoTexto(ufSigla(uf_)), comoTexto(ufNome(uf_)), comoInteiro(1),
         comoTexto(QStringLiteral("95990-000")), comoTexto(QStringLiteral("4318499")), comoInteiro(431849), comoInteiro(18452),
         comoTexto(QStringLiteral("N")), kNulo, kNulo});
    insere("LOGO", "MOSTRA", {comoTexto(QStringLiteral("N"))});
    // Report flags and the reports' signature block.
    const auto [irrf, pacs, pacsReDesp] = bandeirasRO();
    // The three values from bandeirasRO() are taken by position, so the order of its array has to
    // be IRRF, PACS, PACS_RE_DESP.
    insere("PARAMSTN", "IRRF, PACS, PACS_RE_DESP, CONTR, BRASAO_STN, IMPORTADO, SEMESTRAL, PIB",
        {comoTexto(irrf), comoTexto(pacs), comoTexto(pacsReDesp), comoTexto(QStringLiteral("N")),
         comoTexto(QStringLiteral("S")), comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("N"))});
    insere("PARAMRELATORIO",
        "ID, ASSINAR577, NOME1, CARGO1, CPF1, ASSINA1, NOME2, CARGO2, CPF2, ASSINA2, NOME3, CARGO3, CPF13, ASSINA3, "
        "ASSINA4, ASSINA5",
        {comoInteiro(1), comoTexto(QStringLiteral("N")), comoTexto(u("JOSÉ CARLOS PEREIRA")), comoTexto(u("PREFEITO MUNICIPAL")),
         comoTexto(QStringLiteral("123.456.789-09")), comoTexto(QStringLiteral("S")), comoTexto(u("MARIA HELENA SOUZA")),
         comoTexto(u("SECRETÁRIA MUNICIPAL DA FAZENDA")), comoTexto(QStringLiteral("987.654.321-00")), comoTexto(QStringLiteral("S")),
         comoTexto(u("ANTÔNIO LUÍS FERREIRA")), comoTexto(u("CONTADOR - CRC RS-054321/O")), comoTexto(QStringLiteral("111.444.777-35")),
         comoTexto(QStringLiteral("S")), comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("N"))});
    insere("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
        {comoTexto(QStringLiteral("CONTAS")), comoTexto(QStringLiteral("RECEITA_DETALHE")), comoTexto(QStringLiteral("S")),
         comoTexto(u("Controla o saldo financeiro do desconto pelo detalhamento da ficha de receita"))});
    insere("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
        {comoTexto(QStringLiteral("CONTAS")), comoTexto(QStringLiteral("CTA_PAG_DESCO")), comoTexto(QStringLiteral("S")),
         comoTexto(u("Conta de pagamento dos descontos"))});
    insere("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
        {comoTexto(QStringLiteral("GERAL")), comoTexto(QStringLiteral("BLOCO_NOTAS")), comoTexto(QStringLiteral("notepad.exe")),
         kNulo});
}

void ConstrutorAno::entidades()
{
    for (const auto &e : ref::entidades()) {
        // The ledger is posted up to the year's end, since the data covers
        // it; a closed year also has its journal locked.
        const db::Valor lancado = comoData(QDate(ano_, 12, 31));
        // With a current year of 2025, a 2024 database is locked at 31 December 2024 and a 2025
        // one gets null. anoCorrente_ starts at 0, which locks no year, so defineAnoCorrente() has
        // to be called before executa() for a closed year to show as closed.
        const db::Valor trava = ano_ < anoCorrente_ ? comoData(QDate(ano_, 12, 31)) : kNulo;
        // CODAUDESP is filled only for entities of type 8, with their own code. contasBancarias()
        // tests the same type to find the pension fund.
        insere("TABEMPRESA",
            "EMPRESA, NOME, CGC, TIPO, TRAVA, TRAVADIARIO, INCORPORADO, CODAUDESP, TIPO_TCE4, NOME_CONT, CRC_CONT",
            {comoInteiro(e.codigo), comoTexto(u(e.nome)), comoTexto(u(e.cgc)), comoInteiro(e.tipo), lancado, trava, comoTexto(QStringLiteral("N")),
             e.tipo == 8 ? comoInteiro(e.codigo) : kNulo, comoTexto(u(e.unidade)), comoTexto(u(kNomeContador)),
             comoTexto(QString::fromLatin1(kCrcContador))});
    }
    insere("TABEMPGRUPO", "GRUPO, DESCRICAO", {comoInteiro(1), comoTexto(u("CONSOLIDADO - MUNICÍPIO DE SÃO JOÃO DO SUL"))});
    insere("TABEMPGRUPO", "GRUPO, DESCRICAO", {comoInteiro(2), comoTexto(u("PODER EXECUTIVO - ADMINISTRAÇÃO DIRETA E INDIRETA"))});
    insere("TABEMPGRUPO", "GRUPO, DESCRICAO", {comoInteiro(3), comoTexto(u("GRUPO SEM ENTIDADES"))});
    for (int e : {1, 2, 3})
        insere("TABEMPREL", "GRUPO, EMPRESA", {comoInteiro(1), comoInteiro(e)});
    // Group 2 leaves entity 2 out, and group 3 appears in neither loop, so the data includes a
    // group with no members.
    for (int e : {1, 3})
        insere("TABEMPREL", "GRUPO, EMPRESA", {comoInteiro(2), comoInteiro(e)});
}

void ConstrutorAno::classificacao()
{
    std::set<QString> orgaosFeitos;
    for (const auto &o : ref::orgaos()) {
        const QString chave = QString::number(o.poder) + u(o.orgao);
        // ref::orgaos() has one row per unit, so an organ with several units comes up several
        // times. The key joins power and organ, and only the first row with that key writes the
        // organ, giving it its name and entity; the unit below is written for every row.
        if (orgaosFeitos.insert(chave).second)
            insere("TABORGAO", "PODER, ORGAO, NOME, EMPRESA", {comoInteiro(o.poder), comoTexto(u(o.orgao)), comoTexto(u(o.nome)), comoInteiro(o.entidade)});
        insere("TABUNIDADE", "CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE, EMPRESA",
            {comoTexto(codlo(o.poder, u(o.orgao), u(o.unidade))), comoInteiro(o.poder), comoTexto(u(o.orgao)), comoTexto(u(o.unidade)),
             comoTexto(u(o.nomeUnidade)), comoTexto(u(o.codtce)), comoInteiro(o.entidade)});
    }
    for (const auto &f : ref::funcoes())
        insere("TABFUNCAO", "FUNCAO, NOME", {comoTexto(u(f.codigo)), comoTexto(u(f.nome))});
    // The source code holds both parts with one separator between them: 10.301 gives function 10
    // from the first two characters and subfunction 301 from the fourth on.
    for (const auto &s : ref::subfuncoes())
        insere("TABSUBFUNCAO", "SUBFUNCAO, NOME, FUNCAO", {comoTexto(u(s.codigo).mid(3)), comoTexto(u(s.nome)), comoTexto(u(s.codigo).left(2))});
    for (const auto &p : ref::programas())
        insere("TABPROGRAMA", "PROGRAMA, NOME", {comoTexto(u(p.codigo)), comoTexto(u(p.nome))});
    for (const auto &p : ref::projetos())
        insere("TABPROJATIV", "PROJATIV, NOME", {comoTexto(u(p.codigo)), comoTexto(u(p.nome))});
    for (const auto &r : ref::recursos()) {
        insere("FONCODIGO", "FONCODIGO, FONCODIGODESC", {comoTexto(u(r.fon)), comoTexto(u(r.nome))});
        // The same resource under its link-table key, pointing back to its FONCODIGO row.
        // fonteVinculo() returns this same group and code pair for the movement, so both have to
        // come from ref::recursos().
        insere("VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME, DETALHAMENTO, FONCODIGO",
            {comoTexto(u(r.vingrupo)), comoTexto(u(r.vincodigo)), comoTexto(u(r.nome)), kNulo, comoTexto(u(r.fon))});
    }
    for (const auto &g : ref::gruposItens())
        insere("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
            linhaCatec(u(g.codigo), u(g.nome), QStringLiteral("S")));
    for (const auto &e : ref::elementos()) {
        const QString codigo = u(e.codigo);
        // An element counts as broken down unless its only entry is 00. With the single entry 00
        // it gets one row, ending in .00 and typed A; with 07 and 99 the .00 row is typed S and
        // each entry adds an A row. Every element needs at least one entry, because the first is
        // read without a check when the list is not longer than one.
        const bool desdobrado = e.desdobramentos.size() > 1 || u(e.desdobramentos[0].codigo) != QLatin1String("00");
        insere("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
            linhaCatec(codigo + QStringLiteral(".00"), u(e.nome), desdobrado ? QStringLiteral("S") : QStringLiteral("A")));
        if (!desdobrado)
            continue;
        for (const auto &d : e.desdobramentos)
            insere("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                linhaCatec(codigo + QLatin1Char('.') + u(d.codigo), u(d.nome), QStringLiteral("A")));
    }
    // CATECSUB is CATEC and SUBDESDOBRO joined by a dot. It is written out by hand in both rows,
    // so the three texts have to change together.
    insere("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
        {comoTexto(QStringLiteral("3.3.90.30.07")), comoTexto(QStringLiteral("01.00.00")), comoTexto(u("GÊNEROS PARA MERENDA ESCOLAR")),
         comoTexto(QStringLiteral("3.3.90.30.07.01.00.00"))});
    insere("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
        {comoTexto(QStringLiteral("3.3.90.30.07")), comoTexto(QStringLiteral("02.00.00")), comoTexto(u("GÊNEROS PARA ALIMENTAÇÃO DE SERVIDORES")),
         comoTexto(QStringLiteral("3.3.90.30.07.02.00.00"))});
}

// Cuts the code at fixed positions, stepping over the dots: 3.3.90.30.07 gives category 3, group
// 3, modality 90, element 30 and breakdown 07. A shorter code yields empty text, not null, for the
// parts it lacks. The order of the values has to match the column list that each caller repeats.
db::Valores ConstrutorAno::linhaCatec(const QString &catec, const QString &nome, const QString &tipo)
{
    return {comoTexto(catec), comoTexto(nome), comoTexto(tipo), comoTexto(QStringLiteral("S")), comoTexto(catec.mid(0, 1)),
            comoTexto(catec.mid(2, 1)), comoTexto(catec.mid(4, 2)), comoTexto(catec.mid(7, 2)), comoTexto(catec.mid(10, 2))};
}

// Only the power is padded here, so organ and unit have to arrive at full width: power 1, organ 02
// and unit 01 make 010201.
QString ConstrutorAno::codlo(int poder, const QString &orgao, const QString &unidade)
{
    return preenche(poder, 2) + orgao + unidade;
}

// The two surnames are drawn independently, so they can be the same. Each call takes three draws
// from the caller's generator, and changing that number would change everything drawn after it.
QString ConstrutorAno::nomePessoa(Sorteador &r)
{
    return u(r.escolhe(ref::prenomes())) + QLatin1Char(' ') + u(r.escolhe(ref::sobrenomes())) + QLatin1Char(' ') +
           u(r.escolhe(ref::sobrenomes()));
}

void ConstrutorAno::fornecedores()
{
    Sorteador r = sorteador_.deriva(1);
    static const char *fixo[] = {
        "COMPANHIA ESTADUAL DE DISTRIBUIÇÃO DE ENERGIA ELÉTRICA - CEEE", "COMPANHIA RIOGRANDENSE DE SANEAMENTO - CORSAN",
        "INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS", "BANCO DO BRASIL S.A.", "OI S.A. - EM RECUPERAÇÃO JUDICIAL",
        "FOLHA DE PAGAMENTO - SERVIDORES MUNICIPAIS",
    };
    static const char *formasEmpresa[] = {
        "COMERCIAL %1 LTDA", "CONSTRUTORA %1 LTDA", "AUTO PEÇAS %1 LTDA", "FARMÁCIA %1 LTDA",
        "POSTO DE COMBUSTÍVEIS %1 LTDA", "%1 MATERIAIS DE CONSTRUÇÃO LTDA", "%1 & %2 LTDA", "TRANSPORTES %1 EIRELI",
        "%1 SERVIÇOS MÉDICOS LTDA", "PAPELARIA %1 ME",
    };
    // At least eight leaves two drawn suppliers after the six fixed ones, so the lists filled
    // below always get some entry from the loop.
    const int n = std::max(conf_.fornecedores, 8);
    for (int i = 1; i <= n; ++i) {
        QString nome;
        QString doc;
        QString tipo;
        if (i <= 6) {
            // Codes 1 to 6 carry these names at every size and factor; only their documents and
            // contact data are drawn.
            nome = u(fixo[i - 1]);
            doc = geraCnpj(r);
            tipo = QStringLiteral("01");
        } else if (r.chance(35)) {
            nome = nomePessoa(r);
            doc = geraCpf(r);
            tipo = QStringLiteral("02");
        } else {
            // The bound has to equal the number of forms in formasEmpresa, so a new form needs a
            // new bound.
            nome = u(formasEmpresa[r.abaixoDe(10)]);
            nome.replace(QStringLiteral("%1"), u(r.escolhe(ref::sobrenomes())));
            // The surname is drawn even when the form has no %2, so every company takes the same
            // number of draws here whichever form it got.
            nome.replace(QStringLiteral("%2"), u(r.escolhe(ref::sobrenomes())));
            doc = geraCnpj(r);
            tipo = QStringLiteral("01");
        }
        const bool local = r.chance(70);
        // A braced list is evaluated left to right, so the column order is also the order of the
        // draws, and moving a column changes the generated data. People get no INEST and skip its
        // draw.
        insere("DESFOR", "CODIF, NOME, INSMF, INEST, INSCIM, CODTIP, ENDER, CEPCI, UF, CEP, TELEF, FAX, CARGO, CRCINSC",
            {comoInteiro(i), comoTexto(nome.left(80)), comoTexto(doc), tipo == QLatin1String("01") ? comoTexto(preenche(r.abaixoDe(10000000000LL), 10)) : kNulo,
             comoTexto(preenche(r.abaixoDe(100000), 6)), comoTexto(tipo),
             comoTexto(u(r.escolhe(ref::ruas())) + QStringLiteral(", ") + QString::number(r.entre(10, 2500))),
             comoTexto(local ? u("SÃO JOÃO DO SUL") : u(r.chance(50) ? "PORTO ALEGRE" : "CAXIAS DO SUL")),
             comoTexto(QStringLiteral("RS")), comoTexto(QStringLiteral("95") + preenche(r.abaixoDe(1000), 3) + QStringLiteral("-000")),
             comoTexto(QStringLiteral("(54) 3") + preenche(r.abaixoDe(1000), 3) + QLatin1Char('-') + preenche(r.abaixoDe(10000), 4)), kNulo,
             kNulo, kNulo});
        // The six fixed suppliers enter neither list, so a pick from pessoas_ or empresas_ can't
        // return the power company or the payroll.
        if (tipo == QLatin1String("02"))
            pessoas_.push_back(i);
        else if (i > 6)
            empresas_.push_back(i);
    }
    // The people the supplementary register names.
    const int contador = contador_ = n + 1;
    // The accountant takes the code after the last supplier, kept in contador_, and the mayor the
    // next one: 251 and 252 with 250 suppliers. Neither is added to pessoas_.
    insere("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CARGO, CRCINSC",
        {comoInteiro(contador), comoTexto(u(kNomeContador)), comoTexto(geraCpf(r)), comoTexto(QStringLiteral("02")),
         comoTexto(QStringLiteral("RS")), comoTexto(u("CONTADORA")), comoTexto(QString::fromLatin1(kCrcContador))});
    insere("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CARGO",
        {comoInteiro(contador + 1), comoTexto(u("JOSÉ CARLOS MÜLLER")), comoTexto(geraCpf(r)), comoTexto(QStringLiteral("02")),
         comoTexto(QStringLiteral("RS")), comoTexto(QStringLiteral("PREFEITO MUNICIPAL"))});
    // Keeps both lists usable for picking. The stand-by is the last supplier whatever its kind, so
    // in a small database a company may serve as the person, or the reverse.
    if (pessoas_.empty())
        pessoas_.push_back(n);
    if (empresas_.empty())
        empresas_.push_back(n);
}

void ConstrutorAno::planoContas()
{
    // All titles are gathered before anything is written, so an ancestor shared by many accounts
    // gets one row. The map also sorts the codes, and since lower levels are filled with zeros,
    // each parent is written before its children.
    std::map<QString, QString> titulos; // code -> title, analytic and synthetic
    std::set<QString> analiticas;
    for (const auto &a : ref::contas()) {
        titulos[u(a.codigo)] = u(a.titulo);
        analiticas.insert(u(a.codigo));
    }
    std::map<QString, QString> titulosGrupos;
    for (const auto &g : ref::gruposContas())
        titulosGrupos[u(g.codigo)] = u(g.titulo);
    for (const auto &a : ref::contas()) {
        const QString codigo = u(a.codigo);
        // Visits the levels above the account: 1111102000000 is at level 6, so five ancestors are
        // checked, from 1000000000000 to 1111100000000. Every listed account is already in
        // titulos, so one that is also an ancestor keeps its own title.
        for (int k = 1; k < nivelConta(codigo); ++k) {
            const QString anc = ancestralConta(codigo, k);
            if (titulos.count(anc))
                continue;
            auto g = titulosGrupos.find(anc);
            // A level that no group names borrows the title of the first account found below it.
            titulos[anc] = g != titulosGrupos.end() ? g->second : u(a.titulo);
        }
    }
    for (const auto &[codigo, titulo] : titulos) {
        codigosPlano_.insert(codigo);
        const QChar cls = codigo.at(0);
        const bool ehAnalitica = analiticas.count(codigo) > 0;
        // The first digit decides the nature: odd classes up to 7 are debit, the others credit.
        const QString dc = QStringLiteral("1357").contains(cls) ? QStringLiteral("D") : QStringLiteral("C");
        const QString grupo = QStringLiteral("1234").contains(cls) ? QStringLiteral("P")
                              : QStringLiteral("56").contains(cls) ? QStringLiteral("O")
                                                                    : QStringLiteral("C");
        db::Valor isf = kNulo;
        // Only analytic accounts of classes 1 and 2 are marked financial or permanent, by their
        // first three digits: 1111102000000 starts with 111 and gets F, while one starting with
        // 123 gets P. Everything else stays null.
        if (ehAnalitica && (cls == QLatin1Char('1') || cls == QLatin1Char('2'))) {
            static const QStringList financeiro = {QStringLiteral("111"), QStringLiteral("113"), QStringLiteral("211"),
                                                  QStringLiteral("213"), QStringLiteral("218")};
            isf = financeiro.contains(codigo.left(3)) ? comoTexto(QStringLiteral("F")) : comoTexto(QStringLiteral("P"));
        }
        db::Valores valoresLinha = {comoTexto(codigo), comoTexto(titulo), comoTexto(ehAnalitica ? QStringLiteral("A") : QStringLiteral("S")),
                          comoTexto(grupo), comoTexto(dc), isf, comoInteiro(nivelConta(codigo))};
        // There are ten columns but nine levels, and ancestralConta() stops at the ninth, so N10
        // repeats N9. Levels below the account's own repeat its code: for 1111102000000, N6 to N10
        // are all that code.
        for (int k = 1; k <= 10; ++k)
            valoresLinha.push_back(comoTexto(ancestralConta(codigo, k)));
        insere("CONPLA_TCE", "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10",
            valoresLinha);
    }
}

void ConstrutorAno::contasBancarias()
{
    Sorteador r = sorteador_.deriva(2);
    int conta = 0;
    int detail = 0;
    for (const auto &e : ref::entidades()) {
        // Gathers the resources used by the entity's actions or revenue, so each gets one account
        // however often it appears. receitas() varies with state and year, and so may the set of
        // accounts and their numbers, which run on across entities.
        std::set<QString> fons;
        for (const auto &a : ref::acoes())
            if (a.entidade == e.codigo)
                for (const char *f : a.recursos)
                    fons.insert(u(f));
        for (const auto &rv : receitas())
            if (rv.entidade == e.codigo)
                fons.insert(u(rv.recurso));
        for (const QString &fon : fons) {
            ++conta;
            const bool caixa = e.codigo == 1 && fon == QLatin1String("0001");
            const bool vinculado = fon != QLatin1String("0001");
            // Entity 1's account for resource 0001 has a fixed bank and takes no draw; the others
            // draw one of two.
            const QString banco = caixa ? QStringLiteral("104") : (r.chance(50) ? QStringLiteral("001") : QStringLiteral("041"));
            const QString number = preenche(r.abaixoDe(10000000), 7) + QLatin1Char('-') + QString::number(r.abaixoDe(10));
            // The demo's pension fund keeps its money in the accounts of its own, as
            // the cash-availability annex reads it apart from the other powers'.
            const bool previdencia = e.tipo == 8 && fon == QLatin1String("0050");
            const QString balcoTce = !previdencia              ? QStringLiteral("1111102000000")
                                     : tamanho_ == Tamanho::Demonstracao ? QStringLiteral("1111106000000")
                                                           : QStringLiteral("1111150000000");
            // This code may not be in the chart, so it and its missing parents are added before
            // the bank account that names it.
            if (previdencia && tamanho_ == Tamanho::Demonstracao)
                contaComNiveis(balcoTce, u("BANCOS CONTA MOVIMENTO - RPPS"), "F");
            insere("DESCON", "CONTA, CONTAC, NOME, BANCO, AGENCIA, BALCO, BALCO_TCE, EMPRESA, ORGAO_TCE, UNIDADE_TCE",
                {comoInteiro(conta), comoTexto(number),
                 comoTexto((u(recursoDe(fon).nome) + QStringLiteral(" - ") + (caixa ? u("CAIXA ECONÔMICA FEDERAL") : banco == QLatin1String("001") ? u("BANCO DO BRASIL") : u("BANRISUL"))).left(80)),
                 comoTexto(banco), comoTexto(preenche(r.entre(100, 9999), 4) + QLatin1Char('-') + QString::number(r.abaixoDe(10))),
                 comoTexto(vinculado ? QStringLiteral("3112") : QStringLiteral("3111")), comoTexto(balcoTce), comoInteiro(e.codigo),
                 comoTexto(u(e.unidade).left(2)), comoTexto(u(e.unidade).mid(2, 2))});
            const FonteVinculo rs = fonteVinculo(fon);
            // Each account gets exactly one detail, numbered 1 within it, so CODIGO and CONTA run
            // in step.
            insere("DESCON_DETALHE", "CODIGO, CONTA, CONTAD, BALCO_TCE, VINGRUPO, VINCODIGO, FONCODIGO, FONRO",
                {comoInteiro(++detail), comoInteiro(conta), comoInteiro(1), comoTexto(balcoTce), comoTexto(rs.vingrupo), comoTexto(rs.vincodigo), comoTexto(fon),
                 comoTexto(QStringLiteral("0000"))});
            // Later steps depend on these three records; banco_ is the one bancoDe() searches.
            detalhes_.push_back({conta, e.codigo, fon, balcoTce});
            banco_[{e.codigo, fon}] = conta;
            contaBancaria_[conta] = balcoTce;
        }
    }
}

// Tries the exact pair, then any account of the entity, then the first account of all, so a
// resource without an account still gets one. banco_ must not be empty, so contasBancarias() has
// to run first.
int ConstrutorAno::bancoDe(int empresa, const QString &fon) const
{
    auto it = banco_.find({empresa, fon});
    if (it != banco_.end())
        return it->second;
    // The map is ordered by entity and then resource, so this finds the entity's account with the
    // lowest resource code.
    for (const auto &[chave, conta] : banco_)
        if (chave.first == empresa)
            return conta;
    return banco_.begin()->second;
}

// A chart account with the synthetic levels the chart lacks.
void ConstrutorAno::contaComNiveis(const QString &codigo, const QString &titulo, const char *isf)
{
    for (int k = 1; k <= nivelConta(codigo); ++k) {
        const QString conta = k == nivelConta(codigo) ? codigo : ancestralConta(codigo, k);
        // Tests and records the code in one step. Levels already written keep their title and
        // type, and a second call for the same account inserts nothing.
        if (!codigosPlano_.insert(conta).second)
            continue;
        const bool analitica = conta == codigo;
        const QChar cls = conta.at(0);
        // Only the requested account is analytic, with the given title and flag; the parents added
        // on the way get a general title, type S and a null flag. A null isf leaves the account's
        // flag null too.
        db::Valores valoresLinha = {comoTexto(conta), comoTexto(analitica ? titulo : u("GRUPO DE CONTAS")),
                          comoTexto(analitica ? QStringLiteral("A") : QStringLiteral("S")),
                          comoTexto(QStringLiteral("1234").contains(cls) ? QStringLiteral("P") : QStringLiteral("C")),
                          comoTexto(QStringLiteral("1357").contains(cls) ? QStringLiteral("D") : QStringLiteral("C")),
                          analitica && isf ? comoTexto(QString::fromLatin1(isf)) : kNulo, comoInteiro(nivelConta(conta))};
        for (int n = 1; n <= 10; ++n)
            valoresLinha.push_back(comoTexto(ancestralConta(conta, n)));
        insere("CONPLA_TCE",
            "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10",
            valoresLinha);
    }
}

} // namespace qorva::datagen::detail
