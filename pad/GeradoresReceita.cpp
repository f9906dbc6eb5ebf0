#include "GeradoresReceita.h"

#include "CamposPAD.h"
#include "ServicosPAD.h"
#include "LayoutsPAD.h"
#include "TextoOrdenado.h"
#include "funcoes.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace qorva::pad {

namespace {

// Characters a level keeps of a 23-character revenue code, and the zeros
// that restore the rest.
struct NivelCodigo {
    int mantidos;
    const char *cauda;
};
const NivelCodigo kNiveis[11] = {
    {1, "000.00.0.0.00.00.00.00"}, {2, "00.00.0.0.00.00.00.00"}, {3, "0.00.0.0.00.00.00.00"},
    {4, ".00.0.0.00.00.00.00"},    {7, ".0.0.00.00.00.00"},      {9, ".0.00.00.00.00"},
    {11, ".00.00.00.00"},          {14, ".00.00.00"},            {17, ".00.00"},
    {20, ".00"},                   {23, ""},
};

// The level-k ancestor of a code; level 11 is the code itself.
QString ancestral(const QString &codigo, int k)
{
    if (k == 11)
        return codigo;
    const NivelCodigo &n = kNiveis[k - 1];
    return codigo.left(n.mantidos) + QLatin1String(n.cauda);
}

// Texts compared as the database's equality compares them: trailing blanks
// ignored.
bool igual(const QString &a, const QString &b) { return TextoOrdenado::compara(a, b) == 0; }
bool igual(const std::optional<QString> &a, const char *b)
{
    return a && igual(*a, QString::fromLatin1(b));
}
QString ouZeros(const std::optional<QString> &s) { return s ? *s : QStringLiteral("0000"); }
TextoOrdenado ordenado(const std::optional<QString> &s) { return s ? TextoOrdenado::valor(*s) : TextoOrdenado{}; }

const Decimal kZero = Decimal::deCentavos(0);

// The chart by code, as the database finds an entry by its key.
class Plano {
public:
    explicit Plano(const TabelasReceita &t)
    {
        for (const TabelasReceita::Conta &c : t.contas)
            porCodigo_.emplace(TextoOrdenado::semBrancosFinais(c.CODRE), &c);
    }
    const TabelasReceita::Conta *acha(const QString &codigo) const
    {
        const auto it = porCodigo_.find(TextoOrdenado::semBrancosFinais(codigo));
        return it == porCodigo_.end() ? nullptr : it->second;
    }
    // The entry of level k over the code (the level-k ancestor with that level).
    const TabelasReceita::Conta *doNivel(const QString &codigo, int k) const
    {
        const TabelasReceita::Conta *c = acha(ancestral(codigo, k));
        return c && c->NIVEL == k ? c : nullptr;
    }

private:
    std::map<QString, const TabelasReceita::Conta *> porCodigo_;
};

// What the revenue procedures give for a record and an interval of one year
// (its start's): realised, realised without cancellations, the initial
// budget and the budget with the year's changes up to the end, and per month
// the initial forecast and the changes dated up to the end.
struct ValoresFicha {
    Decimal MES = kZero, MES_SEM_ANU = kZero, ORCADA_INICIAL = kZero, ORCADA_ATUAL = kZero;
    std::array<Decimal, 12> PREV_INICIAL, PREV_ALT;
    ValoresFicha()
    {
        PREV_INICIAL.fill(kZero);
        PREV_ALT.fill(kZero);
    }
};

class Valores {
public:
    explicit Valores(const TabelasReceita &t) : t_(t)
    {
        for (const TabelasReceita::Orcamento &o : t.orcamentos)
            orcada_[o.FICHA] += o.TOTOR;
        for (const TabelasReceita::Previsao &p : t.previsoes)
            if (p.MES >= 1 && p.MES <= 12) {
                auto [it, novo] = previsto_.try_emplace(p.FICHARECORC);
                if (novo)
                    it->second.fill(kZero);
                it->second[std::size_t(p.MES - 1)] += p.TOTAL;
            }
    }

    ValoresFicha de(qint64 ficha, const QDate &inicio, const QDate &fim) const
    {
        ValoresFicha v;
        const QDate inicioAno(inicio.year(), 1, 1);
        if (const auto r = t_.recebimentos.find(ficha); r != t_.recebimentos.end())
            for (const TabelasReceita::Recebimentos &x : r->second)
                if (x.DTREC >= inicio && x.DTREC <= fim) {
                    v.MES += x.VAREC;
                    v.MES_SEM_ANU += x.semAnulacao;
                }
        if (const auto o = orcada_.find(ficha); o != orcada_.end())
            v.ORCADA_INICIAL = o->second;
        if (const auto p = previsto_.find(ficha); p != previsto_.end())
            v.PREV_INICIAL = p->second;
        Decimal alteracoes = kZero;
        if (const auto a = t_.alteracoes.find(ficha); a != t_.alteracoes.end())
            for (const auto &[dia, valor] : a->second)
                if (dia >= inicioAno && dia <= fim) {
                    v.PREV_ALT[std::size_t(dia.month() - 1)] += valor;
                    alteracoes += valor;
                }
        v.ORCADA_ATUAL = v.ORCADA_INICIAL + alteracoes;
        return v;
    }

private:
    const TabelasReceita &t_;
    std::map<qint64, Decimal> orcada_;
    std::map<qint64, std::array<Decimal, 12>> previsto_;
};

// A deduction record with the revenue it reduces, one per link of the
// record's code and entity to a revenue record; N[k] the reduced code's
// entry of level k (null where the chart has none), N[11] the reduced code's
// own entry (null when it has none).
struct ParDeducao {
    const TabelasReceita::Ficha *ficha = nullptr;
    QString reduzida;
    std::array<const TabelasReceita::Conta *, 12> N{};
};

std::vector<ParDeducao> paresDeducao(const TabelasReceita &t, const Plano &plano)
{
    std::map<qint64, const TabelasReceita::Ficha *> porFicha;
    for (const TabelasReceita::Ficha &f : t.fichas)
        porFicha.emplace(f.FICHA, &f);
    std::vector<ParDeducao> pares;
    for (const TabelasReceita::Ficha &b : t.fichas) {
        if (!b.CODRE.startsWith(QLatin1Char('9')))
            continue;
        for (const TabelasReceita::Deducao &d : t.deducoes) {
            if (!d.CODRE_REF || !igual(*d.CODRE_REF, b.CODRE) || d.EMPRESA != b.EMPRESA)
                continue;
            const auto w = porFicha.find(d.FICHA);
            if (w == porFicha.end())
                continue;
            ParDeducao p;
            p.ficha = &b;
            p.reduzida = w->second->CODRE;
            for (int k = 1; k <= 10; ++k)
                p.N[std::size_t(k)] = plano.doNivel(p.reduzida, k);
            p.N[11] = plano.acha(p.reduzida);
            pares.push_back(p);
        }
    }
    return pares;
}

// The court's reference of a deduction, from the beginning of its own code;
// only an analytic entry carries one.
QString referenciaDeducao(const std::optional<QString> &tipo, const QString &ref)
{
    if (!igual(tipo, "A"))
        return QStringLiteral("000");
    static const std::pair<const char *, const char *> kRefs[] = {
        {"91", "101"}, {"92", "102"}, {"93", "103"}, {"95", "105"}, {"96", "106"}, {"98", "108"}, {"991", "109"}};
    for (const auto &[inicio, codigo] : kRefs)
        if (ref.startsWith(QLatin1String(inicio)))
            return QString::fromLatin1(codigo);
    return QStringLiteral("000");
}

// The record's resource as the parameters name it: its source, or the
// binding's group digit and code; null when a part is.
std::optional<QString> recursoDaFicha(const ContextoPAD &ctx, const TabelasReceita::Ficha &f)
{
    if (ctx.parametros.FormaRecurso != FormaDoRecurso::Vinculo)
        return f.FONCODIGO;
    if (!f.VINGRUPO || !f.VINCODIGO)
        return std::nullopt;
    return f.VINGRUPO->mid(2, 1) + *f.VINCODIGO;
}

bool noEscopo(const ContextoPAD &ctx, std::optional<qint64> empresa)
{
    const std::vector<int> &c = ctx.FILTRO_EMPRESA.codigos();
    return empresa && std::find(c.begin(), c.end(), *empresa) != c.end();
}

// The key a file groups its rows by, compared in the file's order: code,
// reference, unit, resource, complement, then name, type and level.
struct ChaveReceita {
    TextoOrdenado CODRE, NOMRE, TIPO;
    int NIVEL = 0;
    TextoOrdenado CODRE_REF, UNIORCAM, RECURSO, COMPLEMENTO;

    friend bool operator<(const ChaveReceita &a, const ChaveReceita &b)
    {
        return std::tie(a.CODRE, a.CODRE_REF, a.UNIORCAM, a.RECURSO, a.COMPLEMENTO, a.NOMRE, a.TIPO, a.NIVEL) <
               std::tie(b.CODRE, b.CODRE_REF, b.UNIORCAM, b.RECURSO, b.COMPLEMENTO, b.NOMRE, b.TIPO, b.NIVEL);
    }
};

// Unit, resource and complement of the record for an analytic entry; "0000"
// for a synthetic one.
void chavesFicha(ChaveReceita &c, const std::optional<QString> &tipo, const TabelasReceita::Ficha &f,
                 const QString &recurso)
{
    const bool analitica = igual(tipo, "A");
    c.UNIORCAM = TextoOrdenado::valor(analitica ? ouZeros(f.TIPO_TCE) : QStringLiteral("0000"));
    c.RECURSO = TextoOrdenado::valor(analitica ? recurso : QStringLiteral("0000"));
    c.COMPLEMENTO = TextoOrdenado::valor(analitica ? ouZeros(f.FONRO) : QStringLiteral("0000"));
}

// One month's figures of a key of RECEITA: the records that reached it.
struct MesReceita {
    bool tem = false;
    Decimal EXISTE = kZero, ORCADA = kZero, REALIZADA = kZero, PREV = kZero;
    void soma(const ValoresFicha &v, int mes, bool existe)
    {
        tem = true;
        if (existe)
            EXISTE += v.MES_SEM_ANU;
        ORCADA += v.ORCADA_INICIAL;
        REALIZADA += v.MES;
        PREV += v.PREV_INICIAL[std::size_t(mes - 1)] + v.PREV_ALT[std::size_t(mes - 1)];
    }
};

// The deductions' total row: synthetic, of level 1, no reference, unit or resource.
ChaveReceita chaveTotalDeducoes()
{
    const TextoOrdenado zeros = TextoOrdenado::valor(QStringLiteral("0000"));
    return {TextoOrdenado::valor(kCodigoTotalDeducoes), TextoOrdenado::valor(QStringLiteral("(R) DEDUCOES DA RECEITA")),
            TextoOrdenado::valor(QStringLiteral("S")),  1, TextoOrdenado::valor(QStringLiteral("000")), zeros, zeros,
            zeros};
}

LinhaReceita linhaDe(const ChaveReceita &c)
{
    LinhaReceita l;
    l.CODRE = c.CODRE.texto;
    l.NOMRE = c.NOMRE.texto;
    l.TIPO = c.TIPO.texto;
    l.NIVEL = c.NIVEL;
    l.CODRE_REF = c.CODRE_REF.texto;
    l.UNIORCAM = c.UNIORCAM.texto;
    l.RECURSO_VINCULADO = c.RECURSO.texto;
    l.COMPLEMENTO_RECURSO_VINCULADO = c.COMPLEMENTO.texto;
    return l;
}

} // namespace

const TabelasReceita &ReceitasDaExecucao(ServicosPAD &exp)
{
    return exp.daExecucao<TabelasReceita>(QStringLiteral("receitas"), [&] {
        TabelasReceita t;
        db::Conexao &db = exp.db();
        auto opcional = [](const db::LinhaTipada &r, int i) {
            return r.nulo(i) ? std::optional<QString>() : std::optional<QString>(r.texto(i));
        };
        auto inteiro = [](const db::LinhaTipada &r, int i) {
            return r.nulo(i) ? std::optional<qint64>() : std::optional<qint64>(r.inteiro(i));
        };
        db.percorre(QStringLiteral("SELECT CODRE, NOMRE, TIPO, NIVEL FROM RECTAB ORDER BY CODRE"),
                    [&](const db::LinhaTipada &r) {
                        TabelasReceita::Conta c{r.texto(0), opcional(r, 1), opcional(r, 2), {}};
                        if (!r.nulo(3))
                            c.NIVEL = static_cast<int>(r.inteiro(3));
                        t.contas.push_back(std::move(c));
                    });
        db.percorre(QStringLiteral("SELECT FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO "
                                   "FROM RECDIS ORDER BY FICHA"),
                    [&](const db::LinhaTipada &r) {
                        t.fichas.push_back({r.inteiro(0), r.inteiro(1), r.texto(2), opcional(r, 3), opcional(r, 4),
                                            opcional(r, 5), opcional(r, 6), opcional(r, 7)});
                    });
        db.percorre(QStringLiteral("SELECT FICHA, FICHADEDUZ, DTREC, SUM(VAREC), "
                                   "SUM(CASE WHEN ANULACAO = 'S' THEN 0 ELSE VAREC END), "
                                   "COUNT(CASE WHEN VAREC <> 0 THEN 1 END), COUNT(*) "
                                   "FROM RECEIT GROUP BY FICHA, FICHADEDUZ, DTREC"),
                    [&](const db::LinhaTipada &r) {
                        t.recebimentos[r.inteiro(0)].push_back(
                            {inteiro(r, 1), r.data(2), r.decimal(3), r.decimal(4), r.inteiro(5), r.inteiro(6)});
                    });
        db.percorre(QStringLiteral("SELECT FICHA, CODRE, EMPRESA, COALESCE(TOTOR, 0) FROM RECORC"),
                    [&](const db::LinhaTipada &r) {
                        t.orcamentos.push_back({r.inteiro(0), opcional(r, 1), inteiro(r, 2), r.decimal(3)});
                    });
        db.percorre(QStringLiteral("SELECT FICHARECORC, CODRE, MES, COALESCE(SUM(TOTAL), 0) FROM PREREC "
                                   "GROUP BY FICHARECORC, CODRE, MES"),
                    [&](const db::LinhaTipada &r) {
                        t.previsoes.push_back(
                            {r.inteiro(0), opcional(r, 1), static_cast<int>(r.inteiro(2)), r.decimal(3)});
                    });
        db.percorre(QStringLiteral("SELECT FICHA, DTLAN, COALESCE(SUM(VALOR), 0) FROM RECALP GROUP BY FICHA, DTLAN"),
                    [&](const db::LinhaTipada &r) { t.alteracoes[r.inteiro(0)].emplace_back(r.data(1), r.decimal(2)); });
        db.percorre(QStringLiteral("SELECT FICHA, CODRE_REF, EMPRESA FROM RECORC_DEDUCOES"),
                    [&](const db::LinhaTipada &r) { t.deducoes.push_back({r.inteiro(0), opcional(r, 1), inteiro(r, 2)}); });
        return t;
    });
}

std::vector<LinhaReceita> CarregaReceita(const TabelasReceita &t, const ContextoPAD &ctx)
{
    const int ano = ctx.ano;
    const Plano plano(t);
    const Valores valores(t);
    const std::vector<ParDeducao> pares = paresDeducao(t, plano);
    const ChaveReceita chaveTotal = chaveTotalDeducoes();

    std::vector<LinhaReceita> linhas;
    // The row of each key, which the second half completes. The key is the
    // whole grouping key, compared as the statements group it (trailing
    // blanks ignored, leading ones kept): a code and reference that come
    // with two units or resources (two entities of a group) keep two rows,
    // each with its own second half.
    std::map<ChaveReceita, std::size_t> indice;
    for (int semestre = 1; semestre <= 2; ++semestre) {
        const int primeiro = semestre == 1 ? 1 : 7;
        std::map<ChaveReceita, std::array<MesReceita, 6>> grupos;
        for (int m = primeiro; m < primeiro + 6; ++m) {
            const QDate inicio(ano, m, 1);
            const QDate fim = inicio.addMonths(1).addDays(-1);
            const std::size_t i = std::size_t(m - primeiro);
            // Revenue: every record feeds each chart entry that is one of its ancestors.
            for (const TabelasReceita::Ficha &f : t.fichas) {
                if (f.CODRE.startsWith(QLatin1Char('9')) || !noEscopo(ctx, f.EMPRESA))
                    continue;
                const ValoresFicha v = valores.de(f.FICHA, inicio, fim);
                for (int k = 1; k <= 11; ++k) {
                    const TabelasReceita::Conta *a = plano.doNivel(f.CODRE, k);
                    if (!a || a->CODRE.startsWith(QLatin1Char('9')))
                        continue;
                    ChaveReceita c{TextoOrdenado::valor(a->CODRE), ordenado(a->NOMRE), ordenado(a->TIPO), k,
                                   TextoOrdenado::valor(QStringLiteral("000")), {}, {}, {}};
                    chavesFicha(c, a->TIPO, f, ouZeros(f.FONCODIGO));
                    grupos[c][i].soma(v, m, true);
                }
            }
            // The deductions' total: one row a month, empty without deductions.
            MesReceita &total = grupos[chaveTotal][i];
            total.tem = true;
            for (const ParDeducao &p : pares) {
                if (!p.N[1] || !noEscopo(ctx, p.ficha->EMPRESA))
                    continue;
                const ValoresFicha v = valores.de(p.ficha->FICHA, inicio, fim);
                total.soma(v, m, false);
                // Deductions under "9" and each chart entry of the reduced revenue.
                for (int k = 1; k <= 11; ++k) {
                    const TabelasReceita::Conta *a = plano.doNivel(p.reduzida, k);
                    if (!a)
                        continue;
                    ChaveReceita c{TextoOrdenado::valor(QLatin1Char('9') + a->CODRE), ordenado(a->NOMRE),
                                   ordenado(a->TIPO), k + 1,
                                   TextoOrdenado::valor(referenciaDeducao(a->TIPO, p.ficha->CODRE)), {}, {}, {}};
                    chavesFicha(c, a->TIPO, *p.ficha, ouZeros(p.ficha->FONCODIGO));
                    grupos[c][i].soma(v, m, false);
                }
            }
        }

        const int desloc = semestre == 1 ? 0 : 6;
        const int deslocBim = semestre == 1 ? 0 : 3;
        for (const auto &[chave, meses] : grupos) {
            LinhaReceita *l = nullptr;
            if (semestre == 2) {
                const auto it = indice.find(chave);
                if (it != indice.end())
                    l = &linhas[it->second];
            }
            if (!l) {
                indice.emplace(chave, linhas.size());
                linhas.push_back(linhaDe(chave));
                l = &linhas.back();
            }
            for (int i = 0; i < 6; ++i) {
                const MesReceita &x = meses[std::size_t(i)];
                l->EXISTE[std::size_t(desloc + i)] = x.EXISTE;
                l->REALIZADA[std::size_t(desloc + i)] = x.REALIZADA;
            }
            // A month's budget flag: whether its records hold an initial budget.
            for (int b = 0; b < 3; ++b) {
                Decimal orcada = kZero, prev = kZero;
                for (int i : {2 * b, 2 * b + 1}) {
                    const MesReceita &x = meses[std::size_t(i)];
                    if (x.tem && !x.ORCADA.zero())
                        orcada += Decimal::deCentavos(100);
                    prev += x.PREV;
                }
                l->ORCADA_BIM[std::size_t(deslocBim + b)] = orcada;
                l->PREV_BIM[std::size_t(deslocBim + b)] = prev;
            }
        }
    }
    return linhas;
}

bool PassaTipoReceita(const LinhaReceita &l)
{
    const QString tipo = l.TIPO.trimmed();
    if (tipo == QLatin1String("S"))
        return true;
    return tipo == QLatin1String("A") && l.RECURSO_VINCULADO != QLatin1String("0000");
}

bool TemMovimentoReceita(const LinhaReceita &l, int mesFim)
{
    const int m = std::clamp(mesFim, 1, 12);
    const int b = (m + 1) / 2;
    for (int i = 0; i < m; ++i)
        if (!l.REALIZADA[static_cast<std::size_t>(i)].zero() || !l.EXISTE[static_cast<std::size_t>(i)].zero())
            return true;
    for (int i = 0; i < b; ++i)
        if (!l.PREV_BIM[static_cast<std::size_t>(i)].zero())
            return true;
    return !l.ORCADA_BIM[static_cast<std::size_t>(b - 1)].zero();
}

QString LinhaRECEITA(const LinhaReceita &l, int mesFim)
{
    std::vector<ValorCampo> v{l.CODRE.trimmed(), l.UNIORCAM.trimmed()};
    // Months after the end of the period are zeros.
    for (int m = 1; m <= 12; ++m)
        v.emplace_back(m <= mesFim ? l.REALIZADA[static_cast<std::size_t>(m - 1)] : Decimal());
    // Deduction forecasts always carry the minus sign, whatever the value's sign.
    const bool deducao = l.CODRE.trimmed().startsWith(QLatin1Char('9'));
    for (const Decimal &prev : l.PREV_BIM)
        v.emplace_back(deducao ? QStringLiteral("-") + Valor(prev, 11) : Valor(prev, 12));
    v.emplace_back(l.CODRE_REF);
    v.emplace_back(l.RECURSO_VINCULADO.trimmed());
    v.emplace_back(l.COMPLEMENTO_RECURSO_VINCULADO);
    return LayoutRECEITA().linha(v);
}

void RECEITA(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("RECEITA.txt"), QStringLiteral("1.5. RECEITA "));
    const std::vector<LinhaReceita> linhas = CarregaReceita(ReceitasDaExecucao(exp), ctx);
    // The deductions' total row is always there: the file counts as written
    // even when no row passes.
    a.marcaGerado();
    std::vector<const LinhaReceita *> escritas;
    for (const LinhaReceita &l : linhas)
        if (PassaTipoReceita(l) && TemMovimentoReceita(l, ctx.mesFim()))
            escritas.push_back(&l);
    a.registros(static_cast<int>(escritas.size()));
    for (const LinhaReceita *l : escritas)
        a.registro(LinhaRECEITA(*l, ctx.mesFim()));
    a.fecha();
}

// --- BAL_REC -----------------------------------------------------------------

namespace {

// Characters of the code a level compares: the amounts and the budget unit
// by the chart's groups, the resource by a table of its own. Level 11 is the
// whole code (25 covers the column).
const int kPrefixoValores[11] = {1, 2, 3, 4, 7, 9, 11, 14, 17, 20, 25};
const int kPrefixoRecurso[11] = {1, 2, 3, 4, 7, 10, 13, 16, 19, 22, 25};

// Whether `codigo` falls under the entry's code cut to `tamanho` characters:
// its own first characters equal those, as the database's equality compares
// them (an entry spelt with a trailing blank still covers its code).
bool casa(const std::optional<QString> &codigo, const QString &entrada, int tamanho)
{
    if (!codigo || tamanho <= 0)
        return false;
    return igual(codigo->left(tamanho), entrada.left(tamanho));
}

// The BAL_REC figures of the revenue procedure's rows of one deduction
// record: the amounts summed and the absolute forecasts and changes of
// January to the final month.
struct SomaBalRec {
    Decimal ORCADA = kZero, REALIZADA = kZero, ATUALIZADA = kZero, EXISTE = kZero;
    friend auto operator<=>(const SomaBalRec &a, const SomaBalRec &b)
    {
        for (auto [x, y] : {std::pair{&a.ORCADA, &b.ORCADA}, {&a.REALIZADA, &b.REALIZADA},
                            {&a.ATUALIZADA, &b.ATUALIZADA}, {&a.EXISTE, &b.EXISTE}})
            if (int c = x->compara(*y); c != 0)
                return c <=> 0;
        return std::strong_ordering::equal;
    }
};

std::vector<LinhaBalRec> balRecReceitas(const TabelasReceita &t, const ContextoPAD &ctx)
{
    auto soma = [](auto &&valor, const auto &tabela, auto &&passa) {
        Decimal s = kZero;
        for (const auto &x : tabela)
            if (passa(x))
                s += valor(x);
        return s;
    };
    std::map<qint64, const TabelasReceita::Ficha *> porFicha;
    for (const TabelasReceita::Ficha &f : t.fichas)
        porFicha.emplace(f.FICHA, &f);

    // The entity of each budget record, which its forecasts take.
    std::map<qint64, std::optional<qint64>> empresaOrcamento;
    for (const TabelasReceita::Orcamento &o : t.orcamentos)
        empresaOrcamento.emplace(o.FICHA, o.EMPRESA);

    std::vector<LinhaBalRec> linhas;
    for (const TabelasReceita::Conta &c : t.contas) {
        if (c.CODRE.startsWith(QLatin1Char('9')))
            continue;
        const bool nivelValido = c.NIVEL && *c.NIVEL >= 1 && *c.NIVEL <= 11;
        const int nl = nivelValido ? kPrefixoValores[*c.NIVEL - 1] : 0;
        const int nr = nivelValido ? kPrefixoRecurso[*c.NIVEL - 1] : 0;
        // The scope's records under the code, in FICHA order.
        auto sob = [&](const TabelasReceita::Ficha &f, int n) {
            return noEscopo(ctx, f.EMPRESA) && casa(f.CODRE, c.CODRE, n);
        };
        // Unit and resource of an analytic entry come from the first of the
        // scope's records under its code: a code that several records share
        // (one per entity of a group) must not stop the file.
        auto daFicha = [&](int n, auto &&expressao) {
            if (!igual(c.TIPO, "A"))
                return QStringLiteral("0000");
            for (const TabelasReceita::Ficha &f : t.fichas)
                if (sob(f, n)) {
                    const std::optional<QString> v = expressao(f);
                    return v ? *v : QStringLiteral("0000");
                }
            return QStringLiteral("0000");
        };
        LinhaBalRec l;
        l.CODRE = c.CODRE;
        l.NOMRE = c.NOMRE.value_or(QString());
        l.TIPO = c.TIPO.value_or(QString());
        l.NIVEL = c.NIVEL.value_or(0);
        l.CODRE_REF = QStringLiteral("000");
        l.UNIORCAM = daFicha(nl, [](const TabelasReceita::Ficha &f) { return f.TIPO_TCE; });
        l.RECURSO_VINCULADO = daFicha(nr, [&](const TabelasReceita::Ficha &f) { return recursoDaFicha(ctx, f); });
        l.COMPLEMENTO_RECURSO_VINCULADO = daFicha(nr, [](const TabelasReceita::Ficha &f) { return f.FONRO; });

        l.ORCADA = soma([](const TabelasReceita::Orcamento &o) { return o.TOTOR; }, t.orcamentos,
                        [&](const TabelasReceita::Orcamento &o) { return noEscopo(ctx, o.EMPRESA) && casa(o.CODRE, c.CODRE, nl); });
        // Receipts and changes up to the end of the period, of records under the code.
        Decimal realizada = kZero, alteracoes = kZero, todasAlteracoes = kZero;
        qint64 recebimentos = 0;
        for (const TabelasReceita::Ficha &f : t.fichas) {
            if (!sob(f, nl))
                continue;
            if (const auto r = t.recebimentos.find(f.FICHA); r != t.recebimentos.end())
                for (const TabelasReceita::Recebimentos &x : r->second)
                    if (x.DTREC <= ctx.DtFim) {
                        realizada += x.VAREC;
                        recebimentos += x.naoNulos;
                    }
            if (const auto a = t.alteracoes.find(f.FICHA); a != t.alteracoes.end())
                for (const auto &[dia, valor] : a->second) {
                    todasAlteracoes += valor;
                    if (dia <= ctx.DtFim)
                        alteracoes += valor;
                }
        }
        l.REALIZADA = realizada;
        l.ATUALIZADA = l.ORCADA + alteracoes;
        // Receipts of the period, the forecast and every change of the year.
        const Decimal previsao = soma([](const TabelasReceita::Previsao &p) { return p.TOTAL; }, t.previsoes,
                                      [&](const TabelasReceita::Previsao &p) {
                                          if (!casa(p.CODRE, c.CODRE, nl))
                                              return false;
                                          const auto o = empresaOrcamento.find(p.FICHARECORC);
                                          return o != empresaOrcamento.end() && noEscopo(ctx, o->second);
                                      });
        l.EXISTE = Decimal::deCentavos(recebimentos * 100) + previsao + todasAlteracoes;
        l.EXISTE_REALIZADA = kZero;
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<LinhaBalRec> balRecDeducoes(const TabelasReceita &t, const ContextoPAD &ctx)
{
    const int mesFinal = std::clamp(ctx.mes, 1, 12);
    const QDate inicioAno(ctx.ano, 1, 1);
    const Plano plano(t);
    const Valores valores(t);

    // Each member's rows: the key with its record, the record's rows summed.
    using Linha = std::pair<ChaveReceita, qint64>;
    // Rows that are alike in every column count once, as a UNION keeps them:
    // the reduced code's own level and level 11 give the same row.
    std::map<Linha, std::set<SomaBalRec>> unidas;
    const std::vector<ParDeducao> pares = paresDeducao(t, plano);
    const ChaveReceita chaveTotal = chaveTotalDeducoes();
    for (int k = 0; k <= 11; ++k) {
        std::map<Linha, SomaBalRec> membro;
        for (const ParDeducao &p : pares) {
            if (!noEscopo(ctx, p.ficha->EMPRESA))
                continue;
            const ValoresFicha v = valores.de(p.ficha->FICHA, inicioAno, ctx.DtFim);
            // Only the rows with a figure: a budget, a receipt, a forecast or a change.
            bool algum = !v.ORCADA_INICIAL.zero() || !v.ORCADA_ATUAL.zero() || !v.MES.zero();
            for (int m = 0; m < 12; ++m)
                algum = algum || !v.PREV_INICIAL[std::size_t(m)].zero() || !v.PREV_ALT[std::size_t(m)].zero();
            if (!algum)
                continue;
            ChaveReceita c;
            if (k == 0) {
                if (!p.N[1])
                    continue;
                c = chaveTotal;
            } else {
                // The reduced code's entry of the level (its own entry for
                // level 11, which takes the name of its first 23 characters).
                const TabelasReceita::Conta *r = p.N[std::size_t(k)];
                if (!r)
                    continue;
                const QString codigo = k == 11 ? p.reduzida : r->CODRE;
                const TabelasReceita::Conta *nomeado = k == 11 ? plano.acha(p.reduzida.left(23)) : r;
                const std::optional<QString> nome = nomeado ? nomeado->NOMRE : std::nullopt;
                c = ChaveReceita{TextoOrdenado::valor(QLatin1Char('9') + codigo), ordenado(nome), ordenado(r->TIPO),
                                 r->NIVEL.value_or(0) + 1,
                                 TextoOrdenado::valor(referenciaDeducao(r->TIPO, p.ficha->CODRE)), {}, {}, {}};
                chavesFicha(c, r->TIPO, *p.ficha, ouZeros(recursoDaFicha(ctx, *p.ficha)));
            }
            SomaBalRec &s = membro[{c, p.ficha->FICHA}];
            s.ORCADA += v.ORCADA_INICIAL;
            s.REALIZADA += v.MES;
            s.ATUALIZADA += v.ORCADA_ATUAL;
            for (int m = 0; m < mesFinal; ++m)
                s.EXISTE += v.PREV_INICIAL[std::size_t(m)].absoluto() + v.PREV_ALT[std::size_t(m)].absoluto();
        }
        for (const auto &[linha, soma] : membro)
            unidas[linha].insert(soma);
    }

    // Receipts of each record that gave rise to deductions, up to the end of the period.
    std::map<qint64, qint64> recebidas;
    for (const auto &[f, dias] : t.recebimentos)
        for (const TabelasReceita::Recebimentos &x : dias)
            if (x.FICHADEDUZ && x.DTREC <= ctx.DtFim)
                recebidas[*x.FICHADEDUZ] += x.quantos;
    std::map<ChaveReceita, std::pair<SomaBalRec, qint64>> porChave;
    for (const auto &[linha, somas] : unidas)
        for (const SomaBalRec &s : somas) {
            auto &[total, recebimentos] = porChave[linha.first];
            total.ORCADA += s.ORCADA;
            total.REALIZADA += s.REALIZADA;
            total.ATUALIZADA += s.ATUALIZADA;
            total.EXISTE += s.EXISTE;
            if (const auto r = recebidas.find(linha.second); r != recebidas.end())
                recebimentos += r->second;
        }
    std::vector<LinhaBalRec> linhas;
    for (const auto &[chave, valor] : porChave) {
        const LinhaReceita base = linhaDe(chave);
        LinhaBalRec l;
        l.CODRE = base.CODRE;
        l.NOMRE = base.NOMRE;
        l.TIPO = base.TIPO;
        l.NIVEL = base.NIVEL;
        l.CODRE_REF = base.CODRE_REF;
        l.UNIORCAM = base.UNIORCAM;
        l.RECURSO_VINCULADO = base.RECURSO_VINCULADO;
        l.COMPLEMENTO_RECURSO_VINCULADO = base.COMPLEMENTO_RECURSO_VINCULADO;
        l.ORCADA = valor.first.ORCADA;
        l.REALIZADA = valor.first.REALIZADA;
        l.ATUALIZADA = valor.first.ATUALIZADA;
        l.EXISTE = valor.first.EXISTE;
        l.EXISTE_REALIZADA = Decimal::deCentavos(valor.second * 100);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

} // namespace

std::vector<LinhaBalRec> CarregaBalRec(const TabelasReceita &t, const ContextoPAD &ctx, bool deducao)
{
    return deducao ? balRecDeducoes(t, ctx) : balRecReceitas(t, ctx);
}

bool PassaBalRec(const LinhaBalRec &l, bool deducao)
{
    const QString tipo = l.TIPO.trimmed();
    if (tipo != QLatin1String("S") && !(tipo == QLatin1String("A") && l.RECURSO_VINCULADO != QLatin1String("0000")))
        return false;
    return !l.ORCADA.zero() || !l.REALIZADA.zero() || !l.ATUALIZADA.zero() || !l.EXISTE.zero() ||
           (deducao && !l.EXISTE_REALIZADA.zero());
}

QString LinhaBAL_REC(const LinhaBalRec &l)
{
    return LayoutBAL_REC().linha({l.CODRE.trimmed(), l.UNIORCAM.trimmed(), l.ORCADA, l.REALIZADA,
                                  l.RECURSO_VINCULADO.trimmed(), l.NOMRE, l.TIPO, QString::number(l.NIVEL),
                                  l.CODRE_REF, l.ATUALIZADA, l.COMPLEMENTO_RECURSO_VINCULADO});
}

void BAL_REC(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("BAL_REC.txt"), QStringLiteral("1.4. BALANCETE DA RECEITA "));
    // Without a valid chart entry the file holds header and trailer only,
    // and shows no data.
    if (exp.db().primeiro(QStringLiteral("SELECT FIRST 1 CODRE FROM RECTAB WHERE VALIDO = 'S'"))) {
        a.marcaGerado();
        const TabelasReceita &t = ReceitasDaExecucao(exp);
        for (const bool deducao : {false, true})
            for (const LinhaBalRec &l : CarregaBalRec(t, ctx, deducao))
                if (PassaBalRec(l, deducao))
                    a.registro(LinhaBAL_REC(l));
    }
    a.fecha();
}

} // namespace qorva::pad
