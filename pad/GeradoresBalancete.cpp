#include "GeradoresBalancete.h"

#include "CamposPAD.h"
#include "LayoutsPAD.h"
#include "ServicosPAD.h"
#include "TextoOrdenado.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <map>
#include <stdexcept>

namespace qorva::pad {

namespace {

enum ColRdExtra { R_BALCO, R_UNIORCAM, R_IDENT, R_TIPO, R_RECURSO_VINCULADO, R_SALDO_FINAL };

// The greater side keeps the difference; equal sides give zero on both.
Decimal devedor(const Decimal &d, const Decimal &c) { return d > c ? d - c : Decimal::deCentavos(0); }
Decimal credor(const Decimal &d, const Decimal &c) { return d <= c ? c - d : Decimal::deCentavos(0); }

// The journal summed once on narrow keys (entity, account and the columns
// the analytic lines take from the entries) for both trial balances: the
// sums of the entry kinds up to 30 and those of the closing kinds 31 to 34
// apart, so that each balance adds what it takes. The wide keys (the
// account's title and kind, the entity's budget-unit type) are joined
// afterwards, on some ten thousand groups instead of the journal's rows.
struct GrupoJournal {
    qint64 UG = 0;
    TextoOrdenado BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO, FONRO;
    SomasBalancete ate30;      // D0/C0 of kinds up to 1, the rest of kinds up to 30
    Decimal DMx, CMx, D1x, C1x; // kinds 31 to 34
    qint64 linhas30 = 0, linhas = 0; // entries each balance takes
    bool movida = false;             // an entry of CTA_DISP's movement (ContasMovidas)
};

// What the journal's one pass gives the run's files: the trial balances'
// groups and the accounts CTA_DISP lists bank accounts by.
struct DiarioAgrupado {
    std::vector<GrupoJournal> grupos;
    ContasMovidas movidas;
};

// The columns of the journal's rows, in the order the pass reads them: the
// key columns from J_BALCO to the resource columns (one or two) last.
enum ColDiario { J_UG, J_IE, J_DATAE, J_DEBIT, J_CREDI, J_BALCO, J_ISF, J_FONRO, J_RECURSO };
constexpr int kMaxTextos = J_RECURSO + 2 - J_BALCO;

// A row's narrow key as the database groups it (NULL apart, trailing blanks
// ignored), seen in the row's own bytes: a group's key is copied once, when
// the group is made, and every other row is only compared with it.
struct ChaveDiario {
    qint64 ug = 0;
    int n = 0;          // text columns in the key
    unsigned nulos = 0; // bit k: text k is NULL
    std::array<std::string_view, kMaxTextos> textos;

    void de(const db::LinhaTipada &r, qint64 entidade, int colunas)
    {
        ug = entidade;
        n = colunas;
        nulos = 0;
        for (int k = 0; k < n; ++k) {
            const int c = J_BALCO + k;
            if (r.nulo(c)) {
                nulos |= 1u << k;
                textos[static_cast<std::size_t>(k)] = {};
                continue;
            }
            std::string_view b = r.bytes(c);
            while (!b.empty() && b.back() == ' ')
                b.remove_suffix(1);
            textos[static_cast<std::size_t>(k)] = b;
        }
    }
    std::uint64_t hash() const
    {
        // The entity, the null flags and each text's length and bytes, eight
        // bytes at a time.
        std::uint64_t h = 0;
        const auto mistura = [&h](std::uint64_t v) {
            h = (h ^ v) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        };
        mistura(static_cast<std::uint64_t>(ug));
        mistura(nulos);
        for (int k = 0; k < n; ++k) {
            const std::string_view t = textos[static_cast<std::size_t>(k)];
            mistura(t.size());
            for (std::size_t i = 0; i < t.size(); i += 8) {
                std::uint64_t v = 0;
                std::memcpy(&v, t.data() + i, std::min<std::size_t>(8, t.size() - i));
                mistura(v);
            }
        }
        return h;
    }
};

// A group's key, kept: the same fields as ChaveDiario, the texts copied.
struct ChaveGuardada {
    qint64 ug = 0;
    unsigned nulos = 0;
    std::array<std::string, kMaxTextos> textos;
    std::uint64_t hash = 0;

    explicit ChaveGuardada(const ChaveDiario &k) : ug(k.ug), nulos(k.nulos), hash(k.hash())
    {
        for (int i = 0; i < k.n; ++i)
            textos[static_cast<std::size_t>(i)] = k.textos[static_cast<std::size_t>(i)];
    }
};

// The groups' keys found by a row's own key, which is copied only for a new group.
struct HashChave {
    using is_transparent = void;
    std::size_t operator()(const ChaveDiario &k) const { return static_cast<std::size_t>(k.hash()); }
    std::size_t operator()(const ChaveGuardada &k) const { return static_cast<std::size_t>(k.hash); }
};
struct IgualChave {
    using is_transparent = void;
    bool operator()(const ChaveGuardada &g, const ChaveDiario &k) const
    {
        if (g.ug != k.ug || g.nulos != k.nulos)
            return false;
        for (int i = 0; i < k.n; ++i)
            if (g.textos[static_cast<std::size_t>(i)] != k.textos[static_cast<std::size_t>(i)])
                return false;
        return true;
    }
    bool operator()(const ChaveDiario &k, const ChaveGuardada &g) const { return (*this)(g, k); }
    bool operator()(const ChaveGuardada &a, const ChaveGuardada &b) const
    {
        return a.ug == b.ug && a.nulos == b.nulos && a.textos == b.textos;
    }
};
using IndiceGrupos = std::unordered_map<ChaveGuardada, std::size_t, HashChave, IgualChave>;

TextoOrdenado textoDe(const db::LinhaTipada &r, int coluna)
{
    if (r.nulo(coluna))
        return {};
    return TextoOrdenado::valor(r.texto(coluna));
}

// The journal's columns read; every column read costs on each of the
// journal's rows, so only the resource columns of the chosen form of
// resource are read.
QStringList colunasDiario(bool porVinculo)
{
    QStringList colunas{QStringLiteral("UG"),    QStringLiteral("IE"),    QStringLiteral("DATAE"),
                        QStringLiteral("DEBIT"), QStringLiteral("CREDI"), QStringLiteral("BALCO"),
                        QStringLiteral("ISF"),   QStringLiteral("FONRO")};
    if (porVinculo)
        colunas << QStringLiteral("VINGRUPO") << QStringLiteral("VINCODIGO");
    else
        colunas << QStringLiteral("FONCODIGO");
    return colunas;
}

// How the journal is read: the table straight by the engine, or a statement.
struct LeituraDiario {
    bool daTabela = false;
    db::LeituraTabela leitura;
    db::Sql sql;
};

// The program tests the kind, the date and the entity of every entry,
// whichever way the journal comes. Up to April the statement's tests of
// kind and date leave most of the journal on the server. From May on they
// keep so much of it that the statement layer, which costs more on each row
// sent, costs more than the whole table read straight by the engine: the
// table is read so, the scope's entities kept by the read (all of them,
// untested, when the scope holds every entity).
LeituraDiario leituraDoDiario(const ContextoPAD &ctx, ServicosPAD &exp, const QStringList &colunas)
{
    const std::vector<int> &escopo = ctx.FILTRO_EMPRESA.codigos();
    LeituraDiario l;
    l.daTabela = ctx.mesFim() >= 5;
    if (l.daTabela) {
        l.leitura.tabela = QStringLiteral("CONDIA_TCE");
        l.leitura.colunas = colunas;
        bool escopoTodo = true;
        exp.db().percorre(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA"), [&](const db::LinhaTipada &r) {
            escopoTodo = escopoTodo && std::find(escopo.begin(), escopo.end(), r.inteiro(0)) != escopo.end();
        });
        if (!escopoTodo) {
            l.leitura.filtro = QStringLiteral("UG");
            l.leitura.valores.assign(escopo.begin(), escopo.end());
        }
    } else {
        // The entries of CTA_DISP's movement come along, so that it need not
        // read the journal again.
        l.sql = QStringLiteral("SELECT A.") + colunas.join(QStringLiteral(", A.")) +
                QStringLiteral(" FROM CONDIA_TCE A") +
                db::Sql(QStringLiteral(" WHERE (A.IE <= 1 OR (A.IE <= 34 AND A.DATAE <= ?) OR "
                                       "((A.IE > 1 OR A.IE IS NULL) AND EXTRACT(MONTH FROM A.DATAE) <= ?))"),
                        {ctx.DtFim, qint64(ctx.mesFim())}) +
                ctx.FILTRO_EMPRESA.condicao(QStringLiteral("A.UG"));
    }
    return l;
}

// A group's sums in whole cents. D0/C0 of kinds up to 1; DM/CM the year's
// kinds 2 to 30; D1/C1 kinds up to 30 to the end date; the x sums the
// closing kinds 31 to 34.
struct CentavosGrupo {
    std::int64_t D0 = 0, C0 = 0, DM = 0, CM = 0, DMx = 0, CMx = 0, D1 = 0, C1 = 0, D1x = 0, C1x = 0;
    bool temD0 = false, temC0 = false, temDM = false, temCM = false, temDMx = false, temCMx = false,
         temD1 = false, temC1 = false, temD1x = false, temC1x = false;

    // An entry of kind ie, of the year or not, up to the end date or not.
    void soma(const db::LinhaTipada &r, qint64 ie, bool doAno, bool ateFim)
    {
        const bool debito = !r.nulo(J_DEBIT), credito = !r.nulo(J_CREDI);
        const std::int64_t d = debito ? r.decimal(J_DEBIT).centavos() : 0, c = credito ? r.decimal(J_CREDI).centavos() : 0;
        auto em = [&](bool cond, std::int64_t &sd, bool &td, std::int64_t &sc, bool &tc) {
            if (!cond)
                return;
            if (debito) {
                sd += d;
                td = true;
            }
            if (credito) {
                sc += c;
                tc = true;
            }
        };
        em(ie <= 1, D0, temD0, C0, temC0);
        em(ie > 1 && ie <= 30 && doAno, DM, temDM, CM, temCM);
        em(ie > 30 && ie <= 34 && doAno, DMx, temDMx, CMx, temCMx);
        em(ie <= 30 && ateFim, D1, temD1, C1, temC1);
        em(ie > 30 && ie <= 34 && ateFim, D1x, temD1x, C1x, temC1x);
    }

    // The sums as the group's amounts: a sum over no amount is no amount, as SUM gives it.
    void para(GrupoJournal &g) const
    {
        auto valor = [](std::int64_t v, bool tem) { return tem ? Decimal::deCentavos(v) : Decimal(); };
        g.ate30.D0 = valor(D0, temD0);
        g.ate30.C0 = valor(C0, temC0);
        g.ate30.DM = valor(DM, temDM);
        g.ate30.CM = valor(CM, temCM);
        g.DMx = valor(DMx, temDMx);
        g.CMx = valor(CMx, temCMx);
        g.ate30.D1 = valor(D1, temD1);
        g.ate30.C1 = valor(C1, temC1);
        g.D1x = valor(D1x, temD1x);
        g.C1x = valor(C1x, temC1x);
    }
};

// A new group with the key columns of its first entry.
GrupoJournal grupoDaEntrada(const db::LinhaTipada &r, qint64 ug, bool porVinculo)
{
    GrupoJournal g;
    g.UG = ug;
    g.BALCO = textoDe(r, J_BALCO);
    g.ISF = textoDe(r, J_ISF);
    g.FONRO = textoDe(r, J_FONRO);
    if (porVinculo) {
        g.VINGRUPO = textoDe(r, J_RECURSO);
        g.VINCODIGO = textoDe(r, J_RECURSO + 1);
    } else {
        g.FONCODIGO = textoDe(r, J_RECURSO);
    }
    return g;
}

DiarioAgrupado diarioAgrupado(const ContextoPAD &ctx, ServicosPAD &exp)
{
    // The entries the balances take, read once in the table's own order and
    // summed here in whole cents on the narrow keys: no sort of the journal.
    const bool porVinculo = ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo;
    const int colunasRecurso = porVinculo ? 2 : 1;
    const int textosChave = J_RECURSO + colunasRecurso - J_BALCO;
    const QDate inicio(ctx.ano, 1, 1);
    const std::vector<int> &escopo = ctx.FILTRO_EMPRESA.codigos();
    const auto noEscopo = [&escopo](qint64 ug) { return std::find(escopo.begin(), escopo.end(), ug) != escopo.end(); };
    const LeituraDiario leitura = leituraDoDiario(ctx, exp, colunasDiario(porVinculo));
    DiarioAgrupado diario;
    std::vector<GrupoJournal> &grupos = diario.grupos;
    std::vector<CentavosGrupo> centavosGrupo;
    IndiceGrupos indice;
    ChaveDiario chave;
    // Entries come mostly day by day: the month of the last date read is kept.
    QDate ultimaData;
    int ultimoMes = 13; // no month before the first row
    const auto porLinha = [&](const db::LinhaTipada &r) {
        // Opening kinds up to 1 at any date, the other kinds up to 34 to the
        // end date; an entry without a kind counts nowhere.
        const qint64 ug = r.inteiro(J_UG);
        if (!noEscopo(ug))
            return;
        const bool semTipo = r.nulo(J_IE);
        const qint64 ie = r.inteiro(J_IE);
        const QDate data = r.data(J_DATAE);
        if (data != ultimaData) {
            ultimaData = data;
            ultimoMes = data.isValid() ? data.month() : 13;
        }
        const bool ateFim = data <= ctx.DtFim;
        // CTA_DISP's movement: any kind but the opening, in months 1 to the
        // final month of whatever year.
        const bool movida = (semTipo || ie > 1) && ultimoMes <= ctx.mesFim();
        if (semTipo || !(ie <= 1 || (ie <= 34 && ateFim))) {
            if (movida)
                diario.movidas.emplace(ug, TextoOrdenado::semBrancosFinais(r.texto(J_BALCO)));
            return;
        }
        chave.de(r, ug, textosChave);
        auto achado = indice.find(chave);
        if (achado == indice.end()) {
            achado = indice.emplace(ChaveGuardada(chave), grupos.size()).first;
            grupos.push_back(grupoDaEntrada(r, ug, porVinculo));
            centavosGrupo.emplace_back();
        }
        const std::size_t i = achado->second;
        GrupoJournal &g = grupos[i];
        g.movida = g.movida || movida;
        centavosGrupo[i].soma(r, ie, data >= inicio && ateFim, ateFim);
        if (ie <= 1 || (ie <= 30 && ateFim))
            ++g.linhas30;
        ++g.linhas;
    };
    if (leitura.daTabela)
        exp.db().percorreTabela(leitura.leitura, porLinha);
    else
        exp.db().percorre(leitura.sql, porLinha);
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        GrupoJournal &g = grupos[i];
        centavosGrupo[i].para(g);
        if (g.movida)
            diario.movidas.emplace(g.UG, TextoOrdenado::semBrancosFinais(g.BALCO.texto));
    }
    return diario;
}

QString chaveDiario(const ContextoPAD &ctx)
{
    QStringList chave{QStringLiteral("diário agrupado"), QString::number(ctx.ano), ctx.DtFim.toString(Qt::ISODate),
                      QString::number(ctx.mesFim()), QString::number(int(ctx.parametros.FormaRecurso))};
    for (int c : ctx.FILTRO_EMPRESA.codigos())
        chave << QString::number(c);
    return chave.join(QLatin1Char('|'));
}

const std::vector<GrupoJournal> &diarioDaExecucao(const ContextoPAD &ctx, ServicosPAD &exp)
{
    return exp.daExecucao<DiarioAgrupado>(chaveDiario(ctx), [&] { return diarioAgrupado(ctx, exp); }).grupos;
}

// A group's sums as the trial balance takes them, and whether the balance
// takes any of its entries.
SomasBalancete somasDoGrupo(const GrupoJournal &g, Balancete tipo)
{
    SomasBalancete s = g.ate30;
    if (tipo == Balancete::ComEncerramento) {
        s.DM += g.DMx;
        s.CM += g.CMx;
        s.D1 += g.D1x;
        s.C1 += g.C1x;
    }
    return s;
}
bool grupoEntra(const GrupoJournal &g, Balancete tipo)
{
    return (tipo == Balancete::ComEncerramento ? g.linhas : g.linhas30) > 0;
}

// The journal's sums for every synthetic account, by level: each account's
// sums go to its code at each level. Entries of accounts missing from the
// chart have no level codes and count nowhere.
using SomasPorNivel = std::array<std::map<QString, SomasBalancete>, 10>;

SomasPorNivel somasPorNivel(const std::vector<GrupoJournal> &diario, ServicosPAD &exp, Balancete tipo)
{
    std::map<QString, SomasBalancete> porConta;
    for (const GrupoJournal &g : diario)
        if (grupoEntra(g, tipo))
            porConta[g.BALCO.texto] += somasDoGrupo(g, tipo);
    SomasPorNivel niveis;
    if (porConta.empty())
        return niveis;
    exp.db().paraCada(QStringLiteral("SELECT BALCO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10 FROM CONPLA_TCE"),
                     [&](const db::Registro &r) {
                         const auto s = porConta.find(r.texto(0));
                         if (s == porConta.end())
                             return;
                         for (int k = 0; k < 10; ++k)
                             if (!r.nulo(k + 1))
                                 niveis[static_cast<std::size_t>(k)][r.texto(k + 1)] += s->second;
                     });
    return niveis;
}

// The analytic lines' key, in the order the file lists them.
struct ChaveAnalitica {
    TextoOrdenado UNIORCAM, BALCO, TITCO, TIPO, GRUPO, D_C, ISF, RECURSO_VINCULADO, COMPLEMENTO;
    auto operator<=>(const ChaveAnalitica &) const = default;
    bool operator==(const ChaveAnalitica &) const = default;
};

struct ContaPlano {
    TextoOrdenado TITCO, TIPO, GRUPO, D_C, ISF;
};

// The analytic accounts by budget-unit type, financial-surplus indicator and
// resource: cash, financial investments and the resource controls carry the
// entries' resource; every other account none.
std::map<ChaveAnalitica, SomasBalancete> analiticas(const ContextoPAD &ctx, ServicosPAD &exp,
                                                    const std::vector<GrupoJournal> &diario, Balancete tipo)
{
    std::map<qint64, TextoOrdenado> unidades;
    exp.db().paraCada(QStringLiteral("SELECT EMPRESA, TIPO_TCE4 FROM TABEMPRESA"),
                     [&](const db::Registro &r) { unidades[r.inteiro(0)] = TextoOrdenado::de(r, 1); });
    std::map<TextoOrdenado, ContaPlano> plano;
    exp.db().paraCada(QStringLiteral("SELECT BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN FROM CONPLA_TCE "
                                    "WHERE TIPO = 'A'"),
                     [&](const db::Registro &r) {
                         plano[TextoOrdenado::de(r, 0)] = {TextoOrdenado::de(r, 1), TextoOrdenado::de(r, 2),
                                                           TextoOrdenado::de(r, 3), TextoOrdenado::de(r, 4),
                                                           TextoOrdenado::de(r, 5)};
                     });
    const bool porVinculo = ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo;
    std::map<ChaveAnalitica, SomasBalancete> linhas;
    for (const GrupoJournal &g : diario) {
        if (!grupoEntra(g, tipo))
            continue;
        const auto unidade = unidades.find(g.UG);
        const auto conta = plano.find(g.BALCO);
        if (unidade == unidades.end() || conta == plano.end())
            continue;
        const QString &balco = g.BALCO.texto;
        const bool comRecurso = balco.startsWith(QLatin1String("82111")) || balco.startsWith(QLatin1String("111")) ||
                                balco.startsWith(QLatin1String("114"));
        TextoOrdenado recurso = TextoOrdenado::valor(QStringLiteral("0000"));
        TextoOrdenado complemento = TextoOrdenado::valor(QStringLiteral("0"));
        if (comRecurso) {
            if (!porVinculo)
                recurso = g.FONCODIGO;
            else if (g.VINGRUPO.nulo || g.VINCODIGO.nulo)
                recurso = {};
            else
                recurso = TextoOrdenado::valor(g.VINGRUPO.texto.mid(2, 1) + g.VINCODIGO.texto);
            if (!g.FONRO.nulo)
                complemento = g.FONRO;
        }
        const ContaPlano &c = conta->second;
        const ChaveAnalitica k{unidade->second, g.BALCO, c.TITCO, c.TIPO, c.GRUPO, c.D_C,
                               g.ISF.nulo ? c.ISF : g.ISF, recurso, complemento};
        linhas[k] += somasDoGrupo(g, tipo);
    }
    return linhas;
}

void balancete(const ContextoPAD &ctx, ServicosPAD &exp, Balancete tipo, const QString &nome,
               const QString &legendaSinteticas, const QString &legendaAnaliticas)
{
    ArquivoPAD a = exp.abreArquivo(ctx, nome, legendaSinteticas);
    // The file always counts as written: the chart's synthetic accounts are
    // listed whether or not they moved.
    a.marcaGerado();
    const std::vector<GrupoJournal> &diario = diarioDaExecucao(ctx, exp);
    const SomasPorNivel somas = somasPorNivel(diario, exp, tipo);
    for (int nivel = 1; nivel <= 10; ++nivel) {
        const auto &doNivel = somas[static_cast<std::size_t>(nivel - 1)];
        exp.db().paraCada(ConsultaBalVerSintetica(nivel), [&](const db::Registro &r) {
            ContaBalancete c;
            c.BALCO = r.texto(0);
            c.TITCO = r.texto(1);
            c.TIPO = r.texto(2);
            c.GRUPO = r.texto(3);
            c.UNIORCAM = c.RECURSO_VINCULADO = c.COMPLEMENTO_RECURSO_VINCULADO = QStringLiteral("0000");
            const auto s = doNivel.find(c.BALCO);
            if (s != doNivel.end())
                c.somas = s->second;
            a.registro(LinhaBALVER(c));
        });
    }
    exp.legenda(legendaAnaliticas);
    for (const auto &[k, somasConta] : analiticas(ctx, exp, diario, tipo)) {
        ContaBalancete c;
        c.BALCO = k.BALCO.texto;
        c.TITCO = k.TITCO.texto;
        c.TIPO = k.TIPO.texto;
        c.GRUPO = k.GRUPO.texto;
        c.ISF = k.ISF.texto;
        c.UNIORCAM = k.UNIORCAM.texto;
        c.RECURSO_VINCULADO = k.RECURSO_VINCULADO.texto;
        c.COMPLEMENTO_RECURSO_VINCULADO = k.COMPLEMENTO.texto;
        c.somas = somasConta;
        a.registro(LinhaBALVER(c));
    }
    a.fecha();
}

} // namespace

const ContasMovidas *ContasMovidasDoDiario(const ContextoPAD &ctx, const ServicosPAD &exp)
{
    const DiarioAgrupado *d = exp.jaDaExecucao<DiarioAgrupado>(chaveDiario(ctx));
    return d ? &d->movidas : nullptr;
}

SomasBalancete &SomasBalancete::operator+=(const SomasBalancete &o)
{
    D0 += o.D0;
    C0 += o.C0;
    DM += o.DM;
    CM += o.CM;
    D1 += o.D1;
    C1 += o.C1;
    return *this;
}

QString ConsultaBalVerSintetica(int nivel)
{
    if (nivel < 1 || nivel > 10)
        throw std::invalid_argument("nível de conta fora de 1 a 10");
    // The account is its own code at this level and not at the one above.
    const QString nk = QStringLiteral("N") + QString::number(nivel);
    QString proprio = QStringLiteral("A.BALCO = A.") + nk;
    if (nivel > 1)
        proprio += QStringLiteral(" AND A.%1 <> A.N%2").arg(nk, QString::number(nivel - 1));
    return QStringLiteral("SELECT A.BALCO, A.TITCO, A.TIPO, A.GRUPO FROM CONPLA_TCE A WHERE ") + proprio +
           QStringLiteral(" AND A.TIPO = 'S' ORDER BY A.BALCO");
}

QString LinhaBALVER(const ContaBalancete &c)
{
    const SomasBalancete &s = c.somas;
    const QString isf = c.ISF.trimmed();
    LinhaTextoPAD l(LayoutBAL_VER());
    l.codigo(c.BALCO).codigo(c.UNIORCAM);
    for (const Decimal &v :
         {devedor(s.D0, s.C0), credor(s.D0, s.C0), s.DM, s.CM, devedor(s.D1, s.C1), credor(s.D1, s.C1)})
        l.valor(v);
    l.texto(c.TITCO)
        .texto(c.TIPO)
        .codigo(NivelConta(c.BALCO))
        .brancos()
        .texto(c.TIPO.trimmed() == QLatin1String("A") ? u"S" : u"N")
        .texto(c.GRUPO)
        .texto(isf == QLatin1String("F") || isf == QLatin1String("P") ? isf : QString())
        .codigo(c.RECURSO_VINCULADO)
        .codigo(c.COMPLEMENTO_RECURSO_VINCULADO);
    return l.linha();
}

db::Sql ConsultaRDEXTRA(const ContextoPAD &ctx)
{
    const QDate inicio(ctx.ano, 1, 1);
    auto selecao = [&](const char *ident, const char *coluna) {
        const QString saldo =
            QStringLiteral("CAST(COALESCE(SUM(A.%1), 0.00) AS NUMERIC(14,2))").arg(QLatin1String(coluna));
        // The account pattern is kept in parentheses so that the entity
        // filter applies to both kinds of account.
        return db::Sql(QStringLiteral("SELECT B.BALCO_TCE AS BALCO, D.TIPO_TCE4 AS UNIORCAM, '%1' AS IDENT, "
                                      "CASE WHEN B.BALCO_TCE LIKE '2188103%' OR B.BALCO_TCE LIKE '2188104%' THEN '03' "
                                      "WHEN B.BALCO_TCE LIKE '2188_01%' THEN '04' "
                                      "WHEN B.BALCO_TCE LIKE '2188108%' THEN '06' ELSE '07' END AS TIPO, "
                                      "COALESCE(C.FONCODIGO, '0000') AS RECURSO_VINCULADO, %2 AS SALDO_FINAL "
                                      "FROM SALDO_EXTRA_DATA(?, ?) A "
                                      "INNER JOIN EXTRA B ON B.EXTRA = A.EXTRA "
                                      "INNER JOIN DESDIS C ON C.FICHA_EXTRA = A.EXTRA "
                                      "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                                      "WHERE (B.BALCO_TCE LIKE '1138%' OR B.BALCO_TCE LIKE '2188%')")
                           .arg(QLatin1String(ident), saldo),
                       {inicio, ctx.DtFim}) +
               ctx.FILTRO_EMPRESA.sobre(QStringLiteral("B")) +
               QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 HAVING %1 > 0").arg(saldo);
    };
    return selecao("D", "DEBIT") + QStringLiteral(" UNION ") + selecao("R", "CREDI") +
           QStringLiteral(" ORDER BY 1, 2, 5, 3");
}

QString LinhaRDEXTRA(const db::Registro &r)
{
    return LayoutRD_EXTRA().linha({r.texto(R_BALCO), r.texto(R_UNIORCAM), Valor(r.decimal(R_SALDO_FINAL), 13),
                                   r.texto(R_IDENT), r.texto(R_TIPO), r.texto(R_RECURSO_VINCULADO)});
}

void BAL_VER(const ContextoPAD &ctx, ServicosPAD &exp)
{
    balancete(ctx, exp, Balancete::SemEncerramento, QStringLiteral("BAL_VER.txt"),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO SEM ENCERRAMENTO(CONTAS SINTÉTICAS) "),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO SEM ENCERRAMENTO(CONTAS ANALÍTICAS) "));
}

void BVER_ENC(const ContextoPAD &ctx, ServicosPAD &exp)
{
    balancete(ctx, exp, Balancete::ComEncerramento, QStringLiteral("BVER_ENC.txt"),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO COM ENCERRAMENTO - APLICÁVEL SOMENTE NO 6º "
                             "BIMESTRE(CONTAS SINTÉTICAS) "),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO COM ENCERRAMENTO - APLICÁVEL SOMENTE NO 6º "
                             "BIMESTRE(CONTAS ANALÍTICAS) "));
}

void RD_EXTRA(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("RD_EXTRA.txt"),
                                   QStringLiteral("1.9. INGRESSOS E DISPÊNDIOS EXTRA-ORÇAMENTÁRIOS"));
    exp.db().paraCada(ConsultaRDEXTRA(ctx), [&](const db::Registro &r) { a.registro(LinhaRDEXTRA(r)); });
    a.fecha();
}

} // namespace qorva::pad
