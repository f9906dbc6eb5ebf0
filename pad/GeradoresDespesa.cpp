#include "GeradoresDespesa.h"

#include "CamposPAD.h"
#include "LayoutsPAD.h"
#include "ServicosPAD.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace qorva::pad {

namespace {

// --- BAL_DESP ----------------------------------------------------------------

// A budget line that is not extra-budgetary; a line without the flag is an
// ordinary one (a bare "NOT y.EXTRA = 'S'" would drop it from the file).
const QString kNaoExtra = QStringLiteral("COALESCE(y.EXTRA, 'N') <> 'S'");

// The nine key columns of a budget line (y is DESDIS) with the given
// expression of the resource complement.
QString chaveSql(const ContextoPAD &ctx, const QString &complemento)
{
    const QString fonte = ctx.parametros.FormaRecurso == FormaDoRecurso::Fonte
                              ? QStringLiteral("y.FONCODIGO")
                              : QStringLiteral("SUBSTRING(y.VINGRUPO FROM 3 FOR 1) || y.VINCODIGO");
    return QStringLiteral("y.ORGAO AS ORGAO, y.UNIDADE AS UNIDADE, y.FUNCAO AS FUNCAO, y.SUBFUNCAO AS SUBFUNCAO, "
                          "y.PROGRAMA AS PROGRAMA, y.PROJATIV AS PROJATIV, "
                          "y.CATEGORIA || y.GRUPO || y.MODALIDADE || y.ELEMENTO AS CATEC, ") +
           fonte + QStringLiteral(" AS FONTE, ") + complemento + QStringLiteral(" AS COMPLEMENTO_RECURSO_VINCULADO");
}

const QString kAgrupaChave = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9");

// The first day of the fiscal year: every movement sum runs from it.
QDate inicioExercicio(const ContextoPAD &ctx)
{
    return QDate(ctx.ano > 0 ? ctx.ano : ctx.DtFim.year(), 1, 1);
}

// A movement query and the sums its columns after the key carry.
struct ConsultaMovimento {
    db::Sql consulta;
    std::vector<MovimentoDotacao> somas;
};

qint64 blocoEmpenhos = 65536;

// The key a budget line and a commitment's complement are summed under
// while the rows pass: the line's number and the complement's bytes as
// stored, so that a row costs no text; made into text once per key.
void chaveBytes(std::string &chave, qint64 ficha, const db::LinhaTipada &r, int coluna)
{
    chave.assign(reinterpret_cast<const char *>(&ficha), sizeof ficha);
    chave += r.nulo(coluna) ? '\0' : '\1';
    chave += r.bytes(coluna);
}

std::optional<QString> textoOuNulo(const db::LinhaTipada &r, int coluna)
{
    return r.nulo(coluna) ? std::nullopt : std::optional<QString>(r.texto(coluna));
}

// The scope's budget lines by FICHA, with the key columns the lines are
// grouped by, their own complement, whether they are ordinary budget lines
// (only those are records and take the year's execution) and the allotment.
db::Sql consultaFichas(const ContextoPAD &ctx)
{
    return QStringLiteral("SELECT y.FICHA, ") + chaveSql(ctx, QStringLiteral("y.FONRO")) +
           QStringLiteral(", CASE WHEN ") + kNaoExtra +
           QStringLiteral(" THEN 1 ELSE 0 END, y.DOTAC FROM DESDIS y WHERE 1 = 1") +
           ctx.FILTRO_EMPRESA.sobre(QStringLiteral("y"));
}

// The columns of the commitments' pass.
enum ColEmpenho {
    E_PKEMP, E_FICHA, E_FONRO, E_VADEM, E_DATAE, E_REFORCO, E_CATEC, E_DESDOBRO, E_SUBDESDOBRO, E_ANO_RESTO
};

TextoOrdenado textoDe(const db::LinhaTipada &r, int coluna)
{
    return r.nulo(coluna) ? TextoOrdenado{} : TextoOrdenado::valor(r.texto(coluna));
}

// Every commitment once; the program tests the period, the amount and the
// reinforcement flag of BAL_DESP's sums. The rows repeat a few budget lines,
// complements and classifications: each is looked up by its bytes as stored
// and made into text only the first time.
constexpr std::size_t kSemNumero = std::numeric_limits<std::size_t>::max();
// What a budget line and complement have gathered, found by their bytes:
// their committed sum, and the number of their execution's sums.
struct PorChave {
    Decimal *empenhado = nullptr;
    std::size_t numero = kSemNumero;
};

class AgrupaEmpenhos {
public:
    AgrupaEmpenhos(const ContextoPAD &ctx, bool execucao)
        : inicio_(inicioExercicio(ctx)), fim_(ctx.DtFim), execucao_(execucao)
    {
    }

    // One commitment of DESPES (the columns of colunasEmpenhos).
    void empenho(const db::LinhaTipada &r)
    {
        const QDate data = r.data(E_DATAE);
        soma(r, data);
        if (!r.nulo(E_CATEC))
            classificacao(r, data);
    }

    EmpenhosAgrupados e;
    // The execution's sums by budget line and complement, numbered as first
    // met, and the block's commitments (reinforcements left out) by key with
    // the number of their sums.
    std::vector<std::pair<qint64, std::optional<QString>>> chaves;
    std::vector<std::optional<Decimal>> liquidado, pago;
    std::vector<std::pair<qint64, std::size_t>> bloco;

private:
    void soma(const db::LinhaTipada &r, const QDate &data)
    {
        const qint64 ficha = r.inteiro(E_FICHA);
        chaveBytes(chave_, ficha, r, E_FONRO);
        auto [achada, primeira] = porChave_.try_emplace(chave_);
        if (primeira)
            e.complementos.emplace(ficha, textoDe(r, E_FONRO));
        PorChave &p = achada->second;
        const std::string_view marca = r.bytes(E_REFORCO);
        if (marca.substr(0, marca.find_last_not_of(' ') + 1) == "S")
            return;
        const Decimal valor = r.decimal(E_VADEM);
        if (data >= inicio_ && data <= fim_ && !valor.zero()) {
            if (!p.empenhado)
                p.empenhado = &e.empenhado[{ficha, textoOuNulo(r, E_FONRO)}];
            *p.empenhado += valor;
        }
        if (execucao_) {
            if (p.numero == kSemNumero) {
                p.numero = chaves.size();
                chaves.emplace_back(ficha, textoOuNulo(r, E_FONRO));
                liquidado.emplace_back();
                pago.emplace_back();
            }
            bloco.emplace_back(r.inteiro(E_PKEMP), p.numero);
        }
    }

    void classificacao(const db::LinhaTipada &r, const QDate &data)
    {
        // The classification's columns as stored and the commitment's year:
        // a key at least as fine as the classification it makes.
        chave_.clear();
        for (int c : {int(E_CATEC), int(E_DESDOBRO), int(E_SUBDESDOBRO), int(E_ANO_RESTO)}) {
            const std::string_view b = r.bytes(c);
            const std::uint32_t n = r.nulo(c) ? 0xffffffffu : static_cast<std::uint32_t>(b.size());
            chave_.append(reinterpret_cast<const char *>(&n), sizeof n);
            chave_ += b;
        }
        const int ano = data.year();
        chave_.append(reinterpret_cast<const char *>(&ano), sizeof ano);
        if (!classificacoes_.insert(chave_).second)
            return;
        // A year of remaining payables that equals an empty text (blanks
        // only, as the database compares it) is none.
        const bool semAnoResto =
            r.nulo(E_ANO_RESTO) || TextoOrdenado::semBrancosFinais(r.texto(E_ANO_RESTO)).isEmpty();
        e.classificacoes.insert({textoDe(r, E_CATEC), textoDe(r, E_DESDOBRO), textoDe(r, E_SUBDESDOBRO),
                                 TextoOrdenado::valor(semAnoResto ? QString::number(ano) : r.texto(E_ANO_RESTO))});
    }

    const QDate inicio_, fim_;
    const bool execucao_;
    std::unordered_map<std::string, PorChave> porChave_;
    std::unordered_set<std::string> classificacoes_;
    std::string chave_;
};

const QStringList &colunasEmpenhos()
{
    static const QStringList colunas{
        QStringLiteral("PKEMP"), QStringLiteral("FICHA"),    QStringLiteral("FONRO"),       QStringLiteral("VADEM"),
        QStringLiteral("DATAE"), QStringLiteral("REFORCO"),  QStringLiteral("CATEC"),       QStringLiteral("DESDOBRO"),
        QStringLiteral("SUBDESDOBRO"), QStringLiteral("ANO_RESTO")};
    return colunas;
}

// The year's liquidations, net of their annulments as VIEWLIQ gives them,
// and payments, by their commitment's budget line and complement. A
// statement joining each row to its commitment costs the server more than
// reading the rows: the commitments come in blocks of consecutive keys, each
// block in its rows' own order (an order of the key would cost the server a
// walk of the index), and each block's liquidations and payments by the
// block's key range, so that memory holds one block. A block spans as many
// key values as it may hold commitments, from the first key after the last
// block (a year's keys follow one another, so blocks come nearly full). A
// liquidation or payment share at zero is left out; a payment order whose
// shares sum to zero adds nothing, as if it were left out.
void somaExecucao(const ContextoPAD &ctx, ServicosPAD &exp, AgrupaEmpenhos &ag)
{
    const QDate inicio = inicioExercicio(ctx);
    const QString leitura = QStringLiteral("SELECT x.") + colunasEmpenhos().join(QStringLiteral(", x.")) +
                            QStringLiteral(" FROM DESPES x WHERE x.PKEMP BETWEEN ? AND ?");
    const QString liquido = QStringLiteral("CAST(z.VALOR - COALESCE(z.VALOR_ANULADO, 0) AS NUMERIC(15,2))");
    const QString liquidacoes = QStringLiteral("SELECT z.PKEMP, %1 FROM DESSUB z WHERE z.PKEMP BETWEEN ? AND ? "
                                               "AND z.DATAE + 0 BETWEEN ? AND ? AND %1 <> 0.00")
                                    .arg(liquido);
    const QString pagamentos = QStringLiteral("SELECT z.PKEMP, z.VALOR FROM RATEIO_PAGAMENTO z "
                                              "WHERE z.PKEMP BETWEEN ? AND ? AND z.DTLAN + 0 BETWEEN ? AND ? "
                                              "AND z.VALOR <> 0.00");
    std::vector<std::pair<qint64, std::size_t>> &bloco = ag.bloco;
    const auto soma = [&](std::vector<std::optional<Decimal>> &somas) {
        return [&](const db::LinhaTipada &r) {
            const qint64 pkemp = r.inteiro(0);
            const auto b = std::lower_bound(bloco.begin(), bloco.end(), pkemp,
                                            [](const auto &x, qint64 k) { return x.first < k; });
            if (b == bloco.end() || b->first != pkemp)
                return; // a reinforcement's, or of no commitment
            auto &total = somas[b->second];
            total = total ? *total + r.decimal(1) : r.decimal(1);
        };
    };
    const auto primeira = [&](qint64 de) -> std::optional<qint64> {
        const auto r =
            exp.db().primeiro(db::Sql(QStringLiteral("SELECT MIN(x.PKEMP) FROM DESPES x WHERE x.PKEMP >= ?"), {de}));
        if (!r || r->nulo(0))
            return std::nullopt;
        return r->inteiro(0);
    };
    constexpr qint64 kUltima = std::numeric_limits<qint32>::max();
    for (auto de = primeira(std::numeric_limits<qint32>::min()); de;) {
        const qint64 ate = std::min(*de + blocoEmpenhos - 1, kUltima);
        bloco.clear();
        exp.db().percorre(db::Sql(leitura, {*de, ate}), [&ag](const db::LinhaTipada &r) { ag.empenho(r); });
        std::sort(bloco.begin(), bloco.end());
        if (!bloco.empty()) {
            const db::Valores faixa{bloco.front().first, bloco.back().first, inicio, ctx.DtFim};
            exp.db().percorre(db::Sql(liquidacoes, faixa), soma(ag.liquidado));
            exp.db().percorre(db::Sql(pagamentos, faixa), soma(ag.pago));
        }
        if (ate == kUltima)
            break;
        de = primeira(ate + 1);
    }
    for (std::size_t i = 0; i < ag.chaves.size(); ++i) {
        if (ag.liquidado[i])
            ag.e.liquidado[ag.chaves[i]] += *ag.liquidado[i];
        if (ag.pago[i])
            ag.e.pago[ag.chaves[i]] += *ag.pago[i];
    }
}

EmpenhosAgrupados empenhosAgrupados(const ContextoPAD &ctx, ServicosPAD &exp, bool execucao)
{
    AgrupaEmpenhos ag(ctx, execucao);
    if (execucao)
        somaExecucao(ctx, exp, ag);
    else
        exp.db().percorreTabela({QStringLiteral("DESPES"), colunasEmpenhos(), {}, {}, {}},
                                [&ag](const db::LinhaTipada &r) { ag.empenho(r); });
    return std::move(ag.e);
}

std::vector<ConsultaMovimento> consultasMovimento(const ContextoPAD &ctx)
{
    // The movements are summed over the entities of the scope only: another
    // entity's budget line with the same classification is not this scope's.
    const db::Sql filtro = ctx.FILTRO_EMPRESA.sobre(QStringLiteral("y"));
    // The marks of "BETWEEN ? AND ?": the year so far.
    const db::Valores periodo{inicioExercicio(ctx), ctx.DtFim};
    std::vector<ConsultaMovimento> v;

    // The six kinds of allotment change in one pass: a sum with no row of
    // its kind stays null, as if the kind had no row for the key.
    const QString credito = QStringLiteral("x.IE IN (1, 2, 3, 4)");
    ConsultaMovimento alt;
    alt.consulta =
        QStringLiteral("SELECT ") + chaveSql(ctx, QStringLiteral("COALESCE(y.FONRO, '0')")) +
        QStringLiteral(", SUM(CASE WHEN ") + credito +
        QStringLiteral(" AND (y.CREDITO IS NULL OR y.CREDITO NOT IN ('ES', 'EX')) AND ") + kNaoExtra +
        QStringLiteral(" AND x.VALOR > 0.00 THEN x.VALOR END), SUM(CASE WHEN ") + credito +
        QStringLiteral(" AND y.CREDITO = 'ES' AND ") + kNaoExtra +
        QStringLiteral(" AND x.VALOR > 0.00 THEN x.VALOR END), SUM(CASE WHEN ") + credito +
        QStringLiteral(" AND (y.EXTRA = 'S' OR y.CREDITO = 'EX') AND x.VALOR > 0.00 THEN x.VALOR END), "
                       "SUM(CASE WHEN ") +
        credito +
        db::Sql(QStringLiteral(" AND x.VALOR < 0.00 THEN x.VALOR END), "
                               "SUM(CASE WHEN x.IE = 9 AND x.VALOR > 0.00 THEN x.VALOR END), "
                               "SUM(CASE WHEN x.IE = 9 AND x.VALOR < 0.00 THEN x.VALOR END) "
                               "FROM DESALD x INNER JOIN DESDIS y ON y.FICHA = x.FICHA WHERE x.DTLAN BETWEEN ? AND ?"),
                periodo) +
        filtro + kAgrupaChave;
    alt.somas = {SUPLPOSITIVO, SUPLESPECIAL, SUPLEXTRA, SUPLNEGATIVO, REMANEJAPOSITIVO, REMANEJANEGATIVO};
    v.push_back(alt);

    return v;
}

enum ColChave { K_ORGAO, K_UNIDADE, K_FUNCAO, K_SUBFUNCAO, K_PROGRAMA, K_PROJATIV, K_CATEC, K_FONTE, K_COMPLEMENTO,
                kColunasChave };

// One column of the key a budget line and its movements meet on, as the
// database's equality and grouping see it: trailing blanks ignored, leading
// ones kept, null apart from every text (an empty one too).
QString parteChave(bool nulo, const QString &texto)
{
    return nulo ? QString(QChar(0x1e)) : TextoOrdenado::semBrancosFinais(texto) + QChar(0x1f);
}

// The key a budget line and its movements meet on. The complement is
// compared as it is written: a line without one ("0") and a commitment
// carrying "0000" are the same complement.
QString chave(const db::Registro &r)
{
    QString k;
    for (int i = 0; i < K_COMPLEMENTO; ++i)
        k += parteChave(r.nulo(i), r.texto(i));
    return k + Codigo(r.texto(K_COMPLEMENTO), 4);
}

QString movimento(const std::optional<Decimal> &v) { return v ? Valor(*v) : Zeros(13); }

// --- DECRETO -----------------------------------------------------------------

const QString kSolucaoDecreto =
    QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 06 - MANUTENÇÃO DE DOTAÇÃO > 01 - SUPLEMENTAÇÃO, ");

enum ColDecreto { D_LEI, D_DTLEI, D_DECRETO, D_DTLAN, D_IE, D_FICHA, D_CREDITO, D_DEBITO, D_RECURSO, D_TIPO };

AlteracaoDecreto alteracao(const db::Registro &r)
{
    AlteracaoDecreto a;
    a.LEI = r.texto(D_LEI);
    a.DTLEI = r.data(D_DTLEI);
    a.DECRETO = r.texto(D_DECRETO);
    a.DTLAN = r.data(D_DTLAN);
    a.IE = r.texto(D_IE);
    a.FICHA = r.texto(D_FICHA);
    a.CREDITO = r.decimal(D_CREDITO);
    a.DEBITO = r.decimal(D_DEBITO);
    a.RECURSO = r.texto(D_RECURSO);
    a.TIPO = r.texto(D_TIPO);
    return a;
}

bool recursoZero(const AlteracaoDecreto &a) { return a.RECURSO.trimmed() == QLatin1String("0"); }

// The court's layouts write an empty date as zeros; the platform's zero date
// (30 December 1899) would be read as a real one. The finding still names it.
QString dataDecreto(const QDate &d) { return d.isValid() ? Codigo(Data(d), 8) : Zeros(8); }

} // namespace

// --- BAL_DESP ----------------------------------------------------------------

QString LinhaBAL_DESP(const LinhaBalDesp &l)
{
    LinhaTextoPAD s(LayoutBAL_DESP());
    s.codigo(l.ORGAO).codigo(l.UNIDADE).codigo(l.FUNCAO).codigo(l.SUBFUNCAO).codigo(l.PROGRAMA).zeros();
    s.codigo(l.PROJATIV).codigo(l.CATEC).codigo(l.FONTE).valor(l.DOTAC).zeros();
    for (const auto &m : l.movimentos)
        s.pronto(movimento(m));
    s.zeros().zeros().zeros().codigo(l.COMPLEMENTO_RECURSO_VINCULADO);
    return s.linha();
}

qint64 empenhosPorBloco() { return blocoEmpenhos; }

void setEmpenhosPorBloco(qint64 n) { blocoEmpenhos = std::max<qint64>(1, n); }

const EmpenhosAgrupados &EmpenhosDaExecucao(const ContextoPAD &ctx, ServicosPAD &exp, bool comExecucao)
{
    const QString periodo = QStringLiteral("|%1|%2").arg(QString::number(ctx.ano), ctx.DtFim.toString(Qt::ISODate));
    const QString comSomas = QStringLiteral("empenhos-execucao") + periodo;
    if (comExecucao)
        return exp.daExecucao<EmpenhosAgrupados>(comSomas, [&] { return empenhosAgrupados(ctx, exp, true); });
    if (const EmpenhosAgrupados *feito = exp.jaDaExecucao<EmpenhosAgrupados>(comSomas))
        return *feito;
    return exp.daExecucao<EmpenhosAgrupados>(QStringLiteral("empenhos") + periodo,
                                             [&] { return empenhosAgrupados(ctx, exp, false); });
}

namespace {

// The scope's budget lines: the key without its complement, their own
// complement, whether they take the year's execution, and the key's
// columns and allotment their records are made of.
struct Ficha {
    QString chave;
    std::optional<QString> FONRO;
    bool ordinaria = false;
    std::array<TextoOrdenado, K_COMPLEMENTO> colunas;
    Decimal DOTAC;
};

QHash<qint64, Ficha> fichasDoEscopo(const ContextoPAD &ctx, ServicosPAD &exp)
{
    QHash<qint64, Ficha> fichas;
    exp.db().percorre(consultaFichas(ctx), [&](const db::LinhaTipada &r) {
        Ficha f;
        for (int i = 0; i < K_COMPLEMENTO; ++i) {
            f.chave += parteChave(r.nulo(1 + i), r.texto(1 + i));
            f.colunas[static_cast<std::size_t>(i)] = textoDe(r, 1 + i);
        }
        if (!r.nulo(1 + K_COMPLEMENTO))
            f.FONRO = r.texto(1 + K_COMPLEMENTO);
        f.ordinaria = r.inteiro(1 + kColunasChave) == 1;
        f.DOTAC = r.decimal(2 + kColunasChave);
        fichas.insert(r.inteiro(0), std::move(f));
    });
    return fichas;
}

} // namespace

void BAL_DESP(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("BAL_DESP.txt"), QStringLiteral("1.6. BALANCETE DA DESPESA "));

    QHash<QString, MovimentosDotacao> movimentos;
    const QHash<qint64, Ficha> fichas = fichasDoEscopo(ctx, exp);
    // Summed by budget line and the commitment's own complement, then
    // gathered under the key with the complement the commitment carries, or
    // else its budget line's.
    const EmpenhosAgrupados &empenhos = EmpenhosDaExecucao(ctx, exp, true);
    auto somaPorFicha = [&](MovimentoDotacao tipo, const SomasPorFicha &porFicha) {
        for (const auto &[k, valor] : porFicha) {
            const auto f = fichas.constFind(k.first);
            if (f == fichas.cend() || !f->ordinaria)
                continue;
            const QString complemento = k.second ? *k.second : f->FONRO ? *f->FONRO : QStringLiteral("0");
            auto &total = movimentos[f->chave + Codigo(complemento, 4)][static_cast<std::size_t>(tipo)];
            total = total ? *total + valor : valor;
        }
    };
    somaPorFicha(EMPENHADO, empenhos.empenhado);
    somaPorFicha(LIQUIDADO, empenhos.liquidado);
    somaPorFicha(PAGO, empenhos.pago);
    for (const ConsultaMovimento &m : consultasMovimento(ctx)) {
        exp.db().paraCada(m.consulta, [&](const db::Registro &r) {
            MovimentosDotacao &mov = movimentos[chave(r)];
            for (std::size_t i = 0; i < m.somas.size(); ++i) {
                const int col = kColunasChave + static_cast<int>(i);
                if (r.nulo(col))
                    continue;
                auto &soma = mov[static_cast<std::size_t>(m.somas[i])];
                soma = soma ? *soma + r.decimal(col) : r.decimal(col);
            }
        });
    }

    // The records, grouped and ordered by their key as a grouped selection
    // would: every ordinary budget line with its own complement ("0" without
    // one) and its allotment, and once more, with no allotment, for every
    // other complement its commitments carry (both taken as "0000" when
    // null), so that their movements have a record to go to.
    using Chave = std::array<TextoOrdenado, kColunasChave>;
    std::map<Chave, Decimal> registros;
    auto registro = [&](const Ficha &f, const TextoOrdenado &complemento) -> Decimal & {
        Chave k;
        std::copy(f.colunas.begin(), f.colunas.end(), k.begin());
        k[K_COMPLEMENTO] = complemento;
        return registros[k];
    };
    const TextoOrdenado zero = TextoOrdenado::valor(QStringLiteral("0"));
    const TextoOrdenado zeros = TextoOrdenado::valor(QStringLiteral("0000"));
    for (const Ficha &f : fichas)
        if (f.ordinaria)
            registro(f, f.FONRO ? TextoOrdenado::valor(*f.FONRO) : zero) += f.DOTAC;
    for (const auto &[ficha, complemento] : empenhos.complementos) {
        const auto f = fichas.constFind(ficha);
        if (f == fichas.cend() || !f->ordinaria)
            continue;
        const TextoOrdenado daFicha = f->FONRO ? TextoOrdenado::valor(*f->FONRO) : zeros;
        if ((complemento.nulo ? zeros : complemento) == daFicha)
            continue;
        registro(*f, !complemento.nulo ? complemento : f->FONRO ? TextoOrdenado::valor(*f->FONRO) : zero);
    }

    // Budget lines whose complements differ only in how they are written
    // are one record, or their movements would be counted twice.
    std::vector<LinhaBalDesp> linhas;
    QHash<QString, std::size_t> posicao;
    for (const auto &[k, dotacao] : registros) {
        QString c;
        for (int i = 0; i < K_COMPLEMENTO; ++i)
            c += parteChave(k[static_cast<std::size_t>(i)].nulo, k[static_cast<std::size_t>(i)].texto);
        c += Codigo(k[K_COMPLEMENTO].texto, 4);
        const auto p = posicao.constFind(c);
        if (p != posicao.cend()) {
            linhas[*p].DOTAC += dotacao;
            continue;
        }
        LinhaBalDesp l;
        l.ORGAO = k[K_ORGAO].texto;
        l.UNIDADE = k[K_UNIDADE].texto;
        l.FUNCAO = k[K_FUNCAO].texto;
        l.SUBFUNCAO = k[K_SUBFUNCAO].texto;
        l.PROGRAMA = k[K_PROGRAMA].texto;
        l.PROJATIV = k[K_PROJATIV].texto;
        l.CATEC = k[K_CATEC].texto;
        l.FONTE = k[K_FONTE].texto;
        l.COMPLEMENTO_RECURSO_VINCULADO = k[K_COMPLEMENTO].texto;
        l.DOTAC = dotacao;
        l.movimentos = movimentos.value(c);
        posicao.insert(c, linhas.size());
        linhas.push_back(std::move(l));
    }

    a.registros(static_cast<int>(linhas.size()));
    for (const LinhaBalDesp &l : linhas)
        a.registro(LinhaBAL_DESP(l));
    a.fecha();
}

// --- DECRETO -----------------------------------------------------------------

db::Sql ConsultaDECRETO(const ContextoPAD &ctx)
{
    // The origin of the resource by the kind of change; an extraordinary
    // credit (block 3) opened without resource has none ("0").
    const QString recurso = QStringLiteral(
        "CASE WHEN A.IE = 1 AND (A.TIPOANULA IS NULL OR A.TIPOANULA = '1') THEN '5' "
        "WHEN A.IE = 1 AND A.TIPOANULA IN ('2', '3') THEN '6' "
        "WHEN A.IE = 2 THEN '2' WHEN A.IE = 3 THEN '1' WHEN A.IE = 4 THEN '3' ELSE %1 END");
    const QString recursoComum = recurso.arg(QStringLiteral("NULL"));
    const QString recursoExtra = QStringLiteral("CASE WHEN COALESCE(B.ORIGEM, 'SU') <> 'EX' THEN ") +
                                 recurso.arg(QStringLiteral("'0'")) + QStringLiteral(" ELSE '0' END");
    // A line without an allotment value counts as one of zero, and one
    // without a credit kind (null or blank) as an ordinary credit.
    const QString dotacao = QStringLiteral("COALESCE(C.DOTAC, 0)");
    const QString tipoCredito = QStringLiteral("COALESCE(NULLIF(TRIM(C.CREDITO), ''), 'OR')");
    const struct {
        const char *tipo;
        QString linhas;
        QString recurso;
    } blocos[] = {
        {"1", QStringLiteral("(%1 <> 0 OR (%1 = 0 AND %2 = 'OR'))").arg(dotacao, tipoCredito), recursoComum},
        {"2", QStringLiteral("(%1 = 0 AND %2 = 'ES')").arg(dotacao, tipoCredito), recursoComum},
        {"3", QStringLiteral("(%1 = 0 AND %2 = 'EX')").arg(dotacao, tipoCredito), recursoExtra},
    };
    std::vector<db::Sql> partes;
    for (const auto &b : blocos) {
        partes.push_back(
            QStringLiteral(
                      "SELECT B.LEI, B.DTLEI, B.DECRETO, B.DTLAN, A.IE, A.FICHA, "
                      "CASE WHEN A.VALOR >= 0.00 THEN A.VALOR ELSE 0.00 END AS CREDITO, "
                      "CASE WHEN A.VALOR < 0.00 THEN -A.VALOR ELSE 0.00 END AS DEBITO, ") +
                      b.recurso + QStringLiteral(" AS RECURSO, ") + QString::fromLatin1(b.tipo) +
                      QStringLiteral(" AS TIPO, A.CODIGO FROM DESALD A "
                                     "INNER JOIN CADDECRETO B ON B.DECRETO = A.DECRETO "
                                     "INNER JOIN DESDIS C ON C.FICHA = A.FICHA ") +
            db::Sql(QStringLiteral("WHERE A.IE <= 4 AND B.DTLAN <= ? AND "), {ctx.DtFim}) + b.linhas +
            ctx.FILTRO_EMPRESA.sobre(QStringLiteral("C")));
    }
    // By decree number; within a decree in the order the changes were keyed.
    return db::Sql::junta(partes, QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 3, 11");
}

QString LinhaDECRETO(const AlteracaoDecreto &a)
{
    const bool semRecurso = recursoZero(a);
    return LayoutDECRETO().linha({semRecurso ? QStringLiteral("0000") : a.LEI,
                                  semRecurso ? Zeros(8) : dataDecreto(a.DTLEI), a.DECRETO, dataDecreto(a.DTLAN),
                                  Valor(a.CREDITO), Valor(a.DEBITO), a.TIPO, a.RECURSO});
}

std::vector<AchadoDecreto> AchadosDECRETO(const AlteracaoDecreto &a)
{
    const QString decreto = QStringLiteral("DECRETO: ") + a.DECRETO;
    const QString decretoFicha = decreto + QStringLiteral(", FICHA: ") + a.FICHA;
    const bool semRecurso = recursoZero(a);
    std::vector<AchadoDecreto> v;
    if (a.RECURSO.trimmed().isEmpty())
        v.push_back({QStringLiteral("DEC_04"), decretoFicha,
                     QStringLiteral("Campo Origem do Recurso não é válido [1, 2, 3, 4, 5 ou 6]."),
                     kSolucaoDecreto + QStringLiteral("ALTERE O DECRETO E DEPOIS ALTERE A FICHA E INFORME UMA ORIGEM "
                                                      "DE RECURSO VÁLIDA.")});
    if (a.LEI.trimmed().isEmpty() && !semRecurso)
        v.push_back({QStringLiteral("DEC_05"), decreto, QStringLiteral("Campo Número da Lei não pode estar em branco."),
                     kSolucaoDecreto + QStringLiteral("ALTERE O DECRETO E INFORME O NÚMERO DA LEI.")});
    if (!a.DTLEI.isValid() && !semRecurso)
        v.push_back({QStringLiteral("DEC_06"), decreto, QStringLiteral("Campo Data da Lei não é válido."),
                     kSolucaoDecreto + QStringLiteral("ALTERE O DECRETO E INFORME UMA DATA DE LEI VÁLIDA.")});
    if (a.DECRETO.trimmed().isEmpty())
        v.push_back({QStringLiteral("DEC_07"), decreto,
                     QStringLiteral("Campo Número do Decreto não pode estar em branco."),
                     kSolucaoDecreto + QStringLiteral("ALTERE O DECRETO E INFORME O NÚMERO DO DECRETO.")});
    if (!a.DTLAN.isValid())
        v.push_back({QStringLiteral("DEC_08"), decreto, QStringLiteral("Campo Data do Decreto não é válido."),
                     kSolucaoDecreto + QStringLiteral("ALTERE O DECRETO E INFORME UMA DATA DE LEI VÁLIDA.")});
    const QString ie = a.IE.trimmed();
    if ((ie == QLatin1String("2") || ie == QLatin1String("3") || ie == QLatin1String("4")) &&
        a.DEBITO > Decimal())
        v.push_back({QStringLiteral("DEC_10"), decretoFicha,
                     QStringLiteral("Campo Valor de Crédito Adicional: não pode ser negativo."),
                     kSolucaoDecreto + QStringLiteral("ALTERE O DECRETO E DEPOIS ALTERE A FICHA E INFORME O VALOR PARA "
                                                      "CRÉDITO ADICIONAL COM VALOR POSITIVO.")});
    return v;
}

void DECRETO(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("DECRETO.txt"), QStringLiteral("1.7. DECRETO "));
    const db::Sql consulta = ConsultaDECRETO(ctx);
    const std::vector<db::Registro> linhas = exp.db().consulta(consulta);
    a.registros(static_cast<int>(linhas.size()));
    for (const db::Registro &r : linhas) {
        const AlteracaoDecreto alt = alteracao(r);
        // Every finding marks the file; the list keeps the first per decree
        // (and budget line), and the record is written all the same.
        for (const AchadoDecreto &f : AchadosDECRETO(alt))
            a.GravaErro(f.codigo, QStringLiteral("DECRETO"), f.ID, f.ERRO, f.SOLUCAO);
        a.registro(LinhaDECRETO(alt));
    }
    a.fecha();
}

} // namespace qorva::pad
