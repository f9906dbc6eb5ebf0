#include "GeradoresDiario.h"

#include "CamposPAD.h"
#include "GeraPAD.h"
#include "TextoOrdenado.h"
#include "funcoes.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace qorva::pad {

namespace {

// The events of the three document kinds; they are the program's own
// constants, written into the query's text.
const char *const kEventosEmpenho = "'2.R.001', '2.R.002', '2.R.005', '2.R.007', '2.R.009', '2.R.055.1', '2.R.055.2'";
const char *const kEventosPagamento = "'3.R.040', '3.R.041', '3.R.044', '3.R.046', '3.R.047', '3.R.048', '3.R.049', "
                                      "'3.R.510', '3.R.0511', '3.R.052', '3.R.055', '4.R.27'";
const char *const kEventosLiquidacao = "'3.R.004', '3.R.009', '3.R.013', '3.R.014', '3.R.016', '3.R.018', "
                                       "'3.R.020', '3.R.020.1', '3.R.021', '3.R.022', '3.R.023', '3.R.025', "
                                       "'3.R.030', '3.R.054'";

// Columns of the journal statement, in the order it selects them.
enum ColDiario {
    D_SEQ_SAGRES, D_UG, D_BALCO, D_DATAE, D_IE, D_EVENTO, D_ANO_DOC, D_NDOC, D_ISF, D_FONCODIGO, D_FONRO, D_DEBIT,
    D_CREDI, D_DISCRI,
};

enum ColCadastro {
    C_SEQUENCIA, C_OBS, C_OBS30, C_NOME_RESPENTE, C_CARGO_RESPENTE, C_NOME_RESPENTE_EPOCA, C_CARGO_RESPENTE_EPOCA,
    C_NOME_EMPRESA_PREST, C_TELEF_EMPRESA_PREST, C_NOME_RESPEMP_PREST, C_NOME_RESPGERADADOS, C_CARGO_RESPGERADADOS,
    C_NOME_CONTABILISTA, C_CRCINSC_CONTABILISTA, C_NOME_CONTRINT, C_CARGO_CONTRINT,
};

// A quoted event list ("'2.R.001', '2.R.002'") as a set.
QSet<QString> eventos(const char *lista)
{
    QSet<QString> s;
    for (QString e : QString::fromLatin1(lista).split(QLatin1Char(','))) {
        e = e.trimmed();
        s.insert(e.mid(1, e.size() - 2));
    }
    return s;
}

// What a journal line takes from the entity and the account.
struct EntidadeDiario {
    TextoOrdenado TIPO_TCE4;
};
struct ContaDiario {
    TextoOrdenado TIPO, GRUPO, ISF;
};

// The journal's lines of one sequence number: its entries summed per
// account, entity, document and the other columns of the line, on each side.
struct GrupoDiario {
    LancamentoTCE4111 l;
    TextoOrdenado NDOC;
    std::vector<bool> nulos;
    Decimal debito, credito;
    bool temDebito = false, temCredito = false;
};

} // namespace

db::Sql ConsultaTCE_4111(const ContextoPAD &ctx)
{
    // Every entry of the scope's sequence numbers, in the order of those
    // numbers (an index gives it, so nothing is sorted): the program sums
    // each number's entries on both sides at once and takes the number's
    // description from them. Entries outside the period and kinds still
    // give the description, as the description of a number is its own. The
    // amounts come as whole cents, exact and cheaper to read than decimals.
    return QStringLiteral("select a.SEQ_SAGRES, a.UG, a.BALCO, a.DATAE, a.IE, a.EVENTO, a.ANO_DOC, a.NDOC, a.ISF, "
                           "a.FONCODIGO, a.FONRO, cast(a.DEBIT * 100 as bigint), cast(a.CREDI * 100 as bigint), a.DISCRI "
                           "from CONDIA_TCE a "
                           "where a.SEQ_SAGRES is not null") +
            ctx.FILTRO_EMPRESA.condicao(QStringLiteral("a.UG")) + QStringLiteral(" order by a.SEQ_SAGRES");
}

db::Sql ConsultaCADASTRO(const ContextoPAD &ctx)
{
    return QStringLiteral("select a.SEQUENCIA, a.OBS, a.OBS30, "
                           "b.NOME as NOME_RESPENTE, b.CARGO as CARGO_RESPENTE, "
                           "c.NOME as NOME_RESPENTE_EPOCA, c.CARGO as CARGO_RESPENTE_EPOCA, "
                           "d.NOME as NOME_EMPRESA_PREST, d.TELEF as TELEF_EMPRESA_PREST, "
                           "e.NOME as NOME_RESPEMP_PREST, "
                           "f.NOME as NOME_RESPGERADADOS, f.CARGO as CARGO_RESPGERADADOS, "
                           "g.NOME as NOME_CONTABILISTA, g.CRCINSC as CRCINSC_CONTABILISTA, "
                           "h.NOME as NOME_CONTRINT, h.CARGO as CARGO_CONTRINT "
                           "from QORVA_CADASTRO a "
                           "left join DESFOR b on b.CODIF = a.CODIF_RESPENTE "
                           "left join DESFOR c on c.CODIF = a.CODIF_RESPENTE_EPOCA "
                           "left join DESFOR d on d.CODIF = a.CODIF_EMPRESA_PREST "
                           "left join DESFOR e on e.CODIF = a.CODIF_RESPEMP_PREST "
                           "left join DESFOR f on f.CODIF = a.CODIF_RESPGERADADOS "
                           "left join DESFOR g on g.CODIF = a.CODIF_CONTABILISTA "
                           "left join DESFOR h on h.CODIF = a.CODIF_CONTRINT "
                           "where a.SEQUENCIA is not null") +
            ctx.FILTRO_EMPRESA.sobre(QStringLiteral("a")) + QStringLiteral(" order by a.SEQUENCIA");
}

QString DocumentoTCE4111(const QString &municipio, const QString &tipoDoc, qint64 ug, const QString &ndoc)
{
    if (NumeraPorEntidade(municipio) && tipoDoc.trimmed() == QLatin1String("1"))
        return Codigo(ndoc.left(7), 7) + Codigo(QString::number(ug) + Codigo(ndoc.mid(8, 5), 5), 6);
    return Codigo(ndoc, 13);
}

QString LinhaTCE4111(const ContextoPAD &ctx, const LancamentoTCE4111 &r, const QString &descricao)
{
    QString l;
    l.reserve(kTamanhoTCE4111);
    l += Codigo(r.BALCO, 20);
    l += Codigo(r.UNIORCAM, 4);
    l += Zeros(4);
    l += Codigo(r.SEQ_SAGRES, 12);
    l += Zeros(12);
    l += DocumentoTCE4111(ctx.parametros.Municipio, r.TIPO_DOC, r.UG, r.NDOC);
    l += Data(r.DATAE);
    l += Valor(r.VALOR, 17);
    l += Texto(r.D_C, 1);
    l += Zeros(12);
    l += Texto(descricao, 150);
    l += Texto(r.TIPO_DOC, 1);
    l += Texto(r.GRUPO, 1);
    l += Texto(r.ISF, 1);
    l += Codigo(r.RECURSO_VINCULADO, 4);
    l += Codigo(r.COMPLEMENTO_RECURSO_VINCULADO, 4);
    return l;
}

QString LinhaCADASTRO(const ContextoPAD &ctx, const db::Row &r, const QDate &hoje)
{
    QString l;
    l.reserve(kTamanhoCADASTRO);
    l += Codigo(r.integer(C_SEQUENCIA), 10);
    l += Data(ctx.DtIni);
    l += Data(ctx.DtFim);
    l += Data(hoje);
    l += Texto(ctx.CNPJ, 14);
    l += Texto(ctx.NOMEENTIDADE, 30);
    l += Texto(r.text(C_NOME_RESPENTE), 30);
    l += Texto(r.text(C_CARGO_RESPENTE), 30);
    l += Texto(r.text(C_NOME_RESPENTE_EPOCA), 30);
    l += Texto(r.text(C_CARGO_RESPENTE_EPOCA), 30);
    l += Texto(r.text(C_NOME_EMPRESA_PREST), 30);
    l += Texto(r.text(C_TELEF_EMPRESA_PREST), 15);
    l += Texto(r.text(C_NOME_RESPEMP_PREST), 30);
    l += Texto(r.text(C_NOME_RESPGERADADOS), 30);
    l += Texto(r.text(C_CARGO_RESPGERADADOS), 30);
    l += Texto(r.text(C_NOME_CONTABILISTA), 30);
    l += Texto(r.text(C_CRCINSC_CONTABILISTA), 15);
    l += Texto(r.text(C_NOME_CONTRINT), 30);
    l += Texto(r.text(C_CARGO_CONTRINT), 30);
    l += Texto(r.text(C_OBS30), 30);
    return l;
}

QString LinhaLEIAME(const QString &obs)
{
    if (!obs.trimmed().isEmpty())
        return Texto(obs, 1024);
    return Texto(QStringLiteral("Sem Informações"), 100);
}

void TCE_4111(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("TCE_4111.txt"),
                                   QStringLiteral("3.1. LIVRO DIÁRIO GERAL(ARQUIVOS COMPLEMENTARES) "),
                                   FormatoCabecalho::Remessa);
    // The entities and the chart are small; the journal joins them here, so
    // that its statement reads the table alone in its index's order.
    std::map<qint64, EntidadeDiario> entidades;
    exp.db().forEach(QStringLiteral("select EMPRESA, TIPO_TCE4 from TABEMPRESA"), [&](const db::Row &r) {
        entidades[r.integer(0)] = {TextoOrdenado::de(r, 1)};
    });
    std::map<TextoOrdenado, ContaDiario> contas;
    exp.db().forEach(QStringLiteral("select BALCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN from CONPLA_TCE"),
                     [&](const db::Row &r) {
                         contas[TextoOrdenado::de(r, 0)] = {TextoOrdenado::de(r, 1), TextoOrdenado::de(r, 2),
                                                            TextoOrdenado::de(r, 3)};
                     });
    static const QSet<QString> empenho = eventos(kEventosEmpenho), pagamento = eventos(kEventosPagamento),
                               liquidacao = eventos(kEventosLiquidacao);

    std::vector<GrupoDiario> grupos;
    std::optional<qint64> seqAtual;
    TextoOrdenado descricao;           // the number's description: its first text in the database's order
    QString textoLimpo, textoAnterior; // the description cleaned once per text in a row
    bool limpo = false;

    // Debits before credits; on each side by account, entity and document,
    // then by the line's other columns.
    auto escreveSeq = [&]() {
        if (grupos.empty())
            return;
        if (!limpo || descricao.texto != textoAnterior) {
            textoAnterior = descricao.texto;
            textoLimpo = TIRACARACTERTCE(TrocaQuebraLinha(descricao.texto, QStringLiteral(" ")));
            limpo = true;
        }
        auto antes = [](const GrupoDiario *x, const GrupoDiario *y, bool debito) {
            const LancamentoTCE4111 &p = x->l, &q = y->l;
            if (auto c = TextoOrdenado::compara(p.BALCO, q.BALCO); c != 0)
                return c < 0;
            if (p.UG != q.UG)
                return p.UG < q.UG;
            if (auto c = x->NDOC <=> y->NDOC; c != 0)
                return c < 0;
            if (p.DATAE != q.DATAE)
                return p.DATAE < q.DATAE;
            for (auto [u, v] : {std::pair{&p.UNIORCAM, &q.UNIORCAM}, {&p.TIPO_DOC, &q.TIPO_DOC},
                                {&p.GRUPO, &q.GRUPO}, {&p.ISF, &q.ISF}, {&p.RECURSO_VINCULADO, &q.RECURSO_VINCULADO},
                                {&p.COMPLEMENTO_RECURSO_VINCULADO, &q.COMPLEMENTO_RECURSO_VINCULADO}})
                if (auto c = TextoOrdenado::compara(*u, *v); c != 0)
                    return c < 0;
            return debito ? x->debito < y->debito : x->credito < y->credito;
        };
        std::vector<const GrupoDiario *> lado;
        for (const bool debito : {true, false}) {
            lado.clear();
            for (const GrupoDiario &g : grupos)
                if (debito ? g.temDebito && g.debito > Decimal() : g.temCredito && g.credito > Decimal())
                    lado.push_back(&g);
            std::sort(lado.begin(), lado.end(),
                      [&](const GrupoDiario *x, const GrupoDiario *y) { return antes(x, y, debito); });
            for (const GrupoDiario *g : lado) {
                LancamentoTCE4111 l = g->l;
                l.D_C = debito ? QStringLiteral("D") : QStringLiteral("C");
                l.VALOR = debito ? g->debito : g->credito;
                a.registro(LinhaTCE4111(ctx, l, textoLimpo));
            }
        }
        grupos.clear();
    };

    exp.db().forEach(ConsultaTCE_4111(ctx), [&](const db::Row &r) {
        const qint64 seq = r.integer(D_SEQ_SAGRES);
        if (seqAtual != seq) {
            escreveSeq();
            seqAtual = seq;
            descricao = TextoOrdenado::de(r, D_DISCRI);
        } else if (const TextoOrdenado d = TextoOrdenado::de(r, D_DISCRI); d < descricao) {
            descricao = d;
        }
        // The period's entries of kinds 2 to 34, of a known entity and account.
        if (r.isNull(D_IE))
            return;
        const qint64 ie = r.integer(D_IE);
        if (ie < 2 || ie > 34 || r.date(D_DATAE) > ctx.DtFim)
            return;
        const auto entidade = entidades.find(r.integer(D_UG));
        if (entidade == entidades.end())
            return;
        const auto conta = contas.find(TextoOrdenado::de(r, D_BALCO));
        if (conta == contas.end())
            return;

        GrupoDiario novo;
        LancamentoTCE4111 &l = novo.l;
        l.UG = r.integer(D_UG);
        l.BALCO = r.text(D_BALCO);
        l.SEQ_SAGRES = seq;
        l.DATAE = r.date(D_DATAE);
        const TextoOrdenado &tipoConta = conta->second.TIPO;
        const TextoOrdenado uniorcam = !tipoConta.nulo && TextoOrdenado::compara(tipoConta.texto, u"A") == 0
                                           ? entidade->second.TIPO_TCE4
                                           : TextoOrdenado::valor(QStringLiteral("0000"));
        l.UNIORCAM = uniorcam.texto;
        const QString evento = r.text(D_EVENTO);
        const bool deEmpenho = !r.isNull(D_EVENTO) && empenho.contains(evento);
        if (deEmpenho) {
            novo.NDOC = r.isNull(D_ANO_DOC) || r.isNull(D_NDOC)
                            ? TextoOrdenado()
                            : TextoOrdenado::valor(QStringLiteral("000") + r.text(D_ANO_DOC) +
                                                   r.text(D_NDOC).left(6).rightJustified(6, QLatin1Char('0')));
        } else {
            novo.NDOC = TextoOrdenado::de(r, D_NDOC);
        }
        l.NDOC = novo.NDOC.texto;
        l.TIPO_DOC = deEmpenho                                        ? QStringLiteral("1")
                     : !r.isNull(D_EVENTO) && pagamento.contains(evento)  ? QStringLiteral("2")
                     : !r.isNull(D_EVENTO) && liquidacao.contains(evento) ? QStringLiteral("3")
                                                                          : QStringLiteral("0");
        l.GRUPO = conta->second.GRUPO.texto;
        const TextoOrdenado isf = r.isNull(D_ISF) ? conta->second.ISF : TextoOrdenado::de(r, D_ISF);
        l.ISF = isf.texto;
        l.RECURSO_VINCULADO = r.isNull(D_FONCODIGO) ? QStringLiteral("0000") : r.text(D_FONCODIGO);
        l.COMPLEMENTO_RECURSO_VINCULADO = r.text(D_FONRO);
        // Keys that print alike but differ as the database groups them
        // (NULL against empty text) stay apart.
        const bool nulos[] = {uniorcam.nulo, conta->second.GRUPO.nulo, isf.nulo, r.isNull(D_FONRO)};

        GrupoDiario *g = nullptr;
        for (GrupoDiario &x : grupos) {
            const LancamentoTCE4111 &p = x.l;
            if (p.UG == l.UG && p.DATAE == l.DATAE && x.NDOC == novo.NDOC && x.nulos == std::vector<bool>(std::begin(nulos), std::end(nulos)) &&
                TextoOrdenado::compara(p.BALCO, l.BALCO) == 0 && TextoOrdenado::compara(p.UNIORCAM, l.UNIORCAM) == 0 &&
                p.TIPO_DOC == l.TIPO_DOC && TextoOrdenado::compara(p.GRUPO, l.GRUPO) == 0 &&
                TextoOrdenado::compara(p.ISF, l.ISF) == 0 &&
                TextoOrdenado::compara(p.RECURSO_VINCULADO, l.RECURSO_VINCULADO) == 0 &&
                TextoOrdenado::compara(p.COMPLEMENTO_RECURSO_VINCULADO, l.COMPLEMENTO_RECURSO_VINCULADO) == 0) {
                g = &x;
                break;
            }
        }
        if (!g) {
            novo.nulos.assign(std::begin(nulos), std::end(nulos));
            grupos.push_back(std::move(novo));
            g = &grupos.back();
        }
        if (!r.isNull(D_DEBIT)) {
            g->debito += Decimal::fromCents(r.integer(D_DEBIT));
            g->temDebito = true;
        }
        if (!r.isNull(D_CREDI)) {
            g->credito += Decimal::fromCents(r.integer(D_CREDI));
            g->temCredito = true;
        }
    });
    escreveSeq();
    a.fecha();
}

QString CADASTRO(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("CADASTRO.txt"),
                                   QStringLiteral("4.1. CADASTRO(ARQUIVOS SUPLEMENTARES) "), FormatoCabecalho::Remessa);
    const QDate hoje = QDate::currentDate();
    QString obs;
    exp.db().forEach(ConsultaCADASTRO(ctx), [&](const db::Row &r) {
        a.registro(LinhaCADASTRO(ctx, r, hoje));
        obs = r.text(C_OBS);
    });
    a.fecha();
    return obs;
}

void LEIAME(const ContextoPAD &ctx, ExportacaoPAD &exp, const QString &obs)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("LEIAME.txt"),
                                   QStringLiteral("4.2. LEIAME(ARQUIVOS SUPLEMENTARES) "), FormatoCabecalho::Remessa);
    // Always one record, so the file always counts as written.
    a.registros(1);
    a.registro(LinhaLEIAME(obs));
    a.fecha();
}

void DiarioComplementares(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    TCE_4111(ctx, exp);
    LEIAME(ctx, exp, CADASTRO(ctx, exp));
}

} // namespace qorva::pad
