// The reports' data: constitutional indices, fiscal management annexes,
// current net revenue, personnel and the states' own pieces.

#include "ConstrutorAno.h"

namespace qorva::datagen::detail {

// What the health, education and councillors' annexes look for, in the
// years of the 2018 chart: pensions of the health function on the health
// source, teachers' pay (peculiar code 501), last year's FUNDEB surplus
// (502) and an element the education index leaves out, the councillors'
// subsidy and 13th subsidy on the chamber, and the chamber's unprocessed
// remaining payables of that subsidy. Lines and commitments of their
// own, numbered apart, drawn from a generator of their own and written
// last, so the data drawn before stays as it was; the journal does not
// show them.
void ConstrutorAno::indicesConstitucionais()
{
    if (!plano2018() || empresas_.empty())
        return;
    Sorteador r(0x5A0DEull * static_cast<std::uint64_t>(ano_));
    struct LinhaTabela {
        int ficha, empresa, poder;
        const char *orgao, *unidade, *funcao, *subfuncao, *programa, *projativ, *elemento, *fon;
        const char *desdobro, *subdesdobro, *peculiar;
        Centavos minimo, maximo; // a month's amount
        bool restante; // an unprocessed remaining payable of the chamber
    };
    static const LinhaTabela linhasFixas[] = {
        {90201, 1, 2, "06", "01", "10", "301", "0030", "2022", "3.1.90.03", "0040", "00", nullptr, "000", 800000,
         1500000, false},
        {90202, 1, 2, "05", "02", "12", "361", "0020", "2015", "3.1.90.11", "0031", "00", nullptr, "501", 8000000,
         12000000, false},
        {90203, 1, 2, "05", "02", "12", "361", "0020", "2016", "3.3.90.39", "0031", "05", nullptr, "502", 300000,
         900000, false},
        {90204, 1, 2, "05", "01", "12", "361", "0020", "2017", "3.3.90.30", "0020", "23", nullptr, "000", 100000,
         400000, false},
        {90205, 2, 1, "01", "01", "01", "031", "0001", "2101", "3.1.90.11", "0001", "74", "01.00.00", "000",
         6000000, 6000000, false},
        {90206, 2, 1, "01", "01", "01", "031", "0001", "2102", "3.1.90.11", "0001", "75", "01.00.00", "000",
         6000000, 6000000, false},
        {90207, 2, 1, "01", "01", "01", "031", "0001", "2101", "3.1.90.11", "0001", "74", "01.00.00", "000",
         6000000, 6000000, true},
    };
    // The demo municipality spends on health and education what a real
    // one does, above the constitutional minimums of its revenue base.
    static const LinhaTabela linhasDemo[] = {
        {90208, 1, 2, "06", "01", "10", "302", "0030", "2021", "3.3.90.39", "0040", "05", nullptr, "000", 50000000,
         70000000, false},
        {90209, 1, 2, "06", "01", "10", "301", "0030", "2020", "3.3.90.30", "0040", "09", nullptr, "000", 30000000,
         50000000, false},
        {90210, 1, 2, "05", "01", "12", "361", "0020", "2010", "3.3.90.39", "0020", "72", nullptr, "000", 11000000,
         15000000, false},
        // FUNDEB spends what it returns, most of it on the teachers' pay.
        {90211, 1, 2, "05", "02", "12", "361", "0020", "2015", "3.1.90.11", "0031", "00", nullptr, "501", 45000000,
         55000000, false},
        {90212, 1, 2, "05", "02", "12", "361", "0020", "2016", "3.3.90.39", "0031", "72", nullptr, "000", 5000000,
         7000000, false},
    };
    std::vector<LinhaTabela> todas(std::begin(linhasFixas), std::end(linhasFixas));
    if (tamanho_ == Tamanho::Demonstracao)
        todas.insert(todas.end(), std::begin(linhasDemo), std::end(linhasDemo));
    insere("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
        {comoTexto(QStringLiteral("3.1.90.11.74")), comoTexto(QStringLiteral("01.00.00")), comoTexto(u("SUBSÍDIO DOS VEREADORES")),
         comoTexto(QStringLiteral("3.1.90.11.74.01.00.00"))});
    insere("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
        {comoTexto(QStringLiteral("3.1.90.11.75")), comoTexto(QStringLiteral("01.00.00")),
         comoTexto(u("13º SUBSÍDIO DOS VEREADORES")), comoTexto(QStringLiteral("3.1.90.11.75.01.00.00"))});
    int pkemp = separado(8000000);
    int nempg = separado(900000);
    int numliq = separado(900000);
    for (const LinhaTabela &l : todas) {
        const QString elemento = u(l.elemento);
        const QString fon = u(l.fon);
        const FonteVinculo rs = fonteVinculo(fon);
        const QString codlo_ = codlo(l.poder, u(l.orgao), u(l.unidade));
        if (l.restante)
            insere("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, "
                          "ALTDO, EXTRA, BALCO, RPROC",
                {comoInteiro(l.ficha), comoInteiro(l.empresa), comoInteiro(l.poder), comoTexto(u(l.orgao)), comoTexto(u(l.unidade)), comoTexto(codlo_),
                 comoTexto(fon), comoTexto(rs.vingrupo), comoTexto(rs.vincodigo), comoTexto(QStringLiteral("0000")), comoDinheiro(0), comoDinheiro(0),
                 comoTexto(QStringLiteral("S")), comoTexto(QStringLiteral("3211100000000")), comoTexto(QStringLiteral("N"))});
        else
            insere("DESDIS",
                "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                "GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, "
                "BALCO",
                {comoInteiro(l.ficha), comoInteiro(l.empresa), comoInteiro(l.poder), comoTexto(u(l.orgao)), comoTexto(u(l.unidade)), comoTexto(codlo_),
                 comoTexto(u(l.funcao)), comoTexto(u(l.subfuncao)), comoTexto(u(l.programa)), comoTexto(u(l.projativ)),
                 comoTexto(elemento.mid(0, 1)), comoTexto(elemento.mid(2, 1)), comoTexto(elemento.mid(4, 2)), comoTexto(elemento.mid(7, 2)),
                 comoTexto(fon), comoTexto(rs.vingrupo), comoTexto(rs.vincodigo), comoTexto(QStringLiteral("0000")),
                 comoDinheiro(l.maximo * 13), comoDinheiro(0), comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("OR")),
                 comoTexto(QString::fromLatin1(elementoDe(elemento).contaContabil))});
        const QString catec = elemento + QLatin1Char('.') + u(l.desdobro);
        const QString cfpro = u(l.funcao) + QLatin1Char('.') + u(l.subfuncao) + QLatin1Char('.') + u(l.programa) +
                              QLatin1Char('.') + u(l.projativ);
        // The 13th subsidy once, in December; the payable's months of the
        // year before; every other line each month.
        std::vector<int> meses;
        if (l.ficha == 90206)
            meses = {12};
        else if (l.restante)
            meses = {11, 12};
        else
            for (int m = 1; m <= 12; ++m)
                meses.push_back(m);
        for (int m : meses) {
            const Centavos montante = std::max<Centavos>(100, r.entre(l.minimo, l.maximo) / conf_.divisorValores / 100 * 100);
            const int ano = l.restante ? ano_ - 1 : ano_;
            const QDate data(ano, m, 20);
            const int pk = ++pkemp;
            insere("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                "CATEC_ANT, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, VINCODIGO, FRC, PRODU, LICIT, CPECULIAR",
                {comoInteiro(pk), comoInteiro(++nempg), comoInteiro(l.empresa), comoInteiro(l.ficha), comoInteiro(empresas_.front()), comoData(data),
                 comoDinheiro(montante), comoTexto(QStringLiteral("E")), comoTexto(QStringLiteral("N")),
                 l.restante ? comoTexto(QString::number(ano)) : kNulo, l.restante ? comoTexto(codlo_) : kNulo,
                 l.restante ? comoTexto(cfpro) : kNulo, l.restante ? comoTexto(catec) : kNulo, comoTexto(catec),
                 comoTexto(u(l.desdobro)), l.subdesdobro ? comoTexto(u(l.subdesdobro)) : kNulo, comoTexto(rs.vingrupo),
                 comoTexto(rs.vincodigo), comoTexto(fon), comoTexto(u(elementoDe(elemento).nome).left(120)),
                 comoTexto(u("NÃO SE APLICA")), comoTexto(u(l.peculiar))});
            // Liquidated in the month (a payable early in the year).
            const QDate liq = l.restante ? QDate(ano_, m - 9, 10) : data.addDays(2);
            insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {comoInteiro(pk), comoInteiro(1), comoInteiro(++numliq), comoData(liq), comoDinheiro(montante), comoDinheiro(0), comoData(liq.addDays(10)),
                 comoTexto(u("LIQUIDAÇÃO DA FOLHA DE PAGAMENTO"))});
        }
    }
}

// What the fiscal-management annexes and RREO annex IV look for, in the
// years of the 2018 chart: cash orders on every bank account's detail
// and on details of their own (pension-fund cash, investments "F" and
// "P"); balanced journal entries on the pension-transfer, guarantee,
// credit-operation, consolidated-debt and other-obligation accounts of
// the three powers; credit-operation revenue, internal and external,
// with its third-level code; capital expenditure with a loan granted
// (4.5.90.66.01, sub-item 01), paid in part. Numbered apart, drawn from a
// generator of their own and written last, so the data drawn before
// stays as it was.
void ConstrutorAno::anexosGestaoFiscal()
{
    if (!plano2018() || detalhes_.empty() || empresas_.empty())
        return;
    Sorteador r(0xF15CA1ull * static_cast<std::uint64_t>(ano_));
    auto valor = [&](Centavos minimo, Centavos maximo) {
        return std::max<Centavos>(100, r.entre(minimo, maximo) / conf_.divisorValores / 100 * 100);
    };

    // The accounts, with the synthetic levels the chart lacks.
    struct Conta {
        const char *codigo, *titulo, *isf;
    };
    static const Conta contas[] = {
        {"1111101000000", "BANCOS CONTA MOVIMENTO - RECURSOS LIVRES", "F"},
        {"1111106000000", "BANCOS CONTA MOVIMENTO - RPPS", "F"},
        {"1141101000000", "APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA", "F"},
        {"1141102000000", "APLICAÇÕES FINANCEIRAS VINCULADAS", "P"},
        {"2114299010100", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ATUAL", "F"},
        {"2114299010200", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIOS ANTERIORES", "F"},
        {"2121101000000", "EMPRÉSTIMOS INTERNOS A LONGO PRAZO", "P"},
        {"2121102050000", "ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA - ARO", "P"},
        {"7121101000000", "GARANTIAS E CONTRAGARANTIAS A EXECUTAR", nullptr},
        {"7536101000000", "CONTROLE DE OPERAÇÕES DE CRÉDITO A EXECUTAR", nullptr},
        {"8121101000000", "EXECUÇÃO DE GARANTIAS CONCEDIDAS NO PAÍS", nullptr},
        {"8121102000000", "EXECUÇÃO DE GARANTIAS CONCEDIDAS NO EXTERIOR", nullptr},
        {"8121103000000", "EXECUÇÃO DE CONTRAGARANTIAS CONCEDIDAS NO PAÍS", nullptr},
        {"8121104000000", "EXECUÇÃO DE CONTRAGARANTIAS CONCEDIDAS NO EXTERIOR", nullptr},
        {"8536101000000", "OPERAÇÕES DE CRÉDITO CONTRATADAS", nullptr},
        {"8933101000000", "OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA", nullptr},
    };
    for (const Conta &c : contas)
        contaComNiveis(QString::fromLatin1(c.codigo), u(c.titulo), c.isf);

    // Cash orders: every bank account's first detail moves each month,
    // and each entity gets the details of its own.
    int detalhe = 900000;
    int ordem = 0;
    auto movimenta = [&](int conta, int contad, Centavos minimo, Centavos maximo) {
        for (int m = 1; m <= 12; ++m) {
            const QDate d(ano_, m, 15);
            insere("ORDCAI", "CODIGO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO",
                {comoInteiro(++ordem), comoInteiro(conta), comoInteiro(contad), comoData(d), comoDinheiro(0), comoDinheiro(valor(minimo, maximo)),
                 comoTexto(u("DEPÓSITO"))});
            insere("ORDCAI", "CODIGO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO",
                {comoInteiro(++ordem), comoInteiro(conta), comoInteiro(contad), comoData(d.addDays(5)), comoDinheiro(valor(minimo / 2, maximo / 2)), comoDinheiro(0),
                 comoTexto(u("PAGAMENTO"))});
        }
    };
    for (const Detalhe &d : detalhes_)
        movimenta(d.conta, 1, 2000000, 8000000);
    auto novo = [&](int empresa, const QString &fon, const char *balco, int contad) {
        const int conta = bancoDe(empresa, fon);
        const FonteVinculo rs = fonteVinculo(fon);
        insere("DESCON_DETALHE", "CODIGO, CONTA, CONTAD, BALCO_TCE, VINGRUPO, VINCODIGO, FONCODIGO, FONRO",
            {comoInteiro(++detalhe), comoInteiro(conta), comoInteiro(contad), comoTexto(QString::fromLatin1(balco)), comoTexto(rs.vingrupo),
             comoTexto(rs.vincodigo), comoTexto(fon), comoTexto(QStringLiteral("0000"))});
        movimenta(conta, contad, 1000000, 5000000);
    };
    for (const auto &e : ref::entidades()) {
        const QString fon = e.tipo == 8 ? QStringLiteral("0050") : QStringLiteral("0001");
        // The demo's pension fund has no free resources: all its cash is its own.
        novo(e.codigo, fon, e.tipo == 8 && tamanho_ == Tamanho::Demonstracao ? "1111106000000" : "1111101000000", 2);
        novo(e.codigo, fon, "1141101000000", 3);
        novo(e.codigo, fon, "1141102000000", 4);
        if (e.tipo == 8)
            novo(e.codigo, fon, "1111106000000", 5);
    }

    // Journal entries, each a debit and the matching credit.
    int codigo = separado(9500000);
    auto lanca = [&](int ug, int mes, const char *debito, const char *credito, Centavos quantia) {
        const QDate d(ano_, mes, 25);
        const FonteVinculo rs = fonteVinculo(ug == 3 ? QStringLiteral("0050") : QStringLiteral("0001"));
        for (const bool deb : {true, false}) {
            const QString balco = QString::fromLatin1(deb ? debito : credito);
            // Cash and investments carry their resource, as in the journal.
            const bool comFonte = balco.startsWith(QLatin1String("111")) || balco.startsWith(QLatin1String("114"));
            insere("CONDIA_TCE",
                "CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DISCRI",
                {comoInteiro(++codigo), comoInteiro(ug), comoTexto(balco), comoData(d), comoDinheiro(deb ? quantia : 0), comoDinheiro(deb ? 0 : quantia),
                 comoInteiro(2), comFonte ? comoTexto(rs.fon) : kNulo, comFonte ? comoTexto(rs.vingrupo) : kNulo,
                 comFonte ? comoTexto(rs.vincodigo) : kNulo, comFonte ? comoTexto(QStringLiteral("0000")) : kNulo,
                 comoTexto(u("DEMONSTRATIVOS DA GESTÃO FISCAL"))});
        }
    };
    for (const auto &e : ref::entidades()) {
        const Centavos escala = e.tipo == 1 ? 10 : 1;
        // In the demo only the executive borrows, as a municipality does: the
        // chamber and the pension fund take no loans and no anticipations.
        // The amounts are drawn all the same, so that the rest stays as it was.
        const bool toma = tamanho_ != Tamanho::Demonstracao || e.tipo == 1;
        auto lancaSeToma = [&](int mes, const char *debito, const char *credito, Centavos quantia) {
            if (toma)
                lanca(e.codigo, mes, debito, credito, quantia);
        };
        // A loan paid into cash and into a work, amortised in part.
        lancaSeToma(3, "1111101000000", "2121101000000", valor(20000000, 40000000) * escala);
        lancaSeToma(3, "1232101000000", "2121101000000", valor(30000000, 60000000) * escala);
        lancaSeToma(9, "2121101000000", "1111101000000", valor(2000000, 5000000) * escala);
        lancaSeToma(5, "1141101000000", "1111101000000", valor(1000000, 3000000) * escala);
        // A revenue anticipation, an obligation outside the debt.
        lancaSeToma(2, "1111101000000", "2121102050000", valor(5000000, 9000000) * escala);
        // Contributions owed to the pension fund.
        lanca(e.codigo, 11, "3211101000000", "2114299010100", valor(1000000, 3000000) * escala);
        lanca(e.codigo, 1, "3211101000000", "2114299010200", valor(500000, 1500000) * escala);
        // Guarantees and counter-guarantees, credit operations under control.
        lanca(e.codigo, 4, "7121101000000", "8121101000000", valor(3000000, 9000000) * escala);
        lanca(e.codigo, 4, "7121101000000", "8121103000000", valor(1000000, 4000000) * escala);
        if (e.tipo == 1) {
            lanca(e.codigo, 6, "7121101000000", "8121102000000", valor(2000000, 6000000));
            lanca(e.codigo, 6, "7121101000000", "8121104000000", valor(500000, 2000000));
        }
        lancaSeToma(7, "7536101000000", "8536101000000", valor(1000000, 5000000) * escala);
        lancaSeToma(7, "7536101000000", "8933101000000", valor(500000, 2000000) * escala);
    }

    // Credit-operation revenue, with its third level.
    struct Receita {
        const char *codigo, *nome;
        bool analiticas;
    };
    static const Receita receitas[] = {
        {"2000.00.0.0.00.00.00.00", "RECEITAS DE CAPITAL", false},
        {"2100.00.0.0.00.00.00.00", "OPERAÇÕES DE CRÉDITO", false},
        {"2110.00.0.0.00.00.00.00", "OPERAÇÕES DE CRÉDITO - MERCADO INTERNO", false},
        {"2120.00.0.0.00.00.00.00", "OPERAÇÕES DE CRÉDITO - MERCADO EXTERNO", false},
        {"2111.01.1.1.00.00.00.00", "OPERAÇÕES DE CRÉDITO INTERNAS - CONTRATUAIS", true},
        {"2118.01.5.1.00.00.00.00", "OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA", true},
        {"2118.01.6.1.00.00.00.00", "OUTRAS OPERAÇÕES DE CRÉDITO INTERNAS", true},
        {"2121.01.1.1.00.00.00.00", "OPERAÇÕES DE CRÉDITO EXTERNAS - CONTRATUAIS", true},
    };
    for (const Receita &x : receitas) {
        const QString codigo = QString::fromLatin1(x.codigo);
        if (!codigosReceita_.insert(codigo).second)
            continue;
        insere("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2, N3",
            {comoTexto(codigo), comoTexto(u(x.nome)), comoTexto(x.analiticas ? QStringLiteral("A") : QStringLiteral("S")),
             comoInteiro(nivelReceita(codigo)), comoTexto(QStringLiteral("S")), comoTexto(codigo),
             comoTexto(QString(codigo).remove(QLatin1Char('.'))), comoTexto(ancestralReceita(codigo, 1)),
             comoTexto(ancestralReceita(codigo, 2)), comoTexto(ancestralReceita(codigo, 3))});
    }
    int ficha = 90300;
    int receit = separado(9500000);
    for (const Receita &x : receitas) {
        if (!x.analiticas)
            continue;
        const int f = ++ficha;
        const int empresa = QByteArray(x.codigo).startsWith("2111") && ficha % 2 == 0 ? 2 : 1;
        const FonteVinculo rs = fonteVinculo(QStringLiteral("0001"));
        insere("RECDIS", "FICHA, EMPRESA, CODRE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, EXTRA",
            {comoInteiro(f), comoInteiro(empresa), comoTexto(QString::fromLatin1(x.codigo)), comoTexto(QStringLiteral("0001")),
             comoTexto(rs.vingrupo), comoTexto(rs.vincodigo), comoTexto(QStringLiteral("0000")), comoTexto(QStringLiteral("N"))});
        for (int m : {3, 8}) {
            const QDate d(ano_, m, 12);
            ++receit;
            Centavos v = valor(10000000, 30000000);
            // The demo borrows as a municipality does: a revenue anticipation
            // is paid back within the year and is no budget revenue, and the
            // other internal operations are a small part of the contracted.
            if (tamanho_ == Tamanho::Demonstracao) {
                const QByteArray codigo(x.codigo);
                if (codigo.startsWith("2118.01.5"))
                    continue;
                if (codigo.startsWith("2118.01.6"))
                    v = std::max<Centavos>(100, v / 1000 * 100);
            }
            insere("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, EMPRESA, NLANC",
                {comoInteiro(receit), comoInteiro(f), comoData(d), comoData(d), comoDinheiro(v), comoTexto(QStringLiteral("N")), comoInteiro(empresa),
                 comoInteiro(receit)});
        }
    }

    // Capital expenditure of its own: a work and a loan granted, both
    // liquidated, the loan paid in part.
    insere("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
        linhaCatec(QStringLiteral("4.5.90.66.01"), u("CONCESSÃO DE EMPRÉSTIMOS E FINANCIAMENTOS"), QStringLiteral("A")));
    auto sub = [&](const char *catec, const char *subd, const char *nome) {
        const QString c = QString::fromLatin1(catec);
        insere("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
            {comoTexto(c), comoTexto(QString::fromLatin1(subd)), comoTexto(u(nome)),
             comoTexto(c + QLatin1Char('.') + QString::fromLatin1(subd)), comoTexto(c.mid(0, 1)), comoTexto(c.mid(2, 1)),
             comoTexto(c.mid(4, 2)), comoTexto(c.mid(7, 2)), comoTexto(c.mid(10, 2))});
    };
    sub("4.0.00.00.00", "00.00.00", "DESPESAS DE CAPITAL");
    sub("4.5.90.66.01", "01.00.00", "EMPRÉSTIMOS A SERVIDORES");
    struct Linha {
        int ficha, empresa, poder;
        const char *orgao, *unidade, *funcao, *subfuncao, *programa, *projativ;
        const char *catec, *subdesdobro, *balco;
    };
    static const Linha linhas[] = {
        {90311, 1, 2, "07", "01", "15", "451", "0040", "1020", "4.4.90.51.00", nullptr, "1232101000000"},
        {90312, 1, 2, "04", "01", "04", "123", "0010", "2003", "4.5.90.66.01", "01.00.00", nullptr},
        {90313, 2, 1, "01", "01", "01", "031", "0001", "2100", "4.4.90.52.00", nullptr, "1232101000000"},
    };
    int pkemp = separado(8100000);
    int numliq = separado(910000);
    int rateio = separado(9500000);
    for (const Linha &l : linhas) {
        const QString catec = QString::fromLatin1(l.catec);
        const FonteVinculo rs = fonteVinculo(QStringLiteral("0001"));
        insere("DESDIS",
            "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
            "GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, "
            "BALCO, RPROC",
            {comoInteiro(l.ficha), comoInteiro(l.empresa), comoInteiro(l.poder), comoTexto(u(l.orgao)), comoTexto(u(l.unidade)),
             comoTexto(codlo(l.poder, u(l.orgao), u(l.unidade))), comoTexto(u(l.funcao)), comoTexto(u(l.subfuncao)),
             comoTexto(u(l.programa)), comoTexto(u(l.projativ)), comoTexto(catec.mid(0, 1)), comoTexto(catec.mid(2, 1)),
             comoTexto(catec.mid(4, 2)), comoTexto(catec.mid(7, 2)), comoTexto(QStringLiteral("0001")), comoTexto(rs.vingrupo),
             comoTexto(rs.vincodigo), comoTexto(QStringLiteral("0000")), comoDinheiro(60000000), comoDinheiro(0),
             comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("OR")), l.balco ? comoTexto(u(l.balco)) : kNulo,
             comoTexto(QStringLiteral("N"))});
        for (int m : {4, 10}) {
            const Centavos quantia = valor(5000000, 20000000);
            const QDate d(ano_, m, 5);
            const int pk = ++pkemp;
            insere("DESPES", "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, CATEC, CATEGORIA, "
                          "DESDOBRO, SUBDESDOBRO, FRC",
                {comoInteiro(pk), comoInteiro(pk), comoInteiro(l.empresa), comoInteiro(l.ficha), comoInteiro(empresas_.front()), comoData(d), comoDinheiro(quantia),
                 comoTexto(QStringLiteral("O")),
                 comoTexto(QStringLiteral("N")), comoTexto(catec), comoTexto(catec.mid(0, 1)), comoTexto(catec.mid(10, 2)),
                 l.subdesdobro ? comoTexto(QString::fromLatin1(l.subdesdobro)) : kNulo, comoTexto(QStringLiteral("0001"))});
            const Centavos liquidado = quantia / 100 * 80;
            insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {comoInteiro(pk), comoInteiro(1), comoInteiro(++numliq), comoData(d.addDays(20)), comoDinheiro(liquidado), comoDinheiro(0),
                 comoData(d.addDays(30)), comoTexto(u("LIQUIDAÇÃO"))});
            if (m == 4)
                insere("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                    {comoInteiro(++rateio), comoInteiro(pk), comoInteiro(pk), comoInteiro(1), comoInteiro(rateio), comoData(d.addDays(25)),
                     comoDinheiro(liquidado / 2), comoInteiro(bancoDe(l.empresa, QStringLiteral("0001"))), comoInteiro(l.empresa)});
        }
    }
}

// RO deducts the income tax withheld from active staff and the PACS/PSF
// programmes; odd years measure the programmes by their payroll ("D"),
// even years by their revenue. The other states keep both off.
std::array<QString, 3> ConstrutorAno::bandeirasRO() const
{
    if (uf_ != Uf::RO)
        return {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")};
    return {QStringLiteral("S"), QStringLiteral("S"), ano_ % 2 == 1 ? QStringLiteral("D") : QStringLiteral("R")};
}

// What the current-net-revenue annex of RO and PI reads on the health
// programmes (2018 to 2021): SUS revenue on the PACS/PSF sources ('07',
// '27', '28' with FONRO 9, 10, 11) every month, and for RO their payroll,
// liquidated every month, with a commitment of the excluded type "RD" and
// its annulment. From a stream of its own, so the data drawn before stays.
void ConstrutorAno::programasSaudeRcl()
{
    if (!plano2018() || (uf_ != Uf::RO && uf_ != Uf::PI))
        return;
    Sorteador r = sorteador_.deriva(131);
    const QString codigo = QStringLiteral("1718.03.1.1.00.00.00.00");
    if (!codigosReceita_.count(codigo))
        return;
    struct Fonte {
        int ficha;
        const char *foncodigo;
        const char *fonro;
    };
    static const Fonte fontes[] = {{96101, "07", "0009"}, {96102, "27", "0010"}, {96103, "28", "0011"}};
    const FonteVinculo rs = fonteVinculo(QStringLiteral("4500"));
    int receit = separado(96100000);
    for (const Fonte &f : fontes) {
        const Centavos previsto = 12000000 * r.entre(80, 120) / 100 / conf_.divisorValores / 100 * 100;
        insere("RECDIS", "FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, EXTRA, TOTOR",
            {comoInteiro(f.ficha), comoInteiro(1), comoTexto(codigo), comoTexto(QStringLiteral("0601")), comoTexto(QString::fromLatin1(f.foncodigo)),
             comoTexto(QStringLiteral("007")), comoTexto(QStringLiteral("001")), comoTexto(QString::fromLatin1(f.fonro)),
             comoTexto(QStringLiteral("N")), comoDinheiro(previsto)});
        insere("RECORC", "FICHA, CODRE, TOTOR, EMPRESA", {comoInteiro(f.ficha), comoTexto(codigo), comoDinheiro(previsto), comoInteiro(1)});
        const int conta = bancoDe(1, rs.fon);
        for (int m = 1; m <= 12; ++m) {
            const Centavos v = std::max<Centavos>(100, previsto / 12 * r.entre(80, 120) / 100);
            const QDate quando = dataSorteada(r, ano_, m);
            const int id = ++receit;
            insere("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                {comoInteiro(id), comoInteiro(f.ficha), comoData(quando), comoData(quando), comoDinheiro(v), comoTexto(QStringLiteral("N")), kNulo, comoInteiro(conta),
                 comoTexto(u("ARRECADAÇÃO - PROGRAMAS DE SAÚDE (PACS/PSF)")), comoInteiro(1), comoInteiro(id)});
            eventoRecebimento(quando, 1, QStringLiteral("4521201000000"), conta, v, rs, id);
        }
    }
    if (uf_ != Uf::RO)
        return;
    int pkemp = separado(9600000);
    int nempg = separado(96000);
    int numliq = separado(960000);
    auto empenho = [&](int ficha, const QDate &data, Centavos valor, const char *tipo, int anulado, bool liquida) {
        const int pk = ++pkemp;
        insere("DESPES",
            "PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, TIPO, REFORCO, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, "
            "VINCODIGO, PRODU, CATEC_STN, FONTE_STN, ANULA, SUBEMPENHADO, TPEM, PKEMPA",
            {comoInteiro(pk), comoInteiro(++nempg), comoInteiro(1), comoInteiro(ficha), comoData(data), comoDinheiro(valor), comoTexto(QStringLiteral("O")),
             comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("3.1.90.11.01")), comoTexto(QStringLiteral("01")),
             comoTexto(QStringLiteral("01.00.00")), comoTexto(QStringLiteral("007")), comoTexto(QStringLiteral("001")),
             comoTexto(u("FOLHA DOS AGENTES DE SAÚDE (PACS/PSF)")), comoTexto(QStringLiteral("3.1.90.11.01")),
             comoTexto(QStringLiteral("1.600.0000")), comoDinheiro(0), comoDinheiro(liquida ? valor : 0),
             comoTexto(QString::fromLatin1(tipo)), anulado ? comoInteiro(anulado) : kNulo});
        if (liquida)
            insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {comoInteiro(pk), comoInteiro(1), comoInteiro(++numliq), comoData(data), comoDinheiro(valor), comoDinheiro(0), comoData(data.addDays(5)),
                 comoTexto(u("LIQUIDAÇÃO DA FOLHA DOS AGENTES DE SAÚDE"))});
        return pk;
    };
    int decreto = 0;
    for (const Fonte &f : fontes) {
        const int ficha = f.ficha + 100; // the expenditure line of the same source
        const Centavos dotacao = 9000000 * r.entre(80, 120) / 100 / conf_.divisorValores / 100 * 100;
        insere("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                      "FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, FONTE_STN",
            {comoInteiro(ficha), comoInteiro(1), comoInteiro(2), comoTexto(QStringLiteral("03")), comoTexto(QStringLiteral("01")),
             comoTexto(codlo(2, QStringLiteral("03"), QStringLiteral("01"))), comoTexto(QStringLiteral("10")),
             comoTexto(QStringLiteral("3")), comoTexto(QStringLiteral("1")), comoTexto(QStringLiteral("90")), comoTexto(QStringLiteral("11")),
             comoTexto(QString::fromLatin1(f.foncodigo)), comoTexto(QStringLiteral("007")), comoTexto(QStringLiteral("001")),
             comoTexto(QString::fromLatin1(f.fonro)), comoDinheiro(dotacao), comoDinheiro(0), comoTexto(QStringLiteral("N")),
             comoTexto(QStringLiteral("1.600.0000"))});
        insere("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, VALOR",
            {comoInteiro(separado(96000) + ++decreto), kNulo, comoInteiro(ficha), comoData(QDate(ano_, 5, 10)), comoInteiro(1), comoDinheiro(dotacao / 10)});
        for (int m = 1; m <= 12; ++m) {
            const Centavos v = std::max<Centavos>(100, dotacao / 12 * r.entre(85, 110) / 100);
            empenho(ficha, QDate(ano_, m, static_cast<int>(r.entre(1, 20))), v, "OR", 0, true);
        }
    }
    // A commitment of the excluded type, liquidated, and its annulment.
    const int rd = empenho(fontes[0].ficha + 100, QDate(ano_, 3, 5), 50000, "RD", 0, true);
    empenho(fontes[0].ficha + 100, QDate(ano_, 3, 9), -20000, "OR", rd, true);
}

// The stored link lists of RO (in 2018, read by 2019's annex) and PI (every
// year), naming the health programmes' fund link; blobs, written once
// the rows exist.
void ConstrutorAno::vinculosProgramasSaude()
{
    QString nome;
    if (uf_ == Uf::PI)
        nome = QStringLiteral("DESPSA_PESSOAL_PI.XML");
    else if (uf_ == Uf::RO && ano_ == 2018)
        nome = QStringLiteral("DESPSA_PESSOAL_RO.XML");
    if (nome.isEmpty())
        return;
    const QByteArray xml = QByteArrayLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/><FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"80\"/>"
        "<FIELD attrname=\"CONTAS\" fieldtype=\"string\" WIDTH=\"255\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW SEQ=\"1\" DESCRICAO=\"Receitas PSF e PACS\" CONTAS=\"") +
                           QByteArray(kVinculoSaude) + QByteArrayLiteral("\"/></ROWDATA></DATAPACKET>");
    db::Conexao db;
    db.abre(caminho_);
    db.executa({QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"), {nome, xml}});
}

// What the personnel annexes of RO, MA and PI read besides the common
// lines (2018 to 2021): deduction entries of the city hall's withheld
// income tax and another 1113.03 item (MA counts both, RO the first), RO's
// indemnity sub-elements (line 18), PI's payroll on the health
// programmes' link "007001" (line 16), and the expenditure not executed
// through the budget typed for 2021 (code 25) and for RO in 2020 (code
// 28). From a stream of its own, so the data drawn before stays.
void ConstrutorAno::pessoalEstados()
{
    if (!plano2018() || (uf_ != Uf::RO && uf_ != Uf::MA && uf_ != Uf::PI))
        return;
    Sorteador r = sorteador_.deriva(173);
    const Centavos escala = conf_.divisorValores;
    int receit = separado(95100000);
    const int fichaIrrf = 95501; // the city hall's withheld income tax (anexoPessoal)
    struct Item {
        int ficha;
        const char *codre;
    };
    const Item deducao = {95503, "9111.03.1.1.01.00.00.00"};
    const Item outro = {95504, "1113.03.4.1.00.00.00.00"};
    for (const Item &i : {deducao, outro})
        insere("RECDIS", "FICHA, EMPRESA, CODRE, FONCODIGO, FONRO, EXTRA, TOTOR",
            {comoInteiro(i.ficha), comoInteiro(1), comoTexto(QString::fromLatin1(i.codre)), comoTexto(QStringLiteral("0001")),
             comoTexto(QStringLiteral("0000")), comoTexto(QStringLiteral("N")), comoDinheiro(0)});
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate dia(ano_, mes, 12);
        // A refund of withheld tax now and then, and the other item's receipts.
        if (r.chance(50)) {
            const int id = ++receit;
            insere("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                {comoInteiro(id), comoInteiro(deducao.ficha), comoData(dia), comoData(dia), comoDinheiro(-std::max<Centavos>(100, 5000000 * r.entre(50, 150) / 100 / escala)),
                 comoTexto(QStringLiteral("N")), comoInteiro(fichaIrrf), kNulo, comoTexto(u("DEDUÇÃO - IRRF RETIDO NA FOLHA")), comoInteiro(1), comoInteiro(id)});
        }
        const int id = ++receit;
        insere("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, CONTA, HISTORICO, EMPRESA, NLANC",
            {comoInteiro(id), comoInteiro(outro.ficha), comoData(dia), comoData(dia), comoDinheiro(std::max<Centavos>(100, 8000000 * r.entre(80, 120) / 100 / escala)),
             comoTexto(QStringLiteral("N")), kNulo, comoTexto(u("IRRF - OUTROS RENDIMENTOS")), comoInteiro(1), comoInteiro(id)});
    }

    int pkemp = separado(9730000);
    int nempg = separado(97300);
    int numliq = separado(973000);
    auto liquidado = [&](const QString &catec, const QDate &dia, Centavos valor, const char *vingrupo, const char *vincodigo) {
        const int pk = ++pkemp;
        insere("DESPES",
            "PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, TIPO, REFORCO, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, "
            "VINCODIGO, PRODU, FONTE_STN, ANULA, SUBEMPENHADO",
            {comoInteiro(pk), comoInteiro(++nempg), comoInteiro(1), comoInteiro(95001), comoData(dia), comoDinheiro(valor), comoTexto(QStringLiteral("O")),
             comoTexto(QStringLiteral("N")), comoTexto(catec), comoTexto(catec.right(2)), comoTexto(QStringLiteral("00.00.00")),
             comoTexto(QString::fromLatin1(vingrupo)), comoTexto(QString::fromLatin1(vincodigo)), comoTexto(u("FOLHA DE PAGAMENTO")),
             comoTexto(QStringLiteral("1.500.0000")), comoDinheiro(0), comoDinheiro(valor)});
        insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
            {comoInteiro(pk), comoInteiro(1), comoInteiro(++numliq), comoData(dia), comoDinheiro(valor), comoDinheiro(0), comoData(dia.addDays(5)),
             comoTexto(u("LIQUIDAÇÃO DA FOLHA"))});
    };
    if (uf_ == Uf::RO) {
        static const char *const verbas[][2] = {{"3.1.90.11.42", "FÉRIAS INDENIZADAS"},
                                                {"3.1.90.11.44", "ABONO PECUNIÁRIO"},
                                                {"3.1.90.11.45", "1/3 DE FÉRIAS"},
                                                {"3.1.90.11.47", "LICENÇA-PRÊMIO"}};
        for (const auto &v : verbas) {
            const QString catec = QString::fromLatin1(v[0]);
            insere("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                linhaCatec(catec, u(v[1]), QStringLiteral("A")));
            insere("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
                {comoTexto(catec), comoTexto(QStringLiteral("00.00.00")), comoTexto(u(v[1])), comoTexto(catec + QStringLiteral(".00.00.00"))});
        }
        for (int mes = 1; mes <= 12; ++mes) {
            const auto &v = verbas[static_cast<std::size_t>(mes % 4)];
            liquidado(QString::fromLatin1(v[0]), QDate(ano_, mes, 20),
                      std::max<Centavos>(100, 40000000 * r.entre(80, 120) / 100 / escala), "001", "001");
        }
    }
    if (uf_ == Uf::PI)
        for (int mes = 1; mes <= 12; ++mes)
            liquidado(QStringLiteral("3.1.90.11.01"), QDate(ano_, mes, 20),
                      std::max<Centavos>(100, 150000000 * r.entre(80, 120) / 100 / escala), "007", "001");

    // The typed expenditure not executed through the budget (RO's line 28).
    const int codigo = ano_ == 2021 ? 25 : uf_ == Uf::RO && ano_ == 2020 ? 28 : 0;
    if (codigo)
        for (const char *tipo : {"C", "E"}) {
            db::Valores p = {comoInteiro(codigo), comoTexto(QString::fromLatin1(tipo)), comoTexto(QStringLiteral("S"))};
            for (int mes = 1; mes <= 12; ++mes)
                p.push_back(comoDinheiro(mes % 3 == 0 ? 2500000 / escala : 0));
            insere("ANEXO_RGF_01_EXECUTADA",
                "CODIGO, TIPO_ENTIDADE, LAYOUT_STN, MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12",
                p);
        }
}

// RO's indemnity line is on (PARAMSTN.VERBAS), written once the rows exist.
void ConstrutorAno::verbasIndenizatoriasRO()
{
    if (uf_ != Uf::RO)
        return;
    db::Conexao db;
    db.abre(caminho_);
    db.executa(QStringLiteral("UPDATE PARAMSTN SET VERBAS = 'S'"));
}

// What the personnel-expenditure annex of 2018 to 2021 reads: personnel
// commitments with their sub-elements on the executive, the legislative
// and the pension fund (most liquidated in their month, some left partly
// unliquidated or annulled), the previous year's unprocessed ones on a
// remaining-payables line, the receipts of the income-tax withholding on
// pay of both powers, and the consortium control accounts with balanced
// movements. Later years keep today's data; written last, from a stream
// of its own, so that the data drawn before stays as it was.
// The previous year's database carries an excess of personnel expenditure
// found in its third period, whose deadlines fall in the current year:
// the executive's and the consolidated one, both awaiting them.
void ConstrutorAno::trajetoriaPessoal()
{
    if (ano_ >= anoCorrente_)
        return;
    const QString y = QString::number(ano_ + 1);
    const QString prazo = QStringLiteral("1") + y + QStringLiteral("/2") + y;
    const char *colunas = "QUAD, ANO, ENTIDADE, LAYOUT_STN, PRAZO, DTP_E, DTP_M, EXED, RM, DTP_L, PIB, SEMESTRAL";
    insere("ANEXO_RGF_01_TRAJETORIA", colunas,
        {comoInteiro(3), comoInteiro(ano_), comoTexto(QStringLiteral("E")), comoTexto(QStringLiteral("N")), comoTexto(prazo),
         comoTexto(QStringLiteral("55,5%")), comoTexto(QStringLiteral("54%")), comoTexto(QStringLiteral("1,5%")),
         comoTexto(QStringLiteral("0,5%")), comoTexto(QStringLiteral("55%")), comoTexto(QStringLiteral("N")),
         comoTexto(QStringLiteral("N"))});
    insere("ANEXO_RGF_01_TRAJETORIA", colunas,
        {comoInteiro(3), comoInteiro(ano_), comoTexto(QStringLiteral("C")), comoTexto(QStringLiteral("N")), comoTexto(prazo),
         comoTexto(QStringLiteral("61,2%")), comoTexto(QStringLiteral("60%")), comoTexto(QStringLiteral("1,2%")),
         comoTexto(QStringLiteral("0,4%")), comoTexto(QStringLiteral("60,8%")), comoTexto(QStringLiteral("N")),
         comoTexto(QStringLiteral("N"))});
}

void ConstrutorAno::anexoPessoal()
{
    if (!plano2018())
        return;
    Sorteador r = sorteador_.deriva(97);
    // A unit whose court code is 05 (retirements paid by the city hall).
    insere("TABORGAO", "PODER, ORGAO, NOME, EMPRESA", {comoInteiro(2), comoTexto(QStringLiteral("12")), comoTexto(u("FUNDO DE APOSENTADORIAS")), comoInteiro(1)});
    insere("TABUNIDADE", "CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE, EMPRESA",
        {comoTexto(codlo(2, QStringLiteral("12"), QStringLiteral("01"))), comoInteiro(2), comoTexto(QStringLiteral("12")),
         comoTexto(QStringLiteral("01")), comoTexto(u("FUNDO DE APOSENTADORIAS E PENSÕES")), comoTexto(QStringLiteral("05")), comoInteiro(1)});

    struct Elemento {
        const char *catec;
        const char *sub; // the sub-element's first group
        const char *nome;
    };
    // clang-format off
    static const Elemento elementos[] = {
        {"3.1.90.11.01", "01", "VENCIMENTOS E SALÁRIOS"},
        {"3.1.90.01.00", "00", "APOSENTADORIAS"},
        {"3.1.90.03.00", "00", "PENSÕES"},
        {"3.1.90.05.00", "01", "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS - ATIVO"},
        {"3.1.90.05.00", "02", "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS - INATIVO"},
        {"3.1.90.05.00", "03", "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS - PENSIONISTAS"},
        {"3.1.90.08.00", "00", "OUTROS BENEFÍCIOS ASSISTENCIAIS"},
        {"3.1.90.11.07", "00", "ABONO DE PERMANÊNCIA"},
        {"3.1.90.11.48", "00", "LICENÇA-PRÊMIO INDENIZADA"},
        {"3.1.90.11.75", "00", "REPRESENTAÇÃO MENSAL"},
        {"3.1.90.13.02", "04", "INSS SOBRE SESSÃO EXTRAORDINÁRIA"},
        {"3.1.90.13.02", "05", "INSS SOBRE CONVOCAÇÃO EXTRAORDINÁRIA"},
        {"3.1.90.16.04", "00", "CONVOCAÇÃO EXTRAORDINÁRIA"},
        {"3.1.90.16.99", "01", "AJUDA DE CUSTO"},
        {"3.1.90.16.99", "02", "REMOÇÕES"},
        {"3.1.90.16.99", "03", "SESSÕES EXTRAORDINÁRIAS"},
        {"3.1.90.47.00", "00", "OBRIGAÇÕES TRIBUTÁRIAS E CONTRIBUTIVAS"},
        {"3.1.90.91.36", "00", "PRECATÓRIOS - PENSIONISTA CIVIL"},
        {"3.1.90.92.12", "00", "PENSIONISTA CIVIL"},
        {"3.1.90.92.25", "00", "ANUÊNIO - PENSIONISTA CIVIL"},
        {"3.1.90.94.00", "00", "INDENIZAÇÕES E RESTITUIÇÕES TRABALHISTAS"},
        {"3.1.91.13.03", "03", "CONTRIBUIÇÕES PATRONAIS PARA O RPPS - PENSIONISTA"},
        {"3.1.91.13.08", "00", "PLANO DE SEGURIDADE SOCIAL - ATIVO"},
        {"3.1.91.13.10", "00", "PLANO DE SEGURIDADE SOCIAL - INATIVO"},
        {"3.1.91.13.12", "00", "PLANO DE SEGURIDADE SOCIAL - PENSIONISTA"},
        {"3.1.91.13.15", "02", "MULTAS SOBRE A CONTRIBUIÇÃO PATRONAL"},
        {"3.1.91.13.17", "02", "JUROS SOBRE A CONTRIBUIÇÃO PATRONAL"},
        {"3.1.91.13.99", "01", "AMORTIZAÇÃO DO PASSIVO ATUARIAL"},
        {"3.1.71.70.00", "00", "RATEIO PELA PARTICIPAÇÃO EM CONSÓRCIO PÚBLICO"},
        {"3.1.90.91.01", "00", "PRECATÓRIOS - ATIVO CIVIL"},
        {"3.1.90.91.06", "00", "SENTENÇAS JUDICIAIS DE PEQUENO VALOR"},
    };
    // clang-format on
    std::set<QString> catecs;
    for (const auto &e : ref::elementos())
        catecs.insert(u(e.codigo) + QStringLiteral(".00"));
    std::set<QString> subs;
    for (const Elemento &e : elementos) {
        const QString catec = QString::fromLatin1(e.catec);
        if (catecs.insert(catec).second)
            insere("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                linhaCatec(catec, u(e.nome), QStringLiteral("A")));
        const QString sub = QString::fromLatin1(e.sub) + QStringLiteral(".00.00");
        if (subs.insert(catec + QLatin1Char('.') + sub).second)
            insere("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
                {comoTexto(catec), comoTexto(sub), comoTexto(u(e.nome)), comoTexto(catec + QLatin1Char('.') + sub)});
    }

    // One budget line per entity and paying unit.
    struct Linha {
        int ficha;
        int empresa;
        int poder;
        const char *orgao;
        const char *funcao;
        const char *fonte;
    };
    static const Linha linhas[] = {
        {95001, 1, 2, "03", "04", "1.500.0000"}, // city hall, court code 01
        {95002, 1, 2, "12", "09", "1.410.0000"}, // retirements through court code 05
        {95003, 2, 1, "01", "01", "1.500.0000"}, // chamber
        {95004, 3, 3, "11", "09", "1.420.0000"}, // pension fund, court code 07
    };
    for (const Linha &l : linhas)
        insere("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                      "FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, FONTE_STN",
            {comoInteiro(l.ficha), comoInteiro(l.empresa), comoInteiro(l.poder), comoTexto(QString::fromLatin1(l.orgao)), comoTexto(QStringLiteral("01")),
             comoTexto(codlo(l.poder, QString::fromLatin1(l.orgao), QStringLiteral("01"))), comoTexto(QString::fromLatin1(l.funcao)),
             comoTexto(QStringLiteral("3")), comoTexto(QStringLiteral("1")), comoTexto(QStringLiteral("90")), comoTexto(QStringLiteral("11")),
             comoTexto(QStringLiteral("0001")), comoTexto(QStringLiteral("001")), comoTexto(QStringLiteral("001")),
             comoTexto(QStringLiteral("0000")), comoDinheiro(0), comoDinheiro(0), comoTexto(QStringLiteral("N")),
             comoTexto(QString::fromLatin1(l.fonte))});
    // The previous year's unprocessed personnel commitments.
    const int restos = 95010;
    insere("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, "
                  "EXTRA, BALCO",
        {comoInteiro(restos), comoInteiro(1), comoInteiro(2), comoTexto(QStringLiteral("03")), comoTexto(QStringLiteral("01")),
         comoTexto(codlo(2, QStringLiteral("03"), QStringLiteral("01"))), comoTexto(QStringLiteral("0001")),
         comoTexto(QStringLiteral("001")), comoTexto(QStringLiteral("001")), comoTexto(QStringLiteral("0000")), comoDinheiro(0), comoDinheiro(0),
         comoTexto(QStringLiteral("S")), comoTexto(QStringLiteral("3212100000000"))});

    int pkemp = separado(9000000);
    int nempg = separado(95000);
    int numliq = separado(950000);
    const Centavos escala = conf_.divisorValores;
    auto empenho = [&](int ficha, int empresa, const Elemento &e, const QDate &data, Centavos valor, Centavos anula,
                       const std::vector<std::pair<QDate, Centavos>> &liquidacoes, const QString &codloAnt, bool resto) {
        Centavos liquidado = 0;
        for (const auto &l : liquidacoes)
            liquidado += l.second;
        const int pk = ++pkemp;
        const QString catec = QString::fromLatin1(e.catec);
        insere("DESPES",
            "PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CATEC_ANT, CATEC, DESDOBRO, "
            "SUBDESDOBRO, VINGRUPO, VINCODIGO, PRODU, CATEC_STN, FONTE_STN, ANULA, SUBEMPENHADO",
            {comoInteiro(pk), comoInteiro(++nempg), comoInteiro(empresa), comoInteiro(ficha), comoData(data), comoDinheiro(valor), comoTexto(QStringLiteral("O")),
             comoTexto(QStringLiteral("N")), resto ? comoTexto(QString::number(ano_ - 1)) : kNulo, comoTextoOuNulo(codloAnt),
             resto ? comoTexto(catec) : kNulo, comoTexto(catec), comoTexto(catec.right(2)),
             comoTexto(QString::fromLatin1(e.sub) + QStringLiteral(".00.00")), comoTexto(QStringLiteral("001")),
             comoTexto(QStringLiteral("001")), comoTexto(u("FOLHA DE PAGAMENTO - ") + u(e.nome)), comoTexto(catec),
             comoTexto(QStringLiteral("1.500.0000")), comoDinheiro(anula), comoDinheiro(liquidado)});
        int numsub = 0;
        for (const auto &[dia, v] : liquidacoes)
            insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {comoInteiro(pk), comoInteiro(++numsub), comoInteiro(++numliq), comoData(dia), comoDinheiro(v), comoDinheiro(0), comoData(dia.addDays(5)),
                 comoTexto(u("LIQUIDAÇÃO DA FOLHA"))});
    };
    // Which entity and line each element is paid through.
    auto linhaDe = [&](std::size_t i, int mes) -> const Linha & {
        if (i == 0)
            return linhas[static_cast<std::size_t>(mes % 3 == 0 ? 2 : 0)]; // pay: the chamber now and then
        if (i == 1)
            return linhas[static_cast<std::size_t>(mes % 2 == 0 ? 1 : 3)]; // retirements: court codes 05 and 07
        if (i == 3) // the active staff's benefit: the chamber, the pension fund, the city hall
            return linhas[static_cast<std::size_t>(mes % 4 == 1 ? 2 : mes % 4 == 2 ? 3 : 0)];
        return linhas[static_cast<std::size_t>(r.abaixoDe(4))];
    };
    // The demo municipality's payroll in the proportions of a real one of
    // its size: the month's amounts of each element (before a draw of 80
    // to 120 %), the chamber paid apart every month.
    const bool demo = tamanho_ == Tamanho::Demonstracao;
    auto baseDemo = [](std::size_t i) -> Centavos {
        switch (i) {
        case 0: return 33000000;  // the city hall's pay
        case 1: return 12000000;  // retirements
        case 2: return 4000000;   // pensions
        case 3: return 1000000;   // the active staff's benefit
        case 4:
        case 5: return 800000;
        default: return 500000;
        }
    };
    const Centavos pagaCamaraDemo = 4000000;
    // A larger municipality runs as many more payrolls a month.
    for (int folha = 0; folha < 12 * escala_; ++folha)
        for (std::size_t i = 0; i < std::size(elementos); ++i) {
            const int mes = 1 + folha / escala_;
            // Pay and retirements every month, the others now and then.
            if (i > 5 && !r.chance(35))
                continue;
            const Linha &l = demo && i == 0 ? linhas[0] : linhaDe(i, mes);
            const QDate data(ano_, mes, static_cast<int>(r.entre(1, 10)));
            const Centavos base = i == 0 ? 4000000000 : i <= 3 ? 800000000 : 60000000;
            const Centavos valor = demo ? baseDemo(i) * r.entre(80, 120) / 100
                                     : std::max<Centavos>(100, base * r.entre(80, 120) / 100 / escala);
            const QDate pago(ano_, mes, std::min(25, data.daysInMonth()));
            if (demo && i == 0) {
                const Centavos camara = pagaCamaraDemo * r.entre(95, 105) / 100;
                empenho(linhas[2].ficha, linhas[2].empresa, elementos[0], data, camara, 0, {{pago, camara}}, QString(),
                        false);
            }
            int sorte = static_cast<int>(r.abaixoDe(10));
            // The demo leaves only pay partly unliquidated: an open commitment
            // of a deducted element would come off the month whole.
            if (demo && i != 0 && sorte >= 7 && sorte < 9)
                sorte = 0;
            // The rest of a partly liquidated month is liquidated the next
            // month; December's stays an unprocessed payable.
            if (demo && i == 0 && sorte >= 7 && sorte < 9) {
                std::vector<std::pair<QDate, Centavos>> liq = {{pago, valor * 70 / 100}};
                if (mes < 12)
                    liq.push_back({QDate(ano_, mes + 1, 15), valor - valor * 70 / 100});
                empenho(l.ficha, l.empresa, elementos[i], data, valor, 0, liq, QString(), false);
                continue;
            }
            if (sorte < 7) {
                empenho(l.ficha, l.empresa, elementos[i], data, valor, 0, {{pago, valor}}, QString(), false);
            } else if (sorte < 9) {
                // Left partly unliquidated: 70 % in the month, some more later.
                std::vector<std::pair<QDate, Centavos>> liq = {{pago, valor * 70 / 100}};
                if (mes < 12 && r.chance(50))
                    liq.push_back({QDate(ano_, mes + 1, 15), valor * 10 / 100});
                empenho(l.ficha, l.empresa, elementos[i], data, valor, 0, liq, QString(), false);
            } else {
                // Partly annulled, the rest liquidated.
                const Centavos anula = valor * 20 / 100;
                empenho(l.ficha, l.empresa, elementos[i], data, valor, anula, {{pago, valor - anula}}, QString(), false);
            }
        }
    // Unprocessed payables of the year before, some with their former unit.
    for (int k = 0; k < 12 * escala_; ++k) {
        const std::size_t i = static_cast<std::size_t>(k < 4 ? 1 : r.abaixoDe(static_cast<std::int64_t>(std::size(elementos))));
        const QDate data(ano_ - 1, static_cast<int>(r.entre(6, 12)), static_cast<int>(r.entre(1, 28)));
        const Centavos valor = demo ? 3000000 * r.entre(50, 150) / 100
                                 : std::max<Centavos>(100, 30000000 * r.entre(50, 150) / 100 / escala);
        const QString ant = k % 2 == 0 ? codlo(2, QStringLiteral("12"), QStringLiteral("01"))
                                       : codlo(2, QStringLiteral("03"), QStringLiteral("01"));
        std::vector<std::pair<QDate, Centavos>> liq;
        if (r.chance(60))
            liq.push_back({QDate(ano_, static_cast<int>(r.entre(1, 5)), 20), valor / 2});
        empenho(restos, 1, elementos[i], data, valor, 0, liq, ant, true);
    }

    // The income-tax withholding on pay of both powers, every month.
    const QString irrf = QStringLiteral("1113.03.1.1.01.00.00.00");
    int receit = separado(95000000);
    for (const auto &[ficha, empresa] : std::vector<std::pair<int, int>>{{95501, 1}, {95502, 2}}) {
        // The demo's executive splits the tax as it does every revenue of the
        // health and education base: a quarter to 0020, 15 % to 0040.
        struct Quinhao {
            int ficha;
            const char *fon;
            Centavos percentual;
        };
        std::vector<Quinhao> quinhoes;
        if (demo && empresa == 1)
            quinhoes = {{95511, "0020", 25}, {95512, "0040", 15}};
        insere("RECDIS", "FICHA, EMPRESA, CODRE, FONCODIGO, FONRO, EXTRA, TOTOR",
            {comoInteiro(ficha), comoInteiro(empresa), comoTexto(irrf), comoTexto(QStringLiteral("0001")), comoTexto(QStringLiteral("0000")),
             comoTexto(QStringLiteral("N")), comoDinheiro(0)});
        for (const Quinhao &q : quinhoes)
            insere("RECDIS", "FICHA, EMPRESA, CODRE, FONCODIGO, FONRO, EXTRA, TOTOR",
                {comoInteiro(q.ficha), comoInteiro(empresa), comoTexto(irrf), comoTexto(QString::fromLatin1(q.fon)), comoTexto(QStringLiteral("0000")),
                 comoTexto(QStringLiteral("N")), comoDinheiro(0)});
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate dia(ano_, mes, 10);
            // The demo withholds what its payroll would.
            const Centavos v = demo ? (empresa == 1 ? 12000000 : 400000) * r.entre(90, 110) / 100
                                 : std::max<Centavos>(100, (empresa == 1 ? 300000000 : 20000000) * r.entre(90, 110) / 100 / escala);
            Centavos resto = v;
            for (const Quinhao &q : quinhoes) {
                const Centavos parte = v * q.percentual / 100;
                resto -= parte;
                const int id = ++receit;
                insere("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, CONTA, HISTORICO, EMPRESA, NLANC",
                    {comoInteiro(id), comoInteiro(q.ficha), comoData(dia), comoData(dia), comoDinheiro(parte), comoTexto(QStringLiteral("N")), kNulo,
                     comoTexto(u("IRRF RETIDO NA FOLHA")), comoInteiro(empresa), comoInteiro(id)});
            }
            const int id = ++receit;
            insere("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, CONTA, HISTORICO, EMPRESA, NLANC",
                {comoInteiro(id), comoInteiro(ficha), comoData(dia), comoData(dia), comoDinheiro(resto), comoTexto(QStringLiteral("N")), kNulo,
                 comoTexto(u("IRRF RETIDO NA FOLHA")), comoInteiro(empresa), comoInteiro(id)});
        }
    }

    // The consortium control accounts and their balanced movements.
    const QStringList contas = {"8532401010000", "8532401020000", "8532401030000", "8532402010000", "8532402020000",
                                "8532402030000", "8532402040000", "8532402050000", "8532402060000"};
    const QString contrapartida = QStringLiteral("7532401000000");
    QStringList novas = contas;
    novas << contrapartida;
    for (const QString &conta : novas)
        for (int k = 1; k <= nivelConta(conta); ++k) {
            const QString codigo = ancestralConta(conta, k);
            if (!codigosPlano_.insert(codigo).second)
                continue;
            const bool analitica = codigo == conta;
            db::Valores valoresLinha = {comoTexto(codigo), comoTexto(u("CONTROLE DA EXECUÇÃO DE CONSÓRCIO PÚBLICO")),
                              comoTexto(analitica ? QStringLiteral("A") : QStringLiteral("S")), comoTexto(QStringLiteral("C")),
                              comoTexto(codigo.startsWith(QLatin1Char('7')) ? QStringLiteral("D") : QStringLiteral("C")),
                              kNulo, comoInteiro(nivelConta(codigo))};
            for (int n = 1; n <= 10; ++n)
                valoresLinha.push_back(comoTexto(ancestralConta(codigo, n)));
            insere("CONPLA_TCE", "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, "
                              "N8, N9, N10",
                valoresLinha);
        }
    int codigo = separado(95000000);
    for (int mes = 1; mes <= 12; ++mes)
        for (const QString &conta : contas) {
            if (!r.chance(45))
                continue;
            const QDate dia(ano_, mes, 28);
            const Centavos v = std::max<Centavos>(100, 5000000 * r.entre(50, 150) / 100 / escala);
            // A reversal now and then: a debit on the consortium account.
            const bool estorno = r.chance(15);
            for (const auto &[balco, debito] : {std::pair<QString, bool>{conta, estorno}, {contrapartida, !estorno}})
                insere("CONDIA_TCE", "CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE, EVENTO, DISCRI",
                    {comoInteiro(++codigo), comoInteiro(1), comoTexto(balco), comoData(dia), comoDinheiro(debito ? v : 0), comoDinheiro(debito ? 0 : v), comoInteiro(10),
                     comoTexto(QStringLiteral("8.C.001")), comoTexto(u("EXECUÇÃO DO CONSÓRCIO PÚBLICO"))});
        }
}

// The explanatory notes of the current-net-revenue annex for June and of
// the personnel annex for April, and the personnel annex's errata (text
// blobs, which the batch inserter does not bind).
void ConstrutorAno::notasRelatorios()
{
    db::Conexao db;
    db.abre(caminho_);
    db.executa({QStringLiteral("INSERT INTO LC101_NOTA (TIPO, ANEXO, PERIODO, NOTAEXPLICATIVA) VALUES "
                               "('RRE', ?, '6', ?)"),
                {u("ANEXO III - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"),
                 u("Os valores do exercício anterior foram extraídos da base de dados de %1.").arg(ano_ - 1)}});
    const QString pessoal = u("ANEXO I - DEMONSTRATIVO DA DESPESA COM PESSOAL");
    db.executa({QStringLiteral("INSERT INTO LC101_NOTA (TIPO, ANEXO, PERIODO, NOTAEXPLICATIVA) VALUES "
                               "('RGF', ?, '4', ?)"),
                {pessoal, u("As obrigações patronais de abril de %1 foram liquidadas em maio.").arg(ano_)}});
    db.executa({QStringLiteral("INSERT INTO PPA_LDO_NOTA (TIPO, ANEXO, NOTAEXPLICATIVA) VALUES ('RGF', ?, ?)"),
                {pessoal, u("Republicado por incorreção no total da despesa líquida com pessoal do "
                            "quadrimestre anterior.")}});
}

} // namespace qorva::datagen::detail
