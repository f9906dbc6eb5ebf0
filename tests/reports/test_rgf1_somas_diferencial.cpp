// The personnel annex's grouped pass against each line's own statement, run
// by the server over the same database, for every line the pass serves in
// every model, under the three entity filters and in both windows. The
// municipalities are generated from fixed seeds, their codes made from the
// very patterns the lines test and then bent the ways real data bends:
// trailing blanks, empty text, nulls, letter case, leading zeros, codes
// shorter and longer than the patterns, '%' and '_' inside the data, units
// and allocations that find no row, several liquidations of one commitment,
// dates on the first and last day of every month and around each accrual
// boundary.

#include "ModelosRgf1.h"
#include "SomasAgrupadas.h"

#include "Fixture.h"
#include "SomasAgrupadasTeste.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using anexo::Papel;
using test::insere;
using test::n;
using test::nulo;
using test::t;

namespace {

// A small generator of its own, so the rows are the same on every library.
class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : s_(semente) {}
    std::uint64_t proximo()
    {
        s_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int ate(int n) { return int(proximo() % std::uint64_t(n)); } // 0 to n-1
    bool chance(int porCento) { return ate(100) < porCento; }
    template <class T>
    const T &um(const std::vector<T> &v) { return v[std::size_t(ate(int(v.size())))]; }

private:
    std::uint64_t s_;
};

using Texto = std::optional<QString>;

// The patterns and literals the lines test, by the column they read.
struct Padroes {
    std::vector<QString> elementos, elementosSub, fontes, unidades;
};

// Every condition of every line the pass serves, in both windows.
Padroes padroesDosModelos()
{
    std::set<QString> elementos, sub, fontes, unidades;
    auto recolhe = [&](const anexo::Grupo &g) {
        std::vector<QString> todos = g.padroes;
        todos.insert(todos.end(), g.exceto.begin(), g.exceto.end());
        for (const auto *lista : {&g.iguais, &g.diferentes})
            for (QString l : *lista)
                todos.push_back(l.remove(QLatin1Char('\'')).trimmed());
        for (const QString &p : todos) {
            switch (g.coluna) {
            case Papel::ElementoSub:
            case Papel::ElementoOuAnteriorSub:
                sub.insert(p);
                break;
            case Papel::FonteEmpenho:
            case Papel::FonteDotacao:
                fontes.insert(p);
                break;
            case Papel::UnidadeTce:
                unidades.insert(p);
                break;
            default:
                elementos.insert(p);
            }
        }
    };
    for (const CelulaModelo &cel : ModelosRgf1::Celulas()) {
        const QString uf = QLatin1String(cel.uf) == QLatin1String("*") ? QStringLiteral("SC") : QString::fromLatin1(cel.uf);
        const auto modelo = ModeloDe(cel.ano, uf, cel.layout.value_or(rcl::Layout::Tribunal));
        if (!modelo)
            continue;
        const ContextoMontagem ctx = ContextoDoMes(cel.ano, uf, modelo->layout, 6);
        for (const LinhaRgf1 &l : modelo->linhas(ctx)) {
            if (l.FILTRO != QLatin1String("SQL"))
                continue;
            for (bool atual : {true, false}) {
                const InstrucaoLinha i = modelo->filtro(ctx, l.CODIGO, atual, rcl::Passada::AnoAtual, 6);
                if (!i.agrupavel)
                    continue;
                for (const anexo::Condicao &c : i.agrupavel->condicoes) {
                    for (const anexo::Grupo &g : c.ou)
                        recolhe(g);
                    for (const anexo::Grupo &g : c.restricoes)
                        recolhe(g);
                }
            }
        }
    }
    return {{elementos.begin(), elementos.end()}, {sub.begin(), sub.end()}, {fontes.begin(), fontes.end()},
            {unidades.begin(), unidades.end()}};
}

// A text the pattern accepts: '_' a digit, '%' a tail of some length.
QString instancia(const QString &padrao, Sorteio &s)
{
    static const std::vector<QString> caudas = {"", "", ".00", ".01", ".00.00", ".01.00.00", ".02.00.00", "9", ".99.01"};
    QString r;
    for (QChar c : padrao) {
        if (c == QLatin1Char('_'))
            r += QChar(u'0' + s.ate(10));
        else if (c == QLatin1Char('%'))
            r += s.um(caudas);
        else
            r += c;
    }
    return r;
}

// The ways a code is bent; most codes are left as made.
QString torce(QString x, Sorteio &s)
{
    switch (s.ate(14)) {
    case 0:
        return x + QLatin1Char(' ');
    case 1:
        return x + QStringLiteral("  ");
    case 2:
        x.chop(std::min<qsizetype>(x.size(), 1 + s.ate(3)));
        return x;
    case 3:
        return x + QStringLiteral(".5");
    case 4:
        return QLatin1Char('0') + x;
    case 5:
        if (!x.isEmpty())
            x[s.ate(int(x.size()))] = s.chance(50) ? QLatin1Char('a') : QLatin1Char('A');
        return x;
    case 6:
        x.insert(s.ate(int(x.size()) + 1), s.chance(50) ? QLatin1Char('%') : QLatin1Char('_'));
        return x;
    case 7:
        return {};
    case 8:
        return QLatin1Char(' ') + x;
    default:
        return x;
    }
}

Texto cabe(Texto x, int largura)
{
    if (x && x->size() > largura)
        x->truncate(largura);
    return x;
}

db::Valor valor(const Texto &x) { return x ? t(*x) : nulo; }

// The dates a row may carry: the first and last day of any month of the
// four years, the day before a first, and any day.
QDate data(Sorteio &s)
{
    const QDate primeiro(2018 + s.ate(4), 1 + s.ate(12), 1);
    switch (s.ate(4)) {
    case 0:
        return primeiro;
    case 1:
        return primeiro.addMonths(1).addDays(-1);
    case 2:
        return primeiro.addDays(-1);
    default:
        return primeiro.addDays(s.ate(28));
    }
}

// Entities: executive, legislative, pension fund, one without a type; 9 has no row.
const std::vector<int> kEmpresas = {1, 1, 2, 3, 4, 9};

struct Unidade {
    const char *codlo;
    const char *codtce; // nullptr: null
};
const Unidade kUnidades[] = {{"01", "01"}, {"05", "05"}, {"07", "07"}, {"5B", "5 "}, {"VZ", ""},
                             {"NL", nullptr}, {"PC", "%5"}, {"SB", "_7"}, {"LC", "o5"}};

// One generated municipality: entities, units, allocations, commitments and
// their liquidations.
void municipio(db::Conexao &db, std::uint64_t semente, const Padroes &p, int empenhos)
{
    Sorteio s(semente);
    db::Transacao tx(db);
    insere(db, "TABEMPRESA", {{"EMPRESA", n(1)}, {"NOME", t("PREFEITURA")}, {"TIPO", n(1)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(2)}, {"NOME", t("CAMARA")}, {"TIPO", n(2)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(3)}, {"NOME", t("RPPS")}, {"TIPO", n(8)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(4)}, {"NOME", t("AUTARQUIA")}, {"TIPO", nulo}});
    for (const Unidade &u : kUnidades)
        insere(db, "TABUNIDADE", {{"CODLO", t(u.codlo)}, {"PODER", n(1)}, {"ORGAO", t("01")}, {"UNIDADE", t("01")},
                                  {"CODTCE", u.codtce ? t(u.codtce) : nulo}, {"EMPRESA", n(1)}});
    std::vector<Texto> codlos;
    for (const Unidade &u : kUnidades)
        codlos.push_back(QString::fromLatin1(u.codlo));
    codlos.push_back(QStringLiteral("XX")); // finds no unit
    codlos.push_back(QStringLiteral("05 ")); // the server's equality finds unit 05
    codlos.push_back(std::nullopt);

    auto fonte = [&]() -> Texto {
        if (s.chance(15))
            return std::nullopt;
        return cabe(torce(instancia(s.um(p.fontes), s), s), 20);
    };
    const int nFichas = 40;
    const std::vector<Texto> extras = {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("S"),
                                       QStringLiteral("S"), QStringLiteral("n"), QStringLiteral(" "), std::nullopt};
    for (int f = 1; f <= nFichas; ++f)
        insere(db, "DESDIS", {{"FICHA", n(f)}, {"EMPRESA", n(s.um(kEmpresas))}, {"CODLO", valor(s.um(codlos))},
                              {"EXTRA", valor(s.um(extras))}, {"FONTE_STN", valor(fonte())}});

    std::vector<QString> codigos = p.elementos;
    auto elemento = [&](bool comSub) -> std::pair<Texto, Texto> {
        static const std::vector<QString> subs = {"00.00.00", "01.00.00", "02.00.00", "03.00.00", "02", ""};
        if (comSub && !p.elementosSub.empty()) {
            // The whole code split at a point: mostly where the element ends.
            const QString inteiro = instancia(s.um(p.elementosSub), s);
            const QStringList partes = inteiro.split(QLatin1Char('.'));
            const int corte = s.chance(70) ? std::min<int>(5, int(partes.size())) : s.ate(int(partes.size()) + 1);
            Texto catec = QStringList(partes.mid(0, corte)).join(QLatin1Char('.'));
            Texto sub = QStringList(partes.mid(corte)).join(QLatin1Char('.'));
            return {torce(*catec, s), torce(*sub, s)};
        }
        return {torce(instancia(s.um(codigos), s), s), torce(s.um(subs), s)};
    };

    struct Empenho {
        Texto catec, catecAnt, catecStn, sub, fonte, codloAnt;
        db::Valor apuracao;
        QDate dia;
        int ficha = 0, empresa = 0;
        std::vector<QDate> liquidacoes;
    };
    // A twin differs from the commitment before it in the trailing blanks of
    // one code only: the server's equality takes both for one, LIKE does not.
    auto gemeo = [&s](Empenho e) {
        Texto *campos[] = {&e.catec, &e.catec, &e.catec, &e.catecAnt, &e.sub, &e.catecStn, &e.fonte};
        Texto &x = *campos[s.ate(7)];
        if (!x)
            x = QString();
        if (x->endsWith(QLatin1Char(' ')))
            x->chop(1);
        else
            x->append(QLatin1Char(' '));
        return e;
    };
    // Besides the random ones, a pair of twins on every element and
    // sub-element the lines test, the element of one with a trailing blank.
    std::vector<Empenho> pares;
    for (const QString &padrao : p.elementosSub) {
        const QStringList partes = instancia(padrao, s).split(QLatin1Char('.'));
        Empenho e;
        e.catec = QStringList(partes.mid(0, 5)).join(QLatin1Char('.'));
        e.sub = QStringList(partes.mid(5)).join(QLatin1Char('.'));
        e.apuracao = nulo;
        e.dia = data(s);
        e.ficha = 1 + s.ate(nFichas);
        e.empresa = 1;
        e.liquidacoes = {data(s), data(s)};
        pares.push_back(e);
        e.catec->append(QLatin1Char(' '));
        pares.push_back(e);
    }
    Empenho anterior;
    const int total = empenhos + int(pares.size());
    for (int pk = 1; pk <= total; ++pk) {
        Empenho e;
        if (pk > empenhos) {
            e = pares[std::size_t(pk - empenhos - 1)];
        } else if (pk > 1 && s.chance(20)) {
            e = gemeo(anterior);
        } else {
            std::tie(e.catec, e.sub) = elemento(s.chance(40));
            if (s.chance(8))
                e.catec.reset();
            if (s.chance(5))
                e.sub.reset();
            e.catecAnt = s.chance(30) ? elemento(false).first : std::nullopt;
            e.catecStn = s.chance(25) ? elemento(false).first : std::nullopt;
            e.fonte = fonte();
            e.codloAnt = s.chance(15) ? s.um(codlos) : std::nullopt;
            // The accrual day: mostly on a boundary of a twelve-month window.
            e.apuracao = nulo;
            if (s.chance(60)) {
                QDate a(2018 + s.ate(4), 1 + s.ate(12), 1);
                e.apuracao = s.chance(50) ? a : a.addDays(-1);
            }
            e.dia = data(s);
            // A commitment of an allocation that does not exist now and then.
            e.ficha = s.chance(3) ? 99 : 1 + s.ate(nFichas);
            e.empresa = s.um(kEmpresas);
            for (int l = s.ate(4); l > 0; --l)
                e.liquidacoes.push_back(data(s));
        }
        anterior = e;
        insere(db, "DESPES",
               {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(e.empresa)}, {"FICHA", n(e.ficha)},
                {"DATAE", e.dia}, {"VADEM", Decimal::deCentavos(1 + s.ate(100000))}, {"CATEC", valor(cabe(e.catec, 20))},
                {"CATEC_ANT", valor(cabe(e.catecAnt, 20))}, {"CATEC_STN", valor(cabe(e.catecStn, 20))},
                {"SUBDESDOBRO", valor(cabe(e.sub, 10))}, {"FONTE_STN", valor(cabe(e.fonte, 20))},
                {"CODLO_ANT", valor(cabe(e.codloAnt, 10))}, {"DT_APURACAO", e.apuracao}});
        int numsub = 0;
        for (const QDate &dia : e.liquidacoes) {
            // Reversals and annulled parts too.
            const int c = (s.chance(10) ? -1 : 1) * (1 + s.ate(50000));
            db::Valor anulado = s.chance(10) ? db::Valor(Decimal::deCentavos(s.ate(1000)))
                                             : (s.chance(5) ? nulo : db::Valor(Decimal::deInteiro(0)));
            insere(db, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(++numsub)}, {"DATAE", dia},
                                  {"VALOR", Decimal::deCentavos(c)}, {"VALOR_ANULADO", anulado}});
        }
    }
    tx.confirma();
}

// The answers of the statements already run, by their text and values: many
// lines of the models send the same statement.
class Respostas {
public:
    explicit Respostas(db::Conexao &db) : db_(db) {}
    const FiguraAgrupada &de(const db::Sql &s)
    {
        std::string chave = s.texto().toStdString();
        for (const db::Valor &v : s.valores())
            chave += "|" + db::textoDe(v).toStdString() + "#" + std::to_string(v.index());
        auto it = cache_.find(chave);
        if (it == cache_.end())
            it = cache_.emplace(chave, pelaInstrucao(db_, s)).first;
        return it->second;
    }

private:
    db::Conexao &db_;
    std::map<std::string, FiguraAgrupada> cache_;
};

} // namespace

// Every filled cell of the dispatch (the national layout for a state of its
// own, each court's layout, every exercise), on each seed's municipality
// under another of the three entity filters, with a reference month that
// turns (December among them): every line whose statement the pass serves,
// in the current window with the unprocessed payables and in the previous
// one, has the figure the server gives its statement, month by month and in
// the "RE" row. Each seed holds a third of the lines against their
// statements, so that over the seeds every line is, and each cell's lines
// meet all three filters.
TEST(SomasAgrupadasDiferencial, EveryServedLineAgreesWithItsStatementOnGeneratedData)
{
    const Padroes padroes = padroesDosModelos();
    ASSERT_FALSE(padroes.elementos.empty());
    ASSERT_FALSE(padroes.elementosSub.empty());
    ASSERT_FALSE(padroes.fontes.empty());
    ASSERT_FALSE(padroes.unidades.empty());

    using T = FiltroEmpresa::Tipo;
    const T filtros[] = {T::Todas, T::NaoLegislativo, T::Legislativo};
    const int meses[] = {12, 1, 6, 4, 8, 11, 2, 12, 7, 3, 10, 9, 5};
    const std::uint64_t sementes[] = {11u, 29u, 47u};
    int giro = 0, comparadas = 0, comValor = 0;
    for (std::size_t k = 0; k < std::size(sementes); ++k) {
        const std::uint64_t semente = sementes[k];
        test::BaseDeTeste base("KVOL2021.FDB");
        municipio(base.db(), semente, padroes, 400);
        Respostas respostas(base.db());
        std::size_t celula = 0;
        for (const CelulaModelo &cel : ModelosRgf1::Celulas()) {
            const QString uf =
                QLatin1String(cel.uf) == QLatin1String("*") ? QStringLiteral("SC") : QString::fromLatin1(cel.uf);
            const auto modelo = ModeloDe(cel.ano, uf, cel.layout.value_or(rcl::Layout::Tribunal));
            if (!modelo)
                continue;
            const T filtro = filtros[(celula++ + k) % std::size(filtros)];
            const int mes = meses[std::size_t(giro++) % std::size(meses)];
            ContextoMontagem ctx = ContextoDoMes(cel.ano, uf, modelo->layout, mes);
            ctx.FILTRO_EMPRESA = {filtro, {}};
            const std::string nome = "seed " + std::to_string(semente) + ", " + std::to_string(cel.ano) + " " +
                                     uf.toStdString() + " layout " + rcl::LetraLayout(modelo->layout).toStdString() +
                                     ", filter " + std::to_string(int(filtro)) + ", month " + std::to_string(mes);
            for (bool atual : {true, false}) {
                if (!atual && mes == 12)
                    continue; // December has no previous window
                const rcl::Passada passada = atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior;
                const int mesPassada = atual ? mes : mes + 1;
                std::vector<ConsultaAgrupavel> consultas;
                std::vector<db::Sql> instrucoes;
                std::vector<int> codigos;
                std::vector<bool> confere;
                int linha = 0;
                for (const LinhaRgf1 &l : modelo->linhas(ctx)) {
                    if (l.FILTRO != QLatin1String("SQL"))
                        continue;
                    const InstrucaoLinha i = modelo->filtro(ctx, l.CODIGO, atual, passada, mesPassada);
                    if (!i.agrupavel)
                        continue;
                    consultas.push_back(*i.agrupavel);
                    instrucoes.push_back(i.sql);
                    codigos.push_back(l.CODIGO);
                    confere.push_back((linha++ + int(k)) % 3 == 0);
                }
                if (consultas.empty())
                    continue;
                // The engine reads the payables' commitments in the current window only.
                const SomasAgrupadas somas(base.db(), consultas, atual);
                for (std::size_t i = 0; i < consultas.size(); ++i) {
                    if (!confere[i])
                        continue;
                    FiguraAgrupada esperada = respostas.de(instrucoes[i]);
                    if (!atual)
                        esperada.restos.reset();
                    const FiguraAgrupada f = somas.figura(consultas[i]);
                    ++comparadas;
                    comValor += !esperada.meses.empty();
                    EXPECT_EQ(mostra(f), mostra(esperada))
                        << nome << ", line " << codigos[i] << (atual ? " current" : " previous");
                }
            }
        }
    }
    // Many lines find something in the generated rows: the agreement is not
    // one on empty figures.
    EXPECT_GT(comparadas, 400);
    EXPECT_GT(comValor * 5, comparadas * 2) << comValor << " of " << comparadas;
}
