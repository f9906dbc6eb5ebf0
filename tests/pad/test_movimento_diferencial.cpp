// The commitment, liquidation and payment files look their small tables up in
// the program. Here each file is compared, line by line, with what the same
// data gives when every one of those tables is joined by the database itself
// in the file's statement: rows with trailing blanks, empty text, nulls,
// letters of either case, leading zeros, keys that find no row, dates on the
// year's first day, the period's last day and the days either side, from a
// fixed set of seeds. (Every key looked up is its table's primary key, so
// none finds two rows; a liquidation with two invoices does, in the
// statement itself.)

#include "BaseDados.h"
#include "Fixture.h"
#include "FixturePAD.h"
#include "GeraPAD.h"
#include "GeradoresEmpenho.h"
#include "PastaDaSuite.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;

namespace {

// The same draws on every machine: the engine's sequence is fixed by the
// language, and the ranges are taken by remainder.
class Sorteio {
public:
    explicit Sorteio(unsigned semente) : g_(semente) {}
    int ate(int n) { return int(g_() % unsigned(n)); } // 0 to n-1
    bool chance(int porCento) { return ate(100) < porCento; }
    // One of the texts; nullptr stands for null.
    db::Valor texto(std::initializer_list<const char *> l)
    {
        const char *s = l.begin()[ate(int(l.size()))];
        return s ? db::Valor(QString::fromUtf8(s)) : db::Valor(db::Nulo{});
    }
    // A date as text, which the statement casts.
    db::Valor data(std::initializer_list<const char *> l) { return texto(l); }
    db::Valor valor(std::initializer_list<const char *> l)
    {
        const char *s = l.begin()[ate(int(l.size()))];
        return s ? db::Valor(Decimal::deTexto(std::string_view(s))) : db::Valor(db::Nulo{});
    }
    db::Valor inteiroOuNulo(int porCentoNulo, int de, int ate_)
    {
        if (chance(porCentoNulo))
            return db::Nulo{};
        return qint64(de + ate(ate_ - de + 1));
    }

private:
    std::mt19937 g_;
};

// Inserts rows into one table through prepared statements; the columns
// listed in `datas` take their value as text of a date. A prepared statement
// keeps the kinds of its first values, a null counting as text: one is
// prepared for each way the integers come, null or not.
class Insercao {
public:
    Insercao(db::Conexao &db, const char *tabela, std::initializer_list<const char *> colunas,
             std::initializer_list<const char *> datas = {})
        : db_(db)
    {
        QStringList nomes, marcas;
        for (const char *c : colunas) {
            nomes << QString::fromLatin1(c);
            const bool data = std::any_of(datas.begin(), datas.end(), [&](const char *d) { return !strcmp(c, d); });
            marcas << (data ? QStringLiteral("CAST(CAST(? AS VARCHAR(10)) AS DATE)") : QStringLiteral("?"));
        }
        texto_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QString::fromLatin1(tabela), nomes.join(QStringLiteral(", ")),
                          marcas.join(QStringLiteral(", ")));
    }
    void operator()(const db::Valores &valores)
    {
        std::string tipos;
        for (const db::Valor &v : valores)
            tipos += std::holds_alternative<qint64>(v) ? 'I' : 'T';
        std::unique_ptr<db::Comando> &c = comandos_[tipos];
        if (!c)
            c = std::make_unique<db::Comando>(db_, texto_);
        c->executa(valores);
    }

private:
    db::Conexao &db_;
    QString texto_;
    std::map<std::string, std::unique_ptr<db::Comando>> comandos_;
};

const std::initializer_list<const char *> kDatas = {"2023-12-31", "2024-01-01", "2024-02-15", "2024-03-31",
                                                    "2024-04-01"};

class MovimentoDiferencial : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        gera(GetParam());
    }

    // The small tables and thousands of movements that look them up.
    void gera(unsigned semente)
    {
        Sorteio s(semente);
        db::Conexao &db = dm->Conexao();
        db::Transacao tr(db);
        for (const char *tabela : {"TABUNIDADE", "DESDIS", "DESFOR", "DESCON", "CADLIC", "CADLICITACAO", "CADCONV",
                                   "CONTRATOS", "DESPES", "DESSUB", "NOTA", "RATEIO_PAGAMENTO"})
            db.executa(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));

        // Units by code, with the chamber's court code "02" among them; codes
        // that differ only by case, a trailing blank or a leading zero.
        Insercao unidade(db, "TABUNIDADE", {"CODLO", "PODER", "ORGAO", "UNIDADE", "CODTCE"});
        const std::pair<const char *, const char *> unidades[] = {
            {"010201", "01"}, {"010101", "02"}, {"0101", "02"}, {"ab01", "02"},    {"AB01", "01"},
            {"010301", nullptr}, {"", "02"},  {"10101 ", "02"}, {"020202", "2"}, {"030303", ""},
        };
        for (const auto &[codlo, codtce] : unidades)
            unidade({QString::fromLatin1(codlo), qint64(1), QStringLiteral("01"), QStringLiteral("01"),
                     codtce ? db::Valor(QString::fromLatin1(codtce)) : db::Valor(db::Nulo{})});

        // Budget lines 1 to 60, most of entities 1 and 2; the movements also name 61 to 70.
        Insercao ficha(db, "DESDIS",
                       {"FICHA", "EMPRESA", "ORGAO", "UNIDADE", "CODLO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV",
                        "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "FONCODIGO", "VINGRUPO", "VINCODIGO", "FONRO",
                        "EXTRA", "BALCO"});
        for (int f = 1; f <= 60; ++f)
            ficha({qint64(f), qint64(s.chance(20) ? 3 : 1 + s.ate(2)),
                   s.texto({"02", "2", "2 ", "", " ", nullptr, "A2", "002"}),
                   s.texto({"01", "1", "1 ", "", nullptr, "a1"}),
                   s.texto({"010201", "010101", "010101 ", "0101", "ab01", "AB01", "010301", "nada", "", nullptr,
                            "10101", "020202", "030303"}),
                   s.texto({"04", "4", "", nullptr, "4 "}), s.texto({"122", "22", "", nullptr, "12 "}),
                   s.texto({"0001", "1", "", nullptr, "01 "}), s.texto({"2001", "201", "", nullptr}),
                   s.texto({"3", "4", "", nullptr}), s.texto({"1", "3", nullptr}), s.texto({"90", "91", "9", nullptr}),
                   s.texto({"39", "13", "04", "", nullptr}), s.texto({"0040", "40", "", nullptr, "040 "}),
                   s.texto({"001", "002", nullptr}), s.texto({"040", "001", nullptr}),
                   s.texto({"0000", "0001", "", nullptr, " 1"}),
                   s.texto({"N", "N", "N", "N", "N", "S", "S", "n", nullptr}),
                   s.texto({"3211100000000", "3212100000000", "2188101000000", "3211", "", nullptr, " 3211",
                            "32111"})});

        Insercao credor(db, "DESFOR", {"CODIF", "NOME"});
        for (int c = 1; c <= 30; ++c)
            if (c % 7 != 0)
                credor({qint64(c), QStringLiteral("CREDOR")});

        Insercao conta(db, "DESCON", {"CONTA", "BALCO_TCE"});
        for (int c = 1; c <= 8; ++c)
            conta({qint64(c), s.texto({"1111119010000", "", nullptr, "11111 ", "abc", "0001"})});

        // Procurements enough for the program's table of them to take
        // several blocks, their process numbers more varied than it shares
        // (every other one its own), some of them naming no CADLIC row.
        Insercao cadlic(db, "CADLIC", {"NUMLIC", "NUMPRO", "ANO", "REGISTROPRECO"});
        for (int l = 1; l <= 400; ++l)
            cadlic({qint64(l),
                    l % 2 == 0 ? db::Valor(QStringLiteral("%1/2024").arg(l, 3, 10, QLatin1Char('0')))
                               : s.texto({"015/2024", "", nullptr, "  7", "A"}),
                    s.inteiroOuNulo(30, 0, 2024), s.texto({"S", "N", "", nullptr, " "})});
        Insercao licitacao(db, "CADLICITACAO", {"NLICITACAO", "NUMLIC", "ESPECIETCE"});
        for (int l = 1; l <= 700; ++l)
            licitacao({qint64(l), s.inteiroOuNulo(15, 1, 420), s.inteiroOuNulo(20, 0, 23)});
        Insercao convenio(db, "CADCONV", {"CONVENIO", "LEGISLACAONUM"});
        for (int c = 1; c <= 10; ++c)
            convenio({qint64(c), s.texto({"03", "", " ", nullptr, "3"})});

        // Contract codes that differ from the commitments' only by case,
        // blanks or leading zeros; one empty code.
        Insercao contrato(db, "CONTRATOS", {"CODIGO", "CONTRATONUM", "ANO", "INSTRUMENTO"});
        for (const char *codigo : {"0007/2024", "abc", "ABC", "007", "", " X", "15 ", "0099"})
            contrato({QString::fromLatin1(codigo), s.texto({"7/2024", "", nullptr, "  12", "A-1 "}),
                      s.texto({"2024", nullptr, "", "24"}), s.texto({"C", nullptr, "", "c"})});

        // Commitments: several movements per number.
        const int empenhos = 3000;
        std::vector<qint64> numeroDe(empenhos + 1);
        Insercao despesa(db, "DESPES",
                         {"PKEMP", "NEMPG", "EMPRESA", "FICHA", "CODIF", "DATAE", "VADEM", "REFORCO", "ANO_RESTO",
                          "CODLO_ANT", "CFPRO_ANT", "CATEC_ANT", "CATEC", "DESDOBRO", "SUBDESDOBRO", "VINGRUPO",
                          "VINCODIGO", "FRC", "FONRO", "CPECULIAR", "CONTRATO", "LICIT", "PRODU", "NUMLIC", "CONVENIO",
                          "BALCO_CREDITO"},
                         {"DATAE"});
        for (int k = 1; k <= empenhos; ++k) {
            numeroDe[std::size_t(k)] = 1 + s.ate(empenhos / 3);
            despesa({qint64(k), numeroDe[std::size_t(k)], qint64(1), qint64(1 + s.ate(70)), s.inteiroOuNulo(5, 1, 32),
                     s.data(kDatas), s.valor({"0.00", "10.00", "-5.50", "123.45", "0.01"}),
                     s.texto({"N", "N", "N", "S", nullptr, "s", ""}),
                     s.texto({nullptr, nullptr, nullptr, "", "2022", " 22", "  "}),
                     s.texto({nullptr, nullptr, nullptr, nullptr, "", "  ", "010101", " 010101", "0303", "ab01 "}),
                     s.texto({nullptr, nullptr, nullptr, "04.122.0001.2001", ""}),
                     s.texto({nullptr, nullptr, nullptr, "3.3.90.39.00", ""}),
                     s.texto({nullptr, "3.1.90.11.00", "3.3.90.39.00", ""}), s.texto({"00", "01", nullptr}),
                     s.texto({nullptr, "01.02.03", ""}), s.texto({"001", nullptr}), s.texto({"020", nullptr}),
                     s.texto({nullptr, nullptr, "", "1500"}), s.texto({nullptr, "", "2001"}),
                     s.texto({nullptr, "", "001"}),
                     s.texto({nullptr, nullptr, "", "  ", "0007/2024", "0007/2024 ", "ABC", "abc", "Abc", "007", "7",
                              " X", "X", "15", "15  ", "nada"}),
                     s.texto({nullptr, "DISPENSA (ART. 24)", "dispensa (art. 24)", "DISPENSA (ART. 24) "}),
                     s.texto({"DESC A", "DESC A  ", "desc a", "", nullptr, "DESC B"}), s.inteiroOuNulo(30, 1, 720),
                     s.inteiroOuNulo(40, 1, 12), s.texto({nullptr, "2188", "1111", "", " 2"})});
        }

        // Liquidations (some of commitments that do not exist) and their invoices.
        std::map<qint64, int> liquidacoesDe;
        std::vector<std::pair<qint64, qint64>> liquidacoes;
        Insercao liquidacao(db, "DESSUB", {"PKEMP", "NUMSUB", "NUMLIQ", "DATAE", "VALOR", "VALOR_ANULADO", "PRODU"},
                            {"DATAE"});
        for (int i = 0; i < 3000; ++i) {
            const qint64 pkemp = 1 + s.ate(empenhos + 20);
            const qint64 numsub = ++liquidacoesDe[pkemp];
            liquidacoes.emplace_back(pkemp, numsub);
            liquidacao({pkemp, numsub, s.inteiroOuNulo(20, 1, 5), s.data(kDatas),
                        s.valor({"10.00", "0.00", "-3.00", "500.00"}), s.valor({nullptr, "0", "10.00"}),
                        s.texto({"PARCELA", "PARCELA ", "parcela", "", nullptr, "OUTRA"})});
        }
        Insercao nota(db, "NOTA", {"CODIGO", "PKEMP", "NUMSUB", "NOTA", "SERIE"});
        for (int i = 1; i <= 1000; ++i) {
            const auto [pkemp, numsub] = liquidacoes[std::size_t(s.ate(int(liquidacoes.size())))];
            nota({qint64(i), pkemp, s.chance(5) ? numsub + 100 : numsub,
                  s.texto({"101", "101 ", "0", "", nullptr, "A1"}),
                  s.texto({"1", "1 ", nullptr, "", "a"})});
        }

        // Payment shares, by their commitment's number.
        Insercao rateio(db, "RATEIO_PAGAMENTO",
                        {"CODIGO", "PKEMP", "NEMPG", "NUMSUB", "ORDPGSEQ", "DTLAN", "VALOR", "CONTA", "EMPRESA"},
                        {"DTLAN"});
        for (int i = 1; i <= 3000; ++i) {
            const int pkemp = 1 + s.ate(empenhos);
            rateio({qint64(i), qint64(pkemp), numeroDe[std::size_t(pkemp)], s.inteiroOuNulo(20, 1, 3),
                    qint64(1 + s.ate(5)), s.data(kDatas), s.valor({"10.00", "-2.50", "0.00", "99.99"}),
                    s.inteiroOuNulo(5, 1, 10), qint64(1)});
        }
        tr.confirma();
    }

    // A March run: the group of entities 1 and 2 with its executive, by
    // source and the contract's number; or entity 2 alone, in a municipality
    // that numbers by entity, by link and the contract's code.
    test::ContextoDeTeste contexto(bool grupo) const
    {
        test::ContextoDeTeste c;
        c.escopo = {grupo ? exportacao::TipoEscopo::Grupo : exportacao::TipoEscopo::Entidade, grupo ? 7 : 2};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(grupo ? std::vector<int>{2, 1} : std::vector<int>{2});
        c.TIPO_ENTIDADE = grupo ? 1 : 2;
        c.ano = 2024;
        c.mes = 3;
        c.DtIni = QDate(2024, 1, 1);
        c.DtFim = QDate(2024, 3, 31);
        c.pastaSaida = saida.path();
        c.parametros.FormaRecurso = grupo ? FormaDoRecurso::Fonte : FormaDoRecurso::Vinculo;
        c.parametros.Municipio = grupo ? QString() : QStringLiteral("REDIRADO");
        c.parametros.CampoContrato =
            grupo ? QStringLiteral("CTR.CONTRATONUM") : QStringLiteral("SUBSTRING(CTR.CODIGO FROM 1 FOR 4)");
        return c;
    }

    QStringList arquivo(void (*gerador)(const ContextoPAD &, ServicosPAD &), const QString &nome, int tamanho,
                        const ContextoPAD &c)
    {
        gerador(c, exp->servicos());
        return registrosPAD(c.caminho(nome), tamanho);
    }

    // Each file compared with its statement, for both runs.
    void empenhos();
    void liquidacoes();
    void pagamentos();

    static db::Sql dataFinal(const ContextoPAD &c) { return db::Sql(QStringLiteral("?"), {c.DtFim}); }

    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
};

// The lines must be the same; on a difference, the first few are shown with
// the column where they part.
void comparaLinhas(const QStringList &esperadas, const QStringList &obtidas, const char *arquivo)
{
    EXPECT_EQ(obtidas.size(), esperadas.size()) << arquivo;
    std::ostringstream diferencas;
    int n = 0;
    for (qsizetype i = 0; i < std::min(esperadas.size(), obtidas.size()); ++i) {
        const QString &e = esperadas[i], &o = obtidas[i];
        if (e == o)
            continue;
        qsizetype c = 0;
        while (c < std::min(e.size(), o.size()) && e[c] == o[c])
            ++c;
        if (++n <= 5)
            diferencas << "\n line " << i + 1 << ", column " << c + 1 << ":\n  expected " << e.mid(c, 40).toStdString()
                       << "\n  obtained " << o.mid(c, 40).toStdString();
    }
    EXPECT_EQ(n, 0) << arquivo << ": " << n << " lines differ" << diferencas.str();
}

void MovimentoDiferencial::empenhos()
{
    for (const bool grupo : {true, false}) {
        SCOPED_TRACE(grupo ? "group" : "entity");
        const ContextoPAD c = contexto(grupo);
        const db::Sql referencia =
            QStringLiteral(
                "SELECT A.PKEMP, A.NEMPG, A.DATAE, A.VADEM, A.CODIF, A.ANO_RESTO, A.CODLO_ANT, A.CFPRO_ANT, "
                "A.CATEC_ANT, A.DESDOBRO, A.SUBDESDOBRO, A.VINGRUPO, A.VINCODIGO, A.FRC, A.FONRO, A.CPECULIAR, "
                "A.CONTRATO, A.LICIT, B.EMPRESA, B.ORGAO, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, "
                "B.CATEGORIA, B.GRUPO, B.MODALIDADE, B.ELEMENTO, B.FONCODIGO, B.FONRO, D.ESPECIETCE, "
                "E.REGISTROPRECO, E.NUMPRO, E.ANO, CNV.LEGISLACAONUM, "
                // The commitment's description: its first movement of the
                // same number, budget line and year.
                "(SELECT FIRST 1 X.PRODU FROM DESPES X WHERE X.NEMPG = A.NEMPG AND X.FICHA = A.FICHA "
                "AND COALESCE(TRIM(X.ANO_RESTO), '') = COALESCE(TRIM(A.ANO_RESTO), '') ORDER BY X.PKEMP) "
                "FROM DESPES A "
                "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
                "LEFT JOIN CADLICITACAO D ON D.NLICITACAO = A.NUMLIC "
                "LEFT JOIN CADLIC E ON E.NUMLIC = D.NUMLIC "
                "LEFT JOIN CADCONV CNV ON CNV.CONVENIO = A.CONVENIO "
                "WHERE (A.VADEM <> 0.00) AND (A.REFORCO <> 'S' OR A.REFORCO IS NULL) "
                "AND ((B.EXTRA = 'N') OR ((B.EXTRA = 'S') AND (B.BALCO LIKE '3211%' OR B.BALCO LIKE '3212%')))") +
            c.FILTRO_EMPRESA.sobre(QStringLiteral("B")) + QStringLiteral(" AND (A.DATAE <= ") + dataFinal(c) +
            QStringLiteral(") ORDER BY A.NEMPG, A.PKEMP");
        QStringList esperadas;
        for (const db::Registro &r : dm->Conexao().consulta(referencia))
            esperadas << LinhaEMPENHO(c, r);
        ASSERT_GT(esperadas.size(), 100);
        comparaLinhas(esperadas, arquivo(EMPENHO, QStringLiteral("EMPENHO.txt"), kTamanhoEMPENHO, c), "EMPENHO");
    }
}

void MovimentoDiferencial::liquidacoes()
{
    for (const bool grupo : {true, false}) {
        SCOPED_TRACE(grupo ? "group" : "entity");
        const ContextoPAD c = contexto(grupo);
        const QString temContrato = QStringLiteral("COALESCE(TRIM(P.CONTRATO), '') <> ''");
        const QString numero =
            QStringLiteral("CASE WHEN %1 THEN COALESCE(%2, '0000') ELSE '' END")
                .arg(temContrato, c.parametros.CampoContrato);
        // The budget line need not find its resource link: the file writes
        // the liquidations of lines whose link codes are null.
        const db::Sql referencia =
            QStringLiteral("SELECT B.EMPRESA, P.NEMPG, A.NUMSUB, A.DATAE, P.DATAE AS DATA_EMPENHO, A.PRODU, N.NOTA, "
                           "N.SERIE, CASE WHEN COALESCE(N.NOTA, '0') <> '0' THEN 'S' ELSE 'N' END AS EXISTE_NOTA, "
                           "COALESCE(NULLIF(TRIM(P.ANO_RESTO), ''), "
                           "SUBSTRING(CAST(P.DATAE AS VARCHAR(10)) FROM 1 FOR 4)) AS ANO, CASE WHEN ") +
            temContrato +
            QStringLiteral(" THEN 'S' WHEN COALESCE(SUBSTRING(COALESCE(NULLIF(TRIM(P.CATEC), ''), P.CATEC_ANT) "
                           "FROM 1 FOR 3), '') <> '3.1' THEN 'N' ELSE 'X' END AS EXISTECT, ") +
            numero + QStringLiteral(" AS NUMERO_TCE, ") + numero + QStringLiteral(" AS NUMERO, CASE WHEN ") +
            temContrato +
            QStringLiteral(" THEN COALESCE(CTR.ANO, '0000') ELSE '' END AS ANOC, "
                           "COALESCE(CTR.INSTRUMENTO, 'X') AS TP_INSTRUMENTO, SUM(COALESCE(A.VADEM, 0)) AS VAPAG "
                           "FROM VIEWLIQ A "
                           "INNER JOIN DESPES P ON P.PKEMP = A.PKEMP "
                           "INNER JOIN DESDIS B ON B.FICHA = P.FICHA "
                           "INNER JOIN DESFOR C ON C.CODIF = P.CODIF "
                           "LEFT JOIN NOTA N ON N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB "
                           "LEFT JOIN CONTRATOS CTR ON CTR.CODIGO = P.CONTRATO "
                           "WHERE (A.DATAE <= ") +
            dataFinal(c) +
            QStringLiteral(") AND ((B.EXTRA = 'N') OR ((B.EXTRA = 'S') AND (B.BALCO LIKE '3211%'))) "
                           "AND (P.REFORCO <> 'S' OR P.REFORCO IS NULL) AND (A.VADEM <> 0.00)") +
            c.FILTRO_EMPRESA.sobre(QStringLiteral("B")) +
            QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15");
        QStringList esperadas;
        for (const db::Registro &r : dm->Conexao().consulta(referencia)) {
            LiquidacaoPAD l;
            l.EMPRESA = r.inteiro(0);
            l.NEMPG = r.inteiro(1);
            l.NUMSUB = r.inteiro(2);
            l.DATAE = r.data(3);
            l.PRODU = r.texto(5);
            l.NOTA = r.texto(6);
            l.SERIE = r.texto(7);
            l.EXISTE_NOTA = r.texto(8);
            l.ANO = r.texto(9);
            l.EXISTECT = r.texto(10);
            l.NUMERO_TCE = r.texto(11);
            l.NUMERO = r.texto(12);
            l.ANOC = r.texto(13);
            l.TP_INSTRUMENTO = r.texto(14);
            l.VAPAG = r.decimal(15);
            esperadas << LinhaLIQUIDAC(c, l);
        }
        ASSERT_GT(esperadas.size(), 100);
        // The statement gives its groups in no set order: the lines are compared as sets.
        QStringList obtidas = arquivo(LIQUIDAC, QStringLiteral("LIQUIDAC.txt"), kTamanhoLIQUIDAC, c);
        esperadas.sort();
        obtidas.sort();
        comparaLinhas(esperadas, obtidas, "LIQUIDAC");
    }
}

void MovimentoDiferencial::pagamentos()
{
    for (const bool grupo : {true, false}) {
        SCOPED_TRACE(grupo ? "group" : "entity");
        const ContextoPAD c = contexto(grupo);
        db::Sql referencia =
            QStringLiteral(
                "SELECT C.EMPRESA, A.NEMPG, A.ORDPGSEQ, COALESCE(E.NUMLIQ, 1) AS NUMLIQ, B.DATAE, A.DTLAN, A.VALOR, "
                "B.PRODU, C.ORGAO || C.UNIDADE AS CODLO, D.BALCO_TCE AS CREDITO, T.CODTCE, B.ANO_RESTO, "
                "CASE WHEN SUBSTRING(COALESCE(B.BALCO_CREDITO, '0') FROM 1 FOR 1) = '2' THEN B.BALCO_CREDITO "
                "ELSE '213110100' END AS DEBITO "
                "FROM RATEIO_PAGAMENTO A "
                "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                "INNER JOIN DESCON D ON D.CONTA = A.CONTA "
                "LEFT JOIN DESSUB E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB "
                // A blank earlier unit counts as none, as in the commitment file.
                "LEFT JOIN TABUNIDADE T ON T.CODLO = COALESCE(NULLIF(TRIM(B.CODLO_ANT), ''), C.CODLO) "
                "WHERE (A.DTLAN <= ") +
            dataFinal(c) +
            QStringLiteral(") AND ((C.EXTRA = 'N') OR ((C.EXTRA = 'S') AND (C.BALCO LIKE '3211%' OR C.BALCO LIKE "
                           "'3212%'))) AND (B.REFORCO <> 'S' OR B.REFORCO IS NULL) AND (B.VADEM <> 0.00)") +
            c.FILTRO_EMPRESA.sobre(QStringLiteral("C"));
        // Only the chamber's units ("02") are left out: a payment whose unit
        // has no court code, or that finds no unit, stays.
        if (c.TIPO_ENTIDADE == 1)
            referencia += QStringLiteral(" AND COALESCE(T.CODTCE, '') <> '02'");
        referencia += QStringLiteral(" ORDER BY 1, 2, 4, 3, A.DTLAN, A.CODIGO");
        QStringList esperadas;
        for (const db::Registro &r : dm->Conexao().consulta(referencia))
            esperadas << LinhaPAGAMENT(c, r);
        ASSERT_GT(esperadas.size(), 100);
        comparaLinhas(esperadas, arquivo(PAGAMENT, QStringLiteral("PAGAMENT.txt"), kTamanhoPAGAMENT, c), "PAGAMENT");
    }
}

// One set of rows per seed, read by the three files.
TEST_P(MovimentoDiferencial, MovementFilesAgreeWithTheirJoinedStatements)
{
    empenhos();
    liquidacoes();
    pagamentos();
}

INSTANTIATE_TEST_SUITE_P(Sementes, MovimentoDiferencial, ::testing::Values(11u, 2024u, 90210u));

} // namespace
