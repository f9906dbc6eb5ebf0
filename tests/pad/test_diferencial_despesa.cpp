// BAL_DESP and RUBRICA join the commitments to their budget lines, and the
// liquidations and payments to their commitments, in the program. Over
// generated budget lines and movements, with the values the database
// compares in its own way, the files must carry what the plain statements
// give: each movement summed by the budget-line key with a join and a
// grouping, and the items with the classifications their commitments use.

#include "BaseDados.h"
#include "CamposPAD.h"
#include "FixturePAD.h"
#include "GeraPAD.h"
#include "GeracaoDiferencial.h"
#include "GeradoresDespesa.h"
#include "GeradoresTabelas.h"
#include "PastaDaSuite.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;

namespace {

// The generated dates are drawn from this year and contexto sets its period in it, so both move
// together. The ANO_RESTO texts in gera, such as 2023, are literals and do not follow it.
constexpr int kAno = 2024;

// The lines of two files that are not in the other, for the failure message.
std::string diferencas(QStringList programa, QStringList banco)
{
    // Both lists are copies, so sorting them and taking lines out leaves the caller's untouched.
    std::sort(programa.begin(), programa.end());
    std::sort(banco.begin(), banco.end());
    std::string s;
    // One counter runs through both loops. With two unmatched program lines, up to ten database
    // lines are listed; with twelve or more none are, though the total still counts them.
    int n = 0;
    // removeOne takes out a single copy, so a line found twice on one side and once on the other
    // is reported. What remains in banco after this loop has no partner in programa.
    for (const QString &l : programa)
        if (!banco.removeOne(l) && ++n <= 6)
            s += "\n  only the program:  " + l.toStdString();
    for (const QString &l : banco)
        if (++n <= 12)
            s += "\n  only the database: " + l.toStdString();
    return std::to_string(n) + " lines differ" + s;
}

// Compares two files as collections: the order of the lines is ignored, but the number of copies
// of a line counts.
bool mesmasLinhas(QStringList a, QStringList b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Builds a generated database from each seed and holds the files against statements run on the
// same rows. SetUp fills the tables through gera. The test then writes BAL_DESP and RUBRICA for a
// context and gets the expected lines from balDespDoBanco and rubricaDoBanco, which leave the
// joins to the database. Nothing may change the tables between the two, since both sides read them
// through the connection of dm.
class DespesaDiferencialTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        gera(GetParam());
    }

    // The method shares its name with the namespace db. Both work side by side because the lookup
    // of a name before :: passes over functions.
    db::Conexao &db() { return dm->Conexao(); }

    void gera(unsigned semente)
    {
        // The rows depend on the seed and on the order of the draws: a draw added, removed or
        // moved changes what is generated after it.
        Sorteio s(semente);
        db::Transacao tr(db());
        // Budget lines on a few keys, each column now and then spelt another
        // way.
        Carga desdis(db(), "DESDIS",
                     {QStringLiteral("FICHA"), QStringLiteral("EMPRESA"), QStringLiteral("ORGAO"),
                      QStringLiteral("UNIDADE"), QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"),
                      QStringLiteral("PROGRAMA"), QStringLiteral("PROJATIV"), QStringLiteral("CATEGORIA"),
                      QStringLiteral("GRUPO"), QStringLiteral("MODALIDADE"), QStringLiteral("ELEMENTO"),
                      QStringLiteral("FONCODIGO"), QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"),
                      QStringLiteral("FONRO"), QStringLiteral("DOTAC"), QStringLiteral("ALTDO"),
                      QStringLiteral("EXTRA"), QStringLiteral("CREDITO")});
        // 160 lines over five keys come to about 32 for a key before the respelling, so the sums
        // have many lines to gather.
        constexpr int kFichas = 160;
        // A few keys shared by many lines, so that lines meet on a key; now
        // and then one column of a line spelt another way (trailing or
        // leading blank, empty, null, without its leading zero).
        const std::vector<std::vector<const char *>> chaves = {
            {"02", "01", "04", "122", "0001", "2001", "3", "3", "90", "39", "0040", "002", "040", "0000"},
            {"02", "01", "04", "122", "0001", "2001", "3", "3", "90", "30", "0040", "002", "040", "0000"},
            {"02", "01", "04", "122", "0001", "2001", "3", "3", "90", "39", "0001", "001", "001", "2001"},
            {"101", "02", "10", "301", "0002", "1005", "4", "4", "90", "52", "0040", "002", "040", "0"},
            {"02", "01", "04", "122", "0002", "%_1", "3", "1", "90", "11", "0040", "02", "40", "0000"},
        };
        // One list for each of the 14 key columns, in the same order as in chaves, with ~ standing
        // for null. CATEGORIA and GRUPO can turn null but take no other spelling, and a null in
        // one of the four columns joined by || makes the whole classification null.
        const std::vector<std::vector<const char *>> variantes = {
            {"02 ", " 02", "2", "", "~"}, {"1 ", " 1", "1", "", "~"},     {"4 ", "4", "", "~"},
            {"12 ", "22", "", "~"},       {"001 ", "1", " 001", "", "~"}, {"201 ", " 201", "", "~"},
            {"~"},                        {"~"},                          {"9", "~"},
            {"3", "~"},                   {"040 ", " 040", "40", "", "~"}, {"2", "", "~"},
            {"40", "04", "", "~"},        {"000 ", " 000", "0", "", "~", "00"},
        };
        for (int f = 1; f <= kFichas; ++f) {
            db::Valores linha{qint64(f), qint64(s.entre(1, 3))};
            const std::vector<const char *> &base = s.um(chaves);
            // -1 matches no column, so those lines keep their key as it stands.
            const int outra = s.chance(40) ? s.entre(0, 13) : -1;
            for (int c = 0; c < 14; ++c) {
                const char *valor = base[std::size_t(c)];
                if (c == outra)
                    valor = s.um(variantes[std::size_t(c)]);
                // QByteArrayView compares the characters. A plain == between two const char
                // pointers would compare addresses.
                linha.push_back(QByteArrayView(valor) == "~" ? db::Valor(db::Nulo{})
                                                             : db::Valor(QString::fromLatin1(valor)));
            }
            // A null DOTAC must add nothing to its record. The lower-case s and es leave it to the
            // database whether they equal S and ES, and the program has to agree with its answer.
            const db::Valores resto{s.chance(5) ? db::Valor(db::Nulo{}) : db::Valor(s.valor(0, 5000000)),
                                   db::Valor(s.valor(0, 10000)), s.texto({"N", "N", "N", "N", "S", "s", "~"}),
                                   s.texto({"OR", "OR", "OR", "ES", "EX", "es", "~", ""})};
            // The row now holds FICHA, EMPRESA, the 14 key columns and these four values, which is
            // the order of the columns given to desdis.
            linha.insert(linha.end(), resto.begin(), resto.end());
            desdis.linha(linha);
        }

        // Commitments on them (and on lines that do not exist), some outside
        // the year or the period, reinforcements, annulments; classifications
        // of the items below.
        Carga despes(db(), "DESPES",
                     {QStringLiteral("PKEMP"), QStringLiteral("NEMPG"), QStringLiteral("EMPRESA"),
                      QStringLiteral("FICHA"), QStringLiteral("DATAE"), QStringLiteral("VADEM"),
                      QStringLiteral("REFORCO"), QStringLiteral("FONRO"), QStringLiteral("CATEC"),
                      QStringLiteral("DESDOBRO"), QStringLiteral("SUBDESDOBRO"), QStringLiteral("ANO_RESTO")});
        constexpr int kEmpenhos = 2500;
        // FICHA 999 lies beyond kFichas, so such a commitment joins no budget line and must not
        // enter any sum of BAL_DESP.
        for (int e = 1; e <= kEmpenhos; ++e)
            despes.linha({qint64(e), qint64(e), qint64(s.entre(1, 3)), qint64(s.chance(2) ? 999 : s.entre(1, kFichas)),
                          s.dia(kAno), s.valor(-100000, 1000000), s.texto({"N", "N", "N", "N", "S", "s", "~"}),
                          s.texto({"~", "~", "0000", "000 ", "0", "2001", "001 ", "3001", ""}),
                          s.texto({"3.3.90.39", "3.3.90.39", "3.3.90.39 ", "3.1.90.11", "4.4.90.52", "3.3.90.30",
                                   "3.3.9%.3_", "3.3.90.39.01", "~"}),
                          s.texto({"~", "01", "01", "02", "1 "}),
                          s.texto({"~", "~", "01.02.03", "010203", "", "01.0_.%"}),
                          s.texto({"~", "~", "~", "", "  ", "2023", "2022", "23", "\t"})});
        // Liquidations and payments of commitments of the year and before,
        // and of commitments that do not exist.
        Carga dessub(db(), "DESSUB",
                     {QStringLiteral("PKEMP"), QStringLiteral("NUMSUB"), QStringLiteral("DATAE"),
                      QStringLiteral("VALOR"), QStringLiteral("VALOR_ANULADO")});
        // The last 40 keys belong to no commitment. n is drawn once for a key, in the loop's
        // initialiser, so a key gets up to two liquidations and may get none.
        for (int e = 1; e <= kEmpenhos + 40; ++e)
            for (int l = 1, n = s.entre(0, 2); l <= n; ++l)
                dessub.linha({qint64(e), qint64(l), s.dia(kAno), s.valor(0, 1000000),
                              s.chance(70) ? db::Valor(db::Nulo{}) : db::Valor(s.valor(0, 20000))});
        Carga rateio(db(), "RATEIO_PAGAMENTO",
                     {QStringLiteral("CODIGO"), QStringLiteral("PKEMP"), QStringLiteral("NEMPG"),
                      QStringLiteral("NUMSUB"), QStringLiteral("ORDPGSEQ"), QStringLiteral("DTLAN"),
                      QStringLiteral("VALOR"), QStringLiteral("EMPRESA")});
        qint64 codigo = 0;
        for (int o = 1; o <= 2500; ++o) {
            const qint64 pkemp = s.entre(1, kEmpenhos + 40);
            const QDate dia = s.dia(kAno);
            // An order's shares; now and then two that cancel out.
            const Decimal parte = s.valor(-10000, 500000);
            const int partes = s.entre(1, 3);
            // The shares of an order have the same amount. If the second one is negated, two
            // shares sum to zero and three leave the amount of one; an order with one share keeps
            // it as drawn.
            for (int p = 0; p < partes; ++p)
                rateio.linha({++codigo, pkemp, pkemp, qint64(1), qint64(o), dia,
                              p == 1 && s.chance(20) ? Decimal() - parte : parte, qint64(s.entre(1, 3))});
        }
        Carga desald(db(), "DESALD",
                     {QStringLiteral("CODIGO"), QStringLiteral("FICHA"), QStringLiteral("DTLAN"), QStringLiteral("IE"),
                      QStringLiteral("VALOR")});
        for (int a = 1; a <= 600; ++a) {
            // 0 becomes null, 1 to 4 stay as they are, 5 to 8 become 9, and 9 and 10 become 5. The
            // statements of the movements read 1 to 4 and 9, so null and 5 must not show up in any
            // of them.
            const int ie = s.entre(0, 10);
            desald.linha({qint64(a), qint64(s.entre(1, kFichas + 2)), s.dia(kAno),
                          ie == 0 ? db::Valor(db::Nulo{}) : db::Valor(qint64(ie <= 4 ? ie : ie <= 8 ? 9 : 5)),
                          s.chance(3) ? db::Valor(db::Nulo{}) : db::Valor(s.valor(-300000, 300000))});
        }
        // The items: valid or not, some used by no commitment.
        Carga tabcatec(db(), "TABCATEC",
                       {QStringLiteral("CATEC"), QStringLiteral("NOME"), QStringLiteral("TIPO_CAT"),
                        QStringLiteral("VALIDO"), QStringLiteral("CATEGORIA"), QStringLiteral("GRUPO"),
                        QStringLiteral("MODALIDADE"), QStringLiteral("ELEMENTO"), QStringLiteral("DESDOBRO")});
        const char *const itens[] = {"3.3.90.39", "3.1.90.11", "4.4.90.52", "3.3.90.30", "3.3.9%.3_",
                                     "3.3.90.39.01", "3.3.90.39.1", "3.3.90.3", "3.3.90.39.00.00"};
        for (const char *item : itens)
            tabcatec.linha({QString::fromLatin1(item), s.texto({"SERVIÇOS %", "MATERIAL_", "", "~", "Obras"}),
                            s.texto({"A", "S", "a", "~"}), s.texto({"S", "S", "S", "N", "s", "~"}),
                            s.texto({"3", "4", "~"}), s.texto({"3", "1"}), s.texto({"90", "9", "~"}),
                            s.texto({"39", "11"}), s.texto({"00", "01", "1", "~"})});
        tr.confirma();
    }

    test::ContextoDeTeste contexto(std::vector<int> escopo, int mes, const char *forma) const
    {
        test::ContextoDeTeste c;
        // The scope names the first entity, read before the vector is moved. The filter holds the
        // whole list, and balDespDoBanco takes its condition from there.
        c.escopo = {exportacao::TipoEscopo::Entidade, escopo.front()};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(std::move(escopo));
        c.TIPO_ENTIDADE = 1;
        c.ano = kAno;
        c.mes = mes;
        c.DtIni = QDate(kAno, mes, 1);
        // The first of the next month less one day: for December that is 1 January 2025 less a
        // day, 31 December 2024.
        c.DtFim = QDate(kAno, mes, 1).addMonths(1).addDays(-1);
        c.pastaSaida = saida.path();
        c.parametros.FormaRecurso = FormaRecursoDoSIAPC(QString::fromLatin1(forma));
        return c;
    }

    // BAL_DESP as the statements give it: the records grouped by their key,
    // each movement's sums by the same key through a join, gathered by the
    // key the database's equality sees (the complement as the file writes
    // it: a line without one, "0", and a commitment with "0000" meet).
    QStringList balDespDoBanco(const ContextoPAD &ctx)
    {
        // By link, the source is the third character of VINGRUPO followed by VINCODIGO: 002 and
        // 040 give 2040. A group of 02 has no third character, so 02 with 40 gives 40.
        const QString fonte = ctx.parametros.FormaRecurso == FormaDoRecurso::Fonte
                                  ? QStringLiteral("y.FONCODIGO")
                                  : QStringLiteral("SUBSTRING(y.VINGRUPO FROM 3 FOR 1) || y.VINCODIGO");
        // Gives nine expressions whose order the GROUP BY, chaveDe and the fields of LinhaBalDesp
        // rely on. The amount comes after them, as column 9 counted from zero.
        auto chave = [&](const QString &complemento) {
            return QStringLiteral("y.ORGAO, y.UNIDADE, y.FUNCAO, y.SUBFUNCAO, y.PROGRAMA, y.PROJATIV, "
                                  "y.CATEGORIA || y.GRUPO || y.MODALIDADE || y.ELEMENTO, ") +
                   fonte + QStringLiteral(", ") + complemento;
        };
        const db::Sql filtro = ctx.FILTRO_EMPRESA.sobre(QStringLiteral("y"));
        // The balance runs from 1 January, not from the context's DtIni. The two dates fill the
        // marks of BETWEEN, which stand before the filter in each statement.
        const db::Valores periodo{QDate(kAno, 1, 1), ctx.DtFim};
        const QString ordinaria = QStringLiteral(" AND COALESCE(y.EXTRA, 'N') <> 'S'");
        const QString agrupa = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9");
        const QString doEmpenho = QStringLiteral("COALESCE(x.FONRO, y.FONRO, '0')");
        // The IS NULL is needed because a null compared with 'S' is not true in SQL, and those
        // commitments would be dropped.
        const QString naoReforco = QStringLiteral(" AND (x.REFORCO <> 'S' OR x.REFORCO IS NULL)");

        struct Registro {
            QStringList colunas;
            Decimal dotacao;
            MovimentosDotacao movimentos;
        };
        std::map<QString, Registro> registros;
        // The separator keeps neighbouring columns apart, so that 1 and 23 do not give the same
        // key as 12 and 3. The complement goes through Codigo with four positions, which turns 0
        // and 0000 into one key.
        auto chaveDe = [](const db::Registro &r) {
            QString k;
            for (int c = 0; c < 8; ++c)
                k += comoIgualdade(r, c) + QChar(0x1f);
            return k + Codigo(r.texto(8), 4);
        };
        // The second half adds the keys that exist because a commitment names another complement
        // than its budget line; it brings 0, so no appropriation is counted again. It has to be
        // UNION ALL: two budget lines with the same key and the same DOTAC must both count.
        db().paraCada(QStringLiteral("SELECT ") + chave(QStringLiteral("COALESCE(y.FONRO, '0')")) +
                         QStringLiteral(", y.DOTAC FROM DESDIS y WHERE 1 = 1") + ordinaria + filtro +
                         QStringLiteral(" UNION ALL SELECT ") + chave(QStringLiteral("COALESCE(x.FONRO, y.FONRO, '0')")) +
                         QStringLiteral(", 0 FROM DESDIS y INNER JOIN DESPES x ON x.FICHA = y.FICHA WHERE "
                                        "COALESCE(x.FONRO, '0000') <> COALESCE(y.FONRO, '0000')") +
                         ordinaria + filtro,
                     [&](const db::Registro &r) {
                         // The first row of a key sets the spelling that is printed; the later
                         // ones add their DOTAC to it.
                         Registro &g = registros[chaveDe(r)];
                         if (g.colunas.isEmpty())
                             for (int c = 0; c < 9; ++c)
                                 g.colunas << r.texto(c);
                         if (!r.nulo(9))
                             g.dotacao += r.decimal(9);
                     });

        // The order must follow the movement indexes, because the loop below picks the tables by
        // them: x is DESALD before EMPENHADO and DESPES from there on. With IE 2 on an ordinary
        // line whose CREDITO is ES, an amount of 50 counts as SUPLESPECIAL and one of -50 as
        // SUPLNEGATIVO.
        const db::Sql movimentos[kMovimentosDotacao] = {
            // SUPLPOSITIVO, SUPLESPECIAL, SUPLEXTRA, SUPLNEGATIVO, REMANEJAPOSITIVO, REMANEJANEGATIVO
            QStringLiteral("x.IE IN (1, 2, 3, 4) AND (y.CREDITO IS NULL OR y.CREDITO NOT IN ('ES', 'EX'))") +
                ordinaria + QStringLiteral(" AND x.VALOR > 0.00"),
            QStringLiteral("x.IE IN (1, 2, 3, 4) AND y.CREDITO = 'ES'") + ordinaria + QStringLiteral(" AND x.VALOR > 0.00"),
            QStringLiteral("x.IE IN (1, 2, 3, 4) AND (y.EXTRA = 'S' OR y.CREDITO = 'EX') AND x.VALOR > 0.00"),
            QStringLiteral("x.IE IN (1, 2, 3, 4) AND x.VALOR < 0.00"),
            QStringLiteral("x.IE = 9 AND x.VALOR > 0.00"),
            QStringLiteral("x.IE = 9 AND x.VALOR < 0.00"),
            // EMPENHADO, LIQUIDADO, PAGO
            QStringLiteral("x.VADEM <> 0.00") + ordinaria + naoReforco,
            QStringLiteral("z.VADEM <> 0.00") + ordinaria + naoReforco,
            QStringLiteral("z.VAPAG <> 0.00") + ordinaria + naoReforco,
        };
        // Each kind of movement goes by its own date. A commitment of January that is paid in
        // April counts as EMPENHADO in a March balance but not as PAGO.
        for (int m = 0; m < kMovimentosDotacao; ++m) {
            db::Sql sql;
            if (m < EMPENHADO)
                sql = QStringLiteral("SELECT ") + chave(QStringLiteral("COALESCE(y.FONRO, '0')")) +
                      db::Sql(QStringLiteral(", SUM(x.VALOR) FROM DESALD x INNER JOIN DESDIS y ON y.FICHA = x.FICHA "
                                             "WHERE x.DTLAN BETWEEN ? AND ? AND "),
                              periodo);
            else if (m == EMPENHADO)
                sql = QStringLiteral("SELECT ") + chave(doEmpenho) +
                      db::Sql(QStringLiteral(", SUM(x.VADEM) FROM DESPES x INNER JOIN DESDIS y ON y.FICHA = x.FICHA "
                                             "WHERE x.DATAE BETWEEN ? AND ? AND "),
                              periodo);
            else if (m == LIQUIDADO)
                sql = QStringLiteral("SELECT ") + chave(doEmpenho) +
                      db::Sql(QStringLiteral(", SUM(z.VADEM) FROM VIEWLIQ z INNER JOIN DESPES x ON x.PKEMP = z.PKEMP "
                                             "INNER JOIN DESDIS y ON y.FICHA = x.FICHA "
                                             "WHERE z.DATAE BETWEEN ? AND ? AND "),
                              periodo);
            else
                sql = QStringLiteral("SELECT ") + chave(doEmpenho) +
                      db::Sql(QStringLiteral(", SUM(z.VAPAG) FROM VIEWVAPAG z INNER JOIN DESPES x "
                                             "ON x.PKEMP = z.PKEMP INNER JOIN DESDIS y ON y.FICHA = x.FICHA "
                                             "WHERE z.DTPAG BETWEEN ? AND ? AND "),
                              periodo);
            // The grouping can leave 0 and 0000 as separate rows. chaveDe makes them one key, so
            // several rows may reach the same record and are added up.
            db().paraCada(sql + movimentos[m] + filtro + agrupa, [&](const db::Registro &r) {
                // The records look their movements up: one of a key without
                // a record (an extra-budgetary line's) is not written.
                const auto g = registros.find(chaveDe(r));
                if (g == registros.end())
                    return;
                // soma stays empty until a row arrives, which keeps a movement that did not occur
                // apart from one that sums to zero.
                auto &soma = g->second.movimentos[std::size_t(m)];
                soma = soma ? *soma + r.decimal(9) : r.decimal(9);
            });
        }

        QStringList linhas;
        // registros runs in the order of chaveDe, which need not be the order of the file; the
        // comparison sorts both sides.
        for (const auto &[k, g] : registros) {
            // LinhaBAL_DESP lays out the line, so this side settles the keys and the sums and not
            // the layout.
            LinhaBalDesp l;
            l.ORGAO = g.colunas[0];
            l.UNIDADE = g.colunas[1];
            l.FUNCAO = g.colunas[2];
            l.SUBFUNCAO = g.colunas[3];
            l.PROGRAMA = g.colunas[4];
            l.PROJATIV = g.colunas[5];
            l.CATEC = g.colunas[6];
            l.FONTE = g.colunas[7];
            l.COMPLEMENTO_RECURSO_VINCULADO = g.colunas[8];
            l.DOTAC = g.dotacao;
            l.movimentos = g.movimentos;
            linhas << LinhaBAL_DESP(l);
        }
        return linhas;
    }

    // RUBRICA's suite rows as the union over the items and their commitments gives them.
    QStringList rubricaDoBanco(const ContextoPAD &ctx)
    {
        // ANO_RESTO decides if it is filled, as in 2023. Otherwise the first four characters of
        // the commitment's DATAE do, and an item without commitments takes the context's year. The
        // fragment carries the value for its mark along, since it is used in both halves of the
        // union.
        const db::Sql ano = db::Sql(QStringLiteral("COALESCE(COALESCE(CASE WHEN B.ANO_RESTO = '' THEN NULL ELSE "
                                                   "B.ANO_RESTO END, SUBSTRING(B.DATAE FROM 1 FOR 4)), CAST(? AS VARCHAR(4))) AS ANO"),
                                    {QString::number(ctx.ano)});
        // The condition looks at the item alone, so the LEFT JOIN keeps valid items that no
        // commitment uses. There is no filter by entity or period: commitments outside the
        // context's scope count as well.
        const QString de = QStringLiteral(" FROM TABCATEC A LEFT JOIN DESPES B ON B.CATEC = A.CATEC "
                                          "WHERE A.VALIDO = 'S'");
        // The first half gives the item's own code with six zeros, the second the breakdown of its
        // commitments. 3, 3, 90 and 39 with DESDOBRO 01 and SUBDESDOBRO 01.02.03 become
        // 33903901010203. UNION drops the rows both halves give, as for a commitment without a
        // breakdown of its own.
        const db::Sql sql =
            QStringLiteral("SELECT DISTINCT A.CATEGORIA || A.GRUPO || A.MODALIDADE || A.ELEMENTO || A.DESDOBRO || "
                           "'000000' AS CATEC, A.NOME, A.TIPO_CAT, ") +
            ano + de +
            QStringLiteral(" UNION SELECT DISTINCT A.CATEGORIA || A.GRUPO || A.MODALIDADE || A.ELEMENTO || "
                           "COALESCE(B.DESDOBRO, A.DESDOBRO) || COALESCE(REPLACE(B.SUBDESDOBRO, '.', ''), '000000') "
                           "AS CATEC, A.NOME, A.TIPO_CAT, ") +
            ano + de + QStringLiteral(" ORDER BY 1");
        QStringList linhas;
        db().paraCada(sql, [&](const db::Registro &r) {
            linhas << LinhaRUBRICA(r.texto(3), r.texto(0), r.texto(1), r.texto(2), NivelRubrica(r.texto(0)));
        });
        return linhas;
    }

    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
};

} // namespace

TEST_P(DespesaDiferencialTest, FilesCarryWhatThePlainStatementsGive)
{
    // With 65536 keys a block, the 2500 commitments fit in one; with 97 they need at least 26, so
    // sums have to carry over from block to block. The contexts also vary the scope, the month and
    // the form of the source.
    const struct {
        const char *caso;
        std::vector<int> escopo;
        int mes;
        const char *forma;
        qint64 bloco; // commitment keys a pass spans at a time
        bool rubricaAntes; // RUBRICA makes the commitments' pass without the execution
    } casos[] = {
        {"entity 1, March, link", {1}, 3, "V", 65536, false},
        {"group 1 and 2, December, source, small blocks", {1, 2}, 12, "F", 97, false},
        {"entity 3, June, source, RUBRICA first", {3}, 6, "F", 1000, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const ContextoPAD c = contexto(caso.escopo, caso.mes, caso.forma);
        // The block size is set outside this class and would stay in force for later tests, so the
        // old value is put back once both files are written.
        const qint64 antes = empenhosPorBloco();
        setEmpenhosPorBloco(caso.bloco);
        // A run of its own, so that the commitments' pass is made for this context.
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        if (caso.rubricaAntes)
            RUBRICA(c, exp->servicos());
        BAL_DESP(c, exp->servicos());
        if (!caso.rubricaAntes)
            RUBRICA(c, exp->servicos());
        setEmpenhosPorBloco(antes);

        const QStringList balDesp = registrosPAD(c.caminho(QStringLiteral("BAL_DESP.txt")), kTamanhoBAL_DESP);
        const QStringList balDespBanco = balDespDoBanco(c);
        EXPECT_TRUE(mesmasLinhas(balDesp, balDespBanco)) << "BAL_DESP: " << diferencas(balDesp, balDespBanco);
        // Two empty lists would be equal too. The minimum makes sure that the generated rows
        // really reached the statements.
        EXPECT_GE(balDespBanco.size(), 20);

        const QStringList rubrica = registrosPAD(c.caminho(QStringLiteral("RUBRICA.txt")), 132);
        const QStringList rubricaBanco = rubricaDoBanco(c);
        EXPECT_TRUE(mesmasLinhas(rubrica, rubricaBanco)) << "RUBRICA: " << diferencas(rubrica, rubricaBanco);
        EXPECT_GE(rubricaBanco.size(), 10);
    }
}

// Three seeds with three contexts each make nine comparisons of both files. A further seed needs
// just its number here, provided its rows reach the minimum counts.
INSTANTIATE_TEST_SUITE_P(Sementes, DespesaDiferencialTest, ::testing::Values(7u, 31u, 2024u));
