/*
 * Fills a test database with one small 2021 data set: entities, bank cash, pension transfers,
 * payables, guarantees and credit operations, each by its own function. Small row writers
 * (`conta`, `diario` and the lambdas) do the inserts, and `tudo` runs the main blocks in order.
 * Journal entries from several blocks go to one table, so they share a `codigo` counter that the
 * caller owns and passes by reference. The capital-expenditure and annex IV revenue loaders stay
 * outside `tudo` and are called separately. Changing an amount, source, date or entity alters
 * totals worked out by hand in the comments, so both must move together.
 */
#pragma once

// A small municipality of 2021 for the fiscal-management annexes, laid out so
// every figure can be worked out by hand. Entities: 1 city hall (type 1),
// 2 chamber (type 2), 3 pension fund (type 8), 4 an autarchy (type 3, part
// of the executive).
//
// Cash orders (credit - debit) by bank-account detail:
//   entity 1: 1111101 source 0001 3 800,00; 114 "F" source 0040 2 000,00;
//             114 "P" 700,00 (never listed); 1111106 source 0050 900,00
//             (the pension fund's cash, left out of the executive);
//   entity 2: 1111101 source 0001 1 200,00;
//   entity 3: 1111106 source 0050 8 000,00; 114 "F" source 0050 3 000,00;
//   entity 4: 1111101 source 0030 600,00 - 600,00 (zero, not listed) and
//             source 0020 250,00.
// Pension transfers (journal): entity 1 previous year 2 500,00, current
// year 1 000,00; entity 2 current year 400,00.
// Payables on 31/12/2021 (see restos()).
// Guarantees (journal, credit - debit): entity 1 internal 5 000,00, external
// 3 000,00, a synthetic account 999,00 (never listed); entity 4 internal
// 1 000,00; entity 3 external 700,00; counter-guarantees of entity 1
// internal 2 000,00.
// Credit operations of 2021 (see operacoesCredito()).

#include "Fixture.h"

#include <QDate>

namespace qorva::test::rgf {

// The four entities; the first two and the client record only when absent.
inline void entidades(db::Conexao &db)
{
    // True when a row with this EMPRESA exists, whatever its name or type. An entity already in
    // the database therefore keeps its own data, and the name given here is not applied.
    auto existe = [&](int e) {
        return db.primeiro(db::Sql(QStringLiteral("SELECT 1 FROM TABEMPRESA WHERE EMPRESA = ?"), {qint64(e)})).has_value();
    };
    if (!existe(1))
        insere(db, "TABEMPRESA", {{"EMPRESA", n(1)}, {"NOME", t("PREFEITURA MUNICIPAL")}, {"TIPO", n(1)}});
    if (!existe(2))
        insere(db, "TABEMPRESA", {{"EMPRESA", n(2)}, {"NOME", t("CÂMARA MUNICIPAL")}, {"TIPO", n(2)}});
    // Entities 3 and 4 have no existence check, so the database must not hold them yet and this
    // function should run only once on it.
    insere(db, "TABEMPRESA", {{"EMPRESA", n(3)}, {"NOME", t("FUNDO DE PREVIDÊNCIA")}, {"TIPO", n(8)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(4)}, {"NOME", t("AUTARQUIA DE ÁGUA")}, {"TIPO", n(3)}});
    // The test is for any client record at all, not for one of entity 1. A record already there
    // stays, with its own year in MEXER and state in EST.
    if (!db.primeiro(QStringLiteral("SELECT 1 FROM CADCLI")))
        insere(db, "CADCLI", {{"CLNT1", t("PREFEITURA MUNICIPAL DE SÃO JOÃO")}, {"MEXER", t("2021")},
                              {"EST", t("RS")}, {"EMPRESA", n(1)}});
}

// Adds an account to the chart. `tipo` is "A" unless the caller passes "S", as the synthetic
// guarantees heading does. `identificador` stays null except on the two 114 accounts, where "F" or
// "P" is what tells the listed investment from the one never listed.
inline void conta(db::Conexao &db, const char *balco, const char *titco, const char *tipo = "A",
                  const char *identificador = nullptr)
{
    // A missing identifier is written as null, not as empty text.
    insere(db, "CONPLA_TCE", {{"BALCO", t(balco)}, {"TITCO", t(titco)}, {"TIPO", t(tipo)},
                              {"IDENTIFICADOR_SUP_FINAN", identificador ? t(identificador) : nulo}});
}

// One journal entry.
inline void diario(db::Conexao &db, int &codigo, int ug, const char *balco, const QDate &data, const char *debito,
                   const char *credito)
{
    // The counter goes up before use, so a caller starting from 0 gets code 1 first and `codigo`
    // always holds the last code written. Pass the same variable to each block that writes to the
    // journal, or codes repeat.
    insere(db, "CONDIA_TCE", {{"CODIGO", n(++codigo)}, {"UG", n(ug)}, {"BALCO", t(balco)}, {"DATAE", data},
                              {"DEBIT", v(debito)}, {"CREDI", v(credito)}});
}

// Builds the cash side in three levels: DESCON ties an account to its entity, DESCON_DETALHE gives
// each detail its chart account and source, and ORDCAI holds the movements. A balance reaches its
// entity only through the account, since neither details nor orders carry EMPRESA.
inline void caixa(db::Conexao &db)
{
    conta(db, "111110100", "BANCOS CONTA MOVIMENTO");
    conta(db, "111110600", "BANCOS CONTA MOVIMENTO - RPPS");
    conta(db, "114110100", "APLICAÇÕES FINANCEIRAS", "A", "F");
    conta(db, "114110200", "APLICAÇÕES PERMANENTES", "A", "P");
    auto descon = [&](int c, int empresa) {
        insere(db, "DESCON", {{"CONTA", n(c)}, {"NOME", t("CONTA")}, {"EMPRESA", n(empresa)}});
    };
    descon(10, 1);
    descon(20, 2);
    descon(30, 3);
    descon(40, 4);
    // Details and cash orders are numbered apart, and neither counter is the journal's.
    int codigo = 0, ordem = 0;
    // Writes one detail and one cash order for each pair in `movimentos`, the pair being debit
    // first, credit second. CONTAD restarts at 1 in each account, so an order finds its detail by
    // CONTA and CONTAD together; joining on CONTAD alone would mix entities.
    auto detalhe = [&](int c, int contad, const char *balco, const char *fonte,
                       std::vector<std::pair<const char *, const char *>> movimentos) {
        insere(db, "DESCON_DETALHE", {{"CODIGO", n(++codigo)}, {"CONTA", n(c)}, {"CONTAD", n(contad)},
                                      {"BALCO_TCE", t(balco)}, {"FONCODIGO", t(fonte)}});
        for (auto [debito, credito] : movimentos)
            insere(db, "ORDCAI", {{"CODIGO", n(++ordem)}, {"CONTA", n(c)}, {"CONTAD", n(contad)},
                                  {"DTLAN", QDate(2021, 3, 1)}, {"DEBIT", v(debito)}, {"CREDI", v(credito)}});
    };
    // Credits of 5 000,00 less debits of 1 200,00 leave 3 800,00. Swapping the pair's order would
    // turn the sign.
    detalhe(10, 1, "111110100", "0001", {{"0", "5000.00"}, {"1200.00", "0"}});
    detalhe(10, 2, "114110100", "0040", {{"0", "2000.00"}});
    // Shares source 0001 with the first detail on purpose of contrast: if the "P" mark were
    // ignored, that source would show 4 500,00 instead of 3 800,00.
    detalhe(10, 3, "114110200", "0001", {{"0", "700.00"}});
    detalhe(10, 4, "111110600", "0050", {{"0", "900.00"}});
    detalhe(20, 1, "111110100", "0001", {{"0", "1500.00"}, {"300.00", "0"}});
    detalhe(30, 1, "111110600", "0050", {{"0", "8000.00"}});
    detalhe(30, 2, "114110100", "0050", {{"0", "4000.00"}, {"1000.00", "0"}});
    // Two equal movements, not an absent one: the rows exist but cancel out, which exercises the
    // rule that a zero balance is not listed.
    detalhe(40, 1, "111110100", "0030", {{"0", "600.00"}, {"600.00", "0"}});
    detalhe(40, 2, "111110100", "0020", {{"0", "250.00"}});
}

// The account tells the year the debt belongs to: 21142990102 for earlier years, 21142990101 for
// the current one. All entries are dated in February 2021, so the date cannot separate them.
inline void repasses(db::Conexao &db, int &codigo)
{
    conta(db, "211429901020000", "OBRIGAÇÕES COM O RPPS - EXERCÍCIOS ANTERIORES");
    conta(db, "211429901010000", "OBRIGAÇÕES COM O RPPS - EXERCÍCIO ATUAL");
    // 3 000,00 credited less 500,00 debited gives the 2 500,00 of earlier years.
    diario(db, codigo, 1, "211429901020000", QDate(2021, 2, 1), "500.00", "3000.00");
    diario(db, codigo, 1, "211429901010000", QDate(2021, 2, 1), "0", "1000.00");
    diario(db, codigo, 2, "211429901010000", QDate(2021, 2, 1), "0", "400.00");
}

// Commitments with their liquidations and payments. On 31/12/2021:
//   entity 1, source 0001, this year's budget: committed 10 000,00 less an
//     annulment of 1 000,00 plus a reinforcement of 500,00 = 9 500,00;
//     liquidated 6 000,00 + 1 000,00 (200,00 of it annulled) = 6 800,00; paid
//     4 000,00 (and 300,00 in 2022, after the date): processed 2 800,00,
//     unprocessed 2 700,00;
//   entity 1, source 0040, earlier years' processed payables (RPROC "S"):
//     3 000,00 liquidated, 1 000,00 paid: processed 2 000,00;
//   entity 1, source 0020: 800,00 committed: unprocessed 800,00;
//   entity 1, source 0030: 500,00 liquidated, 600,00 paid: processed -100,00
//     (left out), unprocessed 0;
//   entity 1, an extra-budgetary record outside 3211: 700,00 (never listed);
//   entity 2, source 0001: 1 200,00 liquidated, nothing paid.
inline void restos(db::Conexao &db)
{
    // `extra`, `balco` and `rproc` decide how a record is classed: "N" with no account is the
    // budget, "S" with 3211 is a remaining payable, and "S" with another account is neither.
    auto desdis = [&](int ficha, int empresa, const char *fonte, const char *extra, const char *balco,
                      const char *rproc) {
        insere(db, "DESDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"FONCODIGO", t(fonte)},
                              {"EXTRA", t(extra)}, {"BALCO", balco ? t(balco) : nulo}, {"RPROC", t(rproc)}});
    };
    desdis(31, 1, "0001", "N", nullptr, "N");
    desdis(32, 1, "0040", "S", "321110000", "S");
    desdis(34, 1, "0001", "S", "218810000", "N");
    desdis(35, 2, "0001", "N", nullptr, "N");
    // `frc` is a source set on the commitment itself; when null, the source is the one of its
    // `ficha`. `reforco` is "S" only on a reinforcement.
    auto despes = [&](int pkemp, int nempg, int empresa, int ficha, const QDate &data, const char *quantia,
                      const char *frc = nullptr, const char *reforco = "N") {
        insere(db, "DESPES", {{"PKEMP", n(pkemp)}, {"NEMPG", n(nempg)}, {"EMPRESA", n(empresa)}, {"FICHA", n(ficha)},
                              {"DATAE", data}, {"VADEM", v(quantia)}, {"FRC", frc ? t(frc) : nulo},
                              {"REFORCO", t(reforco)}, {"CATEC", t("3.3.90.39.99")}});
    };
    // The default `anulacao` is an invalid date and is stored as null, so a liquidation without
    // annulment has amount 0 and no date.
    auto liquida = [&](int pkemp, int numsub, const QDate &data, const char *quantia, const char *anulado = "0",
                       const QDate &anulacao = {}) {
        insere(db, "DESSUB", {{"PKEMP", n(pkemp)}, {"NUMSUB", n(numsub)}, {"DATAE", data}, {"VALOR", v(quantia)},
                              {"VALOR_ANULADO", v(anulado)},
                              {"DATA_ANULACAO", anulacao.isValid() ? db::Valor(anulacao) : nulo}});
    };
    int rateio = 0;
    // One sequence number serves as both CODIGO and ORDPGSEQ, so every payment is an order of its
    // own, even two payments of the same commitment.
    auto paga = [&](int pkemp, int nempg, int empresa, const QDate &data, const char *quantia) {
        insere(db, "RATEIO_PAGAMENTO", {{"CODIGO", n(++rateio)}, {"PKEMP", n(pkemp)}, {"NEMPG", n(nempg)},
                                        {"ORDPGSEQ", n(rateio)}, {"DTLAN", data}, {"VALOR", v(quantia)},
                                        {"EMPRESA", n(empresa)}});
    };
    // The annulment and the reinforcement are rows with their own PKEMP that share NEMPG 1 of
    // entity 1 with the original. The committed 9 500,00 needs the three rows together, while
    // liquidations and payments hang on PKEMP 101 alone.
    despes(101, 1, 1, 31, QDate(2021, 2, 1), "10000.00");
    despes(102, 1, 1, 31, QDate(2021, 3, 1), "-1000.00");
    despes(103, 1, 1, 31, QDate(2021, 3, 2), "500.00", nullptr, "S");
    liquida(101, 1, QDate(2021, 4, 1), "6000.00");
    // The annulment is dated before the closing date, so it counts. Leaving it out would give 3
    // 000,00 processed and 2 500,00 unprocessed instead of 2 800,00 and 2 700,00.
    liquida(101, 2, QDate(2021, 5, 1), "1000.00", "200.00", QDate(2021, 6, 1));
    paga(101, 1, 1, QDate(2021, 5, 10), "4000.00");
    // Falls after 31/12/2021; if it were counted, the processed balance would drop from 2 800,00
    // to 2 500,00.
    paga(101, 1, 1, QDate(2022, 1, 10), "300.00");

    despes(201, 2, 1, 32, QDate(2021, 1, 2), "3000.00");
    liquida(201, 1, QDate(2021, 1, 2), "3000.00");
    paga(201, 2, 1, QDate(2021, 2, 2), "1000.00");

    // Ficha 31 is on source 0001, and "0020" on the commitment takes its place. Were it ignored,
    // the 800,00 would raise the unprocessed balance of 0001 from 2 700,00 to 3 500,00.
    despes(301, 3, 1, 31, QDate(2021, 6, 1), "800.00", "0020");

    despes(401, 4, 1, 31, QDate(2021, 6, 1), "500.00", "0030");
    liquida(401, 1, QDate(2021, 6, 2), "500.00");
    // Paying 100,00 more than was liquidated makes the negative balance. It has source 0030 to
    // itself, so no other commitment hides it.
    paga(401, 4, 1, QDate(2021, 6, 3), "600.00");

    // Its source is also 0001, so listing it by mistake would show there as 700,00 too much.
    despes(501, 5, 1, 34, QDate(2021, 6, 1), "700.00");

    // Reuses NEMPG 1, already taken in entity 1: the number identifies a commitment only together
    // with its entity.
    despes(601, 1, 2, 35, QDate(2021, 7, 1), "1200.00");
    liquida(601, 1, QDate(2021, 7, 2), "1200.00");
}

// Each kind of guarantee has its own account, and the last one, external counter-guarantees, gets
// no entry and so stays at zero.
inline void garantias(db::Conexao &db, int &codigo)
{
    conta(db, "812110000", "GARANTIAS CONCEDIDAS", "S");
    conta(db, "812110100", "GARANTIAS CONCEDIDAS NO PAÍS");
    conta(db, "812110200", "GARANTIAS CONCEDIDAS NO EXTERIOR");
    conta(db, "812110300", "CONTRAGARANTIAS CONCEDIDAS NO PAÍS");
    conta(db, "812110400", "CONTRAGARANTIAS CONCEDIDAS NO EXTERIOR");
    const QDate d(2021, 4, 1);
    diario(db, codigo, 1, "812110100", d, "0", "5000.00");
    diario(db, codigo, 1, "812110200", d, "0", "3000.00");
    // Posted straight to the "S" heading; counting it with its detail accounts would take entity 1
    // from 8 000,00 to 8 999,00.
    diario(db, codigo, 1, "812110000", d, "0", "999.00");
    diario(db, codigo, 4, "812110100", d, "0", "1000.00");
    diario(db, codigo, 3, "812110200", d, "0", "700.00");
    // The one guarantee entry with both sides filled: 2 500,00 less 500,00 gives 2 000,00, so a
    // reading of credits alone is caught.
    diario(db, codigo, 1, "812110300", d, "500.00", "2500.00");
}

// Credit-operation revenue of 2021 and its patrimonial accounts:
//   entity 1: internal 100 000,00, revenue anticipation 2118015 20 000,00 and
//     2118016 30 000,00, a deduction of the internal operation -500,00,
//     external 50 000,00 and 2128016 7 000,00, one internal receipt of 2020
//     (999,00, outside the year);
//   entity 2: internal 4 000,00;
//   journal: entity 1 ARO 212110205 15 000,00, 8536 4 000,00, other
//     operations 8933101 2 500,00; entity 2 8536 77,00.
inline void operacoesCredito(db::Conexao &db, int &codigo)
{
    // Makes two kinds of row. Headings carry a CODRENUMERO and, below the top, their parents in N2
    // and N3; detail rows carry only CODRE_ORIGEM, which leads to the heading that holds the
    // number and the parents.
    auto rectab = [&](const char *codre, const char *nome, const char *origem, const char *numero, const char *n2,
                      const char *n3) {
        insere(db, "RECTAB", {{"CODRE", t(codre)}, {"NOMRE", t(nome)}, {"TIPO", t("A")},
                              {"CODRE_ORIGEM", origem ? t(origem) : nulo}, {"CODRENUMERO", numero ? t(numero) : nulo},
                              {"N2", n2 ? t(n2) : nulo}, {"N3", n3 ? t(n3) : nulo}});
    };
    rectab("2100", "OPERAÇÕES DE CRÉDITO", nullptr, "2100000", nullptr, nullptr);
    rectab("2110", "OPERAÇÕES DE CRÉDITO - MERCADO INTERNO", nullptr, "2110000", "2100", nullptr);
    rectab("2120", "OPERAÇÕES DE CRÉDITO - MERCADO EXTERNO", nullptr, "2120000", "2100", nullptr);
    rectab("2111.00.0", "OPERAÇÕES DE CRÉDITO INTERNAS", nullptr, "2111000", "2100", "2110");
    rectab("2118.01.5", "ANTECIPAÇÃO DA RECEITA", nullptr, "2118015", "2100", "2110");
    rectab("2118.01.6", "OUTRAS OPERAÇÕES INTERNAS", nullptr, "2118016", "2100", "2110");
    rectab("2121.00.0", "OPERAÇÕES DE CRÉDITO EXTERNAS", nullptr, "2121000", "2100", "2120");
    rectab("2128.01.6", "OUTRAS OPERAÇÕES EXTERNAS", nullptr, "2128016", "2100", "2120");
    rectab("2111.00.0.01", "EMPRÉSTIMO BANCO A", "2111.00.0", nullptr, nullptr, nullptr);
    rectab("2118.01.5.01", "ARO BANCO B", "2118.01.5", nullptr, nullptr, nullptr);
    rectab("2118.01.6.01", "PARCELAMENTO INTERNO", "2118.01.6", nullptr, nullptr, nullptr);
    rectab("2121.00.0.01", "EMPRÉSTIMO BANCO MUNDIAL", "2121.00.0", nullptr, nullptr, nullptr);
    rectab("2128.01.6.01", "PARCELAMENTO EXTERNO", "2128.01.6", nullptr, nullptr, nullptr);
    // Has neither origin nor number, so nothing in the chart ties it to the loan; the
    // RECORC_DEDUCOES row below does that.
    rectab("9211.00.0.01", "DEDUÇÃO DO EMPRÉSTIMO", nullptr, nullptr, nullptr, nullptr);
    auto recdis = [&](int ficha, int empresa, const char *codre) {
        insere(db, "RECDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"CODRE", t(codre)},
                              {"FONCODIGO", t("0001")}, {"EXTRA", t("N")}});
    };
    recdis(41, 1, "2111.00.0.01");
    recdis(42, 1, "2118.01.5.01");
    recdis(43, 1, "2118.01.6.01");
    recdis(44, 1, "2121.00.0.01");
    recdis(45, 1, "2128.01.6.01");
    recdis(46, 2, "2111.00.0.01");
    recdis(47, 1, "9211.00.0.01");
    // Points the loan's ficha 41 to the deduction code, which is received on ficha 47. This brings
    // entity 1's internal operation to 100 000,00 - 500,00 = 99 500,00.
    insere(db, "RECORC_DEDUCOES", {{"CODIGO", n(1)}, {"FICHA", n(41)}, {"CODRE_REF", t("9211.00.0.01")}, {"EMPRESA", n(1)}});
    // Numbers the receipts only; the `codigo` parameter belongs to the journal entries further
    // down.
    int c = 0;
    auto recebe = [&](int ficha, const QDate &data, const char *quantia) {
        insere(db, "RECEIT", {{"CODIGO", n(++c)}, {"FICHA", n(ficha)}, {"DTREC", data}, {"DTLAN", data},
                              {"VAREC", v(quantia)}});
    };
    const QDate maio(2021, 5, 10);
    recebe(41, maio, "100000.00");
    recebe(42, maio, "20000.00");
    recebe(43, maio, "30000.00");
    recebe(44, maio, "50000.00");
    recebe(45, maio, "7000.00");
    recebe(46, maio, "4000.00");
    recebe(47, maio, "-500.00");
    // The last day before the year, on the same ficha as the loan, so a start date wrong by a
    // single day would add 999,00.
    recebe(41, QDate(2020, 12, 31), "999.00");

    conta(db, "212110205010000", "ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA");
    conta(db, "853600000", "CONTROLE DE OPERAÇÕES DE CRÉDITO");
    conta(db, "893310100", "OUTRAS OPERAÇÕES DA DÍVIDA");
    diario(db, codigo, 1, "212110205010000", maio, "0", "15000.00");
    diario(db, codigo, 1, "853600000", maio, "0", "4000.00");
    diario(db, codigo, 1, "893310100", maio, "0", "2500.00");
    // Same account as entity 1's 4 000,00; a total that ignores UG would give 4 077,00.
    diario(db, codigo, 2, "853600000", maio, "0", "77.00");
}

// Everything above on one database.
inline void tudo(db::Conexao &db)
{
    // Entities come first, as the other blocks refer to them by number.
    entidades(db);
    caixa(db);
    // One counter runs through the three journal blocks: transfers take codes 1 to 3, guarantees 4
    // to 9 and credit operations 10 to 13. `restos` writes no journal entry and does not need it.
    int codigo = 0;
    repasses(db, codigo);
    restos(db);
    garantias(db, codigo);
    operacoesCredito(db, codigo);
}

// Capital expenditure liquidated in June 2021: entity 1 4.4.90.51.01
// 700 000,00 and 4.5.90.66.01 sub-item 01 50 000,00 (a deduction), entity 2
// 4.4.90.52.01 100 000,00; a current expense of 9 000,00 (never counted).
// All entities: capital 850 000,00, deductions -50 000,00, TOTAL I 800 000,00.
inline void despesaCapital(db::Conexao &db)
{
    // The dotted code and its parts are passed separately and must agree: "4.5.90.66.01" goes with
    // "4", "5", "90", "66" and "01".
    auto catec = [&](const char *c, const char *nome, const char *cat, const char *grp, const char *mod,
                     const char *ele, const char *des) {
        insere(db, "TABCATEC", {{"CATEC", t(c)}, {"NOME", t(nome)}, {"CATEGORIA", t(cat)}, {"GRUPO", t(grp)},
                                {"MODALIDADE", t(mod)}, {"ELEMENTO", t(ele)}, {"DESDOBRO", t(des)}});
    };
    // `catecsub` must be the code followed by the sub-item, as in "4.5.90.66.01" and "01.00.00"
    // giving "4.5.90.66.01.01.00.00".
    auto sub = [&](const char *c, const char *subd, const char *nome, const char *catecsub, const char *cat,
                   const char *grp, const char *mod, const char *ele, const char *des) {
        insere(db, "TABCATEC_SUB", {{"CATEC", t(c)}, {"SUBDESDOBRO", t(subd)}, {"NOME", t(nome)},
                                    {"CATECSUB", t(catecsub)}, {"CATEGORIA", t(cat)}, {"GRUPO", t(grp)},
                                    {"MODALIDADE", t(mod)}, {"ELEMENTO", t(ele)}, {"DESDOBRO", t(des)}});
    };
    catec("4.0.00.00.00", "DESPESAS DE CAPITAL", "4", "0", "00", "00", "00");
    sub("4.0.00.00.00", "00.00.00", "DESPESAS DE CAPITAL", "4.0.00.00.00.00.00.00", "4", "0", "00", "00", "00");
    catec("4.5.90.66.01", "CONCESSÃO DE EMPRÉSTIMOS", "4", "5", "90", "66", "01");
    sub("4.5.90.66.01", "01.00.00", "EMPRÉSTIMOS A SERVIDORES", "4.5.90.66.01.01.00.00", "4", "5", "90", "66", "01");
    // No commitment uses sub-item 02, so it stays at zero beside the 50 000,00 of sub-item 01.
    sub("4.5.90.66.01", "02.00.00", "OUTROS EMPRÉSTIMOS", "4.5.90.66.01.02.00.00", "4", "5", "90", "66", "01");
    auto desdis = [&](int ficha, int empresa) {
        insere(db, "DESDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"FONCODIGO", t("0001")},
                              {"EXTRA", t("N")}, {"RPROC", t("N")}});
    };
    desdis(51, 1);
    desdis(52, 2);
    // Commits and liquidates the same amount on the same day. `categoria` is not taken from the
    // code, so it must be given as the code's first digit. The keys from 901 and fichas 51 and 52
    // do not meet those of `restos`.
    auto empenho = [&](int pkemp, int ficha, int empresa, const char *c, const char *categoria, const char *subd,
                       const char *quantia) {
        const QDate junho(2021, 6, 15);
        insere(db, "DESPES", {{"PKEMP", n(pkemp)}, {"NEMPG", n(pkemp)}, {"EMPRESA", n(empresa)}, {"FICHA", n(ficha)},
                              {"DATAE", junho}, {"VADEM", v(quantia)}, {"CATEC", t(c)}, {"CATEGORIA", t(categoria)},
                              {"SUBDESDOBRO", subd ? t(subd) : nulo}});
        insere(db, "DESSUB", {{"PKEMP", n(pkemp)}, {"NUMSUB", n(1)}, {"NUMLIQ", n(pkemp)}, {"DATAE", junho},
                              {"VALOR", v(quantia)}});
    };
    empenho(901, 51, 1, "4.4.90.51.01", "4", nullptr, "700000.00");
    empenho(902, 51, 1, "4.5.90.66.01", "4", "01.00.00", "50000.00");
    empenho(903, 52, 2, "4.4.90.52.01", "4", nullptr, "100000.00");
    empenho(904, 51, 1, "3.3.90.39.99", "3", nullptr, "9000.00");
}

// Credit-operation revenue for RREO annex IV: the whole amount on entity 2.
inline void receitaOperacoesCredito(db::Conexao &db, const char *quantia)
{
    // The codes 2100, 2111.00.0 and 2111.00.0.01 are also inserted by `operacoesCredito`, so use
    // one or the other on a database, not both.
    insere(db, "RECTAB", {{"CODRE", t("2100")}, {"NOMRE", t("OPERAÇÕES DE CRÉDITO")}, {"TIPO", t("S")},
                          {"CODRENUMERO", t("2100000")}});
    insere(db, "RECTAB", {{"CODRE", t("2111.00.0")}, {"NOMRE", t("OPERAÇÕES DE CRÉDITO INTERNAS")}, {"TIPO", t("S")},
                          {"CODRENUMERO", t("2111000")}, {"N2", t("2100")}});
    insere(db, "RECTAB", {{"CODRE", t("2111.00.0.01")}, {"NOMRE", t("EMPRÉSTIMO BANCO A")}, {"TIPO", t("A")},
                          {"CODRE_ORIGEM", t("2111.00.0")}});
    insere(db, "RECDIS", {{"FICHA", n(61)}, {"EMPRESA", n(2)}, {"CODRE", t("2111.00.0.01")},
                          {"FONCODIGO", t("0001")}, {"EXTRA", t("N")}});
    // The receipt is dated within 2021, and the caller chooses the amount, so a test can place the
    // revenue above or below the capital expenditure, for instance the 800 000,00 net total of
    // `despesaCapital`.
    insere(db, "RECEIT", {{"CODIGO", n(61)}, {"FICHA", n(61)}, {"DTREC", QDate(2021, 7, 1)},
                          {"DTLAN", QDate(2021, 7, 1)}, {"VAREC", v(quantia)}});
}

} // namespace qorva::test::rgf
