#include "GeradoresDiario.h"

#include "CamposPAD.h"
#include "LayoutsPAD.h"
#include "ServicosPAD.h"


#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qorva::pad {

namespace {

// Columns of the journal read, in the order LeituraTCE_4111 lists them.
enum ColDiario {
    D_SEQ_SAGRES, D_UG, D_BALCO, D_DATAE, D_IE, D_EVENTO, D_ANO_DOC, D_NDOC, D_ISF, D_FONCODIGO, D_FONRO, D_DEBIT,
    D_CREDI, D_DISCRI,
};

enum ColCadastro {
    C_SEQUENCIA, C_OBS, C_OBS30, C_NOME_RESPENTE, C_CARGO_RESPENTE, C_NOME_RESPENTE_EPOCA, C_CARGO_RESPENTE_EPOCA,
    C_NOME_EMPRESA_PREST, C_TELEF_EMPRESA_PREST, C_NOME_RESPEMP_PREST, C_NOME_RESPGERADADOS, C_CARGO_RESPGERADADOS,
    C_NOME_CONTABILISTA, C_CRCINSC_CONTABILISTA, C_NOME_CONTRINT, C_CARGO_CONTRINT,
};

// Windows-1252 bytes compared as the database groups and sorts them
// (TextoOrdenado on bytes): trailing blanks ignored, the shorter text going
// on as blanks.
int comparaBytes(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.back() == ' ')
        a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ')
        b.remove_suffix(1);
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    const bool aMaior = a.size() > b.size();
    const std::string_view resto = aMaior ? a : b;
    for (std::size_t i = n; i < resto.size(); ++i) {
        const auto c = static_cast<unsigned char>(resto[i]);
        if (c == ' ')
            continue;
        return (c > 0x20) == aMaior ? 1 : -1;
    }
    return 0;
}

std::string_view semBrancosFinais(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A nullable text column kept as its bytes; the buffer is reused from row to row.
struct Campo {
    bool nulo = true;
    std::string bytes;
    void de(const db::LinhaTipada &r, int coluna)
    {
        nulo = r.nulo(coluna);
        const std::string_view b = r.bytes(coluna);
        bytes.assign(b.data(), b.size());
    }
    void valor(std::string_view b)
    {
        nulo = false;
        bytes.assign(b.data(), b.size());
    }
    // NULL before any text (TextoOrdenado).
    friend int compara(const Campo &a, const Campo &b)
    {
        if (a.nulo || b.nulo)
            return a.nulo == b.nulo ? 0 : (a.nulo ? -1 : 1);
        return comparaBytes(a.bytes, b.bytes);
    }
};

// What a journal line takes from the entity and the account.
struct EntidadeDiario {
    Campo TIPO_TCE4;
};
struct ContaDiario {
    Campo TIPO, GRUPO, ISF;
};

// The journal's lines of one sequence number: its entries summed per
// account, entity, document and the other columns of the line, on each side.
struct GrupoDiario {
    qint64 UG = 0;
    QDate DATAE;
    std::string BALCO;
    Campo UNIORCAM, NDOC, GRUPO, ISF, RECURSO, COMPLEMENTO;
    char TIPO_DOC = '0';
    std::int64_t debito = 0, credito = 0; // cents
    bool temDebito = false, temCredito = false;
};

// The document number (13 characters). In the municipalities that number
// commitments by entity, a commitment document carries the entity code in
// its eighth position; an entity code of more than one digit keeps the
// rightmost digits, so the line keeps its columns.
char *documento(char *campo, bool comEntidade, qint64 ug, std::string_view ndoc)
{
    using namespace campos;
    if (!comEntidade)
        return codigo(campo, ndoc, 13);
    campo = codigo(campo, ndoc.substr(0, 7), 7);
    QByteArray meio = QByteArray::number(ug);
    campos::codigo(meio, ndoc.size() > 8 ? ndoc.substr(8, 5) : std::string_view(), 5);
    return codigo(campo, std::string_view(meio.constData(), static_cast<std::size_t>(meio.size())), 6);
}

// The line of a group in Windows-1252 bytes, descricao the number's description
// already cleaned into its field of 150 bytes.
void linhaTCE4111(QByteArray &l, bool porEntidade, qint64 seq, const GrupoDiario &g, char dc, std::int64_t valor,
                  std::string_view descricao)
{
    l.resize(0); // keeps its room
    char doc[13];
    documento(doc, porEntidade && g.TIPO_DOC == '1', g.UG, g.NDOC.bytes);
    LinhaBytesPAD(LayoutTCE_4111(), l)
        .texto(g.BALCO)
        .texto(g.UNIORCAM.bytes)
        .zeros()
        .numero(seq)
        .zeros()
        .texto(std::string_view(doc, sizeof doc))
        .data(g.DATAE)
        .valor(valor)
        .texto(std::string_view(&dc, 1))
        .zeros()
        .texto(descricao)
        .texto(std::string_view(&g.TIPO_DOC, 1))
        .texto(g.GRUPO.bytes)
        .texto(g.ISF.bytes)
        .texto(g.RECURSO.bytes)
        .texto(g.COMPLEMENTO.bytes)
        .linha();
}

} // namespace

db::LeituraTabela LeituraTCE_4111(const ContextoPAD &ctx, bool filtraEscopo)
{
    // Every entry of the scope's sequence numbers, in the order of those
    // numbers (an index gives it, so nothing is sorted): the program sums
    // each number's entries on both sides at once and takes the number's
    // description from them. Entries outside the period and kinds still
    // give the description, as the description of a number is its own. The
    // amounts are read as the whole cents the column holds. The journal is
    // read straight by the engine: it is the largest read of the run, and
    // the statement layer would cost it as much again as the table's scan.
    db::LeituraTabela l;
    l.tabela = QStringLiteral("CONDIA_TCE");
    l.colunas = QStringList{QStringLiteral("SEQ_SAGRES"), QStringLiteral("UG"),      QStringLiteral("BALCO"),
                            QStringLiteral("DATAE"),      QStringLiteral("IE"),      QStringLiteral("EVENTO"),
                            QStringLiteral("ANO_DOC"),    QStringLiteral("NDOC"),    QStringLiteral("ISF"),
                            QStringLiteral("FONCODIGO"),  QStringLiteral("FONRO"),   QStringLiteral("DEBIT"),
                            QStringLiteral("CREDI"),      QStringLiteral("DISCRI")};
    l.ordem = QStringLiteral("SEQ_SAGRES");
    if (filtraEscopo) {
        l.filtro = QStringLiteral("UG");
        for (int codigo : ctx.FILTRO_EMPRESA.codigos())
            l.valores.push_back(codigo);
    }
    return l;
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

QString LinhaCADASTRO(const ContextoPAD &ctx, const db::Registro &r, const QDate &hoje)
{
    LinhaTextoPAD l(LayoutCADASTRO());
    l.codigo(r.inteiro(C_SEQUENCIA)).data(ctx.DtIni).data(ctx.DtFim).data(hoje);
    l.texto(ctx.CNPJ).texto(ctx.NOMEENTIDADE);
    for (int coluna : {C_NOME_RESPENTE, C_CARGO_RESPENTE, C_NOME_RESPENTE_EPOCA, C_CARGO_RESPENTE_EPOCA,
                       C_NOME_EMPRESA_PREST, C_TELEF_EMPRESA_PREST, C_NOME_RESPEMP_PREST, C_NOME_RESPGERADADOS,
                       C_CARGO_RESPGERADADOS, C_NOME_CONTABILISTA, C_CRCINSC_CONTABILISTA, C_NOME_CONTRINT,
                       C_CARGO_CONTRINT, C_OBS30})
        l.texto(r.texto(coluna));
    return l.linha();
}

QString LinhaLEIAME(const QString &obs)
{
    if (!obs.trimmed().isEmpty())
        return LayoutLEIAME().linha({obs});
    return LayoutLEIAME_SEM_INFORMACOES().linha({QStringLiteral("Sem Informações")});
}

namespace {

// Accounts found as the database would join them: trailing blanks ignored.
// Looked up for every entry of the journal: hashed, by the entry's own bytes.
struct HashBytes {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The entities and the chart are small; the journal joins them here, so
// that its statement reads the table alone in its index's order.
struct CadastrosDiario {
    std::map<qint64, EntidadeDiario> entidades;
    std::unordered_map<std::string, ContaDiario, HashBytes, std::equal_to<>> contas;
};

CadastrosDiario leCadastrosDiario(db::Conexao &db)
{
    CadastrosDiario c;
    db.percorre(QStringLiteral("select EMPRESA, TIPO_TCE4 from TABEMPRESA"), [&](const db::LinhaTipada &r) {
        c.entidades[r.inteiro(0)].TIPO_TCE4.de(r, 1);
    });
    db.percorre(QStringLiteral("select BALCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN from CONPLA_TCE"),
                [&](const db::LinhaTipada &r) {
                    ContaDiario &conta = c.contas[std::string(semBrancosFinais(r.bytes(0)))];
                    conta.TIPO.de(r, 1);
                    conta.GRUPO.de(r, 2);
                    conta.ISF.de(r, 3);
                });
    return c;
}

// The events of the three document kinds: a commitment's (1), a
// payment's (2) and a liquidation's (3).
const std::unordered_map<std::string_view, char> &tiposDoEvento()
{
    static const std::unordered_map<std::string_view, char> t = [] {
        std::unordered_map<std::string_view, char> m;
        for (std::string_view e : {"2.R.001", "2.R.002", "2.R.005", "2.R.007", "2.R.009", "2.R.055.1", "2.R.055.2"})
            m.emplace(e, '1');
        for (std::string_view e : {"3.R.040", "3.R.041", "3.R.044", "3.R.046", "3.R.047", "3.R.048", "3.R.049",
                                   "3.R.510", "3.R.0511", "3.R.052", "3.R.055", "4.R.27"})
            m.emplace(e, '2');
        for (std::string_view e : {"3.R.004", "3.R.009", "3.R.013", "3.R.014", "3.R.016", "3.R.018", "3.R.020",
                                   "3.R.020.1", "3.R.021", "3.R.022", "3.R.023", "3.R.025", "3.R.030", "3.R.054"})
            m.emplace(e, '3');
        return m;
    }();
    return t;
}

const Campo &zerosDiario()
{
    static const Campo zeros = [] {
        Campo c;
        c.valor("0000");
        return c;
    }();
    return zeros;
}

// The order of a number's lines on one side: by account, entity and
// document, then by the line's other columns.
bool antesNoLado(bool debito, const GrupoDiario *x, const GrupoDiario *y)
{
    if (int c = comparaBytes(x->BALCO, y->BALCO); c != 0)
        return c < 0;
    if (x->UG != y->UG)
        return x->UG < y->UG;
    if (int c = compara(x->NDOC, y->NDOC); c != 0)
        return c < 0;
    if (x->DATAE != y->DATAE)
        return x->DATAE < y->DATAE;
    if (int c = comparaBytes(x->UNIORCAM.bytes, y->UNIORCAM.bytes); c != 0)
        return c < 0;
    if (x->TIPO_DOC != y->TIPO_DOC)
        return x->TIPO_DOC < y->TIPO_DOC;
    for (auto [u, v] : {std::pair{&x->GRUPO, &y->GRUPO}, {&x->ISF, &y->ISF}, {&x->RECURSO, &y->RECURSO},
                        {&x->COMPLEMENTO, &y->COMPLEMENTO}})
        if (int c = comparaBytes(u->bytes, v->bytes); c != 0)
            return c < 0;
    return debito ? x->debito < y->debito : x->credito < y->credito;
}

// The group key of a journal entry, in n; false for an entry the file leaves
// out: only the period's entries of kinds 2 to 34, of a known entity and
// account, are written.
bool grupoDaEntrada(const db::LinhaTipada &r, const ContextoPAD &ctx, const CadastrosDiario &cad, GrupoDiario &n)
{
    if (r.nulo(D_IE))
        return false;
    const qint64 ie = r.inteiro(D_IE);
    if (ie < 2 || ie > 34)
        return false;
    const QDate datae = r.data(D_DATAE);
    if (datae > ctx.DtFim)
        return false;
    const qint64 ug = r.inteiro(D_UG);
    const auto entidade = cad.entidades.find(ug);
    if (entidade == cad.entidades.end())
        return false;
    const std::string_view balco = r.bytes(D_BALCO);
    const auto conta = cad.contas.find(semBrancosFinais(balco));
    if (conta == cad.contas.end())
        return false;

    const auto &tipoDoEvento = tiposDoEvento();
    n.UG = ug;
    n.DATAE = datae;
    n.BALCO.assign(balco.data(), balco.size());
    const Campo &tipoConta = conta->second.TIPO;
    n.UNIORCAM =
        !tipoConta.nulo && comparaBytes(tipoConta.bytes, "A") == 0 ? entidade->second.TIPO_TCE4 : zerosDiario();
    const auto tipoDoc = r.nulo(D_EVENTO) ? tipoDoEvento.end() : tipoDoEvento.find(r.bytes(D_EVENTO));
    const bool deEmpenho = tipoDoc != tipoDoEvento.end() && tipoDoc->second == '1';
    if (deEmpenho) {
        if (r.nulo(D_ANO_DOC) || r.nulo(D_NDOC)) {
            n.NDOC.nulo = true;
            n.NDOC.bytes.clear();
        } else {
            // "000", the document's year, its number's first six characters zero-filled to six.
            const std::string_view num = r.bytes(D_NDOC).substr(0, 6);
            n.NDOC.valor("000");
            n.NDOC.bytes.append(r.bytes(D_ANO_DOC));
            n.NDOC.bytes.append(6 - num.size(), '0');
            n.NDOC.bytes.append(num);
        }
    } else {
        n.NDOC.de(r, D_NDOC);
    }
    n.TIPO_DOC = tipoDoc == tipoDoEvento.end() ? '0' : tipoDoc->second;
    n.GRUPO = conta->second.GRUPO;
    if (r.nulo(D_ISF))
        n.ISF = conta->second.ISF;
    else
        n.ISF.de(r, D_ISF);
    if (r.nulo(D_FONCODIGO))
        n.RECURSO = zerosDiario();
    else
        n.RECURSO.de(r, D_FONCODIGO);
    n.COMPLEMENTO.de(r, D_FONRO);
    return true;
}

// Keys that print alike but differ as the database groups them (NULL
// against empty text) stay apart.
bool mesmoGrupo(const GrupoDiario &x, const GrupoDiario &n)
{
    return x.UG == n.UG && x.DATAE == n.DATAE && x.TIPO_DOC == n.TIPO_DOC && compara(x.NDOC, n.NDOC) == 0 &&
           x.UNIORCAM.nulo == n.UNIORCAM.nulo && x.GRUPO.nulo == n.GRUPO.nulo && x.ISF.nulo == n.ISF.nulo &&
           x.COMPLEMENTO.nulo == n.COMPLEMENTO.nulo && comparaBytes(x.BALCO, n.BALCO) == 0 &&
           comparaBytes(x.UNIORCAM.bytes, n.UNIORCAM.bytes) == 0 && comparaBytes(x.GRUPO.bytes, n.GRUPO.bytes) == 0 &&
           comparaBytes(x.ISF.bytes, n.ISF.bytes) == 0 && comparaBytes(x.RECURSO.bytes, n.RECURSO.bytes) == 0 &&
           comparaBytes(x.COMPLEMENTO.bytes, n.COMPLEMENTO.bytes) == 0;
}

// The groups of one accounting number, summed as its entries pass and
// written when the next number begins; their storage is reused from number
// to number.
class NumeroDiario {
public:
    NumeroDiario(ArquivoPAD &a, bool porEntidade) : a_(a), porEntidade_(porEntidade)
    {
        linha_.reserve(kTamanhoTCE4111);
    }

    // An entry of the journal: a new number writes the one before.
    void inicia(const db::LinhaTipada &r)
    {
        const qint64 s = r.inteiro(D_SEQ_SAGRES);
        if (seqAtual_ != s) {
            escreve();
            seqAtual_ = seq_ = s;
            descricao_.de(r, D_DISCRI);
        } else if (!descricao_.nulo &&
                   (r.nulo(D_DISCRI) || comparaBytes(r.bytes(D_DISCRI), descricao_.bytes) < 0)) {
            descricao_.de(r, D_DISCRI);
        }
    }

    // The entry's amounts added to its group (n, taken when the group is new).
    void soma(const db::LinhaTipada &r, GrupoDiario &n)
    {
        GrupoDiario *g = nullptr;
        for (std::size_t i = 0; i < nGrupos_ && !g; ++i)
            if (mesmoGrupo(grupos_[i], n))
                g = &grupos_[i];
        if (!g) {
            if (nGrupos_ == grupos_.size())
                grupos_.emplace_back();
            g = &grupos_[nGrupos_++];
            std::swap(*g, n);
            g->debito = g->credito = 0;
            g->temDebito = g->temCredito = false;
        }
        if (!r.nulo(D_DEBIT)) {
            g->debito += r.decimal(D_DEBIT).centavos();
            g->temDebito = true;
        }
        if (!r.nulo(D_CREDI)) {
            g->credito += r.decimal(D_CREDI).centavos();
            g->temCredito = true;
        }
    }

    // Debits before credits, each side in its order (antesNoLado).
    void escreve()
    {
        if (nGrupos_ == 0)
            return;
        historicoLimpo_.resize(0);
        campos::textoLimpo(historicoLimpo_, descricao_.bytes, 150);
        const std::string_view historico(historicoLimpo_.constData(), std::size_t(historicoLimpo_.size()));
        for (const bool debito : {true, false}) {
            lado_.clear();
            for (std::size_t i = 0; i < nGrupos_; ++i) {
                const GrupoDiario &g = grupos_[i];
                if (debito ? g.temDebito && g.debito > 0 : g.temCredito && g.credito > 0)
                    lado_.push_back(&g);
            }
            std::sort(lado_.begin(), lado_.end(),
                      [debito](const GrupoDiario *x, const GrupoDiario *y) { return antesNoLado(debito, x, y); });
            for (const GrupoDiario *g : lado_) {
                linhaTCE4111(linha_, porEntidade_, seq_, *g, debito ? 'D' : 'C', debito ? g->debito : g->credito,
                             historico);
                a_.registro(QByteArrayView(linha_));
            }
        }
        nGrupos_ = 0;
    }

private:
    ArquivoPAD &a_;
    const bool porEntidade_;
    std::vector<GrupoDiario> grupos_;
    std::size_t nGrupos_ = 0;
    std::optional<qint64> seqAtual_;
    qint64 seq_ = 0;
    Campo descricao_; // the number's description: its least text, as the database orders them
    // The number's description cleaned once, as the field it becomes.
    QByteArray historicoLimpo_;
    QByteArray linha_;
    std::vector<const GrupoDiario *> lado_;
};

} // namespace

void TCE_4111(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("TCE_4111.txt"),
                                   QStringLiteral("3.1. LIVRO DIÁRIO GERAL(ARQUIVOS COMPLEMENTARES) "),
                                   FormatoCabecalho::Remessa);
    const CadastrosDiario cad = leCadastrosDiario(exp.db());
    // A scope that holds every entity leaves out only entries of codes no
    // entity has: the program drops those itself, before they can give a
    // description, and the server spares testing the scope on each of the
    // journal's entries.
    const std::vector<int> &escopo = ctx.FILTRO_EMPRESA.codigos();
    const auto noEscopo = [&escopo](qint64 ug) { return std::find(escopo.begin(), escopo.end(), ug) != escopo.end(); };
    const bool escopoNoPrograma = !escopo.empty() && std::all_of(cad.entidades.begin(), cad.entidades.end(),
                                                                 [&](const auto &e) { return noEscopo(e.first); });
    NumeroDiario numero(a, NumeraPorEntidade(ctx.parametros.Municipio));
    GrupoDiario novo;
    exp.db().percorreTabela(LeituraTCE_4111(ctx, !escopoNoPrograma), [&](const db::LinhaTipada &r) {
        if (escopoNoPrograma && !noEscopo(r.inteiro(D_UG)))
            return;
        numero.inicia(r);
        if (grupoDaEntrada(r, ctx, cad, novo))
            numero.soma(r, novo);
    });
    numero.escreve();
    a.fecha();
}

QString CADASTRO(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("CADASTRO.txt"),
                                   QStringLiteral("4.1. CADASTRO(ARQUIVOS SUPLEMENTARES) "), FormatoCabecalho::Remessa);
    const QDate hoje = QDate::currentDate();
    QString obs;
    exp.db().paraCada(ConsultaCADASTRO(ctx), [&](const db::Registro &r) {
        a.registro(LinhaCADASTRO(ctx, r, hoje));
        obs = r.texto(C_OBS);
    });
    a.fecha();
    return obs;
}

void LEIAME(const ContextoPAD &ctx, ServicosPAD &exp, const QString &obs)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("LEIAME.txt"),
                                   QStringLiteral("4.2. LEIAME(ARQUIVOS SUPLEMENTARES) "), FormatoCabecalho::Remessa);
    // Always one record, so the file always counts as written.
    a.registros(1);
    a.registro(LinhaLEIAME(obs));
    a.fecha();
}

void DiarioComplementares(const ContextoPAD &ctx, ServicosPAD &exp)
{
    TCE_4111(ctx, exp);
    LEIAME(ctx, exp, CADASTRO(ctx, exp));
}

} // namespace qorva::pad
