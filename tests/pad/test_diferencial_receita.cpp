// RECEITA and BAL_REC add the revenue tables up under the chart's levels in
// the program. Over generated charts and movements, with the values the
// database compares in its own way, every row and figure must equal what the
// files' statements give when the database runs them over its revenue
// procedures and tables.

#include "FixturePAD.h"
#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeracaoDiferencial.h"
#include "GeradoresReceita.h"
#include "PastaDaSuite.h"

#include <QTemporaryDir>

#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;

namespace {

// Spelled as the endings of the forecast columns, so index m - 1 with m = 3 turns PREV_INICIAL_%1
// into PREV_INICIAL_MAR. The order must stay that of the calendar, since both the queries and the
// result arrays index months from zero.
const char *const kMeses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
constexpr int kAno = 2024;

// Characters a level keeps of a revenue code; the rest is the zeros of the
// code's own pattern. Level 11 is the whole code.
const int kMantidos[10] = {1, 2, 3, 4, 7, 9, 11, 14, 17, 20};
// 23 characters long. The cuts in kMantidos fall at the end of a digit or a group of this layout,
// so the part after a cut starts with the next digit or with a dot.
const QString kPadrao = QStringLiteral("0000.00.0.0.00.00.00.00");

// Gives the code that stands for a level above the given one. For "1112.50.0.1.00.00.00.00" at
// level 5 it keeps the 7 characters "1112.50" and takes the pattern from position 7 on, giving
// "1112.50.0.0.00.00.00.00"; level 1 gives "1000.00.0.0.00.00.00.00".
QString ancestral(const QString &codigo, int nivel)
{
    // Has to come before the table lookup: kMantidos has ten entries, so level 11 would read past
    // its end.
    if (nivel == 11)
        return codigo;
    // Levels count from 1 and the table from 0. A level below 1 is not checked for, so callers
    // must keep to 1 to 11.
    const int n = kMantidos[nivel - 1];
    return codigo.left(n) + kPadrao.mid(n);
}

// The same in SQL over a code column, for the level in a column.
QString ancestralSql(const QString &codigo, const QString &nivel)
{
    // Builds the branches from the same table and pattern as ancestral, so the two cannot drift
    // apart. At level 6 the branch reads: the first 9 characters, followed by '.0.00.00.00.00'.
    QString s = QStringLiteral("CASE %1").arg(nivel);
    for (int k = 1; k <= 10; ++k)
        s += QStringLiteral(" WHEN %1 THEN SUBSTRING(%2 FROM 1 FOR %3) || '%4'")
                 .arg(k)
                 .arg(codigo)
                 .arg(kMantidos[k - 1])
                 .arg(kPadrao.mid(kMantidos[k - 1]));
    // There is no ELSE, so a null level or one outside 1 to 11 gives NULL. An equality join on it
    // then matches nothing and the chart entry drops out of the result.
    return s + QStringLiteral(" WHEN 11 THEN %1 END").arg(codigo);
}

// Both sides print their figures through this, so 5 and 5.00 become the same text and a difference
// in scale alone is not reported.
std::string centavos(const Decimal &d) { return d.comCasas(2).emTexto(); }

// Each column goes through comoIgualdade before joining, so texts the database holds equal give
// one key whichever spelling a side returns. The columns must come in the same order on both
// sides, as the key carries no names.
QString chave(const QStringList &colunas)
{
    QStringList c;
    for (const QString &s : colunas)
        c << comoIgualdade(s);
    return c.join(QLatin1Char('|'));
}

// The first differences between two sets of rows, for the failure message.
template <typename Mapa> std::string diferencas(const Mapa &programa, const Mapa &banco)
{
    // n counts the differing rows in full while s keeps the text of the first eight, so the total
    // stays right when a mistake touches hundreds of rows.
    std::string s;
    int n = 0;
    auto mostra = [&](const QString &k, const char *lado, const std::string &v) {
        if (++n <= 8)
            s += "\n  " + std::string(lado) + " " + k.toStdString() + " ->" + v;
    };
    // This pass reports keys the database lacks and keys whose figures differ. The second pass
    // looks just for keys the program lacks, so a differing key is not counted twice.
    for (const auto &[k, v] : programa) {
        const auto b = banco.find(k);
        if (b == banco.end())
            mostra(k, "only the program:", v);
        else if (b->second != v)
            mostra(k, "program:", v + "\n    database:" + b->second);
    }
    for (const auto &[k, v] : banco)
        if (!programa.count(k))
            mostra(k, "only the database:", v);
    return std::to_string(n) + " rows differ" + s;
}

// The parameter is the seed of the generated data. Each test instance loads its own rows in SetUp,
// then compares the program's rows with those the statements give over the same tables.
class ReceitaDiferencialTest : public ::testing::TestWithParam<unsigned> {
protected:
    // The order matters: the exporter takes a reference to the data module, and gera writes
    // through that module's connection.
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        gera(GetParam());
    }

    db::Conexao &db() { return dm->Conexao(); }

    // A chart around a few families of codes, records on its codes and on
    // codes it lacks, deductions of them, budgets, forecasts, changes and
    // receipts.
    void gera(unsigned semente)
    {
        // Every value below comes from this one sequence. A draw added or removed in the middle
        // shifts the ones after it, so the same seed then stands for different data, and the
        // minimum row counts in the test may need another look.
        Sorteio s(semente);
        db::Transacao tr(db());
        auto grupos = [&](const QString &familia) {
            const char *const opcoes[7][3] = {{"00", "50", "51"}, {"0", "1", "2"}, {"0", "1", "1"}, {"00", "01", "45"},
                                              {"00", "00", "67"}, {"00", "00", "89"}, {"00", "00", "12"}};
            // Appends seven groups to a four-digit family. The first option of each group is its
            // zeros, and groups from ate on take it: with ate = 2, draws "50" and "1" on family
            // 1112 give "1112.50.1.0.00.00.00.00". The few options per group make codes share
            // ancestors and sometimes repeat.
            QString c = familia;
            const int ate = s.entre(2, 7); // the groups after it stay zero
            for (int g = 0; g < 7; ++g)
                c += QLatin1Char('.') +
                     (g < ate ? QString::fromLatin1(opcoes[g][s.entre(0, 2)])
                              : QString(QLatin1String(opcoes[g][0])));
            return c;
        };
        // The families part at different depths: 1112 and 1113 share three digits, 1112 and 1719
        // just one, and 2210 none. Family 0112 starts with zero, so its level 1 ancestor is the
        // bare pattern.
        const std::vector<QString> familias = {QStringLiteral("1112"), QStringLiteral("1113"), QStringLiteral("1719"),
                                               QStringLiteral("1321"), QStringLiteral("2210"), QStringLiteral("0112")};
        // Whole codes as generated, repeats included, whether or not the chart took them as level
        // 11. Records are later drawn mostly from here.
        std::vector<QString> analiticas;
        std::set<QString> noPlano; // as the key compares them
        Carga rectab(db(), "RECTAB", {QStringLiteral("CODRE"), QStringLiteral("NOMRE"), QStringLiteral("TIPO"),
                                      QStringLiteral("NIVEL")});
        int nomes = 0;
        auto nome = [&]() -> db::Valor {
            // The number keeps the written names apart, while the null and empty cases repeat.
            // Names are part of the row keys, so null, empty, wildcard characters, lower case and
            // trailing spaces all have to come out of both sides alike.
            ++nomes;
            switch (s.entre(1, 12)) {
            case 1: return db::Nulo{};
            case 2: return QString();
            case 3: return QStringLiteral("RECEITA %1%% _X").arg(nomes);
            case 4: return QStringLiteral("receita %1  ").arg(nomes);
            default: return QStringLiteral("RECEITA %1").arg(nomes);
            }
        };
        auto conta = [&](QString codigo, const db::Valor &tipo, const db::Valor &nivel) {
            // The first entry offered for a code wins and later ones are dropped without a word.
            // The test uses the code before any space is added, so two spellings that compare
            // equal never both reach the chart.
            if (!noPlano.insert(comoIgualdade(codigo)).second)
                return;
            // Adds a trailing space that changes the stored text but not the key. The limit keeps
            // codes within 25 characters, so the 25-character code below stays as it is.
            if (s.chance(10) && codigo.size() < 25)
                codigo += QLatin1Char(' ');
            rectab.linha({codigo, nome(), tipo, nivel});
        };
        auto nivelDe = [&](int k) -> db::Valor {
            // Out of 40 draws one gives a null level and one a level that does not fit the code:
            // level 5 becomes 6, so the statements cut at 9 characters instead of 7, and level 11
            // becomes 0, for which the SQL has no branch.
            const int caso = s.entre(1, 40);
            if (caso == 1)
                return db::Nulo{};
            if (caso == 2)
                return qint64(k == 11 ? 0 : k + 1);
            return qint64(k);
        };
        for (int i = 0; i < 40; ++i) {
            const QString codigo = grupos(s.um(familias));
            analiticas.push_back(codigo);
            // Ancestors are offered by chance, so the chart has gaps: a record may have an entry
            // at level 4 and none at level 5. A level that sums must not depend on the one above
            // or below it being there.
            for (int k = 1; k <= 10; ++k)
                if (s.chance(60))
                    conta(ancestral(codigo, k), s.texto({"S", "S", "S", "S", "A", "~"}), nivelDe(k));
            // The whole code may already be in the chart as its own ancestor. For
            // "1112.50.1.0.00.00.00.00" level 6 keeps "1112.50.1" and the zeros restore the same
            // code, so if that entry was taken, it stays at its level and this one is dropped.
            conta(codigo, s.texto({"A", "A", "A", "A", "A", "S", "a", "~"}), nivelDe(11));
        }
        // Codes shorter and longer than the pattern, and deduction entries.
        for (const char *c : {"1112", "11", "1112.50.0.1.00.00.00.001", "1719.51.2.3.45.67.89.1299"})
            conta(QString::fromLatin1(c), s.texto({"A"}), qint64(11));
        // Chart entries that themselves start with 9. The revenue statements leave them out with
        // NOT (A.CODRE LIKE '9%'), and the program has to do the same.
        for (const char *c : {"9112.50.0.1.00.00.00.00", "9000.00.0.0.00.00.00.00"})
            conta(QString::fromLatin1(c), s.texto({"A", "S"}), qint64(7));

        // Records.
        Carga recdis(db(), "RECDIS",
                     {QStringLiteral("FICHA"), QStringLiteral("EMPRESA"), QStringLiteral("CODRE"),
                      QStringLiteral("TIPO_TCE"), QStringLiteral("FONCODIGO"), QStringLiteral("VINGRUPO"),
                      QStringLiteral("VINCODIGO"), QStringLiteral("FONRO")});
        // What later tables need to know of a record, kept in memory so that budgets, links and
        // receipts can point at records that exist.
        struct Registro {
            qint64 ficha, empresa;
            QString codre;
        };
        std::vector<Registro> receitas, deducoes, todos;
        auto registro = [&](qint64 ficha, qint64 empresa, const QString &codre) {
            // The texts vary in leading and trailing spaces and in missing zeros, since these
            // columns are part of the row keys. In VINGRUPO the link form reads the third
            // character: "002" and "102" both give "2", while "02" has no third character.
            recdis.linha({ficha, empresa, codre,
                          s.texto({"0401", "0401", "0401 ", " 401", "401", "0402", "", "~", "4%_"}),
                          s.texto({"0001", "0001", "001 ", " 001", "1000", "", "~", "a_%"}),
                          s.texto({"002", "002", "02", "2", "", "~", "102"}),
                          s.texto({"040", "040", "40", "040", "", "~"}),
                          s.texto({"0000", "0000", "000 ", " 000", "0001", "", "~", "1"})});
            todos.push_back({ficha, empresa, codre});
        };
        // Runs on through the deductions, so revenues take 1 to 140 and deductions 141 to 175. The
        // 9999 used further down therefore belongs to no record.
        qint64 ficha = 0;
        for (int i = 0; i < 140; ++i) {
            QString codre;
            // Of 20 cases, 14 take a generated whole code, 2 a fresh combination the chart may
            // lack, 1 a code shorter than the pattern, 1 a code longer than it and 2 an ancestor,
            // which puts a record directly on a higher level.
            const int caso = s.entre(1, 20);
            if (caso <= 14)
                codre = s.um(analiticas);
            else if (caso <= 16)
                codre = grupos(s.um(familias));
            else if (caso == 17)
                codre = QString::fromLatin1(s.chance(50) ? "1112" : "11");
            else if (caso == 18)
                codre = QStringLiteral("1112.50.0.1.00.00.00.001");
            else
                codre = ancestral(s.um(analiticas), s.entre(1, 10));
            if (s.chance(15) && codre.size() < 25)
                codre += QLatin1Char(' ');
            // The two test cases cover entity 1 and entities 1 and 2, so records of entity 3 must
            // stay out of both.
            const qint64 empresa = s.entre(1, 3);
            registro(++ficha, empresa, codre);
            receitas.push_back(todos.back());
        }
        Carga ligacoes(db(), "RECORC_DEDUCOES",
                       {QStringLiteral("CODIGO"), QStringLiteral("FICHA"), QStringLiteral("CODRE"),
                        QStringLiteral("CODRE_REF"), QStringLiteral("EMPRESA")});
        qint64 ligacao = 0;
        for (int i = 0; i < 35; ++i) {
            const Registro &reduzida = s.um(receitas);
            // 94 and 97 have no reference code in the statements, so they end in '000'. Prefix 99
            // depends on what follows: over 1321 it gives 9921, which also ends in '000', but over
            // 1112 it gives 9912, which starts with 991 and counts as '109'.
            const char *const prefixos[] = {"91", "92", "93", "94", "95", "96", "97", "98", "991", "99"};
            const QString prefixo = QString::fromLatin1(prefixos[s.entre(0, 9)]);
            // The prefix replaces the first characters and does not push them along: "91" over
            // "1112.50.0.1" gives "9112.50.0.1". A short code such as "11" under "991" becomes
            // just "991".
            QString codre = prefixo + reduzida.codre.mid(prefixo.size());
            if (codre.size() > 25)
                codre.truncate(25);
            // Now and then the deduction is given an entity drawn afresh, so it and the revenue it
            // reduces can lie on different sides of the scope.
            const qint64 empresa = s.chance(90) ? reduzida.empresa : s.entre(1, 3);
            registro(++ficha, empresa, codre);
            deducoes.push_back(todos.back());
            // A deduction may have no link, one, or two. Two links for one record show whether its
            // amounts are counted once or twice in the same way on both sides.
            const int quantas = s.chance(10) ? 0 : s.chance(10) ? 2 : 1;
            for (int q = 0; q < quantas; ++q) {
                QString ref = codre;
                // Writes the same code with the trailing space added or taken away, so the link
                // matches by the database's comparison but not byte by byte. Cutting at 24 leaves
                // room for the space within 25.
                if (s.chance(15))
                    ref = ref.endsWith(QLatin1Char(' ')) ? comoIgualdade(ref) : ref.left(24) + QLatin1Char(' ');
                // 1 in 20 links points at a record that does not exist and 1 in 20 at a revenue
                // drawn at random; the rest point at the revenue the deduction was made from.
                const int outra = s.entre(1, 20);
                ligacoes.linha({++ligacao, outra == 1 ? qint64(9999) : outra == 2 ? s.um(receitas).ficha : reduzida.ficha,
                                reduzida.codre, s.chance(3) ? db::Valor(db::Nulo{}) : db::Valor(ref),
                                s.chance(5) ? db::Valor(db::Nulo{}) : db::Valor(s.chance(92) ? empresa : qint64(s.entre(1, 3)))});
            }
        }

        // Budgets, forecasts, changes and receipts.
        auto variante = [&](const QString &codigo) -> db::Valor {
            // Budgets and forecasts carry a code of their own beside the record's number. Of 20
            // draws one is null, one is the code of a random record, two differ from the right
            // code in a trailing space and 16 are the code itself.
            const int caso = s.entre(1, 20);
            if (caso == 1)
                return db::Nulo{};
            if (caso == 2)
                return s.um(todos).codre;
            if (caso <= 4)
                return codigo.endsWith(QLatin1Char(' ')) ? comoIgualdade(codigo)
                                                         : codigo.left(24) + QLatin1Char(' ');
            return codigo;
        };
        Carga recorc(db(), "RECORC", {QStringLiteral("FICHA"), QStringLiteral("CODRE"), QStringLiteral("TOTOR"),
                                      QStringLiteral("EMPRESA")});
        // Some records get no budget row, and a row's entity may be null or differ from its
        // record's. The balance statement filters budgets by this entity, not by the record's.
        for (const Registro &r : todos)
            if (s.chance(70))
                recorc.linha({r.ficha, variante(r.codre),
                              s.chance(5) ? db::Valor(db::Nulo{}) : db::Valor(s.valor(-100000, 5000000)),
                              s.chance(5)   ? db::Valor(db::Nulo{})
                              : s.chance(90) ? db::Valor(r.empresa)
                                             : db::Valor(qint64(s.entre(1, 3)))});
        Carga prerec(db(), "PREREC", {QStringLiteral("CODIGO"), QStringLiteral("FICHARECORC"), QStringLiteral("CODRE"),
                                      QStringLiteral("MES"), QStringLiteral("TOTAL")});
        // Forecasts point at a record's number even when it got no budget row. Those drop out
        // where the balance statement joins PREREC to RECORC.
        for (int i = 1; i <= 700; ++i) {
            const Registro &r = s.um(todos);
            prerec.linha({qint64(i), r.ficha, variante(r.codre), qint64(s.entre(1, 12)),
                          s.chance(5) ? db::Valor(db::Nulo{}) : db::Valor(s.valor(-50000, 500000))});
        }
        Carga recalp(db(), "RECALP",
                     {QStringLiteral("CODIGO"), QStringLiteral("FICHA"), QStringLiteral("DTLAN"), QStringLiteral("VALOR")});
        for (int i = 1; i <= 400; ++i)
            recalp.linha({qint64(i), s.chance(2) ? qint64(9999) : s.um(todos).ficha, s.dia(kAno),
                          s.chance(5) ? db::Valor(db::Nulo{}) : db::Valor(s.valor(-50000, 100000))});
        Carga receit(db(), "RECEIT",
                     {QStringLiteral("CODIGO"), QStringLiteral("FICHA"), QStringLiteral("DTREC"), QStringLiteral("VAREC"),
                      QStringLiteral("ANULACAO"), QStringLiteral("FICHADEDUZ")});
        for (int i = 1; i <= 3000; ++i) {
            // The first draw gives deductions extra weight; they are 35 of the 175 records, and
            // without it fewer receipts would reach the deduction levels.
            const Registro &r = s.chance(20) ? s.um(deducoes) : s.um(todos);
            // Seven of ten receipts name no reduced record, two name a deduction and one names any
            // record at all. The deduction block counts receipts by this column, apart from the
            // record in FICHA.
            const int deduz = s.entre(1, 10);
            receit.linha({qint64(i), s.chance(2) ? qint64(9999) : r.ficha, s.dia(kAno), s.valor(-50000, 500000),
                          s.texto({"N", "N", "N", "S", "s", "~"}),
                          deduz <= 7   ? db::Valor(db::Nulo{})
                          : deduz <= 9 ? db::Valor(s.um(deducoes).ficha)
                                       : db::Valor(s.um(todos).ficha)});
        }
        tr.confirma();
    }

    static test::ContextoDeTeste contexto(std::vector<int> escopo, int mes, const char *forma)
    {
        test::ContextoDeTeste c;
        // Reads the first entity before the next line moves the vector away; swapping the two
        // would read an emptied vector. The list must hold at least one entity. For a group, the
        // filter carries the full list.
        c.escopo = {exportacao::TipoEscopo::Entidade, escopo.front()};
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(std::move(escopo));
        c.TIPO_ENTIDADE = 1;
        c.ano = kAno;
        c.mes = mes;
        c.DtIni = QDate(kAno, 1, 1);
        // Last day of the month: the first day, one month on, one day back. For month 3 that is 1
        // April less a day, 31 March 2024.
        c.DtFim = QDate(kAno, mes, 1).addMonths(1).addDays(-1);
        c.parametros.FormaRecurso = FormaRecursoDoSIAPC(QString::fromLatin1(forma));
        return c;
    }

    // --- RECEITA: the month's three selections over the procedures --------

    // Each row's figures of the year by its key, as text.
    std::map<QString, std::string> receitaDoBanco(const ContextoPAD &ctx)
    {
        // Twelve monthly and six two-month slots, starting at zero, so a row that turns up in just
        // one month still prints the full year.
        struct Figuras {
            std::array<Decimal, 12> existe{}, realizada{};
            std::array<Decimal, 6> orcada{}, prevista{};
        };
        std::map<QString, Figuras> linhas;
        // The filter's text is appended after a WHERE condition in each statement, so a new
        // statement must already have one.
        const db::Sql filtro = ctx.FILTRO_EMPRESA.sobre(QStringLiteral("B"));
        // Only type 'A' entries are split by unit, resource and complement. For other types, null
        // included, the constants make the records fall into one row per entry.
        const QString unidade = QStringLiteral(
            "CASE WHEN A.TIPO = 'A' THEN COALESCE(B.TIPO_TCE, '0000') ELSE '0000' END, "
            "CASE WHEN A.TIPO = 'A' THEN COALESCE(B.FONCODIGO, '0000') ELSE '0000' END, "
            "CASE WHEN A.TIPO = 'A' THEN COALESCE(B.FONRO, '0000') ELSE '0000' END");
        // Groups by position, so the eight key columns must stay first in the selections. The
        // header selection has constants there and no grouping.
        const QString agrupa = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
        QString referencia = QStringLiteral("CASE WHEN A.TIPO = 'A' THEN CASE");
        // Nested so that an entry of type 'A' with an unlisted start and an entry of another type
        // both end in '000'. A reference starting with 9112 gives '101'.
        for (const auto &[inicio, codigo] : {std::pair{"91", "101"}, {"92", "102"}, {"93", "103"}, {"95", "105"},
                                             {"96", "106"}, {"98", "108"}, {"991", "109"}})
            referencia += QStringLiteral(" WHEN R.CODRE_REF STARTING WITH '%1' THEN '%2'").arg(
                QLatin1String(inicio), QLatin1String(codigo));
        referencia += QStringLiteral(" ELSE '000' END ELSE '000' END");
        // Runs the full year whatever month the context closes on. For m = 2 the procedures get 1
        // and 29 February 2024.
        for (int m = 1; m <= 12; ++m) {
            const QDate inicio(kAno, m, 1);
            const db::Valores mes{inicio, inicio.addMonths(1).addDays(-1)};
            const QString x = QString::fromLatin1(kMeses[m - 1]);
            // Lands in columns 9, 10 and 11 of each selection: initial budget, the month's amount
            // and the forecast with its changes. A SUM over nothing but nulls makes the forecast's
            // addition null, which the reader below takes as zero.
            const QString somas =
                QStringLiteral("SUM(R.ORCADA_INICIAL), SUM(R.MES), SUM(R.PREV_INICIAL_%1) + SUM(R.PREV_ALT_%1)")
                    .arg(x);
            // In order: revenues by chart entry, one header row for the deductions, and deductions
            // by chart entry. The header has no GROUP BY, so it returns a row with null sums even
            // when no deduction is in scope. The third puts '9' before the chart code and adds one
            // to the level, and to join it strips the first character of N11. Column 8 is a
            // constant 0 in the last two.
            const db::Sql selecoes[] = {
                QStringLiteral("SELECT A.CODRE, A.NOMRE, A.TIPO, A.NIVEL, '000', ") + unidade +
                    QStringLiteral(", SUM(R.MES_SEM_ANU), ") + somas +
                    db::Sql(QStringLiteral(" FROM RECEITA_NIVEL(?, ?) R INNER JOIN RECTAB A ON A.CODRE = "), mes) +
                    ancestralSql(QStringLiteral("R.N11"), QStringLiteral("A.NIVEL")) +
                    QStringLiteral(" INNER JOIN RECDIS B ON B.FICHA = R.FICHA WHERE NOT (A.CODRE LIKE '9%')") +
                    filtro + agrupa,
                QStringLiteral("SELECT '90000.00.0.0.00.00.00.00', '(R) DEDUCOES DA RECEITA', 'S', 1, '000', "
                               "'0000', '0000', '0000', 0, ") +
                    somas +
                    db::Sql(QStringLiteral(" FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) R INNER JOIN RECDIS B "
                                           "ON B.FICHA = R.FICHA WHERE R.N1 IS NOT NULL"),
                            mes) +
                    filtro,
                QStringLiteral("SELECT '9' || A.CODRE, A.NOMRE, A.TIPO, COALESCE(A.NIVEL, 0) + 1, ") + referencia +
                    QStringLiteral(", ") + unidade + QStringLiteral(", 0, ") + somas +
                    db::Sql(QStringLiteral(" FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) R INNER JOIN RECTAB A "
                                           "ON A.CODRE = "),
                            mes) +
                    ancestralSql(QStringLiteral("SUBSTRING(R.N11 FROM 2)"), QStringLiteral("A.NIVEL")) +
                    QStringLiteral(" INNER JOIN RECDIS B ON B.FICHA = R.FICHA WHERE R.N1 IS NOT NULL") + filtro +
                    agrupa,
            };
            for (const db::Sql &sql : selecoes)
                db().paraCada(sql, [&](const db::Registro &r) {
                    QStringList k;
                    for (int c = 0; c < 8; ++c)
                        k << (c == 3 ? QString::number(r.inteiro(c)) : r.texto(c));
                    // The months meet here: the same key in another month finds the row already
                    // begun.
                    Figuras &f = linhas[chave(k)];
                    // Integer division pairs the months: January and February (0 and 1) go to slot
                    // 0, March (2) to slot 1, December (11) to slot 5.
                    const std::size_t i = std::size_t(m - 1), b = i / 2;
                    auto valor = [&](int c) { return r.nulo(c) ? Decimal::deCentavos(0) : r.decimal(c); };
                    // Monthly slots are assigned because a month fills its own; the two-month
                    // slots below add, because two months share them.
                    f.existe[i] = valor(8);
                    f.realizada[i] = valor(10);
                    // Counts months with a nonzero initial budget and does not add the amounts. A
                    // budget of 500.00 seen in both months of a pair gives 2.00.
                    if (!valor(9).zero())
                        f.orcada[b] += Decimal::deInteiro(1);
                    f.prevista[b] += valor(11);
                });
        }
        std::map<QString, std::string> t;
        for (const auto &[k, f] : linhas)
            t[k] = texto(f.realizada, f.existe, f.orcada, f.prevista);
        return t;
    }

    // Both sides go through this one layout, so text equality means equal figures to the cent.
    // Months print as realised/existing and pairs of months as budgeted/forecast.
    static std::string texto(const std::array<Decimal, 12> &realizada, const std::array<Decimal, 12> &existe,
                             const std::array<Decimal, 6> &orcada, const std::array<Decimal, 6> &prevista)
    {
        std::string s;
        for (std::size_t m = 0; m < 12; ++m)
            s += " m" + std::to_string(m + 1) + "=" + centavos(realizada[m]) + "/" + centavos(existe[m]);
        for (std::size_t b = 0; b < 6; ++b)
            s += " b" + std::to_string(b + 1) + "=" + centavos(orcada[b]) + "/" + centavos(prevista[b]);
        return s;
    }

    static std::map<QString, std::string> receitaDoPrograma(const std::vector<LinhaReceita> &linhas)
    {
        std::map<QString, std::string> t;
        for (const LinhaReceita &l : linhas) {
            // The eight fields follow the order of the statements' first eight columns; changing
            // one side alone makes every key differ.
            const QString k = chave({l.CODRE, l.NOMRE, l.TIPO, QString::number(l.NIVEL), l.CODRE_REF, l.UNIORCAM,
                                     l.RECURSO_VINCULADO, l.COMPLEMENTO_RECURSO_VINCULADO});
            // A key written twice would be a row the statement groups into one.
            const auto [it, nova] = t.emplace(k, texto(l.REALIZADA, l.EXISTE, l.ORCADA_BIM, l.PREV_BIM));
            // emplace keeps the first row when the key is taken. The mark makes its text unequal
            // to the database's, so a repeated row fails the test instead of vanishing.
            if (!nova)
                it->second += " (twice)";
        }
        return t;
    }

    // --- BAL_REC's revenue block: one row per chart entry -----------------

    std::vector<std::string> balRecDoBanco(const ContextoPAD &ctx)
    {
        // The characters a level compares: of the amounts and the unit, and
        // of the resource; level 11 compares the whole code.
        const QString valores = QStringLiteral("CASE A.NIVEL WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 3 WHEN 4 THEN 4 "
                                               "WHEN 5 THEN 7 WHEN 6 THEN 9 WHEN 7 THEN 11 WHEN 8 THEN 14 "
                                               "WHEN 9 THEN 17 WHEN 10 THEN 20 END");
        // From level 6 on this compares further than the amounts do. At level 7, entry
        // "1112.50.0.1.00.00.00.00" takes the amounts of a record on "1112.50.0.1.45.00.00.00" by
        // 11 characters, but over 13 characters "1112.50.0.1.0" and "1112.50.0.1.4" differ, so
        // that record gives no resource.
        const QString recursos = QStringLiteral("CASE A.NIVEL WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 3 WHEN 4 THEN 4 "
                                                "WHEN 5 THEN 7 WHEN 6 THEN 10 WHEN 7 THEN 13 WHEN 8 THEN 16 "
                                                "WHEN 9 THEN 19 WHEN 10 THEN 22 END");
        auto casa = [](const QString &codigo, const QString &n) {
            // At level 11 the length is NULL and the second half cannot be true, which leaves the
            // equality alone. With a null or zero level neither half holds: the entry still
            // prints, with zero figures.
            return QStringLiteral("((A.NIVEL = 11 AND %1 = A.CODRE) OR "
                                  "SUBSTRING(%1 FROM 1 FOR %2) = SUBSTRING(A.CODRE FROM 1 FOR %2))")
                .arg(codigo, n);
        };
        auto escopo = [&](const char *alias) { return ctx.FILTRO_EMPRESA.sobre(QString::fromLatin1(alias)); };
        // Unit and resource of the first of the scope's records under the code.
        auto daFicha = [&](const QString &expressao, const QString &n) {
            // Takes the record with the lowest number and does not look for one with a value: if
            // that record's column is null, the result is '0000' even when the next has one.
            return QStringLiteral("CASE WHEN A.TIPO = 'A' THEN COALESCE((SELECT FIRST 1 ") + expressao +
                   QStringLiteral(" FROM RECDIS X WHERE ") + casa(QStringLiteral("X.CODRE"), n) + escopo("X") +
                   QStringLiteral(" ORDER BY X.FICHA), '0000') ELSE '0000' END");
        };
        // '002' with '040' gives '2040'. A null in either part makes the whole concatenation null,
        // which daFicha turns into '0000'.
        const QString recurso = ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo
                                    ? QStringLiteral("SUBSTRING(X.VINGRUPO FROM 3 FOR 1) || X.VINCODIGO")
                                    : QStringLiteral("X.FONCODIGO");
        // Goes by the budget row's own code and entity, without its record. The same expression
        // serves twice: as the budget and as the base of the updated budget.
        const db::Sql orcada = QStringLiteral("COALESCE((SELECT SUM(X.TOTOR) FROM RECORC X WHERE ") +
                               casa(QStringLiteral("X.CODRE"), valores) + escopo("X") + QStringLiteral("), 0)");
        // Subqueries per chart entry, not joins, so an entry without records keeps its row.
        // Columns 7 to 10 are budget, receipts, updated budget and existence. Existence adds the
        // number of nonzero receipts up to the closing date to all forecasts and changes, with no
        // date limit on these two. Each fragment brings its own values, which keeps the dates in
        // step with the question marks.
        const db::Sql sql =
            QStringLiteral("SELECT A.CODRE, A.NOMRE, A.TIPO, A.NIVEL, ") + daFicha(QStringLiteral("X.TIPO_TCE"), valores) +
            QStringLiteral(", ") + daFicha(recurso, recursos) + QStringLiteral(", ") +
            daFicha(QStringLiteral("X.FONRO"), recursos) + QStringLiteral(", ") + orcada +
            db::Sql(QStringLiteral(", COALESCE((SELECT SUM(X.VAREC) FROM RECEIT X INNER JOIN RECDIS Y "
                                   "ON Y.FICHA = X.FICHA WHERE X.DTREC <= ? AND "),
                    {ctx.DtFim}) +
            casa(QStringLiteral("Y.CODRE"), valores) + escopo("Y") + QStringLiteral("), 0), ") + orcada +
            db::Sql(QStringLiteral(" + COALESCE((SELECT SUM(Y.VALOR) FROM RECALP Y INNER JOIN RECDIS Z "
                                   "ON Z.FICHA = Y.FICHA WHERE Y.DTLAN <= ? AND "),
                    {ctx.DtFim}) +
            casa(QStringLiteral("Z.CODRE"), valores) + escopo("Z") +
            db::Sql(QStringLiteral("), 0), (SELECT COUNT(*) FROM RECEIT X INNER JOIN RECDIS Y ON Y.FICHA = X.FICHA "
                                   "WHERE X.VAREC <> 0.00 AND X.DTREC <= ? AND "),
                    {ctx.DtFim}) +
            casa(QStringLiteral("Y.CODRE"), valores) + escopo("Y") +
            QStringLiteral(") + COALESCE((SELECT SUM(X.TOTAL) FROM PREREC X INNER JOIN RECORC Y "
                           "ON X.FICHARECORC = Y.FICHA WHERE ") +
            casa(QStringLiteral("X.CODRE"), valores) + escopo("Y") +
            QStringLiteral("), 0) + COALESCE((SELECT SUM(X.VALOR) FROM RECALP X INNER JOIN RECDIS Y "
                           "ON Y.FICHA = X.FICHA WHERE ") +
            casa(QStringLiteral("Y.CODRE"), valores) + escopo("Y") +
            QStringLiteral("), 0) FROM RECTAB A WHERE NOT (A.CODRE LIKE '9%') ORDER BY 1, 2");
        std::vector<std::string> linhas;
        db().paraCada(sql, [&](const db::Registro &r) {
            QStringList k;
            for (int c = 0; c < 7; ++c)
                k << (c == 3 ? QString::number(r.nulo(c) ? 0 : r.inteiro(c)) : r.texto(c));
            // The statement has no reference column, so the constant goes in at position 4, where
            // the program's rows carry CODRE_REF.
            k.insert(4, QStringLiteral("000"));
            linhas.push_back(chave(k).toStdString() + " " + centavos(r.decimal(7)) + " " + centavos(r.decimal(8)) +
                             " " + centavos(r.decimal(9)) + " " + centavos(r.decimal(10)));
        });
        return linhas;
    }

    // Keeps the rows in the order the program gives them, since the order is compared as well;
    // repeated rows stay separate.
    static std::vector<std::string> balRecDoPrograma(const std::vector<LinhaBalRec> &linhas)
    {
        std::vector<std::string> t;
        for (const LinhaBalRec &l : linhas)
            t.push_back(chave({l.CODRE, l.NOMRE, l.TIPO, QString::number(l.NIVEL), l.CODRE_REF, l.UNIORCAM,
                               l.RECURSO_VINCULADO, l.COMPLEMENTO_RECURSO_VINCULADO})
                            .toStdString() +
                        " " + centavos(l.ORCADA) + " " + centavos(l.REALIZADA) + " " + centavos(l.ATUALIZADA) + " " +
                        centavos(l.EXISTE));
        return t;
    }

    // --- BAL_REC's deduction block: twelve members over the procedure -----

    std::map<QString, std::string> deducoesDoBanco(const ContextoPAD &ctx)
    {
        QStringList previsoes, algum = {QStringLiteral("A.ORCADA_INICIAL"), QStringLiteral("A.ORCADA_ATUAL"),
                                        QStringLiteral("A.ANTERIOR"), QStringLiteral("A.MES"),
                                        QStringLiteral("A.ATUAL")};
        // Two lists from the same columns: algum takes all twelve months, previsoes those up to
        // the closing month. For March that is six terms, the initial and the changed forecast of
        // three months.
        for (int m = 0; m < 12; ++m)
            for (const char *tipo : {"INICIAL", "ALT"}) {
                const QString coluna = QStringLiteral("A.PREV_%1_%2").arg(QLatin1String(tipo), QLatin1String(kMeses[m]));
                algum << coluna;
                // Adds absolute values, so that a forecast of -50.00 and one of 50.00 give 100.00
                // and do not cancel out to look like no forecast.
                if (m < ctx.mes)
                    previsoes << QStringLiteral("CASE WHEN COALESCE(%1, 0.00) < 0 THEN (%1 * -1) "
                                                "ELSE COALESCE(%1, 0.00) END")
                                     .arg(coluna);
            }
        // Turns the 29 names into conditions joined by OR. A comparison with null is not true, so
        // a row whose columns are all null or zero is left out.
        for (QString &c : algum)
            c += QStringLiteral(" <> 0.00");
        const QString recurso = ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo
                                    ? QStringLiteral("COALESCE(SUBSTRING(RECDIS.VINGRUPO FROM 3 FOR 1) || "
                                                     "RECDIS.VINCODIGO, '0000')")
                                    : QStringLiteral("COALESCE(RECDIS.FONCODIGO, '0000')");
        QString referencia = QStringLiteral("CASE WHEN RECTAB.TIPO = 'A' THEN CASE");
        // Same starts and codes as in receitaDoBanco; the two lists have to change together.
        for (const auto &[inicio, codigo] : {std::pair{"91", "101"}, {"92", "102"}, {"93", "103"}, {"95", "105"},
                                             {"96", "106"}, {"98", "108"}, {"991", "109"}})
            referencia += QStringLiteral(" WHEN A.CODRE_REF STARTING WITH '%1' THEN '%2'").arg(
                QLatin1String(inicio), QLatin1String(codigo));
        referencia += QStringLiteral(" ELSE '000' END ELSE '000' END");
        std::vector<db::Sql> membros;
        // Member 0 is the header, which borrows the N1 column to find the rows; members 1 to 11
        // take one level each.
        for (int k = 0; k <= 11; ++k) {
            const QString nk = QStringLiteral("A.N%1").arg(k == 0 ? 1 : k);
            db::Sql m =
                k == 0 ? QStringLiteral("SELECT CAST('90000.00.0.0.00.00.00.00' AS VARCHAR(26)), "
                                        "CAST('(R) DEDUCOES DA RECEITA' AS VARCHAR(150)), CAST('S' AS CHAR(1)), 1, "
                                        "CAST('000' AS VARCHAR(3)), CAST('0000' AS VARCHAR(10)), "
                                        "CAST('0000' AS VARCHAR(10)), CAST('0000' AS VARCHAR(10))")
                       : QStringLiteral("SELECT %1, A.NOME%2, RECTAB.TIPO, CAST(COALESCE(RECTAB.NIVEL, 0) + 1 AS "
                                        "INTEGER), ")
                                 .arg(nk)
                                 .arg(k) +
                             referencia +
                             QStringLiteral(", CASE WHEN (RECTAB.TIPO = 'A') THEN COALESCE(RECDIS.TIPO_TCE, '0000') "
                                            "ELSE '0000' END, CASE WHEN (RECTAB.TIPO = 'A') THEN ") +
                             recurso +
                             QStringLiteral(" ELSE '0000' END, CASE WHEN (RECTAB.TIPO = 'A') THEN "
                                            "COALESCE(RECDIS.FONRO, '0000') ELSE '0000' END");
            // Here the procedure covers 1 January to the closing date in one call. The record's
            // number is column 13 and part of the grouping, because the outer query needs it to
            // count receipts.
            m += QStringLiteral(", COALESCE(SUM(A.ORCADA_INICIAL), 0.00), COALESCE(SUM(A.MES), 0.00), "
                                "COALESCE(SUM(A.ORCADA_ATUAL), 0.00), CAST(SUM(") +
                 previsoes.join(QStringLiteral(" + ")) +
                 db::Sql(QStringLiteral(") AS DOUBLE PRECISION), RECDIS.FICHA AS FICHA "
                                        "FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) A "
                                        "INNER JOIN RECDIS ON RECDIS.FICHA = A.FICHA"),
                         {QDate(kAno, 1, 1), ctx.DtFim});
            // The header takes its texts from constants and so joins no chart. The levels join on
            // the chart code with '9' before it, and one missing from the chart drops out.
            if (k > 0)
                m += QStringLiteral(" INNER JOIN RECTAB ON '9' || RECTAB.CODRE = %1").arg(nk);
            m += QStringLiteral(" WHERE %1 IS NOT NULL AND (").arg(nk) + algum.join(QStringLiteral(" OR ")) +
                 QStringLiteral(")") + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("RECDIS")) +
                 QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 13");
            membros.push_back(m);
        }
        // UNION removes identical member rows before the sums, where UNION ALL would count them
        // again. The outer query then drops the record from the key and adds up, for each of its
        // records, the receipts that name it in FICHADEDUZ up to the closing date.
        const db::Sql sql =
            QStringLiteral("WITH TABELA (CODRE, NOMRE, TIPO, NIVEL, CODRE_REF, UNIORCAM, RECURSO, COMPLEMENTO, "
                           "ORCADA, REALIZADA, ATUALIZADA, EXISTE, FICHA) AS (") +
            db::Sql::junta(membros, QStringLiteral(" UNION ")) +
            db::Sql(QStringLiteral(") SELECT CODRE, NOMRE, TIPO, NIVEL, CODRE_REF, UNIORCAM, RECURSO, COMPLEMENTO, "
                                   "SUM(ORCADA), SUM(REALIZADA), SUM(ATUALIZADA), "
                                   "CAST(SUM(EXISTE) AS NUMERIC(18, 2)), SUM((SELECT COUNT(*) FROM RECEIT "
                                   "WHERE RECEIT.FICHADEDUZ = TABELA.FICHA AND RECEIT.DTREC <= ?)) "
                                   "FROM TABELA GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"),
                    {ctx.DtFim});
        // The outer query sets no order, so these rows are compared by key and not by position as
        // in the revenue block.
        std::map<QString, std::string> linhas;
        db().paraCada(sql, [&](const db::Registro &r) {
            QStringList k;
            for (int c = 0; c < 8; ++c)
                k << (c == 3 ? QString::number(r.inteiro(c)) : r.texto(c));
            linhas[chave(k)] = centavos(r.decimal(8)) + " " + centavos(r.decimal(9)) + " " + centavos(r.decimal(10)) +
                               " " + centavos(r.decimal(11)) + " " + std::to_string(r.inteiro(12));
        });
        return linhas;
    }

    static std::map<QString, std::string> deducoesDoPrograma(const std::vector<LinhaBalRec> &linhas)
    {
        std::map<QString, std::string> t;
        for (const LinhaBalRec &l : linhas) {
            const QString k = chave({l.CODRE, l.NOMRE, l.TIPO, QString::number(l.NIVEL), l.CODRE_REF, l.UNIORCAM,
                                     l.RECURSO_VINCULADO, l.COMPLEMENTO_RECURSO_VINCULADO});
            // The count of receipts is a decimal in the program and an integer in the database.
            // Dividing its hundredths by 100 gives the whole number: 7 is 700 hundredths and
            // prints as "7".
            const auto [it, nova] = t.emplace(k, centavos(l.ORCADA) + " " + centavos(l.REALIZADA) + " " +
                                                     centavos(l.ATUALIZADA) + " " + centavos(l.EXISTE) + " " +
                                                     std::to_string(l.EXISTE_REALIZADA.comCasas(0).centavos() / 100));
            if (!nova)
                it->second += " (twice)";
        }
        return t;
    }

    // Members are destroyed in reverse order, so the exporter goes before the data module it
    // refers to and before the folder whose path it was given.
    test::PastaDaSuite suite;
    QTemporaryDir erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
};

} // namespace

TEST_P(ReceitaDiferencialTest, LevelsOfGeneratedRowsAreThoseOfTheDatabase)
{
    // The cases differ in scope, closing month and form of the resource, and run over the same
    // generated rows.
    const struct {
        const char *caso;
        std::vector<int> escopo;
        int mes;
        const char *forma;
    } casos[] = {
        {"entity 1, March, source", {1}, 3, "F"},
        {"group 1 and 2, June, link", {1, 2}, 6, "V"},
    };
    // Fetched once and used by both cases and by all three comparisons, so whatever depends on
    // scope or month has to be worked out from the context passed along.
    const TabelasReceita &tabelas = ReceitasDaExecucao(exp->servicos());
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const ContextoPAD c = contexto(caso.escopo, caso.mes, caso.forma);

        const auto programa = receitaDoPrograma(CarregaReceita(tabelas, c));
        const auto banco = receitaDoBanco(c);
        // Compares with == inside EXPECT_TRUE so that a failure prints the short list of
        // differences and not both maps whole.
        EXPECT_TRUE(programa == banco) << "RECEITA: " << diferencas(programa, banco);
        // Two empty results would also be equal. The minimum makes sure the seed produced
        // something to compare.
        EXPECT_GE(banco.size(), 40u);

        const auto revenue = balRecDoPrograma(CarregaBalRec(tabelas, c, false));
        const auto revenueBanco = balRecDoBanco(c);
        // The position becomes the key, padded to four characters so that "   9" sorts before "
        // 10" and the differences print in row order. One missing row shifts those after it, so
        // the first difference is the one to read.
        std::map<QString, std::string> p, b;
        for (std::size_t i = 0; i < revenue.size(); ++i)
            p[QString::number(i).rightJustified(4)] = revenue[i];
        for (std::size_t i = 0; i < revenueBanco.size(); ++i)
            b[QString::number(i).rightJustified(4)] = revenueBanco[i];
        EXPECT_TRUE(p == b) << "BAL_REC revenue: " << diferencas(p, b);

        const auto deducoes = deducoesDoPrograma(CarregaBalRec(tabelas, c, true));
        const auto deducoesBanco = deducoesDoBanco(c);
        EXPECT_TRUE(deducoes == deducoesBanco) << "BAL_REC deductions: " << diferencas(deducoes, deducoesBanco);
        EXPECT_GE(deducoesBanco.size(), 5u);
    }
}

// Each seed loads and compares a data set of its own. A new seed also has to reach the minimum row
// counts in both cases.
INSTANTIATE_TEST_SUITE_P(Sementes, ReceitaDiferencialTest, ::testing::Values(11u, 23u, 2024u));
